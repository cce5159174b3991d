#pragma once
// What a screen reader needs that Qt's own accessibility does not give:
// - status messages: a text told politely, without moving the focus, once
//   no newer one has come for a moment (the results after typing);
// - input fields whose text is read whole: Qt hands out one empty text
//   attribute run per character, which screen readers join wrongly;
// - pages whose contents a screen reader can review once they are shown.

#include <QObject>
#include <QString>
#include <QTimer>
#include <array>

#include "form_layout.h"

class QWidget;

namespace kerbolin {

// The accessible interfaces of the program's own controls; once, after the
// application object exists.
void installAccessibleInterfaces();

// Says texts as status messages of a window. A new text replaces one not
// yet said and waits again, so that nothing interrupts the typing.
class StatusMessage : public QObject {
    Q_OBJECT
public:
    static constexpr int pauseMilliseconds = statusPauseMilliseconds;

    explicit StatusMessage(QWidget* window);

    void say(const QString& text);
    // What is said now, or was last said.
    QString text() const { return text_; }

signals:
    // After the text was given to a screen reader, if one listens.
    void said(const QString& text);

private:
    void sayNow();

    // A child, so that a test can find it and end the pause without waiting.
    QTimer pause_{this};
    QString text_;
};

// The status message for the three results of a direction, level 1 first:
// "Pflegestufe 1: nicht möglich. Pflegestufe 2: 355.56 DM. ...".
QString resultsMessage(const std::array<QString, 3>& results);

// For a page just shown: a screen reader keeps what it read of an object,
// and Qt tells it only that the page's controls are showing now, not that
// they are visible, so it would keep them out of its review. Under new
// identities it reads them afresh.
void renewAccessibleObjects(QWidget* page);

}  // namespace kerbolin
