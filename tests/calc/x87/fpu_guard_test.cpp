#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "conversion.h"
#include "format_number.h"
#include "fpu_settings.h"
#include "parse_amount.h"

using namespace kerbolin;

namespace {

// A caller's settings: 53-bit precision, rounding down, and the overflow and
// invalid-operation exceptions unmasked.
constexpr fpu_control_t foreignFields =
    _FPU_DOUBLE | _FPU_RC_DOWN | _FPU_MASK_DM | _FPU_MASK_ZM | _FPU_MASK_UM | _FPU_MASK_PM;

// Runs body with the caller's settings, then restores the program's.
template <typename Body>
void withForeignSettings(Body body, fpu_control_t fields = foreignFields) {
    const fpu_control_t program = x87::controlWord();
    const fpu_control_t foreign = (program & ~x87::controlFields) | fields;
    x87::setControlWord(foreign);
    body();
    const fpu_control_t after = x87::controlWord();
    x87::setControlWord(program);
    EXPECT_EQ(after & x87::controlFields, fields) << "the caller's settings were not restored";
}

}  // namespace

// Scanning and formatting keep their own settings whatever the caller runs
// with, and an overflow inside them does not trap in the caller.
TEST(FpuGuard, ScanningAndFormattingIgnoreTheCallersSettings) {
    withForeignSettings([] {
        EXPECT_EQ(scanAmount("1E4998"), std::nullopt);  // overflows inside the scan
        EXPECT_EQ(scanAmount("10.78"), 10.78L);         // needs 64-bit precision, to nearest
        EXPECT_EQ(formatFixed(2.675L, 6, 2), "  2.68");
        EXPECT_EQ(formatFixed(0.005L, 6, 2), "  0.01");
        volatile Extended x = 1.5L;  // an instruction after the guard: no pending exception fires
        EXPECT_EQ(x * 2, 3);
    });
}

// A caller who changes the rounding alone, keeping 64 bits and every
// exception masked: each other rounding is a field the program's setting
// has clear, so the guard must compare the fields, not only look for its bits.
TEST(FpuGuard, ACallerWhoChangesOnlyTheRoundingGetsTheSameResults) {
    constexpr fpu_control_t masked =
        _FPU_MASK_IM | _FPU_MASK_DM | _FPU_MASK_ZM | _FPU_MASK_OM | _FPU_MASK_UM | _FPU_MASK_PM;
    for (fpu_control_t rounding : {_FPU_RC_DOWN, _FPU_RC_UP, _FPU_RC_ZERO}) {
        SCOPED_TRACE(rounding);
        withForeignSettings(
            [] {
                EXPECT_EQ(scanAmount("0.1"), 0.1L);
                EXPECT_EQ(resultTexts(Direction::AllowanceToInKind, "0.04")[0], "749.92 DM");
            },
            _FPU_EXTENDED | rounding | masked);
    }
}

// What the program relies on after initFloatingPoint, seen in results: 64
// bits, to nearest, and overflow, invalid operation and division by zero
// give infinities and NaN instead of a trap.
TEST(FpuGuard, InitFloatingPointSetsExtendedPrecisionToNearest) {
    x87::setControlWord((x87::controlWord() & ~x87::controlFields) | _FPU_DOUBLE | _FPU_RC_UP);
    EXPECT_TRUE(initFloatingPoint());
    volatile Extended one = 1;
    EXPECT_NE(one + 0x1p-63L, 1) << "64-bit precision";
    EXPECT_EQ(one + 0x1.8p-65L, 1) << "round to nearest";
    volatile Extended largest = std::numeric_limits<Extended>::max();
    EXPECT_TRUE(std::isinf(largest * 2));
    volatile Extended zero = 0;
    EXPECT_TRUE(std::isnan(zero / zero));
    EXPECT_TRUE(std::isinf(one / zero));
    EXPECT_EQ(resultTexts(Direction::AllowanceToInKind, "0.04")[0], "749.92 DM");
}
