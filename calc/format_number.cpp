#include "format_number.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <string_view>
#include <utility>

#include "arithmetic_guard.h"
#include "decimal_exponent.h"
#include "power_of_ten.h"

namespace kerbolin {

namespace {

constexpr int expansionLength = 18;
constexpr int maxDecimals = 18;
constexpr int firstExponentForm = 36;  // from 10^36 on, the fixed form would be too long

// |v| ≈ whole × 10^(k − 17), whole having 18 decimal digits; zero is 0.
struct DecimalExpansion {
    std::uint64_t whole = 0;
    int k = 0;
};

constexpr std::array<std::uint64_t, expansionLength + 1> powersOfTen = [] {
    std::array<std::uint64_t, expansionLength + 1> p{};
    std::uint64_t power = 1;
    for (std::uint64_t& entry : p) entry = std::exchange(power, power * 10);
    return p;
}();

// Writes the `length` lowest decimal digits of value right to left, ending
// just before `end`, and returns where they begin; value keeps its higher
// digits for what is written in front. Two digits at a time, each step a
// division by a constant, not by a variable.
template <typename Unsigned>
[[gnu::always_inline]] inline char* writeDigitsBefore(char* end, Unsigned& value, int length) {
    static constexpr char pairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    for (; length >= 2; length -= 2, value /= 100) {
        end -= 2;
        end[0] = pairs[2 * (value % 100)];
        end[1] = pairs[2 * (value % 100) + 1];
    }
    if (length == 1) {
        *--end = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    return end;
}

// The `length` lowest decimal digits of value, at out.
template <typename Unsigned>
void writeDigits(Unsigned value, char* out, int length) {
    writeDigitsBefore(out + length, value, length);
}

DecimalExpansion expand(Extended magnitude) {
    DecimalExpansion e;
    if (magnitude == 0) return e;
    e.k = decimalExponentEstimate(magnitude);
    const Extended scaled = scaleByPowerOfTen(magnitude, 17 - e.k);
    // Rounded to a whole number, ties to even. Below 10^18 − 1/2 it stays
    // below 10^18.
    constexpr Extended belowTenToThe18 = exactly(2 * powersOfTen[expansionLength] - 1, -1);
    if (scaled < belowTenToThe18) {
        e.whole = static_cast<std::uint64_t>(roundToInteger(scaled));
    } else {  // the estimate was one too small
        e.whole = static_cast<std::uint64_t>(roundToInteger(roundToWhole(roundToWhole(scaled) / 10)));
        ++e.k;
    }
    if (e.whole >= powersOfTen[expansionLength]) {  // the division itself rounded up to 10^18
        e.whole /= 10;
        ++e.k;
    }
    return e;
}

// The fixed form's digits, without sign and point: the first
// decimals + k + 1 digits of the expansion rounded half up on the digit
// after them, as one whole number q, so that the text shows q × 10^−decimals
// and a carry into a new leading digit needs nothing of its own. q is written
// with `written` digits (zeros in front where it has fewer, so that one digit
// stands before the point), then `zerosAfter` zeros where the expansion ends
// before the last decimal.
struct FixedDigits {
    std::uint64_t q = 0;
    int written = 0;
    int zerosAfter = 0;

    int count() const { return written + zerosAfter; }
};

FixedDigits fixedDigits(const DecimalExpansion& e, int decimals) {
    const int kept = decimals + e.k + 1;
    if (kept >= expansionLength) {  // nothing to round away
        const int leadingZeros = std::max(decimals + 1 - kept, 0);
        return {e.whole, expansionLength + leadingZeros, kept - expansionLength};
    }
    std::uint64_t q = 0;
    if (kept >= 0) {
        const std::uint64_t unit = powersOfTen[static_cast<std::size_t>(expansionLength - kept)];
        q = e.whole / unit + (e.whole % unit >= unit / 2);
    }
    const bool carried = q >= powersOfTen[static_cast<std::size_t>(std::max(kept, 0))];
    return {q, std::max(kept + carried, decimals + 1), 0};
}

// The digits with the point before the last `decimals`, at out, each
// character stored once: reading back characters just stored, as a move
// of the decimals would, waits for the stores to complete.
void writeFixedDigits(char* out, const FixedDigits& f, int decimals) {
    char* end = out + f.count() + (decimals > 0);
    if (f.zerosAfter == 0 && f.q <= std::numeric_limits<std::uint32_t>::max()) {  // the labels' texts
        auto value = static_cast<std::uint32_t>(f.q);
        end = writeDigitsBefore(end, value, decimals);
        if (decimals > 0) *--end = '.';
        writeDigitsBefore(end, value, f.written - decimals);
        return;
    }
    std::uint64_t value = f.q;
    for (int i = 0; i < f.count(); ++i) {
        if (i == decimals && decimals > 0) *--end = '.';
        if (i < f.zerosAfter) {
            *--end = '0';
        } else {
            *--end = static_cast<char>('0' + value % 10);
            value /= 10;
        }
    }
}

std::string exponentForm(bool negative, const DecimalExpansion& e) {
    char digits[expansionLength];
    writeDigits(e.whole, digits, expansionLength);
    char exponent[4];
    writeDigits(static_cast<std::uint32_t>(std::abs(e.k)), exponent, 4);
    std::string text(1, negative ? '-' : ' ');
    text.append(1, digits[0]).append(1, '.').append(digits + 1, expansionLength - 1);
    return text.append(1, 'E').append(1, e.k >= 0 ? '+' : '-').append(exponent, 4);
}

// Blanks in front of text up to width, then suffix.
std::string padded(std::string text, int width, std::string_view suffix) {
    const auto wanted = static_cast<std::size_t>(std::max(width, 0));
    const std::size_t blanks = wanted > text.size() ? wanted - text.size() : 0;
    return text.insert(0, blanks, ' ').append(suffix);
}

// The fixed form, laid out first and then written once, in place, into the
// string: the result labels take three of these on every keystroke.
std::string fixedForm(bool negative, const DecimalExpansion& e, int width, int decimals, std::string_view suffix) {
    const FixedDigits digits = fixedDigits(e, decimals);
    const int length = negative + digits.count() + (decimals > 0);
    const int blanks = std::max(width - length, 0);
    const std::size_t size = static_cast<std::size_t>(blanks + length) + suffix.size();
    // Blanks of a fixed count, then cut: filling a short string's own
    // buffer is a few stores, while a count only known from the digits
    // would cost a call of memset.
    const std::size_t shortText = std::string().capacity();
    std::string text(std::max(size, shortText), ' ');
    text.resize(size);
    char* out = text.data() + blanks;
    if (negative) *out++ = '-';
    writeFixedDigits(out, digits, decimals);
    // A few characters: a loop costs less than a call of memmove.
    for (std::size_t i = 0; i < suffix.size(); ++i) text[static_cast<std::size_t>(blanks + length) + i] = suffix[i];
    return text;  // the one return, so that the string is built where the caller wants it
}

}  // namespace

std::string formatFixed(Extended v, int width, int decimals, std::string_view suffix) {
    const ArithmeticGuard guard;
    decimals = std::clamp(decimals, 0, maxDecimals);
    // Comparisons first: where a value lives in a register, reading its sign
    // bit waits for it to pass through memory. Only a zero needs the bit.
    const bool negative = v < 0 || (v == 0 && signBit(v));
    // No calculation here yields a NaN or an infinity; shown rather than failing.
    if (isNaN(v)) return padded("NAN", width, suffix);
    if (isInfinite(v)) return padded(negative ? "-INF" : "INF", width, suffix);
    const DecimalExpansion e = expand(absoluteValue(v));
    if (e.k >= firstExponentForm) return padded(exponentForm(negative, e), width, suffix);
    return fixedForm(negative, e, width, decimals, suffix);
}

std::string formatInteger(std::int32_t value) { return std::to_string(value); }

}  // namespace kerbolin
