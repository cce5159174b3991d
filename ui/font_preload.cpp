#include "font_preload.h"

#include <fontconfig/fontconfig.h>
#include <sched.h>

#include <system_error>

namespace kerbolin {

FontConfigurationPreload::FontConfigurationPreload() {
    // A new thread tends to start on its parent's processor and would only
    // take turns with start-up there; any other one will do.
    const int startUpProcessor = sched_getcpu();
    try {
        thread_ = std::thread([startUpProcessor] {
            cpu_set_t processors;
            CPU_ZERO(&processors);
            if (startUpProcessor >= 0 && sched_getaffinity(0, sizeof processors, &processors) == 0 &&
                CPU_COUNT(&processors) > 1) {
                CPU_CLR(startUpProcessor, &processors);
                sched_setaffinity(0, sizeof processors, &processors);
            }
            FcInit();
        });
    } catch (const std::system_error&) {
        // No thread to spare: Qt reads the configuration itself.
    }
}

FontConfigurationPreload::~FontConfigurationPreload() { wait(); }

void FontConfigurationPreload::wait() {
    if (thread_.joinable()) thread_.join();
}

}  // namespace kerbolin
