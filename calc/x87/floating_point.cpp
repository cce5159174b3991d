#include "extended.h"
#include "fpu_settings.h"

namespace kerbolin {

bool initFloatingPoint() {
    x87::setControlWord(x87::withWantedFields(x87::controlWord()));
    return x87::isWanted(x87::controlWord());
}

}  // namespace kerbolin
