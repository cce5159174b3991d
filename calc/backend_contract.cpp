// What each arithmetic backend (calc/x87/, calc/mpfr/) provides, as a
// concept that the backend of this build is checked against: a function
// that is missing or has another type stops the build with a message that
// names it. The shared code of calc/ uses nothing of a backend but this.

#include <concepts>
#include <cstdint>
#include <type_traits>

#include "arithmetic_guard.h"
#include "decimal_exponent.h"
#include "extended.h"
#include "extended_parts.h"
#include "six_byte_real.h"

namespace kerbolin {
namespace {

template <bool>
struct ConstantExpression {};

// Extended: the extended value, passed and copied as a plain value, in
// which every operation rounds once, to nearest with ties to even, within
// the 80-bit format's range and its subnormals. A requirement's values are
// finite and not 0 where its comment says v.
template <class T>
concept ExtendedBackend = requires(T a, const T v, const T w, int n, std::uint64_t significand) {
    requires std::is_trivially_copyable_v<T> && std::default_initializable<T>;
    // Every integer of up to 64 bits converts exactly.
    requires std::convertible_to<int, T> && std::convertible_to<std::int16_t, T>;
    requires std::convertible_to<std::int64_t, T> && std::convertible_to<std::uint64_t, T>;
    { v + w } -> std::same_as<T>;
    { v - w } -> std::same_as<T>;
    { (v * w) } -> std::same_as<T>;  // in brackets, or the formatter takes it for a pointer
    { v / w } -> std::same_as<T>;
    { -v } -> std::same_as<T>;
    { a += v } -> std::same_as<T&>;
    { a -= v } -> std::same_as<T&>;
    { a *= v } -> std::same_as<T&>;
    { a /= v } -> std::same_as<T&>;
    // As for built-in numbers: NaN is unordered and unequal to everything, −0 equals +0.
    { v == w } -> std::same_as<bool>;
    { v != w } -> std::same_as<bool>;
    { v < w } -> std::same_as<bool>;
    { v <= w } -> std::same_as<bool>;
    { v > w } -> std::same_as<bool>;
    { v >= w } -> std::same_as<bool>;
    // Sets the arithmetic up once at start-up; false where it cannot run as required.
    { initFloatingPoint() } -> std::same_as<bool>;
    // significand × 2^n, exact for the values the format holds, also in a
    // constant expression: the tables of constants are built with it, never
    // from a long double literal, which off x86 is another format.
    { exactly(significand, n) } -> std::same_as<T>;
    typename ConstantExpression<(T(0) < exactly(1, 0))>;
    { quietNaN() } -> std::same_as<T>;
    { infinity() } -> std::same_as<T>;
    { isNaN(v) } -> std::same_as<bool>;
    { isInfinite(v) } -> std::same_as<bool>;
    { signBit(v) } -> std::same_as<bool>;
    { absoluteValue(v) } -> std::same_as<T>;
    // To nearest, ties to even; roundToInteger for |v| < 2^63.
    { roundToWhole(v) } -> std::same_as<T>;
    { roundToInteger(v) } -> std::same_as<std::int64_t>;
    // v × 2^n, rounded once, into the subnormals too.
    { scaleByPowerOfTwo(v, n) } -> std::same_as<T>;
    // E with 2^E ≤ |v| < 2^(E+1), and v's parts, a subnormal normalised (v).
    { binaryExponent(v) } -> std::same_as<int>;
    { decompose(v) } -> std::same_as<ExtendedParts>;
    // Two steps every amount and result takes, inline in the way that is
    // quickest on the backend (six_byte_real_backend.h and
    // decimal_exponent_backend.h): v rounded to the six-byte real, and the
    // decimal exponent estimate of |v| (v).
    { toSixByteReal(v) } -> std::same_as<SixByteReal>;
    { decimalExponentEstimate(v) } -> std::same_as<int>;
};

// arithmetic_guard.h: ArithmeticGuard, which scanning and formatting hold
// while they compute, so that they run as required whatever the caller has
// set and leave the caller's settings as they were; OperationsGuard, held
// around the operations of a whole result where that saves time.
template <class G>
concept GuardBackend = std::default_initializable<G> && std::destructible<G>;

static_assert(ExtendedBackend<Extended>, "the backend's Extended and its functions, as listed in ExtendedBackend");
static_assert(GuardBackend<ArithmeticGuard>, "the backend's ArithmeticGuard");
static_assert(GuardBackend<OperationsGuard>, "the backend's OperationsGuard");

}  // namespace
}  // namespace kerbolin
