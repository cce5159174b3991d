#pragma once
// A notebook with one row of fixed-size tabs above its pages. Only the
// selected page is visible and enabled, so nothing on a hidden page can be
// seen, clicked or focused.

#include <QList>
#include <QSize>
#include <QTabBar>
#include <QWidget>

namespace kerbolin {

class FixedTabBar : public QTabBar {
    Q_OBJECT
public:
    FixedTabBar(QWidget* parent, QSize tabSize);

protected:
    QSize tabSizeHint(int index) const override;
    QSize minimumTabSizeHint(int index) const override;
    // Pages change by a click or the arrow keys, not by the wheel.
    void wheelEvent(QWheelEvent* event) override;

private:
    QSize tabSize_;
};

class TabbedNotebook : public QWidget {
    Q_OBJECT
public:
    // Each tab is tabWidth wide and as high as the tab font's text plus
    // tabPadding; the pages fill the rest less pageMargin left, right and
    // below.
    TabbedNotebook(QWidget* parent, int tabWidth, int tabPadding, int pageMargin, const QFont& tabFont);

    // A new page with the given caption; it stays hidden until selected.
    QWidget* addPage(const QString& caption);

    QTabBar* tabBar() const { return tabBar_; }
    QWidget* page(int index) const { return pages_.value(index); }
    QWidget* activePage() const { return page(tabBar_->currentIndex()); }
    int pageIndex() const { return tabBar_->currentIndex(); }
    void setPageIndex(int index);

    // Selects the first page whose caption equals the given one, with the
    // letters a-z compared without regard to case; nothing happens if there
    // is none or it is shown already.
    void setActivePage(const QString& caption);

signals:
    // A page was shown in place of another, or first.
    void pageShown(QWidget* page);

protected:
    // Ctrl+Tab and Ctrl+Page Down select the next page, Ctrl+Shift+Tab and
    // Ctrl+Page Up the previous one, wrapping round, from wherever the
    // focus is in the notebook; the keypad's Page keys count as the others.
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void showPage(int index);
    QRect pageArea() const;

    FixedTabBar* tabBar_;
    int pageMargin_;
    QList<QWidget*> pages_;
    int shownPage_ = -1;
};

// Caption comparison for page selection: equal lengths, ASCII letters
// without regard to case, every other character exactly.
bool captionsMatch(const QString& a, const QString& b);

}  // namespace kerbolin
