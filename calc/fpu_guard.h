#pragma once
// Scanning and formatting run with every floating-point exception masked,
// 64-bit precision and round to nearest, whatever the caller has set; they
// clear the exception flags and restore the caller's settings on return.

#include <cstdint>

namespace kerbolin {

class FpuGuard {
public:
    FpuGuard();
    ~FpuGuard();
    FpuGuard(const FpuGuard&) = delete;
    FpuGuard& operator=(const FpuGuard&) = delete;

private:
    std::uint16_t saved_;
};

}  // namespace kerbolin
