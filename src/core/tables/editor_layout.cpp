#include "core/tables/editor_layout.h"

#include <algorithm>

#include "core/tables/table_model.h"

namespace {

bool DragsTopOrBottom(TSizingEdge edge)
{
    return edge == TSizingEdge::Top || edge == TSizingEdge::Bottom;
}

bool DragsLeftOrRight(TSizingEdge edge)
{
    return edge == TSizingEdge::Left || edge == TSizingEdge::Right;
}

bool DragsTop(TSizingEdge edge)
{
    return edge == TSizingEdge::Top || edge == TSizingEdge::TopLeft ||
           edge == TSizingEdge::TopRight;
}

bool DragsLeft(TSizingEdge edge)
{
    return edge == TSizingEdge::Left || edge == TSizingEdge::TopLeft ||
           edge == TSizingEdge::BottomLeft;
}

void MeasureWidth(const TEditorMetrics& metrics, const TEditorView& current, TSizingEdge edge,
                  bool horizontalBar, bool verticalBar, int32_t proposedWidth,
                  TLayoutOption& result)
{
    const std::vector<int32_t>& widths = metrics.ColumnWidths;
    const int32_t columns = static_cast<int32_t>(widths.size());
    const int32_t fixed = std::clamp(metrics.FixedColumns, 0, columns - 1);
    const int32_t dataColumns = columns - fixed;
    // What the button row needs, so that a narrow grid never hides a button.
    const int32_t buttons = metrics.FrameWidth + 2 * metrics.Margin + metrics.ButtonRowWidth;

    int32_t w = metrics.FrameWidth + 2 * metrics.Margin + 5;
    if (verticalBar)
        w += metrics.VerticalBarWidth;
    for (int32_t i = 0; i < fixed; ++i)
        w += widths[i];

    if (!horizontalBar) {
        for (int32_t i = fixed; i < columns; ++i)
            w += widths[i];
        result.View.FirstColumn = 0;
        result.View.ColumnCount = dataColumns;
        result.Width = std::max(w, buttons);
        return;
    }

    int32_t first = std::clamp(current.FirstColumn, 0, dataColumns - 1);
    if (DragsTopOrBottom(edge)) {
        const int32_t count = std::clamp(current.ColumnCount, 0, dataColumns - first);
        for (int32_t k = 0; k < count; ++k)
            w += widths[fixed + first + k];
        result.View.FirstColumn = first;
        result.View.ColumnCount = count;
        result.Width = std::max(w, buttons);
        return;
    }

    int32_t count = 0;
    for (int32_t c = fixed + first;; ++c) {
        w += widths[c];
        ++count;
        if (c + 1 >= columns || !(w < buttons || w + widths[c + 1] < proposedWidth))
            break;
    }
    for (int32_t c = fixed + first - 1; c >= fixed; --c) {
        if (!(w < buttons || w + widths[c] < proposedWidth))
            break;
        w += widths[c];
        --first;
        ++count;
    }
    result.View.FirstColumn = first;
    result.View.ColumnCount = count;
    result.Width = w;
}

void MeasureHeight(const TEditorMetrics& metrics, const TEditorView& current, TSizingEdge edge,
                   bool horizontalBar, bool verticalBar, int32_t proposedHeight,
                   TLayoutOption& result)
{
    const int32_t rowHeight = metrics.RowHeight;
    const int32_t dataRows = std::max(0, metrics.GridRowCount - metrics.FixedRows);

    int32_t h = metrics.FrameHeight + 2 * metrics.Margin + 5 + metrics.ButtonRowHeight +
                metrics.CommentsHeight + metrics.PictureHeight;
    if (horizontalBar)
        h += metrics.HorizontalBarHeight;

    if (!verticalBar) {
        h += rowHeight * metrics.GridRowCount;
        result.View.FirstRow = 0;
        result.View.RowCount = dataRows;
    } else if (DragsLeftOrRight(edge)) {
        h += rowHeight * (metrics.FixedRows + current.RowCount);
        result.View.FirstRow = current.FirstRow;
        result.View.RowCount = current.RowCount;
    } else {
        h += rowHeight * (metrics.FixedRows + 1) + rowHeight;
        int32_t count = 1;
        for (int32_t k = 1; k < dataRows; ++k)
            if (h + rowHeight < proposedHeight) {
                h += rowHeight;
                ++count;
            }
        int32_t first = current.FirstRow;
        while (first > 0 && first + count > dataRows)
            --first;
        result.View.FirstRow = first;
        result.View.RowCount = count;
    }
    result.Height = h;
}

}  // namespace

TLayoutOption MeasureLayout(const TEditorMetrics& metrics, const TEditorView& current,
                            TSizingEdge edge, TScrollBarOption option, int32_t proposedWidth,
                            int32_t proposedHeight)
{
    if (metrics.ColumnWidths.size() < 2)
        throw ETableError("There must be at least 2 columns in grid");
    const bool horizontalBar = option == sbHorizontal || option == sbBoth;
    const bool verticalBar = option == sbVertical || option == sbBoth;
    TLayoutOption result;
    MeasureWidth(metrics, current, edge, horizontalBar, verticalBar, proposedWidth, result);
    MeasureHeight(metrics, current, edge, horizontalBar, verticalBar, proposedHeight, result);
    return result;
}

int64_t HiddenArea(int32_t width, int32_t height, int32_t proposedWidth, int32_t proposedHeight)
{
    return int64_t{std::max(width, proposedWidth)} * std::max(height, proposedHeight) -
           int64_t{proposedWidth} * proposedHeight;
}

TLayoutOption ChooseLayout(const TEditorMetrics& metrics, const TEditorView& current,
                           TSizingEdge edge, int32_t proposedWidth, int32_t proposedHeight)
{
    const TScrollBarOption order[] = {sbNone, sbVertical, sbHorizontal, sbBoth};
    TLayoutOption best;
    int64_t bestCost = 0;
    bool first = true;
    for (TScrollBarOption option : order) {
        const TLayoutOption candidate =
            MeasureLayout(metrics, current, edge, option, proposedWidth, proposedHeight);
        const int64_t cost =
            HiddenArea(candidate.Width, candidate.Height, proposedWidth, proposedHeight);
        if (first || cost < bestCost) {
            best = candidate;
            bestCost = cost;
            first = false;
        }
    }
    return best;
}

TSizingRect SnapRectangle(const TSizingRect& proposed, TSizingEdge edge, int32_t width,
                          int32_t height)
{
    TSizingRect result = proposed;
    if (DragsTop(edge))
        result.Top = result.Bottom - height;
    else
        result.Bottom = result.Top + height;
    if (DragsLeft(edge))
        result.Left = result.Right - width;
    else
        result.Right = result.Left + width;
    return result;
}

int32_t GridWidth(const std::vector<int32_t>& columnWidths, int32_t fixedColumns,
                  int32_t leftColumn, int32_t shownColumns, int32_t verticalBar)
{
    const int32_t columns = static_cast<int32_t>(columnWidths.size());
    int32_t width = 3 + verticalBar;
    for (int32_t i = 0; i < std::min(fixedColumns, columns); ++i)
        width += columnWidths[i] + 1;
    for (int32_t i = std::max(leftColumn, fixedColumns);
         i < std::min(leftColumn + shownColumns, columns); ++i)
        width += columnWidths[i] + 1;
    return width;
}

int32_t GridHeight(int32_t rowHeight, int32_t fixedRows, int32_t shownRows,
                   int32_t horizontalBar)
{
    return (rowHeight + 1) * (fixedRows + shownRows) + 5 + horizontalBar;
}
