#include "format_number.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>

#include "arithmetic_guard.h"
#include "power_of_ten.h"

namespace kerbolin {

namespace {

constexpr int expansionLength = 18;
constexpr int maxDecimals = 18;
constexpr int firstExponentForm = 36;  // from 10^36 on, the fixed form would be too long

// |v| ≈ d1.d2…d18 × 10^k; only the first `count` digits are significant,
// the digits past them are 0. Zero has no digits. The first nine digits are
// written at once, the last nine only where a text needs them.
struct DecimalExpansion {
    std::array<char, expansionLength> digits{};
    int count = 0;
    int k = 0;
    std::uint32_t lastNine = 0;  // d10…d18 as a number, until written

    char digit(int i) const { return i < count ? digits[static_cast<std::size_t>(i)] : '0'; }
};

// Writes the `length` lowest decimal digits of value into out, right-aligned.
// Two digits at a time, each step a division by a constant, not by a variable.
[[gnu::always_inline]] inline void writeDigits(std::uint32_t value, char* out, int length) {
    static constexpr char pairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    int i = length;
    for (; i >= 2; i -= 2, value /= 100) {
        out[i - 2] = pairs[2 * (value % 100)];
        out[i - 1] = pairs[2 * (value % 100) + 1];
    }
    if (i == 1) out[0] = static_cast<char>('0' + value % 10);
}

constexpr int halfLength = expansionLength / 2;

// Makes digits 10 to 18 readable; needed only for the first n + 1 digits
// when n + 1 > 9, and for the exponent form.
void writeLastNine(DecimalExpansion& e) { writeDigits(e.lastNine, e.digits.data() + halfLength, halfLength); }

DecimalExpansion expand(Extended magnitude) {
    DecimalExpansion e;
    if (magnitude == 0) return e;
    // log10(2) cut to 16 bits: never above the true decimal exponent.
    e.k = (binaryExponent(magnitude) * 19728) >> 16;
    const Extended scaled = scaleByPowerOfTen(magnitude, 17 - e.k);
    // Rounded to a whole number, ties to even. Below 10^18 − 1/2 it stays
    // below 10^18.
    constexpr Extended belowTenToThe18 = exactly(2 * 1000000000000000000u - 1, -1);
    std::uint64_t whole;
    if (scaled < belowTenToThe18) {
        whole = static_cast<std::uint64_t>(roundToInteger(scaled));
    } else {  // the estimate was one too small
        whole = static_cast<std::uint64_t>(roundToInteger(roundToWhole(roundToWhole(scaled) / 10)));
        ++e.k;
    }
    if (whole >= 1000000000000000000u) {  // the division itself rounded up to 10^18
        whole /= 10;
        ++e.k;
    }
    constexpr std::uint64_t halfScale = 1000000000;
    writeDigits(static_cast<std::uint32_t>(whole / halfScale), e.digits.data(), halfLength);
    e.lastNine = static_cast<std::uint32_t>(whole % halfScale);
    e.count = expansionLength;
    return e;
}

// Keeps the first n digits, rounding half up on the digit after them; a
// carry past the first digit leaves the single digit 1, one power higher.
void roundToDigits(DecimalExpansion& e, int n) {
    if (n >= halfLength) writeLastNine(e);
    if (n >= e.count) return;
    if (n < 0) {
        e.count = 0;
        return;
    }
    const bool up = e.digits[static_cast<std::size_t>(n)] >= '5';
    e.count = n;
    if (!up) return;
    for (int i = n - 1; i >= 0; --i) {
        char& d = e.digits[static_cast<std::size_t>(i)];
        if (d != '9') {
            ++d;
            return;
        }
        d = '0';
    }
    e.digits[0] = '1';
    e.count = 1;
    ++e.k;
}

// The text, written left to right into a caller's buffer.
class TextBuilder {
public:
    explicit TextBuilder(char* out) : out_(out) {}
    void put(char c) { out_[length_++] = c; }
    void put(std::string_view text) {
        for (char c : text) put(c);
    }
    void putZeros(int count) {
        for (int i = 0; i < count; ++i) put('0');
    }
    void putDigits(const DecimalExpansion& e, int from, int to) {
        for (int i = from; i < to; ++i) put(e.digit(i));
    }
    std::size_t length() const { return length_; }

private:
    char* out_;
    std::size_t length_ = 0;
};

void writeExponentForm(TextBuilder& out, bool negative, DecimalExpansion& e) {
    writeLastNine(e);
    out.put(negative ? '-' : ' ');
    out.putDigits(e, 0, 1);
    out.put('.');
    out.putDigits(e, 1, expansionLength);
    out.put('E');
    out.put(e.k >= 0 ? '+' : '-');
    char exponent[4];
    writeDigits(static_cast<std::uint32_t>(std::abs(e.k)), exponent, 4);
    out.put(std::string_view(exponent, 4));
}

void writeFixedForm(TextBuilder& out, bool negative, DecimalExpansion& e, int decimals) {
    roundToDigits(e, decimals + e.k + 1);
    if (negative) out.put('-');
    int next = 0;  // the next expansion digit to write
    if (e.k < 0) {
        out.put('0');
    } else {
        out.putDigits(e, 0, e.k + 1);
        next = e.k + 1;
    }
    if (decimals == 0) return;
    out.put('.');
    const int zeros = e.k <= -2 ? std::min(-e.k - 1, decimals) : 0;
    out.putZeros(zeros);
    out.putDigits(e, next, next + decimals - zeros);
}

constexpr std::size_t maxFixedLength = 56;  // the longest text before blanks

// formatFixed's text without the blanks in front, written to out (room for
// maxFixedLength characters); returns its length.
std::size_t writeFixed(char* out, Extended v, int decimals) {
    const ArithmeticGuard guard;
    decimals = std::clamp(decimals, 0, maxDecimals);
    // A comparison, not signbit: examining the sign bit costs a slow status-word read.
    const bool negative = v < 0 || (v == 0 && signBit(v));
    TextBuilder text(out);
    if (isNaN(v)) {
        text.put("NAN");  // no calculation here yields one; shown rather than failing
    } else if (isInfinite(v)) {
        text.put(negative ? "-INF" : "INF");
    } else if (DecimalExpansion e = expand(absoluteValue(v)); e.k >= firstExponentForm) {
        writeExponentForm(text, negative, e);
    } else {
        writeFixedForm(text, negative, e, decimals);
    }
    return text.length();
}

}  // namespace

std::string formatFixed(Extended v, int width, int decimals, std::string_view suffix) {
    // Built in one buffer and copied out once: the result labels take three
    // of these on every keystroke, and each string operation costs as much
    // as the digits.
    constexpr std::size_t maxWidth = 32;
    constexpr std::size_t maxSuffix = 8;
    char buffer[maxWidth + maxFixedLength + maxSuffix];
    char* number = buffer + maxWidth;
    const std::size_t length = writeFixed(number, v, decimals);
    const std::size_t padded = std::max(static_cast<std::size_t>(std::max(width, 0)), length);
    if (padded - length > maxWidth || suffix.size() > maxSuffix) {
        std::string s(padded - length, ' ');
        return s.append(number, length).append(suffix);
    }
    char* start = number - (padded - length);
    std::fill(start, number, ' ');
    std::copy(suffix.begin(), suffix.end(), number + length);
    return std::string(start, padded + suffix.size());
}

std::string formatInteger(std::int32_t value) { return std::to_string(value); }

}  // namespace kerbolin
