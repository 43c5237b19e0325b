/*
 * Checks small helpers for integers, reals and text, mostly through tables of inputs and expected
 * results. The integer and real cases concentrate on range ends, ties, NaN and the floating-point
 * flags that some helpers must raise and others must leave clear. The text cases fix the
 * conventions for positions counted from 1, including what comes back when a position is outside
 * the text or a part is not found.
 */
#include "core/tables/routines.h"

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "core/tables/checks.h"

namespace {

TEST(IntegerRoutinesTest, ChooseAndCompare)
{
    EXPECT_EQ(IntIfThen(true, 4, 9), 4);
    EXPECT_EQ(IntIfThen(false, 4, 9), 9);

    struct Case {
        int32_t a, b, smaller, larger;
    };
    // The last pair spans the whole int32_t range; comparing by subtraction would overflow there.
    const Case cases[] = {
        {1, 2, 1, 2},
        {2, 1, 1, 2},
        {-5, -5, -5, -5},
        {INT32_MIN, INT32_MAX, INT32_MIN, INT32_MAX},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IntMin(c.a, c.b), c.smaller) << c.a << " " << c.b;
        EXPECT_EQ(IntMax(c.a, c.b), c.larger) << c.a << " " << c.b;
    }
}

TEST(IntegerRoutinesTest, MinOfArray)
{
    // The smallest value stands first, in the middle and last in turn, and may occur twice. An
    // empty array has no minimum and raises an assertion error.
    EXPECT_EQ(MinOfArray({7}), 7);
    EXPECT_EQ(MinOfArray({5, -3, 7, -3}), -3);
    EXPECT_EQ(MinOfArray({4, 3, 2, INT32_MIN}), INT32_MIN);
    EXPECT_THROW(MinOfArray({}), EAssertionFailed);
}

TEST(IntegerRoutinesTest, InRangeIncludesBothBounds)
{
    EXPECT_TRUE(InRange(1, 1, 3));
    EXPECT_TRUE(InRange(3, 1, 3));
    EXPECT_FALSE(InRange(0, 1, 3));
    EXPECT_FALSE(InRange(4, 1, 3));
    EXPECT_TRUE(InRange(0.5L, 0, 1));
    EXPECT_FALSE(InRange(1.0000001L, 0, 1));
    // Comparisons with NaN are false, so NaN counts as outside any range.
    EXPECT_FALSE(InRange(std::nanl(""), 0, 1));
}

