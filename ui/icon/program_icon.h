#pragma once
// The program icon: 32 by 32 pixels in the standard 16 colours.

#include <QIcon>

namespace kerbolin {

QIcon programIcon();

}  // namespace kerbolin
