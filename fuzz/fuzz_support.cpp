/*
 * Turns extended numbers and formatted texts into exact GMP rationals, so that a comparison adds
 * no rounding of its own. A number is rebuilt from its significand and binary exponent, a text
 * from its digits and a power of ten. Text that fits neither form yields nothing, and the caller
 * decides whether that breaks a property.
 */
#include "fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace kerbolin::fuzz {

void require(bool holds, const char* property) {
    if (holds) return;
    std::fprintf(stderr, "property violated: %s\n", property);
    std::abort();
}

// The value is significand × 2^(exponent − 63): 1.5 has significand 3 × 2^62 and exponent 0, so it
// is divided by 2^63. Zero of either sign returns early. Infinity and NaN have no rational value
// and must not be passed.
mpq_class exactValue(Extended v) {
    if (v == 0) return 0;
    const ExtendedParts parts = decompose(v);
    mpz_class significand;
    mpz_import(significand.get_mpz_t(), 1, 1, sizeof parts.significand, 0, 0, &parts.significand);
    mpq_class value(significand);
    const int shift = parts.exponent - 63;
    if (shift >= 0)
        mpq_mul_2exp(value.get_mpq_t(), value.get_mpq_t(), static_cast<mp_bitcnt_t>(shift));
    else
        mpq_div_2exp(value.get_mpq_t(), value.get_mpq_t(), static_cast<mp_bitcnt_t>(-shift));
    return parts.negative ? mpq_class(-value) : value;
}

mpq_class powerOfTen(int n) {
    mpz_class p;
    mpz_ui_pow_ui(p.get_mpz_t(), 10, static_cast<unsigned long>(n < 0 ? -n : n));
    return n < 0 ? mpq_class(1, p) : mpq_class(p);
}

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// "[-]digits[.digits]" exactly.
std::optional<mpq_class> valueOfFixed(std::string_view s) {
    const bool negative = !s.empty() && s[0] == '-';
    if (negative) s.remove_prefix(1);
    const auto point = s.find('.');
    const std::string_view whole = s.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? std::string_view() : s.substr(point + 1);
    if (whole.empty() || (point != std::string_view::npos && fraction.empty())) return std::nullopt;
    for (char c : whole)
        if (!isDigit(c)) return std::nullopt;
    for (char c : fraction)
        if (!isDigit(c)) return std::nullopt;
    // Digits are read as one integer and then scaled: "-12.50" becomes 1250 / 100, negated. Base
    // 10 is explicit because GMP's default would take the leading 0 of "0.50" as an octal prefix.
    mpq_class value(mpz_class(std::string(whole) + std::string(fraction), 10), 1);
    value /= powerOfTen(static_cast<int>(fraction.size()));
    return negative ? mpq_class(-value) : value;
}

// " d.ddddddddddddddddddE+kkkk" or with "-" in front, 26 characters.
std::optional<mpq_class> valueOfExponentForm(std::string_view s) {
    if (s.size() != 26 || (s[0] != ' ' && s[0] != '-') || s[2] != '.' || s[20] != 'E' || (s[21] != '+' && s[21] != '-'))
        return std::nullopt;
    std::string digits(1, s[1]);
    digits += s.substr(3, 17);
    for (char c : digits)
        if (!isDigit(c)) return std::nullopt;
    for (char c : s.substr(22))
        if (!isDigit(c)) return std::nullopt;
    // A leading zero is not normalized, so zero itself has no exponent form.
    if (digits[0] == '0') return std::nullopt;
    const int k = std::stoi(std::string(s.substr(22))) * (s[21] == '-' ? -1 : 1);
    // The 18 digits count as an integer, hence the 17: 1.5 with E+0036 is 150000000000000000 ×
    // 10^19.
    mpq_class value = mpq_class(mpz_class(digits, 10)) * powerOfTen(k - 17);
    return s[0] == '-' ? mpq_class(-value) : value;
}

}  // namespace

std::optional<mpq_class> valueOfFormatted(std::string_view text) {
    // The exponent form is tried on the last 26 characters, because its own first character may be
    // a blank that trimming would remove. A long fixed text fails there and falls through.
    if (text.size() >= 26) {
        if (auto v = valueOfExponentForm(text.substr(text.size() - 26))) {
            // Only blanks may stand in front of it.
            if (text.substr(0, text.size() - 26).find_first_not_of(' ') == std::string_view::npos) return v;
        }
    }
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return std::nullopt;
    return valueOfFixed(text.substr(first));
}

}  // namespace kerbolin::fuzz

// libFuzzer calls this once before the first input: the floating-point unit
// runs as the program runs it.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    kerbolin::fuzz::require(kerbolin::initFloatingPoint(), "the floating-point unit can be set up");
    return 0;
}
