#include "format_number.h"

#include <algorithm>
#include <cmath>

#include "fpu_guard.h"
#include "power_of_ten.h"

namespace kerbolin {

namespace {

constexpr int expansionLength = 18;
constexpr int maxDecimals = 18;
constexpr int firstExponentForm = 36;  // from 10^36 on, the fixed form would be too long

// |v| ≈ d1.d2…d18 × 10^k; `count` digits are significant, the rest are 0.
struct DecimalExpansion {
    char digits[expansionLength];
    int count = 0;
    int k = 0;

    char digit(int i) const { return i < count ? digits[i] : '0'; }
};

DecimalExpansion expand(Extended magnitude) {
    DecimalExpansion e;
    if (magnitude == 0) return e;
    // log10(2) cut to 16 bits: never above the true decimal exponent.
    e.k = (decompose(magnitude).exponent * 19728) >> 16;
    Extended y = std::rint(scaleByPowerOfTen(magnitude, 17 - e.k));
    if (y >= 1e18L) {
        y = std::rint(y / 10);
        ++e.k;
    }
    auto whole = static_cast<std::uint64_t>(y);
    if (whole >= 1000000000000000000u) {  // the division itself rounded up to 10^18
        whole /= 10;
        ++e.k;
    }
    for (int i = expansionLength - 1; i >= 0; --i, whole /= 10) e.digits[i] = static_cast<char>('0' + whole % 10);
    e.count = expansionLength;
    return e;
}

// Keeps the first n digits, rounding half up on the digit after them.
void roundToDigits(DecimalExpansion& e, int n) {
    if (n >= e.count) return;
    if (n < 0) {
        e.count = 0;
        return;
    }
    const bool up = e.digits[n] >= '5';
    e.count = n;
    if (!up) return;
    for (int i = n - 1; i >= 0; --i) {
        if (e.digits[i] != '9') {
            ++e.digits[i];
            return;
        }
        e.digits[i] = '0';
    }
    // The carry ran past the first digit.
    e.digits[0] = '1';
    e.count = 1;
    ++e.k;
}

std::string exponentForm(bool negative, const DecimalExpansion& e) {
    std::string s;
    s += negative ? '-' : ' ';
    s += e.digit(0);
    s += '.';
    for (int i = 1; i < expansionLength; ++i) s += e.digit(i);
    s += 'E';
    s += e.k >= 0 ? '+' : '-';
    const std::string k = std::to_string(std::abs(e.k));
    s += std::string(4 - std::min<std::size_t>(4, k.size()), '0') + k;
    return s;
}

std::string fixedForm(bool negative, DecimalExpansion e, int decimals) {
    roundToDigits(e, decimals + e.k + 1);
    std::string s;
    if (negative) s += '-';
    int next = 0;  // the next expansion digit to write
    if (e.k < 0) {
        s += '0';
    } else {
        for (; next <= e.k; ++next) s += e.digit(next);
    }
    if (decimals > 0) {
        s += '.';
        int written = 0;
        if (e.k <= -2) {
            const int zeros = std::min(-e.k - 1, decimals);
            s.append(static_cast<std::size_t>(zeros), '0');
            written = zeros;
        }
        for (; written < decimals; ++written, ++next) s += e.digit(next);
    }
    return s;
}

}  // namespace

std::string formatFixed(Extended v, int width, int decimals) {
    FpuGuard guard;
    decimals = std::clamp(decimals, 0, maxDecimals);
    const bool negative = std::signbit(v);
    std::string s;
    if (std::isnan(v)) {
        s = "NAN";
    } else if (std::isinf(v)) {
        s = negative ? "-INF" : "INF";
    } else {
        const DecimalExpansion e = expand(std::fabs(v));
        s = e.k >= firstExponentForm ? exponentForm(negative, e) : fixedForm(negative, e, decimals);
    }
    if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<std::size_t>(width) - s.size(), ' ');
    return s;
}

std::string formatInteger(std::int32_t value) { return std::to_string(value); }

}  // namespace kerbolin
