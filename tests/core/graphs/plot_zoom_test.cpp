#include "core/graphs/plot_zoom.h"

#include <string>

#include <gtest/gtest.h>

namespace {

// 1000 by 1000 pixels showing 0..100 on both axes: ten pixels per unit.
const TPixelRect kFrame{0, 0, 1000, 1000};
const TExtents kFull{0, 100, 0, 100};

std::string Text(const TExtents& extents)
{
    auto number = [](long double v) {
        std::string text = std::to_string(double(v));
        return text.substr(0, text.find('.') + 3);
    };
    return number(extents.XMin) + ".." + number(extents.XMax) + " " + number(extents.YMin) + ".." +
           number(extents.YMax);
}

TEST(ZoomTest, BandBecomesTheExtents)
{
    const struct {
        TPixelPoint start, end;
        TExtents current;
        bool xOnTop;
        const char* expected;
    } cases[] = {
        {{100, 200}, {300, 600}, kFull, true, "10.00..30.00 20.00..60.00"},
        // Dragged up and to the left: the smaller value is still the minimum.
        {{300, 600}, {100, 200}, kFull, true, "10.00..30.00 20.00..60.00"},
        // Y grows upwards from the bottom.
        {{100, 100}, {300, 300}, kFull, false, "10.00..30.00 70.00..90.00"},
        // Read on the shown extents, not the full ones.
        {{0, 0}, {500, 500}, {0, 10, 0, 10}, true, "0.00..5.00 0.00..5.00"},
        // A twentieth of the full range exactly is kept; less is widened around the band's centre.
        {{500, 500}, {550, 510}, kFull, true, "50.00..55.00 48.00..53.00"},
        // Widened windows near the edges move back inside the full range.
        {{0, 990}, {10, 1000}, kFull, true, "0.00..5.00 95.00..100.00"},
        // A band clamped flat against an edge still gives a window.
        {{1000, 0}, {1000, 400}, kFull, true, "95.00..100.00 0.00..40.00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Text(ZoomedExtents(c.start, c.end, c.current, kFull, kFrame, c.xOnTop)), c.expected)
            << Text(c.current) << " band " << c.start.X << "," << c.start.Y;
}

TEST(ZoomTest, RightClickDoublesTheRangeUpToTheFullOne)
{
    const struct {
        TPixelPoint pressed;
        TExtents current;
        const char* expected;
    } cases[] = {
        {{500, 500}, {40, 50, 40, 50}, "35.00..55.00 35.00..55.00"},
        // Near the edges the window stays inside the full range.
        {{200, 950}, {0, 10, 90, 100}, "0.00..20.00 80.00..100.00"},
        // Larger than half the full range: the full range.
        {{100, 100}, {0, 60, 20, 80}, "0.00..100.00 0.00..100.00"},
        {{900, 50}, kFull, "0.00..100.00 0.00..100.00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Text(ZoomedOutExtents(c.pressed, c.current, kFull, kFrame, true)), c.expected)
            << Text(c.current);

    // After the strongest zoom, clicks at the centre double the range until it is full.
    TExtents extents{47.5, 52.5, 47.5, 52.5};
    const char* steps[] = {"45.00..55.00 45.00..55.00", "40.00..60.00 40.00..60.00",
                           "30.00..70.00 30.00..70.00", "10.00..90.00 10.00..90.00",
                           "0.00..100.00 0.00..100.00", "0.00..100.00 0.00..100.00"};
    for (const char* step : steps) {
        extents = ZoomedOutExtents({500, 500}, extents, kFull, kFrame, true);
        EXPECT_EQ(Text(extents), step);
    }
}

TEST(ZoomTest, PointsAreClampedOntoTheFrame)
{
    const TPixelRect frame{10, 20, 110, 220};
    EXPECT_TRUE(InsideRect({10, 220}, frame));
    EXPECT_TRUE(InsideRect({110, 20}, frame));
    EXPECT_FALSE(InsideRect({9, 100}, frame));
    EXPECT_FALSE(InsideRect({50, 221}, frame));
    const TPixelPoint clamped = ClampToRect({-5, 500}, frame);
    EXPECT_EQ(clamped.X, 10);
    EXPECT_EQ(clamped.Y, 220);
}

TEST(CursorReadoutTest, CaptionAndBothValuesWithFiveDigits)
{
    const struct {
        TFloatPoint point;
        char separator;
        const char* expected;
    } cases[] = {
        {{0.012345L, 10}, '.', "Deflection vs Depth X: 0.012345 Y: 10"},
        {{123456, -0.5L}, ',', "Deflection vs Depth X: 1,2346E+05 Y: -0,5"},
        {{0, 0}, '.', "Deflection vs Depth X: 0 Y: 0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CursorReadout("Deflection vs Depth", c.point, c.separator), c.expected);
}

} // namespace
