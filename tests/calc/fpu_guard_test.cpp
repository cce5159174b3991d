#include <gtest/gtest.h>

#include <fpu_control.h>

#include "conversion.h"
#include "format_number.h"
#include "parse_amount.h"

using namespace kerbolin;

namespace {

fpu_control_t controlWord() {
    fpu_control_t cw;
    _FPU_GETCW(cw);
    return cw;
}

void setControlWord(fpu_control_t cw) { _FPU_SETCW(cw); }

// Runs body with a caller's settings of 53-bit precision, rounding down and
// overflow and invalid-operation exceptions unmasked, then restores the
// program's settings.
template <typename Body>
void withForeignSettings(Body body) {
    const fpu_control_t program = controlWord();
    const fpu_control_t foreign = (program & ~0x0F3F) | _FPU_DOUBLE | _FPU_RC_DOWN | 0x0036;
    setControlWord(foreign);
    body();
    const fpu_control_t after = controlWord();
    setControlWord(program);
    EXPECT_EQ(after & 0x0F3F, foreign & 0x0F3F) << "the caller's settings were not restored";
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

TEST(FpuGuard, InitFloatingPointSetsExtendedPrecisionToNearest) {
    setControlWord((controlWord() & ~0x0F00) | _FPU_DOUBLE | _FPU_RC_UP);
    EXPECT_TRUE(initFloatingPoint());
    EXPECT_EQ(controlWord() & 0x0F3F, _FPU_EXTENDED | _FPU_RC_NEAREST | 0x003F);
    EXPECT_EQ(resultTexts(Direction::AllowanceToInKind, "0.04")[0], "749.92 DM");
}
