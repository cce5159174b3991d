// Arbitrary texts through the scanner and the six-byte rounding. A text
// either counts as a number, rounded to 40 bits, or as 0, or raises the
// overflow error; formatting the amount and reading it back gives it again.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "format_number.h"
#include "fuzz_support.h"
#include "parse_amount.h"
#include "six_byte_real.h"

using namespace kerbolin;
using kerbolin::fuzz::require;

namespace {

// 2^127 − 2^86: from this magnitude on no six-byte real holds the value.
const Extended sixByteOverflow = std::ldexp(Extended{1}, 127) - std::ldexp(Extended{1}, 86);

std::optional<SixByteReal> parseOrOverflow(std::string_view text) {
    try {
        return parseAmount(text);
    } catch (const FloatingPointOverflow& e) {
        require(std::string_view(e.what()) ==
                    "\xDC"
                    "berlauf bei Gleitkomma-Operation",
                "the overflow message");
        return std::nullopt;
    }
}

bool isZero(SixByteReal r) { return r == SixByteReal{}; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string_view read = text.substr(0, maxAmountTextLength);

    const std::optional<SixByteReal> parsed = parseOrOverflow(text);
    const std::optional<SixByteReal> parsedPrefix = parseOrOverflow(read);
    require(parsed == parsedPrefix, "only the first 255 characters count");

    // Characters that no number contains make the text count as 0.
    if (read.find_first_not_of(" +-.0123456789Ee$ABCDEFabcdef") != std::string_view::npos)
        require(parsed && isZero(*parsed), "a text with a foreign character is 0");

    const std::optional<Extended> scanned = scanAmount(read);
    if (!scanned) {
        require(parsed && isZero(*parsed), "a text that does not scan is 0");
        return 0;
    }
    require(std::isfinite(*scanned), "a scanned value is finite");
    const Extended magnitude = std::fabs(*scanned);
    if (magnitude >= sixByteOverflow) {
        require(!parsed, "a value beyond the six-byte range raises the overflow error");
        return 0;
    }
    require(parsed.has_value(), "a value within the six-byte range does not overflow");
    const Extended amount = fromSixByteReal(*parsed);
    if (magnitude < std::ldexp(Extended{1}, -128)) {
        require(amount == 0, "a value below 2^-128 becomes 0");
        return 0;
    }
    // Rounded to 40 significant bits: off by at most half a unit of the
    // 40th bit, never changing sign, and a value of 40 bits already stays.
    const int exponent = decompose(*scanned).exponent;
    const Extended halfUnit = std::ldexp(Extended{1}, exponent - 40);
    require(abs(fuzz::exactValue(amount) - fuzz::exactValue(*scanned)) <= fuzz::exactValue(halfUnit),
            "six-byte rounding is within half a unit");
    require(std::signbit(amount) == std::signbit(*scanned), "six-byte rounding keeps the sign");
    require(toSixByteReal(amount) == *parsed, "a six-byte value rounds to itself");

    // Written with two decimals and read back, the amount comes back within
    // one unit of the last written decimal, plus one six-byte unit for the
    // second rounding (past 18 digits the written digits are 0, so the last
    // decimal is then the 18th significant digit).
    const std::string written = formatFixed(amount, 0, 2);
    const std::optional<SixByteReal> reread = parseOrOverflow(written);
    require(reread.has_value(), "a formatted amount reads back without overflow");
    const mpq_class difference = abs(fuzz::exactValue(fromSixByteReal(*reread)) - fuzz::exactValue(amount));
    const mpq_class lastDecimal =
        std::max(mpq_class(1, 100), mpq_class(abs(fuzz::exactValue(amount)) * fuzz::powerOfTen(-17)));
    require(difference <= lastDecimal + fuzz::exactValue(2 * halfUnit), "format and read back stays within one unit");
    return 0;
}
