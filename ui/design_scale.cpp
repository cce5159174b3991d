#include "design_scale.h"

#include <QFontMetrics>
#include <algorithm>
#include <cstdlib>
#include <mutex>

namespace kerbolin {
namespace {

// The fonts of the layout are bitmap or commercial fonts that Debian does
// not have; these substitutes match their text heights, so every fixed label
// width still holds its text.
struct Substitute {
    DesignFont font;
    int designHeight;  // the layout's height, pixels without internal leading
    const char* family;
    int pixelSize;  // the substitute's pixel size at that height
    bool bold;
};

constexpr Substitute substitutes[] = {
    // "System", -13: Liberation Sans at 14 px has the text height 16.
    {DesignFont::Parent, 13, "Liberation Sans", 14, false},
    {DesignFont::TimesNewRoman, 11, "Liberation Serif", 11, false},
    {DesignFont::ArialBold, 16, "Liberation Sans", 16, true},
    // "MS Sans Serif", -11: DejaVu Sans at 11 px has the text height 13.
    {DesignFont::MsSansSerif, 11, "DejaVu Sans", 11, false},
};

const Substitute& substituteOf(DesignFont font) {
    for (const auto& s : substitutes)
        if (s.font == font) return s;
    // A layout font added without a substitute: shown in the window's font.
    static std::once_flag told;
    std::call_once(told, [font] { qWarning("No substitute for the layout font %d", static_cast<int>(font)); });
    return substitutes[0];
}

// The substitute for the layout's font at the given height in pixels.
QFont substitute(DesignFont font, int height) {
    const Substitute& s = substituteOf(font);
    QFont result(QString::fromLatin1(s.family));
    result.setPixelSize(std::max(1, mulDiv(height, s.pixelSize, s.designHeight)));
    result.setBold(s.bold);
    return result;
}

}  // namespace

int mulDiv(int a, int b, int c) {
    const long long product = static_cast<long long>(a) * b;
    const long long half = std::llabs(c) / 2;
    const bool negative = (product < 0) != (c < 0);
    const long long magnitude = (std::llabs(product) + half) / std::llabs(c);
    return static_cast<int>(negative ? -magnitude : magnitude);
}

QRect DesignScale::scale(const QRect& designRect) const {
    const int left = scale(designRect.x());
    const int top = scale(designRect.y());
    const int right = scale(designRect.x() + designRect.width());
    const int bottom = scale(designRect.y() + designRect.height());
    return {left, top, right - left, bottom - top};
}

std::vector<std::string_view> substituteFamilies() {
    std::vector<std::string_view> families;
    for (const auto& s : substitutes)
        if (std::find(families.begin(), families.end(), s.family) == families.end()) families.push_back(s.family);
    return families;
}

QFont windowFont(int pixelsPerInch, int designPixelsPerInch) {
    return displayFont(DesignFont::Parent, pixelsPerInch, designPixelsPerInch);
}

QFont displayFont(DesignFont font, int pixelsPerInch, int designPixelsPerInch) {
    return substitute(font, mulDiv(substituteOf(font).designHeight, pixelsPerInch, designPixelsPerInch));
}

DesignScale designScaleFor(const QFont& font, int designTextHeight) {
    return {QFontMetrics(font).height(), designTextHeight};
}

QFont designFont(DesignFont font, const DesignScale& scale) {
    const int height = substituteOf(font).designHeight;
    return substitute(font, font == DesignFont::MsSansSerif ? height : scale.scale(height));
}

}  // namespace kerbolin
