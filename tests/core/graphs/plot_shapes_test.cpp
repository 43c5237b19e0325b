#include "core/graphs/plot_shapes.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

std::string Text(const std::vector<TPixelPoint>& points)
{
    std::string text;
    for (const TPixelPoint& point : points)
        text += "(" + std::to_string(point.X) + "," + std::to_string(point.Y) + ")";
    return text;
}

std::string Text(const TPixelRect& rect)
{
    return Text(std::vector<TPixelPoint>{{rect.Left, rect.Top}, {rect.Right, rect.Bottom}});
}

// ---- Markers -----------------------------------------------------------------------------------

TEST(MarkerTest, ShapeByCurveIndex)
{
    // 96 dpi: 3 pixels around (100, 100).
    const struct {
        int32_t curve;
        const char* outline;
    } cases[] = {
        {0, "(100,103)(97,98)(103,98)(100,103)"},                   // triangle pointing down
        {1, "(102,98)(102,102)(98,102)(98,98)(102,98)"},            // upright square
        {2, "(100,97)(103,102)(97,102)(100,97)"},                   // triangle pointing up
        {3, "(100,97)(103,100)(100,103)(97,100)(100,97)"},          // square on a corner
        {6, "(100,97)(102,98)(103,101)(101,103)(99,103)(97,101)(98,98)(100,97)"}, // heptagon
    };
    for (const auto& c : cases)
        EXPECT_EQ(Text(MarkerOutline({100, 100}, c.curve, 96, 96)), c.outline) << c.curve;
}

TEST(MarkerTest, SizeFollowsTheResolution)
{
    // 600 dpi: 18.75 pixels, halves to even on each axis separately.
    EXPECT_EQ(Text(MarkerOutline({0, 0}, 3, 600, 300)), "(0,-9)(19,0)(0,9)(-19,0)(0,-9)");
}

// ---- Legend ------------------------------------------------------------------------------------

TEST(LegendTest, NewWindowStartsWithAtMostTwentyActiveCurves)
{
    TGraphPlot plot;
    plot.SetLineCount(25);
    plot.GetLine(2).Active = false;
    plot.GetLine(1).Name = "Own";
    const std::vector<TLegendEntry> legend = ActivateLegendCurves(plot, '.');
    ASSERT_EQ(legend.size(), 20u);
    for (int32_t i = 0; i < 25; ++i)
        EXPECT_EQ(plot.GetLine(i).Active, i < 20) << i;
    EXPECT_EQ(legend[0].Text, "Curve #1");
    EXPECT_EQ(legend[1].Text, "Own");
    EXPECT_EQ(legend[2].CurveIndex, 2);
    EXPECT_EQ(legend[19].CurveIndex, 19);

    plot.LimitActiveCurves = false;
    EXPECT_EQ(ActivateLegendCurves(plot, '.').size(), 25u);
}

TEST(LegendTest, CaptionEventMayRenameTheActiveCurves)
{
    TGraphPlot plot;
    plot.SetLineCount(22);
    std::vector<int32_t> asked;
    plot.onGetCaption = [&asked](int32_t index, std::string& value) {
        asked.push_back(index);
        value = "at " + std::to_string(index) + " was " + value;
    };
    const std::vector<TLegendEntry> legend = ActivateLegendCurves(plot, '.');
    EXPECT_EQ(asked.size(), 20u);
    EXPECT_EQ(asked.back(), 19);
    EXPECT_EQ(legend[4].Text, "at 4 was Curve #5");
    // The curve keeps its default name.
    EXPECT_TRUE(plot.GetLine(4).Name.empty());
}

// 96 dpi, frame (41, 41)-(769, 569), text 16 pixels high and 10 pixels per character.
struct LegendBoxTest : ::testing::Test {
    LegendBoxTest()
    {
        target.PlotRect = {41, 41, 769, 569};
        plot.SetLineCount(4);
    }
    TLegendBox Layout(const std::vector<TLegendEntry>& legend)
    {
        return LegendBoxLayout(legend, plot, target,
                               [](const std::string& text) { return int32_t(text.size()) * 10; },
                               16);
    }
    TGraphPlot plot;
    TPlotTarget target;
};

TEST_F(LegendBoxTest, ListsTheVisibleLegendEntriesAtTheFramesCorner)
{
    plot.GetLine(2).Visible = false;
    const TLegendBox box = Layout({{0, "Load #1"}, {2, "Hidden"}, {3, "Long name"}});
    // Widest visible name 90: x1 = 769 - 90 - 18; two rows of 3 + 16 and 3 below.
    EXPECT_EQ(Text(box.Box), "(661,528)(769,569)");
    ASSERT_EQ(box.Rows.size(), 2u);
    EXPECT_EQ(box.Rows[0].Position, 0);
    EXPECT_EQ(box.Rows[0].CurveIndex, 0);
    EXPECT_EQ(Text({box.Rows[0].Marker, box.Rows[0].TextAt}), "(667,539)(673,531)");
    // The colour goes by the legend position, which counts the hidden entry.
    EXPECT_EQ(box.Rows[1].Position, 2);
    EXPECT_EQ(box.Rows[1].CurveIndex, 3);
    EXPECT_EQ(box.Rows[1].Text, "Long name");
    EXPECT_EQ(Text({box.Rows[1].Marker, box.Rows[1].TextAt}), "(667,558)(673,550)");
}

TEST_F(LegendBoxTest, WithoutVisibleCurvesAnEmptyStrip)
{
    for (int32_t i = 0; i < 4; ++i)
        plot.GetLine(i).Visible = false;
    const TLegendBox box = Layout({{0, "A"}, {1, "B"}});
    EXPECT_TRUE(box.Rows.empty());
    EXPECT_EQ(Text(box.Box), "(751,566)(769,569)");
}

