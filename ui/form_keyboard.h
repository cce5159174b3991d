#pragma once
// The keyboard rules of one window that Qt does not have itself:
// - key preview: every character typed in the window passes a filter before
//   the focused control sees it; the filter may replace or swallow it;
// - arrow keys on a focused button move the focus within the button's group
//   box or page, with wrap-around.
// An event filter on the window sees none of its children's key presses,
// so this one sits on the application.

#include <QObject>
#include <functional>

class QKeyEvent;
class QWidget;

namespace kerbolin {

class FormKeyboard : public QObject {
public:
    // keyPress receives each typed character and may change it; the null
    // character swallows the keystroke.
    FormKeyboard(QWidget* window, std::function<void(char&)> keyPress);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool previewCharacter(QWidget* receiver, QKeyEvent* event);
    bool moveWithinGroup(QWidget* receiver, QKeyEvent* event);

    QWidget* window_;
    std::function<void(char&)> keyPress_;
};

}  // namespace kerbolin
