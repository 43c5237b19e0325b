#pragma once

#include <QAbstractScrollArea>
#include <QString>
#include <QVector>
#include <functional>

class QLineEdit;

// A grid of text cells with fixed rows at the top and fixed columns at the left
// that stay in place while the rest scrolls by whole cells, and an in-place
// editor that is always shown over the current cell. Widths and the row height
// leave out the one-pixel grid line drawn after every cell.
class TStringGrid : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TStringGrid(QWidget* parent = nullptr);

    int ColCount() const { return colCount_; }
    void SetColCount(int count);
    int RowCount() const { return rowCount_; }
    void SetRowCount(int count);
    int FixedCols() const { return fixedCols_; }
    void SetFixedCols(int count);
    int FixedRows() const { return fixedRows_; }
    void SetFixedRows(int count);

    int ColWidth(int col) const;
    void SetColWidth(int col, int width);
    QVector<int> ColWidths() const { return colWidths_; }
    int RowHeight() const { return rowHeight_; }
    void SetRowHeight(int height);

    QString Cell(int col, int row) const;
    void SetCell(int col, int row, const QString& text);

    // The current cell.
    int Col() const { return col_; }
    int Row() const { return row_; }
    // Moves the current cell to a data cell, asking SelectCell first; false when
    // refused or outside the data cells.
    bool MoveTo(int col, int row);
    // Places the current cell without asking, for a grid being filled.
    void SetCurrent(int col, int row);

    // The first data column and row shown after the fixed ones.
    int LeftCol() const { return leftCol_; }
    void SetLeftCol(int col);
    int TopRow() const { return topRow_; }
    void SetTopRow(int row);
    // Data columns and rows wholly inside the viewport from LeftCol and TopRow.
    int VisibleColCount() const;
    int VisibleRowCount() const;

    void SetScrollBars(bool horizontal, bool vertical);
    // What a shown scroll bar adds to the grid's outer size.
    int VerticalBarWidth() const;
    int HorizontalBarHeight() const;

    // The cell's rectangle in grid coordinates (the frame included), without its
    // grid line; empty when the cell is scrolled out of sight.
    QRect CellRect(int col, int row) const;
    // The same from the cell layout alone, before the viewport has its size.
    QRect CellBounds(int col, int row) const;
    // The cell under a point in viewport coordinates; false outside every cell.
    bool CellAt(const QPoint& point, int& col, int& row) const;

    QLineEdit* Editor() const { return editor_; }
    // Whether the focus is on the grid or its editor.
    bool HasFocusWithin() const;

    // Asked before the current cell moves to (col, row); false keeps it.
    std::function<bool(int col, int row)> SelectCell;
    // Whether the in-place editor shows over cells of a column.
    std::function<bool(int col)> CanEdit;

signals:
    void TopLeftChanged();
    void EnterPressed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool HandleNavigationKey(QKeyEvent* event, bool fromEditor);
    int ColumnX(int col) const;  // viewport x of a shown column
    int RowY(int row) const;     // viewport y of a shown row
    int MaxLeftCol() const;
    int MaxTopRow() const;
    void ScrollIntoView(int col, int row);
    void UpdateScrollRanges();
    void PlaceEditor();
    void LoadEditor();

    int colCount_ = 0;
    int rowCount_ = 0;
    int fixedCols_ = 0;
    int fixedRows_ = 0;
    int rowHeight_ = 18;
    QVector<int> colWidths_;
    QVector<QVector<QString>> cells_;  // [col][row]
    int col_ = 0;
    int row_ = 0;
    int leftCol_ = 0;
    int topRow_ = 0;
    bool syncingBars_ = false;
    QLineEdit* editor_;
};
