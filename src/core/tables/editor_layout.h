#pragma once

// The size arithmetic of the table editor window: the grid's outer size for the
// columns and rows it shows, and the snapping of the window to whole columns and
// rows while the user drags one of its edges. Pixels throughout.

#include <cstdint>
#include <vector>

// The edge or corner the user drags.
enum class TSizingEdge { Left, Right, Top, TopLeft, TopRight, Bottom, BottomLeft, BottomRight };

// What the window measures of itself before it snaps.
struct TEditorMetrics {
    int32_t FrameWidth = 0;           // window width minus client width
    int32_t FrameHeight = 0;          // window height minus client height
    int32_t Margin = 0;
    int32_t VerticalBarWidth = 0;
    int32_t HorizontalBarHeight = 0;
    int32_t RowHeight = 0;            // every grid row, without its grid line
    // Every grid column, fixed ones first, without their grid lines.
    std::vector<int32_t> ColumnWidths;
    int32_t FixedColumns = 1;
    int32_t FixedRows = 0;            // the header rows
    int32_t GridRowCount = 0;         // fixed rows included
    int32_t ButtonRowWidth = 0;       // from the left edge of the first button to the right edge of the last
    // Heights below the grid, each with its margin; 0 for a part not shown.
    int32_t ButtonRowHeight = 0;
    int32_t CommentsHeight = 0;
    int32_t PictureHeight = 0;
};

// The data columns and rows a window shows, 0-based among the data ones.
struct TEditorView {
    int32_t FirstColumn = 0;
    int32_t ColumnCount = 0;
    int32_t FirstRow = 0;
    int32_t RowCount = 0;
};

// One way of showing the table: the window size it needs and what it shows.
struct TLayoutOption {
    int32_t Width = 0;
    int32_t Height = 0;
    TEditorView View;
};

// The scroll bars of a layout option.
enum TScrollBarOption : int32_t { sbNone = 0, sbHorizontal = 1, sbVertical = 2, sbBoth = 3 };

// The window a scroll-bar option needs for the proposed size. Raises ETableError
// "There must be at least 2 columns in grid" for a grid of fewer columns.
TLayoutOption MeasureLayout(const TEditorMetrics& metrics, const TEditorView& current,
                            TSizingEdge edge, TScrollBarOption option, int32_t proposedWidth,
                            int32_t proposedHeight);

// The area by which a window of width x height would grow beyond the proposed size.
int64_t HiddenArea(int32_t width, int32_t height, int32_t proposedWidth, int32_t proposedHeight);

// The option that hides the least; on a tie the first of none, vertical,
// horizontal, both.
TLayoutOption ChooseLayout(const TEditorMetrics& metrics, const TEditorView& current,
                           TSizingEdge edge, int32_t proposedWidth, int32_t proposedHeight);

struct TSizingRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;   // exclusive: Right - Left is the width
    int32_t Bottom = 0;  // exclusive
};

// The proposed rectangle given the chosen size; the edges the user does not drag stay.
TSizingRect SnapRectangle(const TSizingRect& proposed, TSizingEdge edge, int32_t width,
                          int32_t height);

// The grid's outer width for `shownColumns` data columns from grid column
// `leftColumn`, each with its grid line; verticalBar is 0 without the bar.
int32_t GridWidth(const std::vector<int32_t>& columnWidths, int32_t fixedColumns,
                  int32_t leftColumn, int32_t shownColumns, int32_t verticalBar);

// The grid's outer height for its fixed rows and `shownRows` data rows.
int32_t GridHeight(int32_t rowHeight, int32_t fixedRows, int32_t shownRows,
                   int32_t horizontalBar);
