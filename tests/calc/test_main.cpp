/*
 * Sets up floating point before GoogleTest runs the calculation tests, exiting with 2 if that
 * fails.
 */
#include <gtest/gtest.h>

#include "extended.h"

int main(int argc, char** argv) {
    if (!kerbolin::initFloatingPoint()) return 2;
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
