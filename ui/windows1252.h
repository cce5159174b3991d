#pragma once
// The one place where texts cross between the calculation, which works in
// single-byte Windows-1252 strings, and the window, which works in Unicode.

#include <QString>
#include <QStringView>

#include <string>
#include <string_view>

namespace kerbolin {

// utf16FromWindows1252 and windows1252FromUtf16 (windows1252_utf16.h), with
// Qt's strings.
QString fromWindows1252(std::string_view bytes);
std::string toWindows1252(QStringView text);

}  // namespace kerbolin
