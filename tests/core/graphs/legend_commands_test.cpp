#include "core/graphs/legend_commands.h"

#include <string>

#include <gtest/gtest.h>

namespace {

std::string Text(const std::vector<TLegendEntry>& legend)
{
    std::string text;
    for (const TLegendEntry& entry : legend)
        text += std::to_string(entry.CurveIndex) + "=" + entry.Text + ";";
    return text;
}

class LegendCommandsTest : public testing::Test {
protected:
    void SetUp() override
    {
        plot.SetLineCount(4);
        plot.GetLine(1).Active = false;
        plot.GetLine(3).Name = "Last";
        legend = {{0, "Curve #1"}, {2, "Curve #3"}, {3, "Last"}};
    }

    TGraphPlot plot;
    std::vector<TLegendEntry> legend;
};

TEST_F(LegendCommandsTest, DialogListsHoldEveryCurve)
{
    EXPECT_EQ(ShownLineNames(plot, '.'), (TLineNameList{"Curve #1", "Curve #2", "Curve #3", "Last"}));
    EXPECT_EQ(ActiveFlags(plot), (TActiveFlagList{" yes : ", " no  : ", " yes : ", " yes : "}));
}

TEST_F(LegendCommandsTest, NamesGoToEveryCurveAndToTheActiveOnesEntries)
{
    ApplyLineNames(plot, {"A", "B", "C", "Curve #4"}, legend);
    // Curve 1 is inactive: curve 2's name is on entry 1.
    EXPECT_EQ(Text(legend), "0=A;2=C;3=Curve #4;");
    EXPECT_EQ(plot.GetLine(1).Name, "B");
    // A default name handed back becomes the curve's own.
    plot.CurveName = "Load #";
    EXPECT_EQ(plot.GetLine(3).GetName('.'), "Curve #4");
}

TEST_F(LegendCommandsTest, FlagsRebuildTheLegendOverTheActiveCurves)
{
    const TLineNameList names = ShownLineNames(plot, '.');
    ApplyActiveFlags(plot, names, {" yes : ", " yes : ", " no  : ", " yes : "}, legend);
    EXPECT_EQ(Text(legend), "0=Curve #1;1=Curve #2;3=Last;");
    EXPECT_TRUE(plot.GetLine(1).Active);
    EXPECT_FALSE(plot.GetLine(2).Active);

    // Only the exact text counts as active; deactivating all empties the legend.
    ApplyActiveFlags(plot, names, {" no  : ", "yes", " YES : ", ""}, legend);
    EXPECT_EQ(Text(legend), "");
}

TEST(LegendCommandsLimitTest, AllCurvesMayBecomeActiveBeyondTwenty)
{
    TGraphPlot plot;
    plot.SetLineCount(25);
    std::vector<TLegendEntry> legend = ActivateLegendCurves(plot, '.');
    ASSERT_EQ(legend.size(), 20u);
    ApplyActiveFlags(plot, ShownLineNames(plot, '.'), TActiveFlagList(25, " yes : "), legend);
    ASSERT_EQ(legend.size(), 25u);
    EXPECT_EQ(legend[24].CurveIndex, 24);
    EXPECT_EQ(legend[24].Text, "Curve #25");
}

TEST_F(LegendCommandsTest, EntriesOfCurvesReadAwayNameNone)
{
    EXPECT_EQ(LegendCurve(plot, legend, 1), 2);
    EXPECT_EQ(LegendCurve(plot, legend, 3), -1);
    EXPECT_EQ(LegendCurve(plot, legend, -1), -1);
    plot.SetLineCount(3);
    EXPECT_EQ(LegendCurve(plot, legend, 2), -1);
}

} // namespace
