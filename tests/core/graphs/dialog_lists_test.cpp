/*
 * Compares flag texts character for character: only the exact text for active counts as active and
 * toggles off, while anything else, even an empty text or another letter case, toggles to active.
 */
#include "core/graphs/dialog_lists.h"

#include <gtest/gtest.h>

namespace {

TEST(ActiveFlags, ToggleTurnsOnlyTheExactYesOff)
{
    struct Case {
        const char* flag;
        const char* toggled;
        bool active;
    };
    const Case cases[] = {
        {" yes : ", " no  : ", true},
        {" no  : ", " yes : ", false},
        {"yes", " yes : ", false},
        {" YES : ", " yes : ", false},
        {" yes :", " yes : ", false},
        {"", " yes : ", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToggledActiveFlag(c.flag), c.toggled) << '"' << c.flag << '"';
        EXPECT_EQ(IsActiveFlag(c.flag), c.active) << '"' << c.flag << '"';
    }
}

TEST(ActiveFlags, ItemTextIsTheFlagThreeBlanksAndTheName)
{
    // Both flags are seven characters long, so the names behind them start at the same character
    // position.
    EXPECT_EQ(ActiveFlagText(true), " yes : ");
    EXPECT_EQ(ActiveFlagText(false), " no  : ");
    EXPECT_EQ(ActiveCurveItemText(ActiveFlagText(true), "Load #1"), " yes :    Load #1");
    EXPECT_EQ(ActiveCurveItemText(ActiveFlagText(false), ""), " no  :    ");
}

} // namespace
