#include "font_preload.h"

#include <sched.h>

#include <algorithm>
#include <string>
#include <system_error>
#include <vector>

namespace kerbolin {
namespace {

std::string xmlEscaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out += c;
        }
    }
    return out;
}

// Every family the rules try for sans-serif text, by its generic name and
// by the one Qt's default font asks for. Whichever of them is installed and
// matches best is Qt's default font; kept in, it stays the best match.
std::vector<std::string> sansSerifFamilies(FcConfig* config) {
    std::vector<std::string> families;
    for (const char* generic : {"sans-serif", "Sans Serif"}) {
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(generic));
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcChar8* family;
        for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &family) == FcResultMatch; ++i) {
            std::string name(reinterpret_cast<const char*>(family));
            if (std::find(families.begin(), families.end(), name) == families.end())
                families.push_back(std::move(name));
        }
        FcPatternDestroy(pattern);
    }
    return families;
}

bool isInstalled(FcConfig* config, std::string_view family) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(std::string(family).c_str()));
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* faces = FcFontList(config, pattern, objects);
    const bool found = faces && faces->nfont > 0;
    if (faces) FcFontSetDestroy(faces);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return found;
}

}  // namespace

FcConfig* configurationFor(std::span<const std::string_view> families) {
    FcConfig* config = FcConfigCreate();
    // The system's configuration file, or the one FONTCONFIG_FILE names.
    if (!config || !FcConfigParseAndLoad(config, nullptr, FcTrue)) {
        if (config) FcConfigDestroy(config);
        return nullptr;
    }
    std::vector<std::string> accepted(families.begin(), families.end());
    for (std::string& family : sansSerifFamilies(config)) accepted.push_back(std::move(family));
    // Accepting wins over rejecting; the empty pattern rejects every face.
    std::string selection = "<fontconfig><selectfont><acceptfont>";
    for (const std::string& family : accepted)
        selection += "<pattern><patelt name=\"family\"><string>" + xmlEscaped(family) + "</string></patelt></pattern>";
    selection += "</acceptfont><rejectfont><pattern/></rejectfont></selectfont></fontconfig>";
    const bool built =
        FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(selection.c_str()), FcTrue) &&
        FcConfigBuildFonts(config);
    if (!built || !std::all_of(families.begin(), families.end(),
                               [config](std::string_view family) { return isInstalled(config, family); })) {
        FcConfigDestroy(config);
        return nullptr;
    }
    return config;
}

FontConfigurationPreload::FontConfigurationPreload(std::span<const std::string_view> families) {
    // A new thread tends to start on its parent's processor and would only
    // take turns with start-up there; any other one will do.
    const int startUpProcessor = sched_getcpu();
    try {
        std::vector<std::string> wanted(families.begin(), families.end());
        thread_ = std::thread([startUpProcessor, wanted = std::move(wanted)] {
            cpu_set_t processors;
            CPU_ZERO(&processors);
            if (startUpProcessor >= 0 && sched_getaffinity(0, sizeof processors, &processors) == 0 &&
                CPU_COUNT(&processors) > 1) {
                CPU_CLR(startUpProcessor, &processors);
                sched_setaffinity(0, sizeof processors, &processors);
            }
            const std::vector<std::string_view> families(wanted.begin(), wanted.end());
            if (FcConfig* config = configurationFor(families)) {
                // The current configuration holds a reference of its own.
                FcConfigSetCurrent(config);
                FcConfigDestroy(config);
            } else {
                FcInit();
            }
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
