// formatFixed on every value the program formats: any six-byte amount, and
// the remainders and percentages computed from it. The text has the fixed
// or the exponent form, is padded to the width and is within rounding of
// the exact value.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "care_level.h"
#include "conversion.h"
#include "format_number.h"
#include "fuzz_support.h"
#include "six_byte_real.h"

using namespace kerbolin;
using kerbolin::fuzz::require;

namespace {

struct Input {
    std::array<std::uint8_t, 6> amountBytes;
    std::uint8_t width;
    std::uint8_t decimals;
    std::uint8_t what;   // which value derived from the amount is formatted
    std::uint8_t where;  // direction and care level
};

// The value of six bytes laid out as a six-byte real: byte 0 the exponent
// biased by 129 (0 is zero), then 39 fraction bits behind an implied 1,
// least significant byte first, and the sign in the top bit. Every such
// value has 40 bits, so toSixByteReal holds it exactly.
Extended sixByteValue(const std::array<std::uint8_t, 6>& bytes) {
    if (bytes[0] == 0) return 0;
    std::uint64_t fraction = 0;
    for (int i = 0; i < 5; ++i) fraction |= std::uint64_t{bytes[1 + i]} << (8 * i);
    const bool negative = bytes[5] & 0x80;
    fraction &= (std::uint64_t{1} << 39) - 1;
    const Extended magnitude = std::ldexp(1 + std::ldexp(static_cast<Extended>(fraction), -39), bytes[0] - 129);
    return negative ? -magnitude : magnitude;
}

// The values formatted for the result labels and the explanations.
Extended valueToFormat(const Input& in) {
    const Extended raw = sixByteValue(in.amountBytes);
    const SixByteReal amount = toSixByteReal(raw);
    require(fromSixByteReal(amount) == raw, "a six-byte real holds every 40-bit value exactly");
    const Direction direction = in.where & 1 ? Direction::AllowanceToInKind : Direction::InKindToAllowance;
    const CareLevel& level = careLevels[(in.where >> 1) % 3];
    const Extended x = fromSixByteReal(amount);
    const Extended hundredth = static_cast<Extended>(limitOf(direction, level)) / 100;
    switch (in.what % 4) {
    case 0: return x;
    case 1: return remainingAmount(direction, amount, level);
    case 2: return x / hundredth;
    default: return 100 - x / hundredth;
    }
}

bool allDigits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in;
    if (size < sizeof in) return -1;  // not worth keeping in the corpus
    std::memcpy(&in, data, sizeof in);
    const Extended v = valueToFormat(in);
    const int width = in.width % 64;
    const int decimals = in.decimals % 24;
    const int shownDecimals = std::min(decimals, 18);

    const std::string bare = formatFixed(v, 0, decimals);
    const std::string padded = formatFixed(v, width, decimals);
    const std::size_t blanks = static_cast<std::size_t>(width) > bare.size() ? width - bare.size() : 0;
    require(padded == std::string(blanks, ' ') + bare, "blanks in front up to the width, never cut");

    const mpq_class exact = fuzz::exactValue(v);
    const mpq_class magnitude = abs(exact);
    // The 18-digit expansion may be off by a unit of its last digit.
    const mpq_class expansionError = magnitude * fuzz::powerOfTen(-17);
    const std::optional<mpq_class> written = fuzz::valueOfFormatted(bare);
    require(written.has_value(), "the text has the fixed or the exponent form");

    if (bare.size() == 26 && bare.find('E') != std::string::npos) {
        require(magnitude + expansionError >= fuzz::powerOfTen(36), "exponent form only from 10^36 on");
        require((bare[0] == '-') == (v < 0), "exponent form: a blank for positive, - for negative");
        require(abs(*written - exact) <= expansionError, "exponent form within a unit of the 18th digit");
        return 0;
    }
    require(magnitude - expansionError < fuzz::powerOfTen(36), "fixed form below 10^36");
    require(bare.size() <= 56, "the fixed form has at most 56 characters");
    require((bare[0] == '-') == (v < 0), "a minus sign exactly for negative values");
    const std::string_view unsignedPart = std::string_view(bare).substr(bare[0] == '-' ? 1 : 0);
    const auto point = unsignedPart.find('.');
    const std::string_view whole = unsignedPart.substr(0, point);
    require(allDigits(whole) && (whole.size() == 1 || whole[0] != '0'), "integer digits without leading zeros");
    if (shownDecimals == 0) {
        require(point == std::string_view::npos, "no point without decimals");
    } else {
        require(point != std::string_view::npos &&
                    unsignedPart.size() - point - 1 == static_cast<std::size_t>(shownDecimals),
                "as many decimals as asked for, at most 18");
    }
    // Half up on the expansion: within half a unit of the last decimal, plus
    // the expansion's own error.
    const mpq_class halfLastDecimal = fuzz::powerOfTen(-shownDecimals) / 2;
    require(abs(*written - exact) <= halfLastDecimal + expansionError, "the text is the value rounded");
    return 0;
}
