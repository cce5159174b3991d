#include "windows1252_utf16.h"

#include <array>

namespace kerbolin {
namespace {

// Bytes 0x80 to 0x9F, where Windows-1252 differs from Latin-1. All other
// bytes are the code point of the same number.
constexpr std::array<char16_t, 32> upperControlRange{
    u'\u20AC', u'\u0081', u'\u201A', u'\u0192', u'\u201E', u'\u2026', u'\u2020', u'\u2021',
    u'\u02C6', u'\u2030', u'\u0160', u'\u2039', u'\u0152', u'\u008D', u'\u017D', u'\u008F',
    u'\u0090', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',
    u'\u02DC', u'\u2122', u'\u0161', u'\u203A', u'\u0153', u'\u009D', u'\u017E', u'\u0178',
};

constexpr char unmappable = '?';

bool isHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

char toByte(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
    for (std::size_t i = 0; i < upperControlRange.size(); ++i) {
        if (upperControlRange[i] == c) return static_cast<char>(0x80 + i);
    }
    return unmappable;
}

}  // namespace

std::u16string utf16FromWindows1252(std::string_view bytes) {
    std::u16string text;
    text.reserve(bytes.size());
    for (const char byte : bytes) {
        const auto code = static_cast<unsigned char>(byte);
        text += code >= 0x80 && code <= 0x9F ? upperControlRange[code - 0x80] : char16_t{code};
    }
    return text;
}

std::string windows1252FromUtf16(std::u16string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (isHighSurrogate(text[i]) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            // One character beyond U+FFFF, stored in two code units.
            bytes += unmappable;
            ++i;
        } else {
            // A lone surrogate falls through to "?" like any other.
            bytes += toByte(text[i]);
        }
    }
    return bytes;
}

}  // namespace kerbolin
