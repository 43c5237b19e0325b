/*
 * Checks the unit label functions: the text a label shows under a unit system, the factor that
 * converts numbers between two systems, and the error for a malformed exponent. Table-driven tests
 * run labels through UnitLabelText and ConversionFactor, while others compare single tokens and
 * composed terms with TermFactor, which gives English units per SI unit. The last tests convert a
 * value through several steps and pass system numbers beyond the ends of the range. The tests
 * share constant data alone, so their order does not matter.
 */
#include "core/tables/units.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

namespace {

// Half a unit in the tenth significant digit of the expected value.
long double TenDigitTolerance(long double expected)
{
    // The logarithm of zero is not finite, so zero is answered here and then demands an exact
    // match.
    if (expected == 0)
        return 0;
    // The floored logarithm is the exponent of the first digit, and nine less is that of the
    // tenth. For 39.37007874 this gives 1 - 9 = -8, so the tolerance is about 5e-9. The factor
    // 1.0001 leaves room for a difference right at the half unit.
    return 0.5L * std::pow(10.0L, std::floor(std::log10(std::fabs(expected))) - 9) * 1.0001L;
}

struct LabelCase {
    const char* label;
    const char* english;
    const char* si;
    const char* other;
    long double englishToSI;
    long double siToEnglish;
};

// The labels of the input tables, their texts and their factors to ten significant digits.
const LabelCase labelCases[] = {
    {"L", "in", "m", "L", 0.0254L, 39.37007874L},
    {"L1", "in", "mm", "L", 25.4L, 0.03937007874L},
    {"L2", "ft", "m", "L", 0.3048L, 3.280839895L},
    {"F", "lbs", "kN", "F", 0.004448221999L, 224.8089237L},
    {"F-L", "lbs-in", "kN-m", "F-L", 0.0001129848388L, 8850.745028L},
    {"F-L^2", "lbs-in^2", "kN-m^2", "F-L^2", 2.869814905e-06L, 348454.5286L},
    {"F/L", "lbs/in", "kN/m", "F/L", 0.1751268504L, 5.710146662L},
    {"F/L2", "lbs/ft", "kN/m", "F/L", 0.0145939042L, 68.52175994L},
    {"F/L^2", "lbs/in^2", "kN/m^2", "F/L^2", 6.894757888L, 0.1450377252L},
    {"F/L2^2", "lbs/ft^2", "kN/m^2", "F/L^2", 0.04788026311L, 20.88543243L},
    {"F/L^3", "lbs/in^3", "kN/m^3", "F/L^3", 271.4471609L, 0.00368395822L},
    {"F/L2^3", "lbs/ft^3", "kN/m^3", "F/L^3", 0.1570874774L, 6.365879805L},
    {"F-L/RAD.", "lbs-in/RAD.", "kN-m/RAD.", "F-L/RAD.", 0.0001129848388L, 8850.745028L},
    {"SEE NOTES", "SEE NOTES", "SEE NOTES", "SEE NOTES", 1, 1},
    {"", "", "", "", 1, 1},
};

TEST(UnitLabelTest, TextsOfTheTableLabels)
{
    for (const LabelCase& c : labelCases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(UnitLabelText(c.label, usEnglish), c.english);
        EXPECT_EQ(UnitLabelText(c.label, usSI), c.si);
        EXPECT_EQ(UnitLabelText(c.label, usOther), c.other);
    }
}

TEST(UnitLabelTest, FactorsOfTheTableLabelsBetweenEnglishAndSI)
{
    for (const LabelCase& c : labelCases) {
        SCOPED_TRACE(c.label);
        EXPECT_NEAR(ConversionFactor(usEnglish, usSI, c.label), c.englishToSI, TenDigitTolerance(c.englishToSI));
        EXPECT_NEAR(ConversionFactor(usSI, usEnglish, c.label), c.siToEnglish, TenDigitTolerance(c.siToEnglish));
    }
}

// Other units keep the numbers: such a change, and no change at all, is exactly 1.
TEST(UnitLabelTest, FactorIsExactlyOneUnlessBetweenEnglishAndSI)
{
    const TUnitSystem pairs[][2] = {
        {usEnglish, usOther}, {usOther, usSI}, {usSI, usOther}, {usOther, usEnglish},
        {usEnglish, usEnglish}, {usSI, usSI}, {usOther, usOther},
    };
    // The comparison is exact, so a result that merely rounds close to 1 fails.
    for (const LabelCase& c : labelCases)
        for (const auto& pair : pairs)
            EXPECT_EQ(ConversionFactor(pair[0], pair[1], c.label), 1.0L)
                << c.label << " from " << pair[0] << " to " << pair[1];
}

TEST(UnitLabelTest, EveryTokenAloneHasItsTextsAndFactor)
{
    struct Case {
        const char* token;
        const char* english;
        const char* si;
        const char* other;
        // How many English units make one SI unit, so multiplying by it goes from SI to English: 1
        // kN is 0.2248089237 kips.
        long double englishPerSI;
    };
    const Case cases[] = {
        {"F", "lbs", "kN", "F", 224.8089237L},
        {"F1", "kips", "kN", "F", 0.2248089237L},
        {"F2", "tons", "kN", "F", 0.1124044745L},
        {"L", "in", "m", "L", 39.37007874L},
        {"L1", "in", "mm", "L", 0.03937007874L},
        {"L2", "ft", "m", "L", 3.280839895L},
        {"F4", "lb-sec2/in", "Mg", "M", 5.7101483L},
        {"F5", "sec", "sec", "T", 1},
        {"L3", "rad", "rad", "L", 1},
        {"F6", "slug", "Mg", "F", 68.364249L},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.token);
        EXPECT_EQ(UnitLabelText(c.token, usEnglish), c.english);
        EXPECT_EQ(UnitLabelText(c.token, usSI), c.si);
        EXPECT_EQ(UnitLabelText(c.token, usOther), c.other);
        EXPECT_EQ(TermFactor(c.token), c.englishPerSI);
        EXPECT_EQ(ConversionFactor(usSI, usEnglish, c.token), c.englishPerSI);
        // Equality is exact here, so the English to SI factor has to be the computed reciprocal
        // and not a separately rounded constant.
        EXPECT_EQ(ConversionFactor(usEnglish, usSI, c.token), 1 / c.englishPerSI);
    }
}

