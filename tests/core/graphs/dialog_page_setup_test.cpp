/*
 * Exercises page settings as a plain object whose setters correct what they are given instead of
 * refusing it. Option sets go through a rule for pairs that exclude each other, judged against the
 * set stored before the call, and the resulting set decides the flag word. A margin and its
 * minimum limit each other per side, so the order in which the two are set matters. Tables of
 * option sets and of member function pointers let one test body cover the cases of a rule.
 */
#include "core/graphs/dialog_page_setup.h"

#include <gtest/gtest.h>

namespace {

TEST(PageSetupProperties, StartsInHundredthsOfMillimetresWithNoMargins)
{
    const TPageSetupProperties page;
    EXPECT_EQ(page.Options(), TPageOptions({poDefaultMinMargins, poHundredthsOfMillimeters}));
    EXPECT_EQ(page.Flags(), 0x8u);
    for (int32_t value : {page.MarginLeft(), page.MarginTop(), page.MarginRight(), page.MarginBottom(),
                          page.MinMarginLeft(), page.MinMarginTop(), page.MinMarginRight(),
                          page.MinMarginBottom(), page.PaperLength(), page.PaperWidth()})
        EXPECT_EQ(value, 0);
}

// One call of SetOptions on top of an earlier one. The pairs are default against own minimum
// margins, and hundredths of millimetres against thousandths of inches; a partner that was not in
// before wins over one that was. When both are new, the default margins and the millimetres are
// kept.
struct OptionsCase {
    const char* what;
    TPageOptions before;
    TPageOptions set;
    TPageOptions stored;
    // Follows the stored set, not the requested one: own minimum margins give 0x1 and inches 0x4,
    // together 0x5, while the default minimum margins add no bit.
    uint32_t flags;
};

const OptionsCase optionsCases[] = {
    {"inches added to millimetres", {poDefaultMinMargins, poHundredthsOfMillimeters},
     {poDefaultMinMargins, poHundredthsOfMillimeters, poThousandthsOfInches},
     {poDefaultMinMargins, poThousandthsOfInches}, 0x4},
    {"own minimum margins added to default ones", {poDefaultMinMargins, poThousandthsOfInches},
     {poDefaultMinMargins, poThousandthsOfInches, poMinMargins}, {poMinMargins, poThousandthsOfInches}, 0x5},
    {"millimetres added to inches", {poThousandthsOfInches}, {poThousandthsOfInches, poHundredthsOfMillimeters},
     {poHundredthsOfMillimeters}, 0x8},
    {"default minimum margins added to own ones", {poMinMargins}, {poMinMargins, poDefaultMinMargins},
     {poDefaultMinMargins}, 0x0},
    {"both of each pair new at once", {},
     {poDefaultMinMargins, poMinMargins, poHundredthsOfMillimeters, poThousandthsOfInches},
     {poDefaultMinMargins, poHundredthsOfMillimeters}, 0x8},
    {"the other member of each pair new", {poDefaultMinMargins, poThousandthsOfInches},
     {poDefaultMinMargins, poMinMargins, poThousandthsOfInches, poHundredthsOfMillimeters},
     {poMinMargins, poHundredthsOfMillimeters}, 0x9},
    {"both of a pair kept from before", {poMinMargins},
     {poMinMargins, poDefaultMinMargins, poThousandthsOfInches}, {poDefaultMinMargins, poThousandthsOfInches},
     0x4},
    {"members without a partner", {},
     {poDisableMargins, poMargins, poDisableOrientation, poDisablePaper, poDisablePrinter},
     {poDisableMargins, poMargins, poDisableOrientation, poDisablePaper, poDisablePrinter}, 0x332},
    {"nothing", {poDefaultMinMargins, poThousandthsOfInches}, {}, {}, 0x0},
};

TEST(PageSetupProperties, OptionsOfExcludingPairsKeepTheNewMember)
{
    for (const OptionsCase& c : optionsCases) {
        SCOPED_TRACE(c.what);
        TPageSetupProperties page;
        // This first call sets up the state that the second one is compared with; without it the
        // pairs would be judged against the default margins and millimetres of a new object.
        page.SetOptions(c.before);
        page.SetOptions(c.set);
        EXPECT_EQ(page.Options(), c.stored);
        EXPECT_EQ(page.Flags(), c.flags);
    }
}

// One side's margin and minimum margin.
struct Side {
    const char* name;
    int32_t (TPageSetupProperties::*margin)() const;
    void (TPageSetupProperties::*setMargin)(int32_t);
    int32_t (TPageSetupProperties::*minMargin)() const;
    void (TPageSetupProperties::*setMinMargin)(int32_t);
};

const Side sides[] = {
    {"left", &TPageSetupProperties::MarginLeft, &TPageSetupProperties::SetMarginLeft,
     &TPageSetupProperties::MinMarginLeft, &TPageSetupProperties::SetMinMarginLeft},
    {"top", &TPageSetupProperties::MarginTop, &TPageSetupProperties::SetMarginTop,
     &TPageSetupProperties::MinMarginTop, &TPageSetupProperties::SetMinMarginTop},
    {"right", &TPageSetupProperties::MarginRight, &TPageSetupProperties::SetMarginRight,
     &TPageSetupProperties::MinMarginRight, &TPageSetupProperties::SetMinMarginRight},
    {"bottom", &TPageSetupProperties::MarginBottom, &TPageSetupProperties::SetMarginBottom,
     &TPageSetupProperties::MinMarginBottom, &TPageSetupProperties::SetMinMarginBottom},
};

TEST(PageSetupProperties, MarginNeverBelowItsMinimumAndOnlyItsOwnSideMoves)
{
    for (const Side& side : sides) {
        SCOPED_TRACE(side.name);
        TPageSetupProperties page;
        // Margins go first, because a minimum is capped at the current margin: with the margin
        // still at 0, the minimum of 500 would be stored as 0.
        for (const Side& other : sides)
            (page.*other.setMargin)(1000);

        (page.*side.setMinMargin)(500);
        (page.*side.setMargin)(200);
        EXPECT_EQ((page.*side.margin)(), 500);

        (page.*side.setMargin)(300);
        EXPECT_EQ((page.*side.margin)(), 500);
        (page.*side.setMargin)(700);
        EXPECT_EQ((page.*side.margin)(), 700);

        for (const Side& other : sides) {
            if (&other == &side)
                continue;
            EXPECT_EQ((page.*other.margin)(), 1000) << other.name;
            EXPECT_EQ((page.*other.minMargin)(), 0) << other.name;
        }
    }
}

TEST(PageSetupProperties, MinimumMarginNeverAboveItsMargin)
{
    for (const Side& side : sides) {
        SCOPED_TRACE(side.name);
        TPageSetupProperties page;
        (page.*side.setMargin)(300);
        (page.*side.setMinMargin)(800);
        // 800 is cut to the margin of 300, and the margin does not grow to meet it. Lowering the
        // minimum to 100 afterwards leaves the margin alone as well.
        EXPECT_EQ((page.*side.minMargin)(), 300);
        (page.*side.setMinMargin)(100);
        EXPECT_EQ((page.*side.minMargin)(), 100);
        EXPECT_EQ((page.*side.margin)(), 300);
    }
}

} // namespace
