#pragma once
// The window's control classes where Qt's own differ from what the window
// needs: labels that size themselves to a new caption, input fields that
// select their text on keyboard focus, and clickable panels.

#include <QFrame>
#include <QLabel>
#include <QLineEdit>

namespace kerbolin {

// An opaque label. When its caption changes it takes the size of its text
// before it is next painted, keeping its right edge if it is right-justified
// and its left edge otherwise; a click (press and release inside it) emits
// clicked.
class Label : public QLabel {
    Q_OBJECT
public:
    explicit Label(QWidget* parent);
    void setCaption(const QString& caption);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitToCaption();

    bool fitPending_ = false;
};

// An input field that selects its whole text whenever it gets the focus
// other than by a mouse click, and takes no input-method text (which would
// pass round the window's key filter) and no dropped text.
class Edit : public QLineEdit {
    Q_OBJECT
public:
    explicit Edit(QWidget* parent);

protected:
    void focusInEvent(QFocusEvent* event) override;
};

// A panel with a one-pixel bevel; a click emits clicked.
class Panel : public QFrame {
    Q_OBJECT
public:
    Panel(QWidget* parent, bool lowered);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace kerbolin
