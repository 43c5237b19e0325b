/*
 * Pins the texts a graph shows: numbers in a general format with a limit on significant digits,
 * and unit tokens turned into the words of a unit system. An axis caption puts the translated
 * units in parentheses behind its text.
 */
#include "core/graphs/graph_format.h"

#include <gtest/gtest.h>

namespace {

TEST(GraphNumberTest, GeneralFormat)
{
    // The number is rounded before its form is chosen: 9999.7 at four digits becomes 10000, which
    // needs a fifth digit, so it prints as 1E+04. Small values stay plain down to 0.00001, and an
    // exponent has at least two digits.
    const struct {
        long double value;
        int digits;
        const char* expected;
    } cases[] = {
        {0, 4, "0"},
        {-0.0L, 4, "0"},
        {0.25L, 4, "0.25"},
        {1500, 4, "1500"},
        {9999, 4, "9999"},
        {12000, 4, "1.2E+04"},
        {9999.7L, 4, "1E+04"},
        {-0.000001L, 4, "-1E-06"},
        {0.00001L, 4, "0.00001"},
        {0.0000123456L, 4, "0.00001235"},
        {0.6L + 1e-19L, 4, "0.6"},
        {-40, 4, "-40"},
        {2.5e100L, 4, "2.5E+100"},
        {1e-300L, 4, "1E-300"},
        {0.012345L, 5, "0.012345"},
        {10, 5, "10"},
        {123456, 5, "1.2346E+05"},
        {-12.3456789L, 5, "-12.346"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatGraphNumber(c.value, c.digits, '.'), c.expected) << double(c.value);
}

TEST(GraphNumberTest, SystemDecimalSeparator)
{
    EXPECT_EQ(FormatGraphNumber(0.25L, 4, ','), "0,25");
    EXPECT_EQ(FormatGraphNumber(-1.5e-7L, 4, ','), "-1,5E-07");
}

TEST(UnitsTextTest, TokensBecomeTheTextOfTheUnitSystem)
{
    const struct {
        const char* tokens;
        int32_t units;
        const char* expected;
    } cases[] = {
        {"F/L", 1, "lbs/in"},
        {"F/L", 2, "kN/m"},
        {"L-F", 1, "in-lbs"},
        {"F/L2^2", 1, "lbs/ft^2"},
        {"F/L2^2", 2, "kN/m^2"},
        {"F1/L1", 2, "kN/mm"},
        {"F2-L2", 1, "tons-ft"},
        {"F1-L", 1, "kips-in"},
        // Only the first family found is replaced.
        {"F1-F", 1, "kips-F"},
        {"L2/L", 2, "m/L"},
        {"L2", 3, "L2"},
        {"F/L", 3, "F/L"},
        {"", 1, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlotUnitsText(c.tokens, c.units), c.expected) << c.tokens << " " << c.units;
}

TEST(UnitsTextTest, CaptionWithUnits)
{
    // Empty units drop the parentheses too; in system 3 the caption shows the token itself, as in
    // Depth (L2).
    EXPECT_EQ(AxisCaption("Deflection", "L", 2), "Deflection (m)");
    EXPECT_EQ(AxisCaption("Deflection", "L", 1), "Deflection (in)");
    EXPECT_EQ(AxisCaption("Depth", "", 1), "Depth");
    EXPECT_EQ(AxisCaption("Depth", "L2", 3), "Depth (L2)");
}

} // namespace
