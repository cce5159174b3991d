#pragma once
// Windows-1252 to UTF-16 and back, without Qt: the conversion both the
// window (windows1252.h) and the web page's module make, in one place.

#include <string>
#include <string_view>

namespace kerbolin {

// Every byte becomes one code unit. The five bytes that Windows-1252 leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the control characters of
// the same code, so that every byte comes back unchanged.
std::u16string utf16FromWindows1252(std::string_view bytes);

// Every character becomes one byte; a character that Windows-1252 cannot
// hold (a code point above U+FFFF counts once, a lone surrogate too) becomes
// "?".
std::string windows1252FromUtf16(std::u16string_view text);

}  // namespace kerbolin
