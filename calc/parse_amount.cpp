#include "parse_amount.h"

#include <cstdint>
#include <limits>

#include "arithmetic_guard.h"
#include "power_of_ten.h"

namespace kerbolin {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

int hexValue(char c) {
    if (isDigit(c)) return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// A cursor over the text being scanned.
struct Scanner {
    std::string_view text;
    std::size_t pos = 0;

    bool atEnd() const { return pos >= text.size(); }
    char peek() const { return atEnd() ? '\0' : text[pos]; }
    bool take(char c) {
        if (peek() != c) return false;
        ++pos;
        return true;
    }
};

// The digits of the number accumulate as A = A × 10 + d, each step rounded
// in extended precision. While A stays below 2^64 every step is exact, so an
// integer does the same work faster; kept below 2^63, it converts in one
// step.
class Accumulator {
public:
    void add(int digit) {
        constexpr std::int64_t last = (std::numeric_limits<std::int64_t>::max() - 9) / 10;
        if (exact_ && whole_ <= last) {
            whole_ = whole_ * 10 + digit;
            return;
        }
        if (exact_) {
            value_ = static_cast<Extended>(whole_);
            exact_ = false;
        }
        value_ = value_ * 10;
        value_ = value_ + digit;
    }
    Extended value() const { return exact_ ? static_cast<Extended>(whole_) : value_; }
    // A whole number below 2^63, so finite whatever it is divided by.
    bool exact() const { return exact_; }

private:
    bool exact_ = true;
    std::int64_t whole_ = 0;
    Extended value_ = 0;
};

constexpr std::int64_t exponentBound = 4998;

// The exponent after "E": an optional sign, then decimal digits that fit a
// 32-bit signed integer or "$" and hexadecimal digits that fit 32 bits
// (read as two's complement). Nothing if that is not what stands there.
std::optional<std::int64_t> scanExponent(Scanner& s) {
    bool negative = false;
    if (!s.take('+')) negative = s.take('-');

    std::int64_t value = 0;
    int count = 0;
    if (s.take('$')) {
        for (int h; (h = hexValue(s.peek())) >= 0; ++s.pos, ++count) {
            value = value * 16 + h;
            if (value > 0xFFFFFFFF) return std::nullopt;
        }
        value = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    } else {
        for (; isDigit(s.peek()); ++s.pos, ++count) {
            value = value * 10 + (s.peek() - '0');
            if (value > std::numeric_limits<std::int32_t>::max()) return std::nullopt;
        }
    }
    if (count == 0) return std::nullopt;
    return negative ? -value : value;
}

// The scan proper. A text that fails yields NaN, which no number text can
// produce, so that the scan returns a plain value, not one wrapped with a
// flag. Its callers hold the guard.
Extended scanOrNaN(std::string_view text) {
    constexpr Extended fails = quietNaN();
    Scanner s{text};
    while (s.take(' ')) {
    }
    if (s.atEnd()) return fails;

    bool negative = false;
    if (!s.take('+')) negative = s.take('-');

    Accumulator a;
    bool tookSomething = false;
    for (; isDigit(s.peek()); ++s.pos) {
        a.add(s.peek() - '0');
        tookSomething = true;
    }
    std::int64_t fractionDigits = 0;
    if (s.take('.')) {
        tookSomething = true;  // a lone point is the number 0
        for (; isDigit(s.peek()); ++s.pos, ++fractionDigits) a.add(s.peek() - '0');
    }
    if (!tookSomething) return fails;

    std::int64_t exponent = 0;
    if (s.take('E') || s.take('e')) {
        const auto e = scanExponent(s);
        if (!e || *e < -exponentBound || *e > exponentBound) return fails;
        exponent = *e;
    }
    if (!s.atEnd()) return fails;

    const int scale = static_cast<int>(exponent - fractionDigits);
    Extended v = scaleByPowerOfTen(a.value(), scale);
    if ((scale > 0 || !a.exact()) && isInfinite(v)) return fails;
    return negative ? -v : v;
}

}  // namespace

std::optional<Extended> scanAmount(std::string_view text) {
    const ArithmeticGuard guard;
    const Extended v = scanOrNaN(text);
    if (isNaN(v)) return std::nullopt;
    return v;
}

SixByteReal parseAmount(std::string_view text) {
    const ArithmeticGuard guard;  // over the rounding to six bytes too
    const Extended v = scanOrNaN(text.substr(0, maxAmountTextLength));
    return isNaN(v) ? SixByteReal{} : toSixByteReal(v);
}

}  // namespace kerbolin