TEST_F(LegendBoxTest, EntriesOfCurvesNoLongerThereAreLeftOut)
{
    const TLegendBox box = Layout({{0, "A"}, {7, "Gone"}});
    ASSERT_EQ(box.Rows.size(), 1u);
    EXPECT_EQ(box.Rows[0].Text, "A");
}

// ---- Soil-layer column -------------------------------------------------------------------------

TEST(SoilLayerTest, FillCodes)
{
    const struct {
        long double x;
        int32_t code;
    } cases[] = {{1, 1}, {7, 7}, {12, 12}, {0, 0}, {13, 0}, {1.5L, 0}, {-1, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(LayerFillCode(c.x), c.code) << double(c.x);
}

// Depths 0..40 over a frame 400 pixels high, so a depth d lies at 10 d; the column is 80 wide.
struct SoilColumnTest : ::testing::Test {
    SoilColumnTest()
    {
        target.PlotRect = {0, 0, 400, 400};
        target.LayerRect = {500, 0, 580, 400};
    }
    // Entries of (fill code, depth).
    void SetEntries(const std::vector<TFloatPoint>& entries)
    {
        plot.SetLayerLineCount(int32_t(entries.size()));
        for (size_t i = 0; i < entries.size(); ++i) {
            plot.GetLayerLine(int32_t(i)).SetPointCount(1);
            plot.GetLayerPoint(int32_t(i), 0) = entries[i];
        }
    }
    std::string Blocks() const
    {
        std::string text;
        for (const TLayerBlock& block : SoilLayerBlocks(plot, extents, target)) {
            text += std::to_string(block.Entry) + ":" + Text(block.Rect) + "#" +
                    std::to_string(block.Fill);
            if (block.Labelled)
                text += " label " + std::to_string(block.LabelTop) + ".." +
                        std::to_string(block.LabelBottom);
            text += "\n";
        }
        return text;
    }
    TGraphPlot plot;
    TExtents extents = {0, 1, 0, 40};
    TPlotTarget target;
};

TEST_F(SoilColumnTest, LayersWithoutTheWallSpanTheColumnWithTheirNames)
{
    SetEntries({{1, 10}, {7, 20}, {13, 40}});
    EXPECT_EQ(Blocks(), "0:(500,0)(579,101)#1 label 0..100\n"
                        "1:(500,100)(579,201)#7 label 100..200\n"
                        "2:(500,200)(579,400)#0 label 200..400\n");
}

TEST_F(SoilColumnTest, LayersBelowTheFrameEndAtItsBottom)
{
    SetEntries({{1, 30}, {7, 50}, {8, 60}});
    EXPECT_EQ(Blocks(), "0:(500,0)(579,301)#1 label 0..300\n"
                        "1:(500,300)(579,400)#7 label 300..500\n"
                        "2:(500,500)(579,400)#8 label 500..600\n");
}

TEST_F(SoilColumnTest, WallEntriesOnlyWhenTheWallIsShown)
{
    // Three layers, the wall's bottom at 30 and the excavation at 15.
    SetEntries({{1, 10}, {7, 20}, {9, 40}, {0, 30}, {0, 15}});
    plot.WallLineCount = 3;
    EXPECT_EQ(Blocks(), "0:(500,0)(579,101)#1 label 0..100\n"
                        "1:(500,100)(579,201)#7 label 100..200\n"
                        "2:(500,200)(579,400)#9 label 200..400\n");

    plot.ShowWall = true;
    // x2 = 532, x3 = 548; the last layer ends at its depth; no names.
    EXPECT_EQ(Blocks(), "0:(500,0)(533,101)#1\n"
                        "1:(500,100)(533,201)#7\n"
                        "1:(548,150)(580,201)#7\n"
                        "2:(500,200)(579,400)#9\n"
                        "3:(532,0)(547,300)#-1\n");
}

TEST_F(SoilColumnTest, ExcavationAtTheTopPutsEveryLayerOnBothSides)
{
    SetEntries({{1, 10}, {7, 20}, {9, 40}, {0, 30}, {0, 0}});
    plot.WallLineCount = 3;
    plot.ShowWall = true;
    EXPECT_EQ(Blocks(), "0:(500,0)(533,101)#1\n"
                        "0:(548,0)(579,101)#1\n"
                        "1:(500,100)(579,201)#7\n"
                        "2:(500,200)(579,400)#9\n"
                        "3:(532,0)(547,300)#-1\n");
}

TEST_F(SoilColumnTest, ThreeGraphsUseTheLeftGraphsDepthScale)
{
    plot.ShowThree = true;
    target.PlotRectA = {0, 100, 100, 300};
    SetEntries({{1, 20}, {7, 40}});
    EXPECT_EQ(Blocks(), "0:(500,0)(579,201)#1 label 0..200\n"
                        "1:(500,200)(579,300)#7 label 200..300\n");
}

TEST_F(SoilColumnTest, NothingWithoutEntriesOrPoints)
{
    EXPECT_EQ(Blocks(), "");
    SetEntries({{1, 10}});
    plot.GetLayerLine(0).SetPointCount(0);
    EXPECT_EQ(Blocks(), "");
}

TEST_F(SoilColumnTest, AWallCountBeyondTheListDrawsPlainLayers)
{
    SetEntries({{1, 10}, {7, 20}, {0, 30}});
    plot.WallLineCount = 2;
    plot.ShowWall = true;
    EXPECT_EQ(Blocks(), "0:(500,0)(579,101)#1 label 0..100\n"
                        "1:(500,100)(579,201)#7 label 100..200\n"
                        "2:(500,200)(579,300)#0 label 200..300\n");
}

} // namespace
