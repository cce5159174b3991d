#pragma once
// What a screen reader needs that Qt's own accessibility does not give:
// - status messages: a text told politely, without moving the focus, once
//   no newer one has come for a moment (the results after typing), and only
//   if the user has stayed where it was asked for;
// - input fields whose text is read whole: Qt hands out one empty text
//   attribute run per character, which screen readers join wrongly;
// - pages whose contents a screen reader can review once they are shown;
// - the focus told to a screen reader that came after it.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include "form_layout.h"

class QWidget;

namespace kerbolin {

// The accessible interfaces of the program's own controls, and the telling of
// the focus to a screen reader that comes after it; once, after the
// application object exists.
void installAccessibleInterfaces();

// Says texts as status messages of a window. A new text replaces one not
// yet said and waits again, so that nothing interrupts the typing.
class StatusMessage : public QObject {
    Q_OBJECT
public:
    static constexpr int pauseMilliseconds = statusPauseMilliseconds;

    explicit StatusMessage(QWidget* window);

    // Says the text once nothing newer has come for the pause, if the control
    // that asks has kept the focus all the while; the text is dropped once
    // it loses it, as it would talk over what the user went on to (a
    // dialog, another page, another program).
    void say(const QString& text, QWidget* asker);
    // Drops a text that still waits.
    void cancel();
    // What waits to be said, or was last said.
    QString text() const { return text_; }

signals:
    // After the text was given to a screen reader, if one listens.
    void said(const QString& text);

private:
    void sayNow();

    // A child, so that a test can find it and end the pause without waiting.
    QTimer pause_{this};
    QString text_;
    QPointer<QWidget> asker_;
};

// For a page just shown: a screen reader keeps what it read of an object,
// and Qt tells it only that the page's controls are showing now, not that
// they are visible, so it would keep them out of its review. Under new
// identities it reads them afresh: the page itself and every control on
// it. Qt made an object for each as it enabled and showed the page, so
// none is made here only to be dropped. Qt's AT-SPI adaptor (AtSpiAdaptor::
// notify() in src/gui/accessible/linux/atspiadaptor.cpp) turns a shown
// object into a change of "showing" alone, in 6.4 and 6.8 alike, and the
// screen reader's AT-SPI library keeps the "visible" it read before; we know
// of no report of it in Qt's tracker. Orca 43 (Debian 12) then leaves a page
// it reviewed hidden out of its review; Orca 48, which comes with Qt 6.8
// (Debian 13), reads the page without the renewal, so the window renews
// only with a Qt before 6.8. The Orca test checks that Qt still tells no
// "visible": once it does, this renewal can go for that version.
void renewAccessibleObjects(QWidget* page);

}  // namespace kerbolin
