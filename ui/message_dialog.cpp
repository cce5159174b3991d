#include "message_dialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include "design_scale.h"
#include "display_resolution.h"
#include "explanation.h"
#include "message_box.h"

namespace kerbolin {

namespace {

// Width of s as it shows on a line: blanks at the end of a line take no room.
int visibleWidth(const QFontMetrics& metrics, QStringView s) {
    while (!s.isEmpty() && s.back() == u' ') s.chop(1);
    return metrics.horizontalAdvance(s.toString());
}

// Where a line that is too wide is broken: after the longest run of whole
// words that fits (the blank at the index is consumed), or, when not even the
// first word fits, after as many of its characters as fit (at least one).
struct Break {
    qsizetype end;
    qsizetype next;
};

Break breakOf(QStringView line, const QFontMetrics& metrics, int maxWidth) {
    qsizetype blankCut = -1;
    for (qsizetype blank = line.indexOf(u' '); blank >= 0; blank = line.indexOf(u' ', blank + 1)) {
        const QStringView head = line.left(blank);
        if (head.trimmed().isEmpty()) continue;  // leading blanks belong to the first word
        if (visibleWidth(metrics, head) > maxWidth) break;
        blankCut = blank;
    }
    if (blankCut >= 0) return {blankCut, blankCut + 1};
    qsizetype fit = 1;
    while (fit < line.size() && metrics.horizontalAdvance(line.left(fit + 1).toString()) <= maxWidth) ++fit;
    return {fit, fit};
}

void appendBrokenLine(QStringList& lines, QStringView line, const QFontMetrics& metrics, int maxWidth) {
    while (visibleWidth(metrics, line) > maxWidth) {
        const Break at = breakOf(line, metrics, maxWidth);
        lines.append(line.left(at.end).toString());
        line = line.mid(at.next);
    }
    lines.append(line.toString());
}

struct KindLook {
    QMessageBox::Icon icon;
    QString caption;
};

KindLook lookOf(DialogKind kind) {
    switch (kind) {
    case DialogKind::Warning: return {QMessageBox::Warning, QString::fromUtf8(warningCaption)};
    case DialogKind::Information: break;
    }
    return {QMessageBox::Information, QString::fromUtf8(informationCaption)};
}

// QMessageBox turns word wrapping back on and narrows itself to at most
// 500 pixels whenever its layout changes. The lines arrive already broken for
// half the screen, so this box keeps its label unwrapped and sizes itself to
// the lines instead. That is QMessageBox's design, not a fault reported to
// Qt: QMessageBoxPrivate::updateSize() (src/widgets/dialogs/qmessagebox.cpp)
// does it on each LayoutRequest, in 6.4 and 6.8.2 (Debian 12, 13) alike.
// tests/ui/qt_workarounds_test.cpp fails once a Qt keeps the label unwrapped.
class ExplanationBox : public QMessageBox {
public:
    ExplanationBox(QMessageBox::Icon icon, const QString& caption, QWidget* parent)
        : QMessageBox(icon, caption, QString(), QMessageBox::NoButton, parent) {}

protected:
    bool event(QEvent* e) override {
        if (e->type() != QEvent::LayoutRequest) return QMessageBox::event(e);
        const bool handled = QDialog::event(e);  // not QMessageBox's re-wrapping
        fitToLines();
        return handled;
    }

    void showEvent(QShowEvent* e) override {
        QMessageBox::showEvent(e);
        fitToLines();
        // Only once the size is final.
        centreOnScreen(*this);
    }

private:
    void fitToLines() {
        if (auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label")); label && label->wordWrap())
            label->setWordWrap(false);
        layout()->activate();
        setFixedSize(layout()->totalMinimumSize());
        QCoreApplication::removePostedEvents(this, QEvent::LayoutRequest);
    }
};

}  // namespace

QFont messageDialogFont(int pixelsPerInch) {
    QFont font = displayFont(DesignFont::MsSansSerif, pixelsPerInch, formProperties().designPixelsPerInch);
    font.setBold(true);
    return font;
}

QStringList layoutDialogLines(const QString& text, const QFontMetrics& metrics, int maxWidth) {
    QList<QStringView> crLines = QStringView(text).split(u'\r');
    if (crLines.size() > 1 && crLines.back().isEmpty())
        crLines.removeLast();  // a final CR ends the last line and opens none
    QStringList lines;
    for (const QStringView line : crLines) appendBrokenLine(lines, line, metrics, maxWidth);
    return lines;
}

void showMessageDialog(QWidget* parent, DialogKind kind, const QString& text) {
    const KindLook look = lookOf(kind);
    ExplanationBox box(look.icon, look.caption, parent);

    QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    box.setScreen(screen);
    const QFont font = messageDialogFont(displayPixelsPerInch(screen));
    const QStringList lines = layoutDialogLines(text, QFontMetrics(font), screen->geometry().width() / 2);
    box.setTextFormat(Qt::PlainText);  // an amount text is shown as typed, never as markup
    box.setText(lines.join(u'\n'));
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        label->setFont(font);
        label->setTextInteractionFlags(Qt::NoTextInteraction);  // a click must not take the focus from OK
    }

    QPushButton* ok = box.addButton(QString::fromUtf8(okButtonCaption), QMessageBox::AcceptRole);
    ok->setIcon(box.style()->standardIcon(QStyle::SP_DialogApplyButton, nullptr, ok));  // the check mark
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    if (auto* buttons = box.findChild<QDialogButtonBox*>()) buttons->setCenterButtons(true);

    copyTextOnCopyKey(box);

    box.exec();
}

}  // namespace kerbolin
