#include "design_scale.h"

#include <QFontMetrics>
#include <algorithm>
#include <cstdlib>

namespace kerbolin {
namespace {

// The fonts of the layout are bitmap or commercial fonts that Debian does
// not have; these substitutes match their text heights, so every fixed label
// width still holds its text.
struct Substitute {
    DesignFont font;
    const char* family;
    int pixelSize;  // at 96 pixels per inch
    bool bold;
};

constexpr Substitute substitutes[] = {
    // "System", -13: Liberation Sans at 14 px has the text height 16.
    {DesignFont::Parent, "Liberation Sans", 14, false},
    {DesignFont::TimesNewRoman, "Liberation Serif", 11, false},
    {DesignFont::ArialBold, "Liberation Sans", 16, true},
    // "MS Sans Serif", -11: DejaVu Sans at 11 px has the text height 13.
    {DesignFont::MsSansSerif, "DejaVu Sans", 11, false},
};

QFont substitute(DesignFont font, int numerator, int denominator) {
    for (const auto& s : substitutes) {
        if (s.font != font) continue;
        QFont result(QString::fromLatin1(s.family));
        result.setPixelSize(std::max(1, mulDiv(s.pixelSize, numerator, denominator)));
        result.setBold(s.bold);
        return result;
    }
    return {};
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

QFont windowFont(int pixelsPerInch) {
    return substitute(DesignFont::Parent, pixelsPerInch, formProperties().designPixelsPerInch);
}

DesignScale designScaleFor(const QFont& font) {
    return {QFontMetrics(font).height(), formProperties().designTextHeight};
}

QFont designFont(DesignFont font, const DesignScale& scale) {
    if (font == DesignFont::MsSansSerif) return substitute(font, 1, 1);
    return substitute(font, scale.numerator, scale.denominator);
}

}  // namespace kerbolin
