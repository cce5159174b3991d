// The same inputs through both arithmetic backends: every operation on
// operands from raw 80-bit patterns (subnormals, infinities and NaN
// included), every formatted and scanned value, and every result text and
// explanation must come out the same on MPFR as on the x87.

#include <cstdint>
#include <cstring>
#include <string_view>

#include "differential_backend.h"
#include "fuzz_support.h"

using differential::Bits;
using differential::mpfrBackend;
using differential::Operation;
using differential::x87Backend;
using kerbolin::fuzz::require;

namespace {

// Random exponents seldom reach the edges where the backends could part,
// so a selector moves an operand's exponent there: into the subnormals or
// infinities and NaNs, just above the subnormals, close to the other operand's
// exponent (cancellation, ties), or where products and quotients leave the
// range.
void steerExponent(Bits& bits, int selector, const Bits& other) {
    const int sign = bits[9] & 0x80;
    int exponent = (bits[8] | (bits[9] & 0x7F) << 8);
    const int otherExponent = other[8] | (other[9] & 0x7F) << 8;
    const int offset = bits[0] & 0x3F;  // some low bits of the significand as a small offset
    switch (selector & 7) {
    case 0:
    case 1: break;  // as given
    case 2: exponent = 0; break;
    case 3: exponent = 0x7FFF; break;
    case 4: exponent = 1 + offset; break;
    case 5: exponent = (otherExponent + offset - 32) & 0x7FFF; break;
    case 6: exponent = 0x7FFF - 1 - offset; break;
    default: exponent = (16383 + offset - 32) & 0x7FFF; break;  // near 1, as amounts are
    }
    bits[8] = static_cast<std::uint8_t>(exponent);
    bits[9] = static_cast<std::uint8_t>(sign | exponent >> 8);
}

void compareOperations(const std::uint8_t* data) {
    Bits a, b;
    std::memcpy(a.data(), data + 2, a.size());
    std::memcpy(b.data(), data + 12, b.size());
    steerExponent(a, data[1], b);
    steerExponent(b, data[1] >> 3, a);
    const auto op = static_cast<Operation>((data[0] >> 1) % static_cast<int>(Operation::Count));
    require(x87Backend.operate(op, a, b) == mpfrBackend.operate(op, a, b), "an operation gives the same value");
    require(x87Backend.compare(a, b) == mpfrBackend.compare(a, b), "comparisons agree");
    require(x87Backend.toInteger(a) == mpfrBackend.toInteger(a), "rounding to an integer agrees");
    require(x87Backend.throughSixByteReal(a) == mpfrBackend.throughSixByteReal(a), "the six-byte rounding agrees");
    const int width = data[22] % 40;
    const int decimals = data[23] % 21;
    require(x87Backend.format(a, width, decimals) == mpfrBackend.format(a, width, decimals), "formatted texts agree");
}

void compareTexts(std::uint8_t selector, std::string_view text) {
    require(x87Backend.scan(text) == mpfrBackend.scan(text), "scanned values agree");
    const bool allowanceToInKind = selector & 1;
    require(x87Backend.resultTexts(allowanceToInKind, text) == mpfrBackend.resultTexts(allowanceToInKind, text),
            "result texts agree");
    const int level = (selector >> 1) % 3;
    require(x87Backend.explanation(allowanceToInKind, text, level) ==
                mpfrBackend.explanation(allowanceToInKind, text, level),
            "explanations agree");
}

}  // namespace

// Byte 0 chooses: even, the operations on two patterns (bytes 1 to 23);
// odd, the texts of an amount (bytes 1 on).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return -1;
    if (data[0] & 1) {
        compareTexts(data[0] >> 1, std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    } else {
        if (size < 24) return -1;
        compareOperations(data);
    }
    return 0;
}
