#include "program_icon.h"

#include <QPixmap>

namespace kerbolin {
namespace {
// The XPM file is C source: compiled in, the icon is read straight from the
// array, without Qt looking for image or icon plugins for the file type.
#include "program_icon.xpm"
}  // namespace

QIcon programIcon() { return QIcon(QPixmap(program_icon)); }

}  // namespace kerbolin
