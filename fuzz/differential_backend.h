#pragma once
// One copy of the core per arithmetic backend, linked into one program to be
// compared: each copy lives in its own namespace, so only plain types cross
// this interface.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace differential {

// What an extended result is, as far as the core can tell: NaN (only that),
// or a sign with zero, infinity or a finite value's parts.
struct Value {
    bool nan = false;
    bool negative = false;
    bool zero = false;
    bool infinite = false;
    int exponent = 0;
    std::uint64_t significand = 0;
    friend bool operator==(const Value&, const Value&) = default;
};

enum class Operation : std::uint8_t { Add, Subtract, Multiply, Divide, RoundToWhole, ScaleByPowerOfTwo, Count };

// An 80-bit pattern as the x87 stores it: 64-bit significand (with its
// explicit leading bit), then the sign and 15-bit exponent, little-endian.
using Bits = std::array<std::uint8_t, 10>;

// A text the core shows, or that it raised the overflow error.
struct Shown {
    bool overflow = false;
    std::string text;
    friend bool operator==(const Shown&, const Shown&) = default;
};

struct Backend {
    // a op b (b's low byte is n for the scaling) on the operands' values.
    Value (*operate)(Operation op, const Bits& a, const Bits& b);
    // a < b, a == b, and roundToInteger(a) where |a| < 2^63.
    std::array<bool, 2> (*compare)(const Bits& a, const Bits& b);
    std::optional<std::int64_t> (*toInteger)(const Bits& a);
    // The six-byte rounding of a, back as an extended value.
    std::optional<Value> (*throughSixByteReal)(const Bits& a);
    std::string (*format)(const Bits& a, int width, int decimals);
    std::optional<Value> (*scan)(std::string_view text);
    std::array<Shown, 3> (*resultTexts)(bool allowanceToInKind, std::string_view text);
    Shown (*explanation)(bool allowanceToInKind, std::string_view text, int level);
};

extern const Backend x87Backend;
extern const Backend mpfrBackend;

}  // namespace differential
