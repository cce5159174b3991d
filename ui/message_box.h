#pragma once
// What the error box and the explanation box share beyond Qt's message box.

class QMessageBox;
class QWidget;

namespace kerbolin {

// Moves the shown box so that its frame is centred on its screen. Call it
// once the box has its final size: a later size change moves it off the
// centre.
void centreOnScreen(QWidget& box);

// Ctrl+C (the platform's copy key) puts the caption, an empty line and the
// text, line by line as shown, on the clipboard; the box stays open. For
// staff who paste an explanation into a letter.
void copyTextOnCopyKey(QMessageBox& box);

}  // namespace kerbolin
