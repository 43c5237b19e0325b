#include "core/tables/checks.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace {

class ETestError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum TColour { clRed };

// Arguments without a placeholder of their own must not compile.
static_assert(!std::is_constructible_v<TFormatArg, bool>);
static_assert(!std::is_constructible_v<TFormatArg, char>);
static_assert(!std::is_constructible_v<TFormatArg, const int*>);
static_assert(!std::is_constructible_v<TFormatArg, TColour>);
static_assert(std::is_constructible_v<TFormatArg, uint8_t>);

TEST(FormatTest, FillsPlaceholders)
{
    struct Case {
        std::string actual;
        const char* expected;
    };
    const std::string line = "Depth";
    const Case cases[] = {
        {Format("Entry must be between %d and %d.", 1, 20), "Entry must be between 1 and 20."},
        {Format("%s (%s)  ", line, "ft"), "Depth (ft)  "},
        {Format("%d: %s", 2, std::string_view("Sand")), "2: Sand"},
        {Format("ATopRow %d", -1), "ATopRow -1"},
        {Format("%d", std::numeric_limits<int64_t>::min()), "-9223372036854775808"},
        {Format("%d", std::numeric_limits<uint64_t>::max()), "18446744073709551615"},
        {Format("%d", static_cast<uint8_t>(200)), "200"},
        {Format("%g", 2.5L), "2.5"},
        {Format("%g", 0.1), "0.1"},
        {Format("%g", 1e-5L), "1e-05"},
        {Format("%g", 123456789.0L), "1.23457e+08"},
        {Format("%g", 0.5f), "0.5"},
        {Format("[%s]", ""), "[]"},
        {Format("[%s]", static_cast<const char*>(nullptr)), "[]"},
        {Format("100%%"), "100%"},
        {Format("no placeholders"), "no placeholders"},
        {Format(""), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.actual, c.expected);
}

TEST(FormatTest, ArgumentsThatDoNotFitRaise)
{
    struct Case {
        const char* name;
        std::function<std::string()> format;
    };
    const Case cases[] = {
        {"text for %d", [] { return Format("%d", "1"); }},
        {"real for %d", [] { return Format("%d", 1.0L); }},
        {"integer for %s", [] { return Format("%s", 1); }},
        {"integer for %g", [] { return Format("%g", 1); }},
        {"too few", [] { return Format("%d and %d", 1); }},
        {"too many", [] { return Format("%d", 1, 2); }},
        {"unknown letter", [] { return Format("%x", 1); }},
        {"width", [] { return Format("%5d", 1); }},
        {"lone percent at the end", [] { return Format("50%"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(c.format(), EFormatError);
    }

    try {
        Format("%d", "x");
        FAIL() << "no error raised";
    } catch (const EFormatError& error) {
        EXPECT_EQ(std::string(error.what()), "Format '%d' invalid or incompatible with argument");
    }
}

TEST(ChecksTest, RaiseTheGivenClassWithTheMessage)
{
    struct Case {
        const char* name;
        std::function<void()> check;
        bool raises;
    };
    const Case cases[] = {
        {"Require false", [] { Require<ETestError>(false, "Data of wrong type"); }, true},
        {"Require true", [] { Require<ETestError>(true, "Data of wrong type"); }, false},
        {"RaiseIf true", [] { RaiseIf<ETestError>(true, "Data of wrong type"); }, true},
        {"RaiseIf false", [] { RaiseIf<ETestError>(false, "Data of wrong type"); }, false},
        {"RequireFmt false", [] { RequireFmt<ETestError>(false, "Data of %s", "wrong type"); }, true},
        {"RequireFmt true", [] { RequireFmt<ETestError>(true, "Data of %s", "wrong type"); }, false},
        {"RaiseIfFmt true", [] { RaiseIfFmt<ETestError>(true, "Data of %s", "wrong type"); }, true},
        {"RaiseIfFmt false", [] { RaiseIfFmt<ETestError>(false, "Data of %s", "wrong type"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.check();
            EXPECT_FALSE(c.raises) << "no error raised";
        } catch (const ETestError& error) {
            EXPECT_TRUE(c.raises);
            EXPECT_EQ(std::string(error.what()), "Data of wrong type");
        }
    }
}

TEST(ChecksTest, RequireFmtFillsTheFormatIntoTheMessage)
{
    try {
        RequireFmt<ETestError>(false, "Entry must be between %d and %d.", 1, 20);
        FAIL() << "no error raised";
    } catch (const ETestError& error) {
        EXPECT_EQ(std::string(error.what()), "Entry must be between 1 and 20.");
    }
}

TEST(ChecksTest, WithoutAClassTheAssertionFailureIsRaised)
{
    EXPECT_THROW(Require(false, "null parent"), EAssertionFailed);
    EXPECT_THROW(RaiseIf(true, "null parent"), EAssertionFailed);
    EXPECT_THROW(RequireFmt(false, "ACount %d", 0), EAssertionFailed);
    EXPECT_THROW(RaiseIfFmt(true, "ACount %d", 0), EAssertionFailed);
}

// The message is built before the test, so a wrong format is found even when the check passes.
TEST(ChecksTest, WrongFormatRaisesEvenWhenTheConditionHolds)
{
    EXPECT_THROW(RequireFmt<ETestError>(true, "ATopRow %d", "x"), EFormatError);
    EXPECT_THROW(RaiseIfFmt<ETestError>(false, "ATopRow %d"), EFormatError);
}

} // namespace
