// Loaded into the program by the start-up test (LD_PRELOAD): writes to
// stderr when the process ends the ordinary way, as a library that tidies up
// at exit might. A program that ends with _Exit runs no such destructor.

#include <cstdio>

namespace {

[[gnu::destructor]] void tellTheEnd() { std::fputs("a library's destructor ran\n", stderr); }

}  // namespace
