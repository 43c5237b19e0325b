#include "core/tables/number_format.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

struct FormatCase {
    long double value;
    int digits;
    const char* expected;
};

TEST(FormatGeneral, WritesFixedOrScientificText)
{
    const FormatCase cases[] = {
        {0.0L, 8, "0"},
        {-0.0L, 8, "0"},
        {1.0L, 8, "1"},
        {-2.5L, 8, "-2.5"},
        {1.0L / 3, 8, "0.33333333"},
        {0.036L, 8, "0.036"},
        {0.1L, 8, "0.1"},
        {0.0001L, 8, "0.0001"},
        {0.00012345678L, 8, "0.00012345678"},
        {0.00001L, 8, "1E-5"},
        {-0.00000015L, 8, "-1.5E-7"},
        {12345678.0L, 8, "12345678"},
        {123456789.0L, 8, "1.2345679E8"},
        {100000000.0L, 8, "1E8"},
        {1200.0L, 8, "1200"},
        // Rounding decides the notation.
        {99999999.5L, 8, "1E8"},
        {0.0000999999999L, 8, "0.0001"},
        {0.00009999999L, 8, "9.999999E-5"},
        // 18 digits, beyond what a double holds.
        {1.0L / 3, 18, "0.333333333333333333"},
        {2.0L / 3, 18, "0.666666666666666667"},
        {3.14159265358979323846264338327950288L, 18, "3.14159265358979324"},
        {0x1.00000000000001p0L, 18, "1.00000000000000001"},
        {0x1.00000000000002p0L, 18, "1.00000000000000003"},
        {999999999999999999.0L, 18, "999999999999999999"},
        {1e18L, 18, "1E18"},
        {-1e-20L, 18, "-1E-20"},
        {std::numeric_limits<long double>::max(), 18, "1.18973149535723177E4932"},
        {std::numeric_limits<long double>::denorm_min(), 18, "3.6451995318824746E-4951"},
        {std::numeric_limits<long double>::infinity(), 18, "INF"},
        {-std::numeric_limits<long double>::infinity(), 8, "-INF"},
        {std::numeric_limits<long double>::quiet_NaN(), 8, "NAN"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(FormatGeneral(c.value, c.digits), c.expected) << c.expected;
}

TEST(FormatGeneral, UsesTheGivenSeparator)
{
    EXPECT_EQ(FormatGeneral(2.5L, 18, ','), "2,5");
    EXPECT_EQ(FormatGeneral(-1.5e-7L, 8, ','), "-1,5E-7");
    EXPECT_EQ(FormatGeneral(0.001L, 8, ','), "0,001");
    EXPECT_EQ(FormatGeneral(42.0L, 8, ','), "42");
}

struct ParseCase {
    std::string text;
    long double expected;
};

TEST(ParseDecimal, ReadsNumbers)
{
    const ParseCase cases[] = {
        {"0", 0.0L},
        {"12", 12.0L},
        {"+7", 7.0L},
        {"-2.5", -2.5L},
        {".5", 0.5L},
        {"5.", 5.0L},
        {".", 0.0L},
        {"-.e3", 0.0L},
        {"5e", 5.0L},
        {"5e+", 5.0L},
        {"5E-", 5.0L},
        {"1e-5", 1e-5L},
        {"1.5E3", 1500.0L},
        {"5e+3", 5000.0L},
        {"0.1", 0.1L},
        {"000123.4500", 123.45L},
        {"3.14159265358979324", 3.14159265358979324L},
        {"1" + std::string(30, '0'), 1e30L},
        // Nineteen digits with powers of ten too large to be exact.
        {"1717947711864209424e-38", 1717947711864209424e-38L},
        {"4566507788786802277e31", 4566507788786802277e31L},
        // Ties go to the even neighbour; any further digit decides.
        {"1.0000000000000000000542101086242752217003726400434970855712890625", 1.0L},
        {"1.00000000000000000005421010862427522170037264004349708557128906250001",
         0x1.0000000000000002p0L},
        {"1.00000000000000000005421010862427522170037264004349708557128906249999", 1.0L},
        {"1.189731495357231765021e4932", std::numeric_limits<long double>::max()},
        {"1.18973149535723176E4932", 0xf.fffffffffffffb1p+16380L},
        // Subnormals, and what lies below half of the smallest of them.
        {"3.6451995318824746E-4951", std::numeric_limits<long double>::denorm_min()},
        {"1.9e-4951", std::numeric_limits<long double>::denorm_min()},
        {"1.8e-4951", 0.0L},
        {"1e-5000", 0.0L},
        {"0." + std::string(6000, '0') + "1", 0.0L},
    };
    for (const ParseCase& c : cases) {
        long double value = 99;
        ASSERT_TRUE(ParseDecimal(c.text, value)) << c.text;
        EXPECT_EQ(value, c.expected) << c.text;
    }
}

TEST(ParseDecimal, RefusesOtherTexts)
{
    const std::string texts[] = {
        "", "+", "-", "e5", "E", "inf", "INF", "nan", "infinity", "0x10", "$10",
        " 1", "1 ", "\t1", "1.2.3", "1e5.0", "--1", "+-1", "1e+-3", "1,5", "12a", "1d5",
        // Beyond the largest finite value, also after rounding.
        "1e5000", "-1e5000", "1.18973149535723177e4932",
        "1" + std::string(5000, '0'),
    };
    for (const std::string& text : texts) {
        long double value = 99;
        EXPECT_FALSE(ParseDecimal(text, value)) << text;
        EXPECT_EQ(value, 99) << text;
    }
}

TEST(ParseDecimal, UsesOnlyTheGivenSeparator)
{
    long double value = 0;
    ASSERT_TRUE(ParseDecimal("2,5", value, ','));
    EXPECT_EQ(value, 2.5L);
    ASSERT_TRUE(ParseDecimal("-1,5E-7", value, ','));
    EXPECT_EQ(value, -1.5e-7L);
    EXPECT_FALSE(ParseDecimal("2.5", value, ','));
}

TEST(ParseDecimal, ReadsBackWhatFormatGeneralWrites)
{
    const char* const texts8[] = {"0.33333333", "1.2345679E8", "-1E-5", "0.0001", "12345678",
                                  "9.999999E-5", "1.1E4000"};
    for (const char* text : texts8) {
        long double value = 0;
        ASSERT_TRUE(ParseDecimal(text, value)) << text;
        EXPECT_EQ(FormatGeneral(value, 8), text);
    }
    const char* const texts18[] = {"0.333333333333333333", "0.999999999999999999",
                                   "3.14159265358979324", "1.18973149535723176E4932",
                                   "-2.71828182845904524E-4000", "123456789012345678"};
    for (const char* text : texts18) {
        long double value = 0;
        ASSERT_TRUE(ParseDecimal(text, value)) << text;
        EXPECT_EQ(FormatGeneral(value, 18), text);
    }
}

}  // namespace
