// A copy into a buffer of known size: with fortification on, the compiler
// turns it into the checked call that hardening-check looks for.
#include <cstdio>

int main(int argc, char** argv) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%d %s", argc, argc > 1 ? argv[1] : "");
    return buffer[0] == 'x';
}
