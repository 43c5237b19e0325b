#include "core/graphs/plot_layout.h"

#include <gtest/gtest.h>

namespace {

TEST(PlotTargetTest, BaseFontOfEachTarget)
{
    const struct {
        const char* what;
        TPlotTarget target;
        int32_t fontHeight;
    } cases[] = {
        {"window at 96", WindowTarget(800, 600, 96, 96), 14},
        {"window at 120", WindowTarget(800, 600, 120, 120), 18},
        {"window at 144", WindowTarget(800, 600, 144, 144), 21},
        {"bitmap at the screen's 96", BitmapTarget(400, 300, 96, 96), 11},
        {"printer at 300", PrinterTarget({0, 0, 2400, 3000}, 300, 300), 33},
        {"printer at 600", PrinterTarget({0, 0, 4800, 6000}, 600, 600), 67},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.target.FontHeight, c.fontHeight) << c.what;
}

TEST(PlotTargetTest, ScaledFontHeightDropsTheFraction)
{
    const struct {
        int32_t height, scale, expected;
    } cases[] = {{14, 10, 14}, {14, 15, 21}, {11, 15, 16}, {-14, 15, 21}, {14, 25, 35}, {11, 40, 44}};
    for (const auto& c : cases)
        EXPECT_EQ(ScaledFontHeight(c.height, c.scale), c.expected) << c.height << " " << c.scale;
}

TEST(PlotTargetTest, FlagsOfTheTargets)
{
    EXPECT_FALSE(WindowTarget(1, 1, 96, 96).DrawingToFile());
    EXPECT_FALSE(WindowTarget(1, 1, 96, 96).DrawingOffScreen());
    EXPECT_FALSE(PrinterTarget({}, 600, 600).DrawingToFile());
    EXPECT_TRUE(PrinterTarget({}, 600, 600).DrawingOffScreen());
    EXPECT_TRUE(BitmapTarget(1, 1, 96, 96).DrawingToFile());
    EXPECT_TRUE(BitmapTarget(1, 1, 96, 96).DrawingOffScreen());
}

void ExpectRect(const TPixelRect& actual, const TPixelRect& expected, const char* name)
{
    EXPECT_EQ(actual.Left, expected.Left) << name;
    EXPECT_EQ(actual.Top, expected.Top) << name;
    EXPECT_EQ(actual.Right, expected.Right) << name;
    EXPECT_EQ(actual.Bottom, expected.Bottom) << name;
}

struct Settings {
    bool xOnTop = true;
    const char* title = "";
    bool titleOnTop = false;
    bool layers = false;
    bool three = false;
    int32_t sizeFont = 10;
};

TEST(PlotLayoutTest, FramesOnEachTarget)
{
    // Window 800 x 600 at 96 dpi: h = 14, insets 41 on the caption sides, 31 on the others.
    // Printed page at 600 dpi inside one-inch margins with 100 pixels unprintable: h = 67.
    // Bitmap 400 x 300 laid out at the screen's 96 dpi: h = 11.
    const TPlotTarget window = WindowTarget(800, 600, 96, 96);
    const TPlotTarget page = PrinterTarget({500, 500, 4600, 6100}, 600, 600);
    const TPlotTarget bitmap = BitmapTarget(400, 300, 96, 96);
    struct Case {
        const char* what;
        TPlotTarget target;
        Settings settings;
        TPixelRect plotRect;
        TPixelRect layerRect;
    };
    const Case cases[] = {
        {"window", window, {}, {41, 41, 769, 569}, {}},
        {"window, X axis below", window, {false}, {41, 31, 769, 559}, {}},
        {"window, title above", window, {true, "T", true}, {41, 56, 769, 569}, {}},
        {"window, title below", window, {true, "T", false}, {41, 41, 769, 555}, {}},
        {"window, X below, title above", window, {false, "T", true}, {41, 46, 769, 559}, {}},
        {"window, double text", window, {true, "", false, false, false, 20}, {71, 71, 762, 562}, {}},
        {"window, soil column", window, {true, "", false, true}, {41, 41, 673, 569},
         {692, 41, 769, 569}},
        {"page", page, {}, {717, 717, 4600, 6100}, {}},
        {"page, X axis below", page, {false}, {717, 500, 4600, 5883}, {}},
        {"page, title above", page, {true, "T", true}, {717, 867, 4600, 6100}, {}},
        {"page, title below", page, {true, "T", false}, {717, 717, 4600, 5800}, {}},
        {"page, soil column", page, {true, "", false, true}, {717, 717, 4000, 6100},
         {4120, 717, 4600, 6100}},
        {"bitmap", bitmap, {}, {35, 35, 371, 271}, {}},
        {"bitmap, title above", bitmap, {true, "T", true}, {35, 35, 371, 271}, {}},
        {"bitmap, title below", bitmap, {true, "T", false}, {35, 35, 371, 271}, {}},
        {"bitmap, soil column", bitmap, {true, "", false, true}, {35, 35, 323, 271},
         {342, 35, 371, 271}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TGraphPlot plot;
        plot.XOnTop = c.settings.xOnTop;
        plot.Title = c.settings.title;
        plot.TitleOnTop = c.settings.titleOnTop;
        plot.ShowLayers = c.settings.layers;
        plot.SizeFont = c.settings.sizeFont;
        TPlotTarget target = c.target;
        LayoutPlot(target, plot);
        ExpectRect(target.PlotRect, c.plotRect, "PlotRect");
        ExpectRect(target.LayerRect, c.layerRect, "LayerRect");
    }
}

TEST(PlotLayoutTest, ThreeGraphsShareTheFrame)
{
    TGraphPlot plot;
    plot.ShowThree = true;
    TPlotTarget target = WindowTarget(800, 600, 96, 96);
    LayoutPlot(target, plot);
    // w = (728 - 56 - 48) div 3 = 208, gap = 2 h + px div 4 = 52.
    ExpectRect(target.PlotRect, {41, 41, 769, 569}, "PlotRect");
    ExpectRect(target.PlotRectA, {41, 41, 249, 569}, "PlotRectA");
    ExpectRect(target.PlotRectB, {301, 41, 509, 569}, "PlotRectB");
    ExpectRect(target.PlotRectC, {561, 41, 769, 569}, "PlotRectC");

    // Beside the soil column, the right graph ends where the column's gap begins.
    plot.ShowLayers = true;
    LayoutPlot(target, plot);
    ExpectRect(target.PlotRectA, {41, 41, 217, 569}, "PlotRectA");
    ExpectRect(target.PlotRectB, {269, 41, 445, 569}, "PlotRectB");
    ExpectRect(target.PlotRectC, {497, 41, 673, 569}, "PlotRectC");
    ExpectRect(target.LayerRect, {692, 41, 769, 569}, "LayerRect");
}

TEST(PlotLayoutTest, CurvePenGrowsWithTheResolution)
{
    TGraphPlot plot;
    EXPECT_EQ(CurvePenWidth(WindowTarget(1, 1, 96, 96), plot), 1);
    EXPECT_EQ(CurvePenWidth(PrinterTarget({}, 300, 300), plot), 2);
    EXPECT_EQ(CurvePenWidth(PrinterTarget({}, 600, 600), plot), 3);
    plot.WidthLine = 4;
    EXPECT_EQ(CurvePenWidth(WindowTarget(1, 1, 96, 96), plot), 4);
    EXPECT_EQ(CurvePenWidth(PrinterTarget({}, 600, 600), plot), 12);
}

} // namespace
