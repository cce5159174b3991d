#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "conversion.h"

using namespace kerbolin;
using namespace std::string_view_literals;

// Every amount in cents from 0.00 up to the limit, typed as a user types it,
// in all six level/direction ranges. The exact remainder M × (100·L − c) / L
// cents is known in integers; where it lies on a half cent the binary model
// decides, and how often it goes down is fixed. Everywhere else the shown
// cent is the exact result rounded half up.
namespace {

struct Range {
    Direction direction;
    std::size_t level;
    long long amounts;     // cent amounts from 0 to the limit
    long long halfCents;   // of these, exact results on a half cent
    long long shownLower;  // of those, shown with the lower cent
};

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
        {Direction::InKindToAllowance, 0, 75001, 0, 0},         {Direction::InKindToAllowance, 1, 180001, 0, 0},
        {Direction::InKindToAllowance, 2, 280001, 10000, 4798}, {Direction::AllowanceToInKind, 0, 40001, 5000, 2401},
        {Direction::AllowanceToInKind, 1, 80001, 20000, 9602},  {Direction::AllowanceToInKind, 2, 130001, 0, 0},
    };
    long long total = 0;
    for (const Range& range : ranges) {
        const CareLevel& level = careLevels[range.level];
        const long long limit = limitOf(range.direction, level);
        const long long other = otherMaximumOf(range.direction, level);
        SCOPED_TRACE(std::string(level.name) +
                     (range.direction == Direction::InKindToAllowance ? " in kind" : " allowance"));

        long long amounts = 0, halfCents = 0, shownLower = 0, wrong = 0;
        char text[32];
        for (long long c = 0; c <= 100 * limit; ++c, ++amounts) {
            std::snprintf(text, sizeof text, "%lld.%02lld", c / 100, c % 100);
            // Exact result in cents: numerator / limit.
            const long long numerator = other * (100 * limit - c);
            const long long lower = numerator / limit;
            const long long shown = centsOf(resultText(range.direction, text, level));
            if (2 * (numerator % limit) == limit) {
                ++halfCents;
                if (shown == lower)
                    ++shownLower;
                else if (shown != lower + 1)
                    ++wrong;
            } else {
                const long long halfUp = (2 * numerator + limit) / (2 * limit);
                if (shown != halfUp && ++wrong <= 5)
                    ADD_FAILURE() << text << " shows " << shown << " cents, not " << halfUp;
            }
        }
        EXPECT_EQ(amounts, range.amounts);
        EXPECT_EQ(halfCents, range.halfCents);
        EXPECT_EQ(shownLower, range.shownLower);
        EXPECT_EQ(wrong, 0);
        total += amounts;
    }
    EXPECT_EQ(total, 785006);
}
