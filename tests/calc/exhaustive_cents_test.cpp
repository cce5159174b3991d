#include <gmp.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "conversion.h"
#include "nearest_extended.h"
#include "six_byte_real.h"

using namespace kerbolin;
using namespace std::string_view_literals;
using kerbolin::test::nearest;
using kerbolin::test::setExact;

// Every amount in cents from 0.00 up to the limit, typed as a user types it,
// in all six level/direction ranges. The exact remainder M × (100·L − c) / L
// cents is known in integers; everywhere but on a half cent the shown cent
// is it rounded half up. On a half cent the binary arithmetic decides: the
// exact model follows each rounding, from the amount's six-byte value
// through the three operations to the 18 digits shown and their rounding
// half up.
namespace {

// One level and direction; its cent amounts run from 0 to the level's limit.
struct Range {
    Direction direction;
    std::size_t level;
    long long halfCents;   // exact results on a half cent
    long long lowerCents;  // of these, shown with the lower cent
};

// The cent shown for the remainder of an amount, worked out in exact
// rationals, each operation rounded once as the arithmetic rounds it.
long long modelledCents(mpq_srcptr amount, long long limit, long long other) {
    mpq_t r, operand;
    mpq_inits(r, operand, nullptr);
    const auto roundOnce = [&] { setExact(r, nearest(r)); };
    setExact(r, fromSixByteReal(toSixByteReal(nearest(amount))));
    mpq_set_si(operand, limit, 1);
    mpq_div(r, r, operand);
    roundOnce();  // q = x / L
    mpq_set_si(operand, 1, 1);
    mpq_sub(r, operand, r);
    roundOnce();  // d = 1 − q
    mpq_set_si(operand, other, 1);
    mpq_mul(r, r, operand);
    roundOnce();  // d × M

    // Its 18 significant digits, r × 10^(17 − k) with 10^k ≤ r < 10^(k + 1),
    // rounded to a whole number, ties to even; the remainders lie below 10^4.
    int k = 3;
    mpz_t whole, rest, power;
    mpz_inits(whole, rest, power, nullptr);
    mpz_ui_pow_ui(power, 10, 17 - k);
    mpz_mul(mpq_numref(r), mpq_numref(r), power);
    mpq_canonicalize(r);
    mpz_ui_pow_ui(power, 10, 17);
    for (mpz_fdiv_q(whole, mpq_numref(r), mpq_denref(r)); mpz_cmp(whole, power) < 0;
         mpz_fdiv_q(whole, mpq_numref(r), mpq_denref(r))) {
        mpz_mul_ui(mpq_numref(r), mpq_numref(r), 10);
        mpq_canonicalize(r);
        --k;
    }
    mpz_fdiv_qr(whole, rest, mpq_numref(r), mpq_denref(r));
    mpz_mul_2exp(rest, rest, 1);
    const int half = mpz_cmp(rest, mpq_denref(r));
    if (half > 0 || (half == 0 && mpz_odd_p(whole))) mpz_add_ui(whole, whole, 1);
    // The digits down to the cents, rounded half up on the rest.
    mpz_ui_pow_ui(power, 10, 15 - k);
    mpz_fdiv_qr(whole, rest, whole, power);
    mpz_mul_2exp(rest, rest, 1);
    if (mpz_cmp(rest, power) >= 0) mpz_add_ui(whole, whole, 1);
    const long long cents = mpz_get_si(whole);
    mpz_clears(whole, rest, power, nullptr);
    mpq_clears(r, operand, nullptr);
    return cents;
}

// Cents of a result text such as " 46.88 DM"; -1 when it is something else.
// Read character by character: a scanf call per text would cost as much as
// the calculation it checks.
long long centsOf(std::string_view text) {
    std::size_t i = text.find_first_not_of(' ');
    if (i == std::string_view::npos || !text.ends_with(" DM"sv)) return -1;
    long long cents = 0;
    int digits = 0, decimals = -1;
    for (; i + 3 < text.size(); ++i) {
        const char c = text[i];
        if (c == '.' && decimals < 0 && digits > 0) {
            decimals = 0;
        } else if (c >= '0' && c <= '9') {
            cents = cents * 10 + (c - '0');
            ++digits;
            if (decimals >= 0) ++decimals;
        } else {
            return -1;
        }
    }
    return decimals == 2 ? cents : -1;
}

}  // namespace

TEST(ExhaustiveCents, EveryCentAmountShowsTheRightCent) {
    const Range ranges[] = {
        {Direction::InKindToAllowance, 0, 0, 0},        {Direction::InKindToAllowance, 1, 0, 0},
        {Direction::InKindToAllowance, 2, 10000, 4798}, {Direction::AllowanceToInKind, 0, 5000, 2401},
        {Direction::AllowanceToInKind, 1, 20000, 9602}, {Direction::AllowanceToInKind, 2, 0, 0},
    };
    for (const Range& range : ranges) {
        const CareLevel& level = careLevels[range.level];
        const long long limit = limitOf(range.direction, level);
        const long long other = otherMaximumOf(range.direction, level);
        SCOPED_TRACE(std::string(level.name) +
                     (range.direction == Direction::InKindToAllowance ? " in kind" : " allowance"));

        long long halfCents = 0, lowerCents = 0, wrong = 0;
        mpq_t amount;
        mpq_init(amount);
        char text[32];
        for (long long c = 0; c <= 100 * limit; ++c) {
            std::snprintf(text, sizeof text, "%lld.%02lld", c / 100, c % 100);
            // Exact result in cents: numerator / limit.
            const long long numerator = other * (100 * limit - c);
            const long long lower = numerator / limit;
            const long long shown = centsOf(resultText(range.direction, text, level));
            if (2 * (numerator % limit) == limit) {
                ++halfCents;
                lowerCents += shown == lower;
                mpq_set_si(amount, c, 100);
                mpq_canonicalize(amount);
                const long long modelled = modelledCents(amount, limit, other);
                if ((modelled != lower && modelled != lower + 1) || (shown != modelled && ++wrong <= 5))
                    ADD_FAILURE() << text << " shows " << shown << " cents, the exact model " << modelled;
            } else {
                const long long halfUp = (2 * numerator + limit) / (2 * limit);
                if (shown != halfUp && ++wrong <= 5)
                    ADD_FAILURE() << text << " shows " << shown << " cents, not " << halfUp;
            }
        }
        mpq_clear(amount);
        EXPECT_EQ(halfCents, range.halfCents);
        EXPECT_EQ(lowerCents, range.lowerCents);
        EXPECT_EQ(wrong, 0);
        // The range ends at the limit: the last amount checked was the
        // limit, which leaves nothing; a cent more is over it.
        EXPECT_EQ(text, std::to_string(limit) + ".00");
        EXPECT_EQ(resultText(range.direction, text, level), "  0.00 DM"sv);
        std::snprintf(text, sizeof text, "%lld.01", limit);
        EXPECT_EQ(resultText(range.direction, text, level), "nicht m\xF6glich"sv);
    }
}
