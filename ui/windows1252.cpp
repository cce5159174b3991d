#include "windows1252.h"

#include "windows1252_utf16.h"

namespace kerbolin {

QString fromWindows1252(std::string_view bytes) {
    const std::u16string text = utf16FromWindows1252(bytes);
    return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

std::string toWindows1252(QStringView text) {
    return windows1252FromUtf16(std::u16string_view(text.utf16(), static_cast<std::size_t>(text.size())));
}

}  // namespace kerbolin
