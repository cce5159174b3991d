#pragma once
// The layout is recorded at 96 pixels per inch with a window font 16 pixels
// high. On a display where the window font comes out at another height,
// every position and size is scaled by the ratio of the two heights, so that
// texts keep fitting their controls.

#include <QFont>
#include <QRect>
#include <string_view>
#include <vector>

#include "form_fields.h"

namespace kerbolin {

// a × b ÷ c, rounded to the nearest integer (halves away from zero).
int mulDiv(int a, int b, int c);

struct DesignScale {
    int numerator = 1;    // the window font's text height on this display
    int denominator = 1;  // its text height at the design scale

    bool isIdentity() const { return numerator == denominator; }
    int scale(int value) const { return mulDiv(value, numerator, denominator); }
    // Left and top are scaled, and so are right and bottom edges, so that
    // controls whose edges touched at the design scale still touch.
    QRect scale(const QRect& designRect) const;
};

// The window font for a display of the given logical resolution, grown
// from the layout's by the ratio of the two resolutions.
QFont windowFont(int pixelsPerInch, int designPixelsPerInch);

// One of the layout's fonts at its design height grown with the display's
// resolution, as the window font is, but not with the layout: for the boxes
// the window system draws, such as hints.
QFont displayFont(DesignFont font, int pixelsPerInch, int designPixelsPerInch);

// The families of the fonts that stand in for the layout's, each once.
std::vector<std::string_view> substituteFamilies();

// The scale that follows from the window font's measured text height and
// the layout's text height.
DesignScale designScaleFor(const QFont& windowFont, int designTextHeight);

// A font that a control sets itself, scaled with the layout. The tab font
// is never scaled.
QFont designFont(DesignFont font, const DesignScale& scale);

}  // namespace kerbolin
