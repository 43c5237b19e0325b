/*
 * Turns a wall's dimensions and soil tables into pixel items for a window or a printed page and
 * compares them with coordinates worked out by hand. Rebuild derives the world extent from the
 * project, Fit widens it to the shape of a client area, and Picture, DepthAt and the mappings use
 * the result, so the calls must come in that order. The fixture holds one project, one set of
 * tables and one geometry, which a test alters in place between pictures. Small filters pull
 * lines, texts or other items out of a picture in drawing order, so many expectations depend on
 * positions in the list.
 */
#include "core/project/side_view_geometry.h"

#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/project/main_state.h"
#include "core/project/program_data.h"
#include "fakes.h"
#include "wall_tables.h"

namespace {

// The call runs during static initialisation, so the environment is registered before the tests
// start. GoogleTest takes ownership of the object, so it must not be deleted here.
const auto* const columnKinds = ::testing::AddGlobalTestEnvironment(new ColumnKindsEnvironment);

// A line as {x1, y1, x2, y2, pen width}, so that lists of them compare and print.
using Segment = std::array<int32_t, 5>;
using Segments = std::vector<Segment>;

// Pen 0 lets lines of all widths through; another value keeps just that width. On the screen,
// ground and layer lines have width 1, restraints and PY curves 2 and springs 5, so the width
// tells them apart. The order must be kept because tests index into the result.
Segments LinesOf(const std::vector<TSideViewItem>& items, int32_t pen = 0)
{
    Segments lines;
    for (const TSideViewItem& item : items)
        if (const auto* line = std::get_if<TSideViewLine>(&item); line && (pen == 0 || line->PenWidth == pen))
            lines.push_back({line->From.X, line->From.Y, line->To.X, line->To.Y, line->PenWidth});
    return lines;
}

// Texts as "x,y text".
std::vector<std::string> TextsOf(const std::vector<TSideViewItem>& items)
{
    std::vector<std::string> texts;
    for (const TSideViewItem& item : items)
        if (const auto* text = std::get_if<TSideViewText>(&item))
            texts.push_back(std::to_string(text->At.X) + "," + std::to_string(text->At.Y) + " " + text->Text);
    return texts;
}

// Copies the items that currently hold a T, in drawing order. T must be one of the alternatives of
// TSideViewItem, or std::get_if does not compile.
template <class T>
std::vector<T> ItemsOf(const std::vector<TSideViewItem>& items)
{
    std::vector<T> found;
    for (const TSideViewItem& item : items)
        if (const auto* wanted = std::get_if<T>(&item)) found.push_back(*wanted);
    return found;
}

bool Contains(const Segments& lines, const Segment& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// A wall 480 in long (48 nodes of 10 in) with 240 in free height, in English
// units, shown in a client area of 572 x 404 pixels: the view is X -392.47 ..
// 392.47, Y 0 .. 554.4, so the wall top (y 48) is at row 35, the excavation
// level (y 288) at row 210 and the middle column is 286.
class SideViewTest : public ::testing::Test {
protected:
    // The tables stay empty, so soil layers and node markers appear only in tests that fill them.
    SideViewTest()
    {
        project.NodeCount = 48;
        project.IncrementLength = 10;
        project.FreeHeight = 240;
    }

    // A failed ASSERT leaves only this helper, not the calling test, which would then go on with
    // whatever view the geometry had before.
    void Show(int32_t width = 572, int32_t height = 404)
    {
        geometry.Rebuild(project, 1);
        ASSERT_TRUE(geometry.Fit(width, height));
    }

    // The client size is fixed, whatever size Show was given. The 13 is the text height: a layer's
    // parameters stand 13 rows below its name.
    std::vector<TSideViewItem> Screen() const
    {
        return geometry.Picture(project, tables, {TSideViewTarget::Screen, 572, 404, 13});
    }
    // A4 landscape at 300 pixels per inch.
    std::vector<TSideViewItem> Page() const
    {
        return geometry.Picture(project, tables, {TSideViewTarget::Page, 3508, 2480, 40});
    }

    TProgramData project;
    TSideViewTables tables;
    TSideViewGeometry geometry;
};

// Extents come from products such as 528 * 1.05, which binary floating point cannot hold exactly,
// so they are compared with a tolerance.
void ExpectExtent(const TWorldExtent& extent, long double xMin, long double xMax, long double yMin,
                  long double yMax)
{
    EXPECT_NEAR(extent.XMin, xMin, 1e-9L);
    EXPECT_NEAR(extent.XMax, xMax, 1e-9L);
    EXPECT_NEAR(extent.YMin, yMin, 1e-9L);
    EXPECT_NEAR(extent.YMax, yMax, 1e-9L);
}

TEST_F(SideViewTest, RebuildFramesTheWallWithMargins)
{
    // Before the first Rebuild the extent is a default box, not an empty one.
    ExpectExtent(geometry.WorldExtent(), -10, 10, 0, 10);

    geometry.Rebuild(project, 1);
    ASSERT_EQ(geometry.WallRects().size(), 1u);
    const TWallRect& wall = geometry.WallRects()[0];
    EXPECT_NEAR(wall.TopLeft.X, -6, 1e-15L);
    EXPECT_NEAR(wall.TopLeft.Y, 48, 1e-15L);
    EXPECT_NEAR(wall.BottomRight.X, 6, 1e-15L);
    EXPECT_NEAR(wall.BottomRight.Y, 528, 1e-15L);
    // The far edges get a margin of 5 percent: 6 * 1.05 = 6.3 and 528 * 1.05 = 554.4. The upper
    // edge stays at 0, which leaves 48 free above the wall, since Y grows downwards.
    ExpectExtent(geometry.WorldExtent(), -6.3L, 6.3L, 0, 554.4L);

    // Without wall sections the block goes and the last extent stays.
    geometry.Rebuild(project, 0);
    EXPECT_TRUE(geometry.WallRects().empty());
    ExpectExtent(geometry.WorldExtent(), -6.3L, 6.3L, 0, 554.4L);
    TSideViewGeometry fresh;
    fresh.Rebuild(project, 0);
    ExpectExtent(fresh.WorldExtent(), -10, 10, 0, 10);
}

TEST_F(SideViewTest, FitWidensTheExtentAboutTheOrigin)
{
    struct Case {
        int32_t width, height;
        long double xMax, yMax;
    };
    // a = (W / H) * 44: wider areas stretch X, taller ones Y.
    const Case cases[] = {
        {572, 404, 6.3L * 572 / 404 * 44, 554.4L},
        {126, 5544, 6.3L, 554.4L},
        {10, 1000, 6.3L, 1260},
    };
    geometry.Rebuild(project, 1);
    // 572 x 404 gives a = 62.3, which multiplies X. 126 x 5544 gives a = 1, the extent's own
    // shape, so nothing is stretched. 10 x 1000 gives a = 0.44, and 554.4 / 0.44 = 1260. Fit
    // starts from the unchanged world extent each time, so the stretching does not add up over
    // several calls.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        ASSERT_TRUE(geometry.Fit(c.width, c.height));
        ExpectExtent(geometry.ViewExtent(), -c.xMax, c.xMax, 0, c.yMax);
        ExpectExtent(geometry.WorldExtent(), -6.3L, 6.3L, 0, 554.4L);
    }
}

TEST_F(SideViewTest, NothingIsFittedOrDrawnForAFlatWallOrAnEmptyClientArea)
{
    Show();
    const TWorldExtent fitted = geometry.ViewExtent();
    for (auto [width, height] : {std::pair{0, 404}, {572, 0}, {-5, 404}}) {
        // A refused Fit leaves the last good view in place instead of clearing it.
        EXPECT_FALSE(geometry.Fit(width, height));
        ExpectExtent(geometry.ViewExtent(), fitted.XMin, fitted.XMax, fitted.YMin, fitted.YMax);
    }

    struct Case {
        int32_t nodes;
        long double increment, freeHeight;
    };
    // Each case zeroes one quantity: the free height, the node count or the node spacing. One zero
    // is enough to make the extent degenerate. The geometry still holds the view fitted by Show,
    // so having once been fitted does not make it drawable.
    for (const Case& c : {Case{48, 10, 0}, Case{0, 10, 240}, Case{48, 0, 240}}) {
        SCOPED_TRACE(c.nodes * c.increment + c.freeHeight);
        project.NodeCount = c.nodes;
        project.IncrementLength = c.increment;
        project.FreeHeight = c.freeHeight;
        geometry.Rebuild(project, 1);
        EXPECT_TRUE(IsDegenerate(geometry.WorldExtent()));
        EXPECT_FALSE(geometry.Fit(572, 404));
        EXPECT_FALSE(geometry.CanDraw());
        EXPECT_TRUE(Screen().empty());
        EXPECT_EQ(geometry.DepthAt(100, 404, project, '.'), std::nullopt);
    }

    // A window whose first activation found a flat wall has never been fitted.
    TSideViewGeometry neverFitted;
    // The last case left the node spacing at 0, so this Rebuild sees a flat wall.
    neverFitted.Rebuild(project, 1);
    project.FreeHeight = 240;
    EXPECT_TRUE(neverFitted.Picture(project, tables, {TSideViewTarget::Page, 3508, 2480, 40}).empty());
}

TEST_F(SideViewTest, DepthUnderThePointer)
{
    Show();
    struct Case {
        int32_t row;
        char separator;
        const char* caption;
    };
    const Case cases[] = {
        {0, '.', "  Depth: -48.0"},
        {202, '.', "  Depth: 229.2"},
        {404, ',', "  Depth: 506,4"},
        {36, '.', "  Depth: 1.4"},
    };
    // The depth is the row scaled to the view's height, less the wall top at 48: row 202 of 404
    // gives 277.2 - 48 = 229.2, and row 36 gives 49.4 - 48 = 1.4. Rows above the wall therefore
    // give negative depths.
    for (const Case& c : cases)
        EXPECT_EQ(geometry.DepthAt(c.row, 404, project, c.separator), c.caption) << c.row;
}

TEST(SideViewDepthCaption, OneDecimalUpToSixDigits)
{
    struct Case {
        long double depth;
        const char* caption;
    };
    const Case cases[] = {
        {0, "  Depth: 0.0"},
        {-0.04L, "  Depth: 0.0"},
        {0.25L, "  Depth: 0.2"},
        {0.75L, "  Depth: 0.8"},
        {-12.06L, "  Depth: -12.1"},
        {99999.94L, "  Depth: 99999.9"},
        {123456.7L, "  Depth: 123457.0"},
        {-999999.4L, "  Depth: -999999.0"},
        {1234567, "  Depth: 1.23457E6"},
        {-2.5e12L, "  Depth: -2.5E12"},
    };
    // At most six significant digits survive, so 123456.7 becomes 123457.0, and a seventh digit
    // before the point brings the exponent form. 0.25 and 0.75 are exact in binary and round to
    // the even digit, 0.2 and 0.8. -0.04 rounds to zero and loses its sign.
    for (const Case& c : cases) EXPECT_EQ(DepthCaption(c.depth, '.'), c.caption);
    EXPECT_EQ(DepthCaption(1234567, ','), "  Depth: 1,23457E6");
}

TEST_F(SideViewTest, MappingsOfWindowAndPage)
{
    Show();
    // The column is 286 - 6 / 392.47 * 286 = 281.6, rounded to 282; the row is 48 / 554.4 * 404 =
    // 34.98, rounded to 35.
    EXPECT_EQ(geometry.WorldToScreen(-6, 48, 572, 404), (TPixel{282, 35}));
    EXPECT_EQ(geometry.WorldToScreen(6, 528, 572, 404), (TPixel{290, 385}));
    const TWorldPoint point = geometry.ScreenToWorld(286, 202, 572, 404);
    EXPECT_NEAR(point.X, 0, 1e-12L);
    EXPECT_NEAR(point.Y, 277.2L, 1e-12L);
    // The page puts the view's height between a tenth and nine tenths of its height.
    EXPECT_EQ(geometry.WorldToPage(0, 0, 3508, 2480), (TPixel{1754, 248}));
    // Only Y is squeezed into that band. X is scaled over the full page width, which puts X 0 at
    // 3508 / 2 = 1754.
    EXPECT_EQ(geometry.WorldToPage(0, 554.4L, 3508, 2480), (TPixel{1754, 2232}));
}

TEST_F(SideViewTest, WithoutGeneratedSoilOnlyWallGroundAndMarkersAreDrawn)
{
    // A filled layer table is not enough to draw soil: with both LoadType and PYType at 1 the
    // layer is ignored. A 2 in either of them brings the layers in, as the next test shows.
    tables.Layers = {{10, "Sand", "x"}};
    tables.RestraintNodes = {5};
    project.UseRestraints = true;
    project.LoadType = 1;
    project.PYType = 1;
    Show();
    const auto items = Screen();
    EXPECT_TRUE(TextsOf(items).empty());
    // The ground line runs from the left edge to the middle column at the wall top, the excavation
    // line from there to the right edge.
    EXPECT_EQ(LinesOf(items, 1), (Segments{{0, 35, 286, 35, 1}, {286, 210, 572, 210, 1}}));
    EXPECT_EQ(LinesOf(items, 2).size(), 3u);
    const auto walls = ItemsOf<TSideViewWall>(items);
    ASSERT_EQ(walls.size(), 1u);
    const std::array<TPixel, 4> corners{{{282, 35}, {290, 35}, {290, 385}, {282, 385}}};
    EXPECT_EQ(walls[0].Corners, corners);

    // No wall sections: no wall, the rest as before.
    geometry.Rebuild(project, 0);
    // Rebuild without wall sections keeps the extent and the fitted view, so the picture needs no
    // new Fit.
    EXPECT_TRUE(ItemsOf<TSideViewWall>(Screen()).empty());
    EXPECT_EQ(LinesOf(Screen()), LinesOf(items));
}

TEST_F(SideViewTest, SoilLayersWithTheirLinesAndLabels)
{
    // A bottom above the excavation level stays behind the wall; one at or
    // below it crosses the whole width.
    tables.Layers = {{10, "Sand", "p1"}, {20, "", ""}, {22, "Rock", "p3"}};
    // A negative slope draws neither a slope line nor ground strokes, so the layer lines follow
    // the ground line directly.
    project.BackfillSlope = -5;
    struct Case {
        int32_t loadType, pyType, units;
        Segments layerLines;  // before the wall
        std::vector<std::string> texts;
    };
    // With units 1 the table is in feet and the wall in inches: 10 becomes 120, so y 168 and row
    // 122; 20 falls on the excavation level, row 210; 22 gives y 312 and row 227. With units 2 the
    // last bottom is y 48 + 22 = 70, row 51. A label stands at the top of its layer, so Rock
    // starts where the second layer ends. The layer with empty strings adds no text.
    const Case cases[] = {
        {2, 1, 1,
         {{0, 35, 286, 35, 1}, {0, 122, 286, 122, 1}, {0, 210, 572, 210, 1}, {0, 227, 572, 227, 1}},
         {"0,35 Sand", "0,48 p1", "0,210 Rock", "0,223 p3"}},
        {0, 2, 1,
         {{0, 35, 286, 35, 1}, {0, 122, 286, 122, 1}, {0, 210, 572, 210, 1}, {0, 227, 572, 227, 1}},
         {"0,35 Sand", "0,48 p1", "0,210 Rock", "0,223 p3"}},
        // In metres the table's depths are drawn as they are.
        {2, 2, 2,
         {{0, 35, 286, 35, 1}, {0, 42, 286, 42, 1}, {0, 50, 286, 50, 1}, {0, 51, 286, 51, 1}},
         {"0,35 Sand", "0,48 p1", "0,50 Rock", "0,63 p3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.units * 10 + c.loadType);
        project.LoadType = c.loadType;
        project.PYType = c.pyType;
        project.Units = c.units;
        Show();
        const auto items = Screen();
        Segments lines = LinesOf(items);
        // Drops the lines that come after the layers. If there were too few, resize would add
        // segments of zeros and the comparison would fail.
        lines.resize(c.layerLines.size());
        EXPECT_EQ(lines, c.layerLines);
        EXPECT_EQ(TextsOf(items), c.texts);
        // The labels come with their layer, before the wall.
        EXPECT_TRUE(std::holds_alternative<TSideViewText>(items[2]));
        for (const auto& text : ItemsOf<TSideViewText>(items)) EXPECT_TRUE(text.LayerLabel);
    }
}

TEST_F(SideViewTest, BackfillSlopeOrGroundStrokes)
{
    tables.Layers = {{10, "Sand", "p"}};
    project.LoadType = 2;
    struct Case {
        long double slope;
        Segments afterGroundLine;  // up to the layer's bottom line
    };
    // Slope 0 gives five short strokes 20 pixels apart, a positive slope one line rising to the
    // left, and a negative slope nothing. The rising line may leave the picture: 35 - 82.6 ends at
    // row -48.
    const Case cases[] = {
        {0,
         {{120, 35, 135, 40, 1},
          {140, 35, 155, 40, 1},
          {160, 35, 175, 40, 1},
          {180, 35, 195, 40, 1},
          {200, 35, 215, 40, 1}}},
        // tan 30 deg times a quarter of the width is 82.6 pixels.
        {30, {{286, 35, 143, -48, 1}}},
        {-10, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<double>(c.slope));
        project.BackfillSlope = c.slope;
        Show();
        const Segments lines = LinesOf(Screen());
        // The 2 stands for the ground line before the strokes and the layer's bottom line after
        // them. Without this check the iterators below could run past the end.
        ASSERT_GE(lines.size(), c.afterGroundLine.size() + 2);
        EXPECT_EQ(Segments(lines.begin() + 1, lines.begin() + 1 + c.afterGroundLine.size()), c.afterGroundLine);
        EXPECT_EQ(lines[1 + c.afterGroundLine.size()], (Segment{0, 122, 286, 122, 1}));
    }
}

TEST_F(SideViewTest, MarkersFollowTheirSwitches)
{
    tables.RestraintNodes = {5};
    tables.PYCurveNodes = {30};
    // Node 24 lies at the excavation level, 30 below it.
    tables.SpringNodes = {5, 24, 30};
    // Node 5 lies at y 48 + 50 = 98, row 71, and node 30 at y 348, row 254. Restraints point right
    // from the middle column; curves are arrows to the left with a gap in the shaft.
    const Segments restraint{{286, 71, 297, 71, 2}, {286, 71, 297, 65, 2}, {286, 71, 297, 77, 2}};
    const Segments pyCurve{{286, 254, 257, 254, 2}, {246, 254, 217, 254, 2}, {217, 254, 229, 248, 2},
                           {217, 254, 229, 260, 2}};
    // Only node 5 of the three spring nodes is expected, because a spring at or below the
    // excavation level is not drawn.
    const Segments spring{{286, 71, 343, 71, 5}};
    struct Case {
        bool restraints, pyCurves, springs;
    };
    for (const Case& c : {Case{true, false, false}, Case{false, true, false}, Case{false, false, true},
                          Case{true, true, true}, Case{false, false, false}}) {
        SCOPED_TRACE(c.restraints * 100 + c.pyCurves * 10 + c.springs);
        project.UseRestraints = c.restraints;
        project.UseExternalPY = c.pyCurves;
        project.UseSprings = c.springs;
        Show();
        // The markers come in a fixed order: restraints, curves, springs. The comparison below
        // skips the ground and excavation lines, which precede them.
        Segments expected;
        if (c.restraints) expected.insert(expected.end(), restraint.begin(), restraint.end());
        if (c.pyCurves) expected.insert(expected.end(), pyCurve.begin(), pyCurve.end());
        if (c.springs) expected.insert(expected.end(), spring.begin(), spring.end());
        const Segments lines = LinesOf(Screen());
        EXPECT_EQ(Segments(lines.begin() + 2, lines.end()), expected);
    }
}

TEST_F(SideViewTest, TopViewCirclesOnlyWithBothWidths)
{
    // A zero in either width, or a negative active width, removes the circles and both captions
    // together.
    for (auto [active, resistance] : {std::pair{0.0L, 5.0L}, {10.0L, 0.0L}, {-1.0L, 5.0L}}) {
        project.ActiveWidth = active;
        project.SoilResistanceWidth = resistance;
        Show();
        EXPECT_TRUE(ItemsOf<TSideViewCircle>(Screen()).empty());
        EXPECT_TRUE(TextsOf(Screen()).empty());
    }

    project.ActiveWidth = 10;
    project.SoilResistanceWidth = 5;
    Show();
    const auto items = Screen();
    const auto circles = ItemsOf<TSideViewCircle>(items);
    ASSERT_EQ(circles.size(), 5u);
    EXPECT_EQ(circles[0].TopLeft, (TPixel{574, 47}));
    EXPECT_EQ(circles[0].BottomRight, (TPixel{581, 55}));
    EXPECT_EQ(circles[1].TopLeft, (TPixel{574, 62}));
    EXPECT_EQ(circles[0].PenWidth, 2);
    // The captions follow the first circle and stand on white.
    const size_t first = items.size() - 7;
    ASSERT_TRUE(std::holds_alternative<TSideViewCircle>(items[first]));
    EXPECT_EQ(TextsOf({items[first + 1], items[first + 2]}),
              (std::vector<std::string>{"577,5 top view", "286,5 side view"}));
    EXPECT_FALSE(std::get<TSideViewText>(items[first + 1]).LayerLabel);
}

TEST_F(SideViewTest, PagePlacesTheSameItemsOnItsBand)
{
    tables.Layers = {{10, "Sand", "p"}, {20, "Clay", "q"}};
    tables.RestraintNodes = {5};
    tables.PYCurveNodes = {5};
    tables.SpringNodes = {5};
    project.LoadType = 2;
    project.UseRestraints = project.UseExternalPY = project.UseSprings = true;
    project.ActiveWidth = 10;
    project.SoilResistanceWidth = 5;
    Show();
    const auto items = Page();
    // Page pens are wider: 12 replaces 1, 15 replaces 2 for restraints and curves, and springs and
    // circles both get 35. At width 12 the list starts with the ground line, five strokes and two
    // layer bottoms.
    const Segments lines = LinesOf(items, 12);
    EXPECT_EQ(lines[0], (Segment{351, 420, 1754, 420, 12}));
    EXPECT_EQ(lines[1], (Segment{918, 420, 955, 490, 12}));
    EXPECT_EQ(lines[5], (Segment{1118, 420, 1155, 490, 12}));
    EXPECT_EQ(lines[6], (Segment{351, 849, 1754, 849, 12}));
    // The second bottom, 20 feet or 240 inches, equals the free height, so it crosses the whole
    // band and the excavation line lies over its right half.
    EXPECT_EQ(lines[7], (Segment{351, 1279, 3157, 1279, 12}));
    EXPECT_TRUE(Contains(lines, {1754, 1279, 3157, 1279, 12}));
    // Three strokes of the restraint and four of the curve.
    EXPECT_EQ(LinesOf(items, 15).size(), 7u);
    EXPECT_EQ(LinesOf(items, 35).size(), 1u);

    // The wall is centred, its top at the ground line and its foot above nine tenths.
    const auto walls = ItemsOf<TSideViewWall>(items);
    ASSERT_EQ(walls.size(), 1u);
    EXPECT_EQ(walls[0].Corners[0], (TPixel{1727, 420}));
    // The band is 1984 high and starts at 248: 528 / 554.4 * 1984 + 248 = 2137.5, rounded to 2138.
    EXPECT_EQ(walls[0].Corners[2], (TPixel{1781, 2138}));
    EXPECT_EQ(walls[0].PenWidth, 12);
    EXPECT_LT(walls[0].Corners[2].Y, 2232);

    const auto texts = TextsOf(items);
    // Two texts for each layer, then the two captions.
    ASSERT_EQ(texts.size(), 6u);
    EXPECT_EQ(texts[0], "351,420 Sand");
    EXPECT_EQ(texts[1], "351,460 p");
    EXPECT_EQ(texts[5], "1754,248 side view");
    EXPECT_EQ(ItemsOf<TSideViewCircle>(items)[0].PenWidth, 35);

    project.BackfillSlope = 30;
    EXPECT_EQ(LinesOf(Page(), 12)[1], (Segment{1754, 420, 702, 15, 12}));
}

TEST_F(SideViewTest, PageOfATallWindowLeavesTheLowerBandEmpty)
{
    Show(10, 1000);
    // The view reaches y 1260, so the foot at y 528 lies 528/1260 down the band.
    const auto walls = ItemsOf<TSideViewWall>(Page());
    ASSERT_EQ(walls.size(), 1u);
    EXPECT_EQ(walls[0].Corners[2].Y, 248 + 831);
    // The view reaches only 6.3 to each side here, so the wall nearly fills the page: 1754 + 6 /
    // 6.3 * 1754 = 3424.
    EXPECT_EQ(walls[0].Corners[2].X, 3424);
}

TEST(SideViewLayerLabel, NamesAndParameterLines)
{
    // The values are in the order of the sub-table's columns, not of the label: the first is
    // printed last, as gamma, and only type 5 uses the third.
    const std::vector<long double> values{120, 30, 2.5L};
    struct Case {
        int32_t type;
        const char* name;
        const char* parameters;
    };
    const Case cases[] = {
        {1, "Soft clay", "c= 30; gamma= 120"},
        {2, "Stiff clay w/free water", "c= 30; gamma= 120"},
        {3, "Stiff clay w/o free water", "c= 30; gamma= 120"},
        {4, "Sand", "\xF8= 30; gamma= 120"},
        {5, "Silt", "\xF8= 30; c= 2,5; gamma= 120"},
        {6, "Rock", "compressive strength= 30; gamma= 120"},
        {7, "Weak Rock", "compressive strength= 30; gamma= 120"},
        {0, "", ""},
        {8, "", ""},
    };
    for (const Case& c : cases) {
        const TLayerLabel label = LayerLabel(c.type, values, ',');
        EXPECT_EQ(label.Name, c.name) << c.type;
        EXPECT_EQ(label.Parameters, c.parameters) << c.type;
    }
    // Fifteen digits before the point are still written in full, while 1e20 and 0.00001 take the
    // exponent form.
    EXPECT_EQ(LayerLabel(4, {1e20L, 0.00001L}, '.').Parameters, "\xF8= 1E-5; gamma= 1E20");
    EXPECT_EQ(LayerLabel(4, {0.1L, 123456789012345.0L}, '.').Parameters, "\xF8= 123456789012345; gamma= 0.1");
    // A short sub-table gives no parameter line.
    EXPECT_EQ(LayerLabel(5, {120, 30}, '.').Parameters, "");
}

TEST(SideViewTables, ReadFromTheMainWindowTables)
{
    WallTables wall;
    FakeHost host;
    FakeSettings settings;
    TMainState main(host, settings, wall.tables);
    TProgramData project(&main);

    TGridTable& soil = main.Table("NewSoil");
    soil.SetRowCount(2);
    // Cells are addressed by column, then row. The type in row 0 is not set and reads as type 1,
    // Soft clay.
    soil.Cell(0, 1).SetInteger(5);
    soil.Cell(1, 0).SetFloat(10);
    soil.Cell(1, 1).SetFloat(25.5L);
    TGridTable* silt = soil.Cell(2, 1).AsTable();
    ASSERT_NE(silt, nullptr);
    // The label takes its values from row 1 of the sub-table. The first layer sets only column 1
    // there, hence its gamma of 0.
    silt->Cell(0, 1).SetFloat(110);
    silt->Cell(1, 1).SetFloat(28);
    silt->Cell(2, 1).SetFloat(0.5L);
    soil.Cell(2, 0).AsTable()->Cell(1, 1).SetFloat(400);

    // The table names do not tell their use here: column 1 of SoilLayer holds the restraint nodes
    // and column 1 of SoilStrength the spring nodes. Curve nodes are in column 0 of PYCurves. Rows
    // that are not set come out as node 0.
    main.Table("SoilLayer").SetRowCount(2);
    main.Table("SoilLayer").Cell(1, 1).SetInteger(7);
    main.Table("PYCurves").Cell(0, 1).SetInteger(12);
    main.Table("SoilStrength").Cell(1, 0).SetInteger(3);

    const TSideViewTables tables = ReadSideViewTables(main, ',');
    ASSERT_EQ(tables.Layers.size(), 2u);
    EXPECT_EQ(tables.Layers[0].Name, "Soft clay");
    EXPECT_EQ(tables.Layers[0].Parameters, "c= 400; gamma= 0");
    EXPECT_EQ(tables.Layers[0].Bottom, 10);
    EXPECT_EQ(tables.Layers[1].Name, "Silt");
    EXPECT_EQ(tables.Layers[1].Parameters, "\xF8= 28; c= 0,5; gamma= 110");
    EXPECT_EQ(tables.Layers[1].Bottom, 25.5L);
    EXPECT_EQ(tables.RestraintNodes, (std::vector<int32_t>{0, 7}));
    EXPECT_EQ(tables.PYCurveNodes, (std::vector<int32_t>{0, 12}));
    EXPECT_EQ(tables.SpringNodes, (std::vector<int32_t>{3}));
}

}  // namespace