TEST(UnitLabelTest, TermFactorOfComposedSides)
{
    const long double F = 224.8089237L, F2 = 0.1124044745L, F6 = 68.364249L;
    const long double L = 39.37007874L, L2 = 3.280839895L;
    struct Case {
        const char* side;
        long double factor;
    };
    // An exponent binds to its own token: in "F2-L2^3" the cube covers L2 but not F2. A zero after
    // the letter leaves the plain unit, whereas "^0" turns the token into 1, so "F^0-L" equals L.
    const Case cases[] = {
        {"F-L^2", F * (L * L)},
        {"F^2-L", (F * F) * L},
        {"F2-L2^3", F2 * (L2 * L2 * L2)},
        {"F0-L0", F * L},
        {"F6^2", F6 * F6},
        {"F^0-L", L},
        {"L^3", L * L * L},
        {"L2^2", L2 * L2},
        {"L0", L},
        {"RAD.", 1},
        {"", 1},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(TermFactor(c.side), c.factor, c.factor * 1e-18L) << c.side;
}

TEST(UnitLabelTest, ExponentThatIsNotADigitFails)
{
    struct Case {
        const char* label;
        const char* message;
    };
    // In "L-F" the F is read as an exponent although no caret precedes it, and a caret at the end
    // leaves an empty text to quote.
    const Case cases[] = {
        {"L-F", "'F' is not a valid integer value"},
        {"F^X-L", "'X' is not a valid integer value"},
        {"F/L2^", "'' is not a valid integer value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        try {
            ConversionFactor(usEnglish, usSI, c.label);
            // Reached when nothing was thrown; without it a label accepted by mistake would pass
            // unnoticed.
            ADD_FAILURE() << "no error raised";
        } catch (const EUnitLabelError& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
}

TEST(UnitConversionTest, FeetToMetresAndBack)
{
    const long double metres = 10 * ConversionFactor(usEnglish, usSI, "L2");
    // The factor has ten significant digits, so 3.048 holds to about as many.
    EXPECT_NEAR(metres, 3.048L, 1e-10L);
    // The tolerance can be much tighter than above because the two factors are reciprocal, so the
    // error of the ten-digit constant cancels out.
    EXPECT_NEAR(metres * ConversionFactor(usSI, usEnglish, "L2"), 10.0L, 1e-15L);
}

// Through other units the SI header stands over the English numbers, unchanged at both steps.
TEST(UnitConversionTest, EnglishToOtherToSIKeepsTheNumbers)
{
    // A direct change from English to SI would give about 1.570874774 instead of 10.
    const long double value = 10 * ConversionFactor(usEnglish, usOther, "F/L2^3");
    EXPECT_EQ(value * ConversionFactor(usOther, usSI, "F/L2^3"), 10.0L);
    EXPECT_EQ(UnitLabelText("F/L2^3", usSI), "kN/m^3");
}

// System 0 falls back to English and 4 to the other units. The label has a different text in each
// system, so the result shows which one was taken.
TEST(UnitLabelTest, SystemOutsideTheRangeTakesTheNearest)
{
    EXPECT_EQ(UnitLabelText("F/L2", 0), "lbs/ft");
    EXPECT_EQ(UnitLabelText("F/L2", 4), "F/L");
}

} // namespace
