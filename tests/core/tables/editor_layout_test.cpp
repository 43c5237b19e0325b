#include "core/tables/editor_layout.h"

#include <gtest/gtest.h>

#include "core/tables/table_model.h"

namespace {

// A window with a 40-pixel fixed column and three 100-pixel columns, two header
// rows and twelve data rows of 20 pixels, and the three row buttons below the grid.
TEditorMetrics FourColumns()
{
    TEditorMetrics metrics;
    metrics.FrameWidth = 8;
    metrics.FrameHeight = 30;
    metrics.Margin = 4;
    metrics.VerticalBarWidth = 16;
    metrics.HorizontalBarHeight = 16;
    metrics.RowHeight = 20;
    metrics.ColumnWidths = {40, 100, 100, 100};
    metrics.FixedColumns = 1;
    metrics.FixedRows = 2;
    metrics.GridRowCount = 14;
    metrics.ButtonRowWidth = 3 * 81 + 2 * 4;
    metrics.ButtonRowHeight = 4 + 21;
    return metrics;
}

TEditorView View(int32_t firstColumn, int32_t columns, int32_t firstRow, int32_t rows)
{
    TEditorView view;
    view.FirstColumn = firstColumn;
    view.ColumnCount = columns;
    view.FirstRow = firstRow;
    view.RowCount = rows;
    return view;
}

}  // namespace

TEST(ChooseLayout, SnapsToWholeColumnsAndRows)
{
    struct Case {
        const char* what;
        TSizingEdge edge;
        TEditorView current;
        int32_t width, height;  // proposed
        TLayoutOption expected;
    };
    const Case cases[] = {
        {"right edge inward: two whole columns and a horizontal bar", TSizingEdge::Right,
         View(0, 3, 0, 10), 300, 308, {277, 324, View(0, 2, 0, 10)}},
        {"left edge inward: columns are taken from the left of the first shown",
         TSizingEdge::Left, View(2, 1, 0, 10), 300, 308, {277, 324, View(1, 2, 0, 10)}},
        {"bottom edge upward: whole rows, the columns stay", TSizingEdge::Bottom,
         View(0, 3, 0, 10), 377, 250, {377, 248, View(0, 3, 0, 6)}},
        {"more rows than follow the first shown: the first moves up", TSizingEdge::Bottom,
         View(0, 3, 8, 4), 377, 300, {377, 288, View(0, 3, 4, 8)}},
        {"room for everything: no scroll bar", TSizingEdge::BottomRight, View(0, 3, 0, 10), 600,
         600, {361, 348, View(0, 3, 0, 12)}},
    };
    const TEditorMetrics metrics = FourColumns();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TLayoutOption chosen = ChooseLayout(metrics, c.current, c.edge, c.width, c.height);
        EXPECT_EQ(chosen.Width, c.expected.Width);
        EXPECT_EQ(chosen.Height, c.expected.Height);
        EXPECT_EQ(chosen.View.FirstColumn, c.expected.View.FirstColumn);
        EXPECT_EQ(chosen.View.ColumnCount, c.expected.View.ColumnCount);
        EXPECT_EQ(chosen.View.FirstRow, c.expected.View.FirstRow);
        EXPECT_EQ(chosen.View.RowCount, c.expected.View.RowCount);
    }
}

TEST(ChooseLayout, TieGoesToTheVerticalBarBeforeTheHorizontalOne)
{
    // Dragging the bottom edge up: the vertical bar alone and both bars fit the
    // proposed size exactly; the vertical bar alone comes first.
    const TLayoutOption chosen =
        ChooseLayout(FourColumns(), View(0, 3, 0, 10), TSizingEdge::Bottom, 377, 250);
    const TLayoutOption both =
        MeasureLayout(FourColumns(), View(0, 3, 0, 10), TSizingEdge::Bottom, sbBoth, 377, 250);
    EXPECT_EQ(HiddenArea(both.Width, both.Height, 377, 250), 0);
    EXPECT_EQ(chosen.View.RowCount, 6);
    EXPECT_EQ(both.View.RowCount, 5);
}

TEST(MeasureLayout, ButtonRowIsTheLeastWidthWithoutScrolling)
{
    TEditorMetrics metrics = FourColumns();
    metrics.ColumnWidths = {40, 60};
    metrics.GridRowCount = 3;
    const TLayoutOption option =
        MeasureLayout(metrics, View(0, 1, 0, 1), TSizingEdge::Right, sbNone, 200, 200);
    EXPECT_EQ(option.Width, 8 + 2 * 4 + 3 * 81 + 2 * 4);
    EXPECT_EQ(option.Height, 30 + 2 * 4 + 5 + 25 + 3 * 20);
}

TEST(MeasureLayout, RefusesAGridOfOneColumn)
{
    TEditorMetrics metrics = FourColumns();
    metrics.ColumnWidths = {40};
    try {
        MeasureLayout(metrics, View(0, 0, 0, 1), TSizingEdge::Right, sbNone, 300, 300);
        FAIL() << "no error";
    } catch (const ETableError& error) {
        EXPECT_STREQ(error.what(), "There must be at least 2 columns in grid");
    }
}

TEST(HiddenArea, CountsOnlyGrowthBeyondTheProposedSize)
{
    EXPECT_EQ(HiddenArea(100, 50, 80, 60), 1200);
    EXPECT_EQ(HiddenArea(50, 40, 80, 60), 0);
    EXPECT_EQ(HiddenArea(100, 100, 80, 60), 100 * 100 - 80 * 60);
}

TEST(SnapRectangle, KeepsTheEdgesNotDragged)
{
    struct Case {
        TSizingEdge edge;
        TSizingRect expected;
    };
    const Case cases[] = {
        {TSizingEdge::Right, {100, 50, 377, 374}},      {TSizingEdge::Bottom, {100, 50, 377, 374}},
        {TSizingEdge::BottomRight, {100, 50, 377, 374}}, {TSizingEdge::Left, {123, 50, 400, 374}},
        {TSizingEdge::BottomLeft, {123, 50, 400, 374}},  {TSizingEdge::Top, {100, 26, 377, 350}},
        {TSizingEdge::TopRight, {100, 26, 377, 350}},    {TSizingEdge::TopLeft, {123, 26, 400, 350}},
    };
    const TSizingRect proposed{100, 50, 400, 350};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.edge));
        const TSizingRect snapped = SnapRectangle(proposed, c.edge, 277, 324);
        EXPECT_EQ(snapped.Left, c.expected.Left);
        EXPECT_EQ(snapped.Top, c.expected.Top);
        EXPECT_EQ(snapped.Right, c.expected.Right);
        EXPECT_EQ(snapped.Bottom, c.expected.Bottom);
    }
}

TEST(GridSize, CountsEveryShownCellWithItsGridLine)
{
    const std::vector<int32_t> widths = {40, 100, 100, 100};
    EXPECT_EQ(GridWidth(widths, 1, 1, 3, 0), 3 + 41 + 3 * 101);
    EXPECT_EQ(GridWidth(widths, 1, 2, 2, 16), 3 + 41 + 2 * 101 + 16);
    EXPECT_EQ(GridWidth(widths, 1, 3, 5, 0), 3 + 41 + 101);  // no columns past the last
    EXPECT_EQ(GridHeight(20, 2, 10, 0), 21 * 12 + 5);
    EXPECT_EQ(GridHeight(20, 2, 3, 16), 21 * 5 + 5 + 16);
}
