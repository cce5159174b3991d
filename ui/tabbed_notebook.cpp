#include "tabbed_notebook.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionTabWidgetFrame>
#include <QStylePainter>
#include <QWheelEvent>

namespace kerbolin {

FixedTabBar::FixedTabBar(QWidget* parent, QSize tabSize) : QTabBar(parent), tabSize_(tabSize) {
    setExpanding(false);
    setUsesScrollButtons(false);
    setElideMode(Qt::ElideNone);
    setDrawBase(false);
    // The tab row is reached by a click or by a page switch, never by Tab.
    setFocusPolicy(Qt::ClickFocus);
}

QSize FixedTabBar::tabSizeHint(int) const { return tabSize_; }
QSize FixedTabBar::minimumTabSizeHint(int) const { return tabSize_; }
void FixedTabBar::wheelEvent(QWheelEvent* event) { event->ignore(); }

TabbedNotebook::TabbedNotebook(QWidget* parent, int tabWidth, int tabPadding, int pageMargin, const QFont& tabFont)
    : QWidget(parent),
      tabBar_(new FixedTabBar(this, {tabWidth, QFontMetrics(tabFont).height() + tabPadding})),
      pageMargin_(pageMargin) {
    tabBar_->setFont(tabFont);
    connect(tabBar_, &QTabBar::currentChanged, this, &TabbedNotebook::showPage);
}

QWidget* TabbedNotebook::addPage(const QString& caption) {
    auto* page = new QWidget(this);
    page->setAutoFillBackground(true);
    page->hide();
    page->setEnabled(false);
    pages_.append(page);
    tabBar_->addTab(caption);  // selects and shows the first page added
    tabBar_->resize(tabBar_->sizeHint());
    page->setGeometry(pageArea());
    return page;
}

void TabbedNotebook::setPageIndex(int index) {
    if (index >= 0 && index < pages_.size()) tabBar_->setCurrentIndex(index);
}

void TabbedNotebook::setActivePage(const QString& caption) {
    for (int i = 0; i < pages_.size(); ++i) {
        if (captionsMatch(tabBar_->tabText(i), caption)) {
            setPageIndex(i);  // does nothing when the page is shown already
            return;
        }
    }
}

namespace {

// +1 for the next page, -1 for the previous one, 0 for a key that
// switches no page.
int pageStep(const QKeyEvent& event) {
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    switch (event.key()) {
    case Qt::Key_Tab:
        if (modifiers == Qt::ControlModifier) return 1;
        return modifiers == (Qt::ControlModifier | Qt::ShiftModifier) ? -1 : 0;
    case Qt::Key_Backtab: return modifiers == (Qt::ControlModifier | Qt::ShiftModifier) ? -1 : 0;
    case Qt::Key_PageDown: return modifiers == Qt::ControlModifier ? 1 : 0;
    case Qt::Key_PageUp: return modifiers == Qt::ControlModifier ? -1 : 0;
    default: return 0;
    }
}

}  // namespace

void TabbedNotebook::keyPressEvent(QKeyEvent* event) {
    const int step = pageStep(*event);
    if (step == 0 || pages_.isEmpty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    // The focus goes to the tab row first, as with every page selection;
    // there the tab row itself tells a screen reader of the new tab.
    if (tabBar_->focusPolicy() != Qt::NoFocus) tabBar_->setFocus(Qt::OtherFocusReason);
    const auto count = static_cast<int>(pages_.size());
    setPageIndex((pageIndex() + step + count) % count);
}

void TabbedNotebook::showPage(int index) {
    QWidget* newPage = page(index);
    if (!newPage || index == shownPage_) return;
    // Qt would move a focus that lies on the old page into the new one;
    // it belongs on the tab row.
    if (QWidget* focus = window()->focusWidget(); focus && isAncestorOf(focus) && focus != tabBar_)
        tabBar_->setFocus(Qt::OtherFocusReason);
    QWidget* oldPage = page(shownPage_);
    shownPage_ = index;
    newPage->setEnabled(true);
    newPage->show();
    if (oldPage) {
        oldPage->hide();
        oldPage->setEnabled(false);
    }
    emit pageShown(newPage);
}

void TabbedNotebook::resizeEvent(QResizeEvent*) {
    tabBar_->move(0, 0);
    for (QWidget* page : pages_) page->setGeometry(pageArea());
}

QRect TabbedNotebook::pageArea() const {
    return {pageMargin_, tabBar_->height(), width() - 2 * pageMargin_, height() - tabBar_->height() - pageMargin_};
}

void TabbedNotebook::paintEvent(QPaintEvent*) {
    // The frame round the page area, joined to the tab row.
    QStylePainter painter(this);
    QStyleOptionTabWidgetFrame frame;
    frame.initFrom(this);
    frame.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    frame.shape = QTabBar::RoundedNorth;
    frame.tabBarSize = tabBar_->size();
    frame.tabBarRect = tabBar_->geometry();
    frame.selectedTabRect = tabBar_->tabRect(tabBar_->currentIndex());
    const int overlap = style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, nullptr, this);
    frame.rect = rect().adjusted(0, tabBar_->height() - overlap, 0, 0);
    painter.drawPrimitive(QStyle::PE_FrameTabWidget, frame);
}

bool captionsMatch(const QString& a, const QString& b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a[i].unicode();
        char16_t y = b[i].unicode();
        if (x >= u'a' && x <= u'z') x -= u'a' - u'A';
        if (y >= u'a' && y <= u'z') y -= u'a' - u'A';
        if (x != y) return false;
    }
    return true;
}

}  // namespace kerbolin
