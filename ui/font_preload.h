#pragma once
// Reading the system's font configuration and font caches is the largest
// single step of start-up. It needs nothing from Qt, so it runs on another
// processor while the application connects to the display; Qt's font
// database later finds it done.

#include <thread>

namespace kerbolin {

class FontConfigurationPreload {
public:
    FontConfigurationPreload();
    ~FontConfigurationPreload();
    FontConfigurationPreload(const FontConfigurationPreload&) = delete;
    FontConfigurationPreload& operator=(const FontConfigurationPreload&) = delete;

    // Returns once the configuration is read; before Qt first needs a font,
    // so that it does not read it a second time alongside.
    void wait();

private:
    std::thread thread_;
};

}  // namespace kerbolin
