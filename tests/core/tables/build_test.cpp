#include <gtest/gtest.h>

#include <limits>

// The reals of the whole program are 80-bit extended precision.
TEST(Build, LongDoubleIsExtended)
{
    EXPECT_EQ(std::numeric_limits<long double>::digits, 64);
}
