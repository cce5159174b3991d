#include "program_icon.h"

#include <QString>

namespace kerbolin {

QIcon programIcon() {
    return QIcon(QStringLiteral(":/kerbolin/program_icon.xpm"));
}

}  // namespace kerbolin
