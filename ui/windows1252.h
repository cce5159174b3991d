#pragma once
// The one place where texts cross between the calculation, which works in
// single-byte Windows-1252 strings, and the window, which works in Unicode.

#include <QString>
#include <QStringView>

#include <string>
#include <string_view>

namespace kerbolin {

// Every byte becomes one character. The five bytes that Windows-1252 leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the control characters of
// the same code, so that every byte comes back unchanged from toWindows1252.
QString fromWindows1252(std::string_view bytes);

// Every character becomes one byte; a character that Windows-1252 cannot
// hold (a code point above U+FFFF counts once, a lone surrogate too) becomes
// "?".
std::string toWindows1252(QStringView text);

}  // namespace kerbolin
