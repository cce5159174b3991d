#include "design_scale.h"

#include <QFontMetrics>
#include <algorithm>
#include <cstdlib>
#include <mutex>

namespace kerbolin {
namespace {

using Substitute = FontSubstitute;

const Substitute& substituteOf(DesignFont font) {
    for (const auto& s : fontSubstitutes)
        if (s.font == font) return s;
    // A layout font added without a substitute: shown in the window's font.
    static std::once_flag told;
    std::call_once(told, [font] { qWarning("No substitute for the layout font %d", static_cast<int>(font)); });
    return fontSubstitutes[0];
}

// The substitute for the layout's font at the given height in pixels.
QFont substitute(DesignFont font, int height) {
    const Substitute& s = substituteOf(font);
    QFont result(QString::fromLatin1(s.family.data(), static_cast<qsizetype>(s.family.size())));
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
    for (const auto& s : fontSubstitutes)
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
