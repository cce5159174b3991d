/*
 * Computes reference values in exact GMP rationals, so that rounding happens once, at the very
 * end. The text overload of nearest turns a decimal into a whole number times or over a power of
 * ten and hands that rational to the other overload, which finds the leading bit, counts units of
 * the last kept bit and rounds to even on ties. setExact goes the opposite way, from an extended
 * value to its rational.
 */
#include "nearest_extended.h"

#include <gmp.h>

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace kerbolin::test {

namespace {

constexpr long smallestExponent = -16445;  // of the last bit of a subnormal
// Exponent of the leading bit; a result that rounds to 2^16384 becomes infinity.
constexpr long largestExponent = 16383;

// value × 2^shift, exactly.
void scaleByTwo(mpq_t value, long shift) {
    if (shift >= 0)
        mpq_mul_2exp(value, value, static_cast<mp_bitcnt_t>(shift));
    else
        mpq_div_2exp(value, value, static_cast<mp_bitcnt_t>(-shift));
}

}  // namespace

Extended nearest(mpq_srcptr exact) {
    if (mpq_sgn(exact) == 0) return 0;
    mpq_t value;
    mpq_init(value);
    // Ties to even rounds both signs alike, so the work is done on the magnitude and the sign is
    // put back at the end.
    mpq_abs(value, exact);
    mpz_t whole, rest;
    mpz_inits(whole, rest, nullptr);
    // E with 2^E ≤ value < 2^(E+1), from the sizes made exact by comparison.
    long e = static_cast<long>(mpz_sizeinbase(mpq_numref(value), 2)) -
             static_cast<long>(mpz_sizeinbase(mpq_denref(value), 2));
    mpq_t bound;
    mpq_init(bound);
    auto setPowerOfTwo = [&](long n) {
        mpq_set_ui(bound, 1, 1);
        scaleByTwo(bound, n);
    };
    // The difference of the bit sizes is either right or one too high. For 1/3 the sizes are 1 and
    // 2, giving -1; since 1/3 < 1/2, this loop lowers e to -2.
    for (setPowerOfTwo(e); mpq_cmp(value, bound) < 0; setPowerOfTwo(--e)) {
    }
    for (setPowerOfTwo(e + 1); mpq_cmp(value, bound) >= 0; setPowerOfTwo(++e + 1)) {
    }
    mpq_clear(bound);

    // The last kept bit: 64 bits from the leading one, or the subnormals' last.
    const long unit = std::max(e - 63, smallestExponent);
    scaleByTwo(value, -unit);
    mpz_fdiv_qr(whole, rest, mpq_numref(value), mpq_denref(value));
    // Doubling the remainder compares it with half a unit without leaving the integers.
    mpz_mul_2exp(rest, rest, 1);
    const int half = mpz_cmp(rest, mpq_denref(value));  // twice the rest against one
    if (half > 0 || (half == 0 && mpz_odd_p(whole))) mpz_add_ui(whole, whole, 1);
    // Must start at zero: mpz_export writes nothing when whole is 0, as happens for values below
    // half the smallest subnormal.
    std::uint64_t significand = 0;
    long shift = unit;
    // This takes 64 one bits rounded up, so whole is exactly 2^64 and halving it loses nothing.
    if (mpz_sizeinbase(whole, 2) > 64) {  // rounded up to 2^64
        mpz_fdiv_q_2exp(whole, whole, 1);
        ++shift;
    }
    mpz_export(&significand, nullptr, -1, sizeof significand, 0, 0, whole);
    // Tested after rounding, because the carry above can lift a value with e = 16383 to 2^16384.
    const Extended result = shift + 63 > largestExponent ? infinity() : exactly(significand, static_cast<int>(shift));
    mpz_clears(whole, rest, nullptr);
    mpq_clear(value);
    return mpq_sgn(exact) < 0 ? -result : result;
}

// The caller must have initialised exact. Zero returns early, before v is decomposed.
void setExact(mpq_ptr exact, Extended v) {
    mpq_set_ui(exact, 0, 1);
    if (v == 0) return;
    const ExtendedParts parts = decompose(v);
    mpz_t significand;
    mpz_init(significand);
    mpz_import(significand, 1, 1, sizeof parts.significand, 0, 0, &parts.significand);
    mpq_set_z(exact, significand);
    mpz_clear(significand);
    // The significand was imported as a 64-bit integer, so its last bit weighs 2^(exponent - 63):
    // for 1 that is 2^63 × 2^-63.
    scaleByTwo(exact, parts.exponent - 63);
    if (parts.negative) mpq_neg(exact, exact);
}

Extended nearest(std::string_view text) {
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) text.remove_prefix(1);
    std::string digits;
    long exponent = 0;
    std::size_t i = 0;
    bool point = false;
    for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
        if (text[i] == '.' && !point) {
            point = true;
        } else if (text[i] >= '0' && text[i] <= '9') {
            digits += text[i];
            // The point is dropped from digits and kept in the exponent: "10.78" becomes 1078 with
            // exponent -2, so 1078 / 100.
            if (point) --exponent;
        } else {
            throw std::invalid_argument("not a decimal: " + std::string(text));
        }
    }
    if (digits.empty()) throw std::invalid_argument("no digits: " + std::string(text));
    if (i < text.size()) exponent += std::stol(std::string(text.substr(i + 1)));

    // The throws for malformed text come before this point, so they leave no GMP variable
    // uncleared.
    mpq_t value;
    mpz_t power, whole;
    mpq_init(value);
    mpz_inits(power, whole, nullptr);
    mpz_set_str(whole, digits.c_str(), 10);
    mpq_set_z(value, whole);
    mpz_ui_pow_ui(power, 10, static_cast<unsigned long>(std::labs(exponent)));
    mpq_t scale;
    mpq_init(scale);
    mpq_set_z(scale, power);
    if (exponent >= 0)
        mpq_mul(value, value, scale);
    else
        mpq_div(value, value, scale);
    mpq_clear(scale);

    const Extended result = nearest(value);
    mpz_clears(power, whole, nullptr);
    mpq_clear(value);
    return negative ? -result : result;
}
}  // namespace kerbolin::test
