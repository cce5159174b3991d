#pragma once
// Hints for the controls of one window: 800 ms after the mouse comes onto a
// control, a pale yellow box below it, staying until the mouse leaves, a key
// is pressed or a mouse button is used. QToolTip places its box at the
// cursor, times out and does not come back, so hints are done here.

#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QTimer>

#include "form_layout.h"

namespace kerbolin {

class HintManager : public QObject {
    Q_OBJECT
public:
    // The box shows its texts in boxFont.
    HintManager(QWidget* window, const QFont& boxFont);
    ~HintManager() override;

    static constexpr int delayMs = hintDelayMilliseconds;
    static constexpr int gapBelowControl = hintGapBelowControl;

    // The control's own hint and whether it shows hints (else it takes
    // that from its parent, as the window itself does not).
    void setHint(QWidget* control, const QString& hint, bool showHint);

    // What the mouse resting on control would show (empty for nothing).
    QString hintFor(QWidget* control) const;

    // How long the mouse rests on a control before its hint shows, as the
    // timer is set.
    int delay() const { return timer_.interval(); }

    // The hint box, for reading what it shows.
    QLabel* hintWindow() const { return box_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Setting {
        QString hint;
        bool showHint = false;
    };
    bool showsHint(QWidget* control) const;
    void settle();  // the mouse has come onto underMouse_
    void hide();
    void show();

    QWidget* window_;
    QHash<QWidget*, Setting> settings_;
    QLabel* box_;
    QTimer timer_;
    QPointer<QWidget> underMouse_;  // the control under the mouse
    QPointer<QWidget> shownFor_;
};

}  // namespace kerbolin
