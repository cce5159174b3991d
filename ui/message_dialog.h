#pragma once
// The modal message dialog that shows an explanation text.

#include <QFont>
#include <QString>
#include <QStringList>

class QFontMetrics;
class QWidget;

namespace kerbolin {

enum class DialogKind;

// Bold 8 points (11 pixels at 96 dpi) in a sans-serif face, on a display of
// the given logical resolution.
QFont messageDialogFont(int pixelsPerInch = 96);

// The lines in which the dialog shows text: each CR ends a line, and a line
// wider than maxWidth is broken at its last blank that lets the first part
// fit; that blank is consumed, every other blank stays. A word wider than
// maxWidth on its own is broken between characters instead, so that no
// character is lost and no line is wider than maxWidth.
QStringList layoutDialogLines(const QString& text, const QFontMetrics& metrics, int maxWidth);

// Shows text modally with the caption and icon of its kind and one "&OK"
// button; returns when the dialog has been closed. The lines are laid out
// for half the width of the screen the dialog appears on, and the dialog is
// centred on that screen.
void showMessageDialog(QWidget* parent, DialogKind kind, const QString& text);

}  // namespace kerbolin
