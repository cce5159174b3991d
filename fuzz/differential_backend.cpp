// The adapter between one copy of the core and the differential fuzz
// target; compiled once per backend (DIFFERENTIAL_BACKEND names the object).

#include "differential_backend.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "conversion.h"
#include "explanation.h"
#include "format_number.h"
#include "parse_amount.h"
#include "six_byte_real.h"

namespace differential {
namespace {

using kerbolin::Extended;

// The value of a pattern, built from its fields with the core's own
// constructors. Patterns the x87 rejects as invalid operands (a leading bit
// that disagrees with the exponent) are made canonical first. (A template
// only so that the x87 check below is left out for the other backend.)
template <typename E = Extended>
E valueOf(Bits bits) {
    std::uint64_t significand;
    std::memcpy(&significand, bits.data(), 8);
    const int signAndExponent = bits[8] | bits[9] << 8;
    const bool negative = signAndExponent & 0x8000;
    const int exponent = signAndExponent & 0x7FFF;
    constexpr std::uint64_t leadingBit = std::uint64_t{1} << 63;
    significand = exponent == 0 ? significand & ~leadingBit : significand | leadingBit;

    E v;
    if (exponent == 0x7FFF) {
        v = significand == leadingBit ? kerbolin::infinity() : kerbolin::quietNaN();
    } else if (exponent == 0) {
        v = kerbolin::exactly(significand, -16382 - 63);  // zero or subnormal
    } else {
        v = kerbolin::exactly(significand, exponent - 16383 - 63);
    }
    v = negative ? -v : v;

    if constexpr (std::is_same_v<E, long double>) {
        // On the x87 the pattern is the value itself: the fields are read right.
        std::memcpy(bits.data(), &significand, 8);
        long double native = 0;
        std::memcpy(&native, bits.data(), 10);
        if (std::isnan(v) ? !std::isnan(native) : native != v || std::signbit(native) != std::signbit(v)) {
            std::fputs("property violated: the pattern's fields give the x87 value\n", stderr);
            std::abort();
        }
    }
    return v;
}

Value describe(const Extended& v) {
    Value d;
    if (kerbolin::isNaN(v)) {
        d.nan = true;
        return d;
    }
    d.negative = kerbolin::signBit(v);
    if (v == 0) {
        d.zero = true;
    } else if (kerbolin::isInfinite(v)) {
        d.infinite = true;
    } else {
        const kerbolin::ExtendedParts parts = kerbolin::decompose(v);
        d.exponent = parts.exponent;
        d.significand = parts.significand;
    }
    return d;
}

Value operate(Operation op, const Bits& a, const Bits& b) {
    const Extended x = valueOf(a);
    const Extended y = valueOf(b);
    switch (op) {
    case Operation::Add: return describe(x + y);
    case Operation::Subtract: return describe(x - y);
    case Operation::Multiply: return describe(x * y);
    case Operation::Divide: return describe(x / y);
    case Operation::RoundToWhole: return describe(kerbolin::roundToWhole(x));
    default: return describe(kerbolin::scaleByPowerOfTwo(x, static_cast<std::int8_t>(b[0]) * 130));
    }
}

std::array<bool, 2> compare(const Bits& a, const Bits& b) {
    const Extended x = valueOf(a);
    const Extended y = valueOf(b);
    return {x < y, x == y};
}

std::optional<std::int64_t> toInteger(const Bits& a) {
    const Extended x = valueOf(a);
    if (kerbolin::isNaN(x) || !(kerbolin::absoluteValue(x) < kerbolin::exactly(1, 63))) return std::nullopt;
    return kerbolin::roundToInteger(x);
}

std::optional<Value> throughSixByteReal(const Bits& a) {
    try {
        return describe(kerbolin::fromSixByteReal(kerbolin::toSixByteReal(valueOf(a))));
    } catch (const kerbolin::FloatingPointOverflow&) {
        return std::nullopt;
    }
}

std::string format(const Bits& a, int width, int decimals) {
    return kerbolin::formatFixed(valueOf(a), width, decimals, " DM");
}

std::optional<Value> scan(std::string_view text) {
    const auto v = kerbolin::scanAmount(text);
    if (!v) return std::nullopt;
    return describe(*v);
}

kerbolin::Direction directionOf(bool allowanceToInKind) {
    return allowanceToInKind ? kerbolin::Direction::AllowanceToInKind : kerbolin::Direction::InKindToAllowance;
}

std::array<Shown, 3> resultTexts(bool allowanceToInKind, std::string_view text) {
    try {
        const auto texts = kerbolin::resultTexts(directionOf(allowanceToInKind), text);
        return {Shown{false, texts[0]}, Shown{false, texts[1]}, Shown{false, texts[2]}};
    } catch (const kerbolin::FloatingPointOverflow&) {
        return {Shown{true, {}}, Shown{true, {}}, Shown{true, {}}};
    }
}

Shown explanation(bool allowanceToInKind, std::string_view text, int level) {
    try {
        return {false,
                kerbolin::explanation(directionOf(allowanceToInKind), text, kerbolin::careLevels.at(level)).text};
    } catch (const kerbolin::FloatingPointOverflow&) {
        return {true, {}};
    }
}

}  // namespace

extern const Backend DIFFERENTIAL_BACKEND{operate, compare, toInteger,   throughSixByteReal,
                                          format,  scan,    resultTexts, explanation};

}  // namespace differential