TEST(RealRoutinesTest, IsIntegralValue)
{
    struct Case {
        long double x;
        bool integral;
    };
    // Being whole is not enough: the value must also fit in int32_t. 2147483647 passes, while
    // 2147483648 is whole but one too large.
    const Case cases[] = {
        {3.0L, true},
        {-2147483648.0L, true},
        {2147483647.0L, true},
        {0.0L, true},
        {-0.0L, true},
        {2.5L, false},
        {-0.5L, false},
        {2147483648.0L, false},
        {-2147483649.0L, false},
        {2147483647.5L, false},
        {std::numeric_limits<long double>::infinity(), false},
        {std::nanl(""), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsIntegralValue(c.x), c.integral) << c.x;
}

// Callers watch the floating-point flags for faults, so a plain test must not raise one.
TEST(RealRoutinesTest, IsIntegralValueOfNaNLeavesTheFlagsClear)
{
    const long double notANumber = std::nanl("");
    // The flags stay set until cleared, so earlier work could otherwise make the check fail. An
    // ordered comparison of NaN or its conversion to an integer would raise FE_INVALID.
    std::feclearexcept(FE_ALL_EXCEPT);
    EXPECT_FALSE(IsIntegralValue(notANumber));
    EXPECT_FALSE(std::fetestexcept(FE_INVALID));
}

TEST(RealRoutinesTest, FracKeepsTheSignOfTheValue)
{
    struct Case {
        long double x, fraction;
    };
    // The whole part is cut toward zero, so -2.75 leaves -0.75 and not 0.25. The case -1e20 lies
    // beyond int64_t, so a detour through a 64-bit integer would not work.
    const Case cases[] = {
        {2.75L, 0.75L}, {-2.75L, -0.75L}, {3.0L, 0.0L}, {0.25L, 0.25L}, {-1e20L, 0.0L},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Frac(c.x), c.fraction) << c.x;
}

TEST(RealRoutinesTest, RoundHalfEven)
{
    struct Case {
        long double x;
        int64_t rounded;
    };
    // Ties go to the even neighbour: 1.5 and 2.5 both give 2. Values just beside a tie, such as
    // 2.5000001, round to the nearest as usual.
    const Case cases[] = {
        {0.5L, 0},
        {1.5L, 2},
        {2.5L, 2},
        {-2.5L, -2},
        {-1.5L, -2},
        {2.4999999L, 2},
        {2.5000001L, 3},
        {-0.4L, 0},
        // Beyond double precision: only an 80-bit real holds these exactly.
        {4503599627370496.5L, 4503599627370496},
        {4503599627370497.5L, 4503599627370498},
        {9007199254740993.0L, 9007199254740993},
        {-9223372036854775807.0L - 1, INT64_MIN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RoundHalfEven(c.x), c.rounded) << c.x;
}

TEST(RealRoutinesTest, RoundingBeyondTheRangeRaisesTheInvalidFlag)
{
    // 1e19 is above the largest int64_t, about 9.22e18, and NaN has no integer value.
    for (long double x : {1e19L, -1e19L, std::nanl("")}) {
        std::feclearexcept(FE_ALL_EXCEPT);
        // The result is ignored on purpose, as only the flag tells the caller that rounding
        // failed.
        RoundHalfEven(x);
        EXPECT_TRUE(std::fetestexcept(FE_INVALID)) << x;
    }
}

TEST(TextRoutinesTest, CharAtAndCopyFrom)
{
    struct Case {
        int32_t i;
        char character;
        const char* rest;
    };
    // Positions count from 1. CharAt gives the null character outside the text, whereas CopyFrom
    // treats a start below 1 as 1 and gives an empty text past the end.
    const Case cases[] = {
        {-1, '\0', "abc"}, {0, '\0', "abc"}, {1, 'a', "abc"}, {3, 'c', "c"}, {4, '\0', ""}, {9, '\0', ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CharAt("abc", c.i), c.character) << c.i;
        EXPECT_EQ(CopyFrom("abc", c.i), c.rest) << c.i;
    }
    EXPECT_EQ(CharAt("", 1), '\0');
}

TEST(TextRoutinesTest, Positions)
{
    // `posFrom` is counted from the starting position, with 0 for not found. `posOrEnd` always
    // searches the whole text and does not use `from`.
    struct Case {
        const char* part;
        const char* text;
        int32_t from, posFrom, posOrEnd;
    };
    // When the part is missing, PosOrEnd gives one past the last character: "x" in "abc" gives 4,
    // and anything in an empty text gives 1. An empty part counts as not found.
    const Case cases[] = {
        {"b", "abcb", 3, 2, 2},  // the b at position 4, counted from position 3
        {"b", "abcb", 1, 2, 2},
        {"b", "abcb", 2, 1, 2},
        {"x", "abc", 1, 0, 4},
        {"bc", "abc", 1, 2, 2},
        {"abc", "abc", 2, 0, 1},
        {"a", "abc", 5, 0, 1},
        {"", "abc", 1, 0, 4},
        {"a", "", 1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.part) + " in " + c.text);
        EXPECT_EQ(PosFrom(c.part, c.text, c.from), c.posFrom);
        EXPECT_EQ(PosOrEnd(c.part, c.text), c.posOrEnd);
    }
    // PosOr returns the caller's third argument when nothing is found, here -7 or 9.
    EXPECT_EQ(PosOr("c", "abc", -7), 3);
    EXPECT_EQ(PosOr("x", "abc", -7), -7);
    EXPECT_EQ(PosOr("", "abc", 9), 9);
}

TEST(TextRoutinesTest, ReplaceAll)
{
    struct Case {
        const char* text;
        const char* oldText;
        const char* newText;
        const char* expected;
    };
    // Matches are taken from left to right without overlap: in "aaa" the first two letters become
    // "b" and the single "a" remains. An empty search text changes nothing.
    const Case cases[] = {
        {"F/F", "F", "lbs", "lbs/lbs"},
        {"L/L", "L", "LL", "LL/LL"},  // inserted text is not searched again
        {"F-L^2", "X", "lbs", "F-L^2"},
        {"aaa", "aa", "b", "ba"},
        {"F1F", "F1", "", "F"},
        {"F2", "F2", "tons", "tons"},
        {"", "F", "lbs", ""},
        {"F/L", "", "x", "F/L"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReplaceAll(c.text, c.oldText, c.newText), c.expected) << c.text << " " << c.oldText;
}

} // namespace
