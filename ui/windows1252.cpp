#include "windows1252.h"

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

char toByte(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
    for (std::size_t i = 0; i < upperControlRange.size(); ++i) {
        if (upperControlRange[i] == c) return static_cast<char>(0x80 + i);
    }
    return unmappable;
}

}  // namespace

QString fromWindows1252(std::string_view bytes) {
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (const char byte : bytes) {
        const auto code = static_cast<unsigned char>(byte);
        text.append(QChar(code >= 0x80 && code <= 0x9F ? upperControlRange[code - 0x80] : char16_t{code}));
    }
    return text;
}

std::string toWindows1252(QStringView text) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            // One character beyond U+FFFF, stored in two code units.
            bytes += unmappable;
            ++i;
        } else {
            // A lone surrogate falls through to "?" like any other.
            bytes += toByte(c.unicode());
        }
    }
    return bytes;
}

}  // namespace kerbolin
