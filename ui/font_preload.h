#pragma once
// Reading the system's font configuration and font caches is the largest
// single step of start-up. It needs nothing from Qt, so it runs on another
// processor while the application connects to the display; Qt's font
// database later finds it done. Qt's database takes in every face the
// configuration lists, so the configuration lists only the faces of the
// families the program shows.

#include <fontconfig/fontconfig.h>

#include <span>
#include <string_view>
#include <thread>

namespace kerbolin {

// The system's configuration (same rules, same font directories) listing
// only the faces of the given families and of the families the rules name
// for sans-serif text, among which Qt finds its default font; null when one
// of the given families is not installed, because Qt would then stand in
// another one for it. The caller owns the result.
FcConfig* configurationFor(std::span<const std::string_view> families);

class FontConfigurationPreload {
public:
    explicit FontConfigurationPreload(std::span<const std::string_view> families);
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
