// Texts crossing between the core's Windows-1252 bytes and the window's
// Unicode: every byte comes back unchanged, and every character either
// comes back or becomes "?".

#include <QList>
#include <QString>

#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "windows1252.h"

using namespace kerbolin;
using kerbolin::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const QString unicode = fromWindows1252(bytes);
    require(static_cast<std::size_t>(unicode.size()) == bytes.size(), "one character per byte");
    require(toWindows1252(unicode) == bytes, "every byte comes back unchanged");

    // The same input read as UTF-16 code units, as a paste may bring them.
    QString pasted;
    for (std::size_t i = 0; i + 1 < size; i += 2) pasted.append(QChar(char16_t(data[i] | data[i + 1] << 8)));
    const std::string converted = toWindows1252(pasted);
    const QList<uint> codePoints = pasted.toUcs4();  // a lone surrogate counts once, as in the conversion
    require(converted.size() == static_cast<std::size_t>(codePoints.size()), "one byte per character");
    const QString back = fromWindows1252(converted);
    for (qsizetype i = 0; i < codePoints.size(); ++i)
        require(converted[static_cast<std::size_t>(i)] == '?' || back[i].unicode() == codePoints[i],
                "a character comes back or becomes ?");
    return 0;
}
