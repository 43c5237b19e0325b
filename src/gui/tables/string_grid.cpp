/*
 * Draws a grid of text cells and lets the user move through it and edit it in place. ColumnX and
 * RowY turn the scroll position into viewport pixels, and painting, hit testing, visible counts
 * and editor placement all rest on them. Setters that change the layout clamp their state first,
 * then refresh the scroll ranges, the editor and the picture, in that order. One line edit serves
 * the whole grid: it is loaded with the current cell's text and writes typed changes straight into
 * cells_. Keys pressed in the grid and in the editor end up in the same navigation code.
 */
#include "gui/tables/string_grid.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QTimer>
#include <algorithm>

namespace {

// Given to columns that have no positive width when the column count is set.
constexpr int DefaultColWidth = 64;

// Data cells are divided by light lines, fixed cells by dark ones.
const QColor DataLineColor(0xC0, 0xC0, 0xC0);

}  // namespace

// The editor is a child of the viewport, so the positions from ColumnX and RowY can be used for it
// unchanged, without adding the frame.
TStringGrid::TStringGrid(QWidget* parent) : QAbstractScrollArea(parent), editor_(new QLineEdit(viewport()))
{
    // A sunken two-pixel border: the window's size arithmetic counts on it.
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    horizontalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setSingleStep(1);

    editor_->setFrame(false);
    // Tab leaves the grid from the editor; the grid itself takes the tab focus.
    editor_->setFocusPolicy(Qt::ClickFocus);
    editor_->hide();
    // The filter sees the editor's keys before the line edit does, which lets eventFilter take the
    // ones that move between cells.
    editor_->installEventFilter(this);
    // textEdited comes from the user's typing and not from setText, so loading a cell does not
    // write back. Each keystroke is stored at once, so Cell() is up to date without a commit. The
    // bounds test matters for a grid without cells, where col_ and row_ are still 0.
    connect(editor_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (col_ < colCount_ && row_ < rowCount_)
            cells_[col_][row_] = text;
    });
}

void TStringGrid::SetColCount(int count)
{
    count = std::max(0, count);
    colCount_ = count;
    colWidths_.resize(count);
    // resize adds new widths as 0, which is how new columns are told apart here. A column set to
    // width 0 earlier also returns to the default.
    for (int& width : colWidths_)
        if (width <= 0)
            width = DefaultColWidth;
    cells_.resize(count);
    // Each column keeps exactly rowCount_ strings, so cells_[col][row] is valid for every cell
    // inside the counts.
    for (auto& column : cells_)
        column.resize(rowCount_);
    // The fixed count is clamped first because it is the lower bound for leftCol_. Cutting 5
    // columns to 3 with 1 fixed and leftCol_ at 4 gives leftCol_ 2. The inner max keeps the upper
    // bound from falling below the lower one when no columns are left.
    fixedCols_ = std::min(fixedCols_, count);
    col_ = std::clamp(col_, 0, std::max(0, count - 1));
    leftCol_ = std::clamp(leftCol_, fixedCols_, std::max(fixedCols_, count - 1));
    UpdateScrollRanges();
    LoadEditor();
    viewport()->update();
}

void TStringGrid::SetRowCount(int count)
{
    count = std::max(0, count);
    rowCount_ = count;
    // Rows past the new count lose their text; added rows start empty.
    for (auto& column : cells_)
        column.resize(count);
    fixedRows_ = std::min(fixedRows_, count);
    row_ = std::clamp(row_, 0, std::max(0, count - 1));
    topRow_ = std::clamp(topRow_, fixedRows_, std::max(fixedRows_, count - 1));
    UpdateScrollRanges();
    LoadEditor();
    viewport()->update();
}

void TStringGrid::SetFixedCols(int count)
{
    fixedCols_ = std::clamp(count, 0, colCount_);
    // Only pushes the scroll position forward. Lowering the count from 3 to 1 leaves leftCol_ at
    // 3, with columns 1 and 2 scrolled out of sight.
    leftCol_ = std::max(leftCol_, fixedCols_);
    // Moves the current cell out of the fixed columns. If all columns are fixed it goes to the
    // last one, and without columns the inner -1 loses to col_, which stays 0.
    col_ = std::max(col_, std::min(fixedCols_, colCount_ - 1));
    UpdateScrollRanges();
    LoadEditor();
    viewport()->update();
}

void TStringGrid::SetFixedRows(int count)
{
    fixedRows_ = std::clamp(count, 0, rowCount_);
    topRow_ = std::max(topRow_, fixedRows_);
    // As for columns: the first data row if there is one, else the last row.
    row_ = std::max(row_, std::min(fixedRows_, rowCount_ - 1));
    UpdateScrollRanges();
    LoadEditor();
    viewport()->update();
}

int TStringGrid::ColWidth(int col) const
{
    return col >= 0 && col < colCount_ ? colWidths_[col] : 0;
}

void TStringGrid::SetColWidth(int col, int width)
{
    if (col < 0 || col >= colCount_)
        return;
    // A width of 0 is accepted, but the column still takes one pixel for its grid line.
    colWidths_[col] = std::max(0, width);
    UpdateScrollRanges();
    // The current cell has not changed, so the editor is only moved and keeps its text, caret and
    // selection.
    PlaceEditor();
    viewport()->update();
}

void TStringGrid::SetRowHeight(int height)
{
    // All rows share one height, which lets RowY multiply where ColumnX has to add up widths.
    rowHeight_ = std::max(1, height);
    UpdateScrollRanges();
    PlaceEditor();
    viewport()->update();
}

QString TStringGrid::Cell(int col, int row) const
{
    if (col < 0 || col >= colCount_ || row < 0 || row >= rowCount_)
        return QString();
    return cells_[col][row];
}

void TStringGrid::SetCell(int col, int row, const QString& text)
{
    if (col < 0 || col >= colCount_ || row < 0 || row >= rowCount_)
        return;
    cells_[col][row] = text;
    // The editor is rewritten only for a different text, since setText drops the undo history and
    // moves the caret to the end. While the user types, both are already equal.
    if (col == col_ && row == row_ && editor_->text() != text) {
        editor_->setText(text);
        if (editor_->hasFocus())
            editor_->selectAll();
    }
    viewport()->update();
}

bool TStringGrid::MoveTo(int col, int row)
{
    if (col < fixedCols_ || row < fixedRows_ || col >= colCount_ || row >= rowCount_)
        return false;
    // The callback runs before anything changes, so Col() and Row() still give the cell being
    // left. It is also asked when the target is the current cell itself.
    if (SelectCell && !SelectCell(col, row))
        return false;
    // Set before scrolling, because SetLeftCol and SetTopRow place the editor over the current
    // cell and their signal lets listeners read it.
    col_ = col;
    row_ = row;
    ScrollIntoView(col, row);
    LoadEditor();
    viewport()->update();
    return true;
}

void TStringGrid::SetCurrent(int col, int row)
{
    // Unlike MoveTo, this can land on a fixed cell, where PlaceEditor hides the editor, and it
    // does not scroll the cell into view.
    col_ = std::clamp(col, 0, std::max(0, colCount_ - 1));
    row_ = std::clamp(row, 0, std::max(0, rowCount_ - 1));
    LoadEditor();
    viewport()->update();
}

void TStringGrid::SetLeftCol(int col)
{
    // The limit is the last column and not MaxLeftCol, so the last column may stand alone beside
    // the fixed ones.
    col = std::clamp(col, fixedCols_, std::max(fixedCols_, colCount_ - 1));
    // An unchanged position ends here without a signal, so listeners hear of real scrolling only.
    if (col == leftCol_)
        return;
    leftCol_ = col;
    UpdateScrollRanges();
    PlaceEditor();
    viewport()->update();
    // Emitted last, when ranges and editor already match the new position and a listener may
    // measure the grid.
    emit TopLeftChanged();
}

void TStringGrid::SetTopRow(int row)
{
    row = std::clamp(row, fixedRows_, std::max(fixedRows_, rowCount_ - 1));
    if (row == topRow_)
        return;
    topRow_ = row;
    UpdateScrollRanges();
    PlaceEditor();
    viewport()->update();
    emit TopLeftChanged();
}

// Gives -1 for a data column scrolled past, while columns beyond the right edge still get their
// position outside the viewport. With widths of 64, one fixed column and leftCol_ 3, column 3 is
// at 65, column 4 at 130 and column 2 gives -1.
int TStringGrid::ColumnX(int col) const
{
    int x = 0;
    if (col < fixedCols_) {
        for (int i = 0; i < col; ++i)
            x += colWidths_[i] + 1;
        return x;
    }
    if (col < leftCol_)
        return -1;
    for (int i = 0; i < fixedCols_; ++i)
        x += colWidths_[i] + 1;
    for (int i = leftCol_; i < col; ++i)
        x += colWidths_[i] + 1;
    return x;
}

int TStringGrid::RowY(int row) const
{
    if (row < fixedRows_)
        return row * (rowHeight_ + 1);
    if (row < topRow_)
        return -1;
    // With a height of 18, one fixed row and topRow_ 5, row 6 is the third row on screen: (1 + 6 -
    // 5) * 19 = 38.
    return (fixedRows_ + row - topRow_) * (rowHeight_ + 1);
}

int TStringGrid::VisibleColCount() const
{
    const int width = viewport()->width();
    int count = 0;
    for (int col = leftCol_; col < colCount_; ++col) {
        // The grid line after the column need not fit. The count is 0 when even the first column
        // is too wide, so callers that need a step raise it to 1.
        if (ColumnX(col) + colWidths_[col] > width)
            break;
        ++count;
    }
    return count;
}

int TStringGrid::VisibleRowCount() const
{
    const int height = viewport()->height();
    int count = 0;
    for (int row = topRow_; row < rowCount_; ++row) {
        if (RowY(row) + rowHeight_ > height)
            break;
        ++count;
    }
    return count;
}

// Walks back from the last column for as long as everything from there to the end fits beside the
// fixed columns. With a viewport of 200, six columns of 64 and one fixed, the last column brings
// the sum to 129, column 4 to 194, and column 3 would make 259, so the result is 4.
int TStringGrid::MaxLeftCol() const
{
    if (colCount_ <= fixedCols_)
        return fixedCols_;
    int used = 0;
    for (int i = 0; i < fixedCols_; ++i)
        used += colWidths_[i] + 1;
    int col = colCount_ - 1;
    used += colWidths_[col];
    while (col - 1 >= fixedCols_ && used + colWidths_[col - 1] + 1 <= viewport()->width()) {
        --col;
        used += colWidths_[col] + 1;
    }
    return col;
}

int TStringGrid::MaxTopRow() const
{
    if (rowCount_ <= fixedRows_)
        return fixedRows_;
    // The added 1 stands for the last row's grid line, which may be cut off. A height of 94 with
    // rows of 18 and one fixed row gives 95 / 19 - 1 = 4 data rows, so 20 rows allow a top row of
    // 16.
    const int shown = std::max(1, (viewport()->height() + 1) / (rowHeight_ + 1) - fixedRows_);
    return std::max(fixedRows_, rowCount_ - shown);
}

void TStringGrid::ScrollIntoView(int col, int row)
{
    if (col >= fixedCols_) {
        if (col < leftCol_) {
            SetLeftCol(col);
        } else {
            int left = leftCol_;
            const int width = viewport()->width();
            // Tells whether col would be wholly in view if the scrolling part began at from.
            auto fits = [&](int from) {
                int x = 0;
                for (int i = 0; i < fixedCols_; ++i)
                    x += colWidths_[i] + 1;
                for (int i = from; i < col; ++i)
                    x += colWidths_[i] + 1;
                return x + colWidths_[col] <= width;
            };
            // Scrolls only as far as needed. It stops at col itself, so a column wider than the
            // viewport is shown from its left edge.
            while (left < col && !fits(left))
                ++left;
            SetLeftCol(left);
        }
    }
    if (row >= fixedRows_) {
        // At least 1, so a viewport too low for a whole row still follows the current one. With
        // topRow_ 3 and 4 rows shown, row 8 moves the top to 5 and becomes the last row in view.
        const int shown = std::max(1, VisibleRowCount());
        if (row < topRow_)
            SetTopRow(row);
        else if (row >= topRow_ + shown)
            SetTopRow(row - shown + 1);
    }
}

void TStringGrid::SetScrollBars(bool horizontal, bool vertical)
{
    // Always on or always off: whether a bar takes up space is the caller's decision and does not
    // depend on the current range.
    setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    UpdateScrollRanges();
}

int TStringGrid::VerticalBarWidth() const
{
    QStyleOption option;
    option.initFrom(this);
    int width = verticalScrollBar()->sizeHint().width();
    // Styles that draw the frame around the contents alone may leave a gap before the bar. A
    // negative spacing, where the bar overlaps, counts as none.
    if (style()->styleHint(QStyle::SH_ScrollView_FrameOnlyAroundContents, &option, this))
        width += std::max(0, style()->pixelMetric(QStyle::PM_ScrollView_ScrollBarSpacing, &option, this));
    return width;
}

int TStringGrid::HorizontalBarHeight() const
{
    QStyleOption option;
    option.initFrom(this);
    int height = horizontalScrollBar()->sizeHint().height();
    if (style()->styleHint(QStyle::SH_ScrollView_FrameOnlyAroundContents, &option, this))
        height += std::max(0, style()->pixelMetric(QStyle::PM_ScrollView_ScrollBarSpacing, &option, this));
    return height;
}

QRect TStringGrid::CellRect(int col, int row) const
{
    if (col < 0 || col >= colCount_ || row < 0 || row >= rowCount_)
        return QRect();
    const int x = ColumnX(col);
    const int y = RowY(row);
    // Needs a laid-out viewport: a cell starting beyond its right or bottom edge counts as out of
    // sight.
    if (x < 0 || y < 0 || x >= viewport()->width() || y >= viewport()->height())
        return QRect();
    return QRect(viewport()->geometry().topLeft() + QPoint(x, y), QSize(colWidths_[col], rowHeight_));
}

QRect TStringGrid::CellBounds(int col, int row) const
{
    if (col < 0 || col >= colCount_ || row < 0 || row >= rowCount_)
        return QRect();
    const int x = ColumnX(col);
    const int y = RowY(row);
    if (x < 0 || y < 0)
        return QRect();
    // Uses the frame width in place of the viewport's geometry. Cells scrolled past give an empty
    // rectangle, but those beyond the right or bottom edge still get one.
    return QRect(frameWidth() + x, frameWidth() + y, colWidths_[col], rowHeight_);
}

bool TStringGrid::CellAt(const QPoint& point, int& col, int& row) const
{
    col = -1;
    row = -1;
    for (int c = 0; c < colCount_; ++c) {
        const int x = ColumnX(c);
        // The upper bound is included, so a click on the grid line belongs to the cell before it.
        // When the result is false, one of col and row may still have been found.
        if (x >= 0 && point.x() >= x && point.x() <= x + colWidths_[c]) {
            col = c;
            break;
        }
    }
    for (int r = 0; r < rowCount_; ++r) {
        const int y = RowY(r);
        if (y >= 0 && point.y() >= y && point.y() <= y + rowHeight_) {
            row = r;
            break;
        }
    }
    return col >= 0 && row >= 0;
}

bool TStringGrid::HasFocusWithin() const
{
    const QWidget* focus = QApplication::focusWidget();
    return focus == this || focus == editor_ || focus == viewport();
}

void TStringGrid::UpdateScrollRanges()
{
    // Setting ranges and values makes the bars call scrollContentsBy, which would take a
    // half-updated pair of bars for scrolling by the user.
    syncingBars_ = true;
    QScrollBar* horizontal = horizontalScrollBar();
    // The bars count data columns from 0. SetLeftCol may go past MaxLeftCol, so the range is
    // stretched to leftCol_; otherwise the bar would clamp its value and disagree with the grid.
    horizontal->setRange(0, std::max(MaxLeftCol(), leftCol_) - fixedCols_);
    horizontal->setPageStep(std::max(1, VisibleColCount()));
    horizontal->setValue(leftCol_ - fixedCols_);
    QScrollBar* vertical = verticalScrollBar();
    vertical->setRange(0, std::max(MaxTopRow(), topRow_) - fixedRows_);
    vertical->setPageStep(std::max(1, VisibleRowCount()));
    vertical->setValue(topRow_ - fixedRows_);
    syncingBars_ = false;
}

// The pixel distances are ignored: the bars count in cells, and the setters repaint the whole
// viewport.
void TStringGrid::scrollContentsBy(int, int)
{
    if (syncingBars_)
        return;
    SetLeftCol(fixedCols_ + horizontalScrollBar()->value());
    SetTopRow(fixedRows_ + verticalScrollBar()->value());
}

void TStringGrid::LoadEditor()
{
    // Outside the grid Cell gives an empty string, which clears the editor.
    const QString text = Cell(col_, row_);
    if (editor_->text() != text)
        editor_->setText(text);
    // Typing over a cell just entered replaces its text; an unfocused grid shows no selection.
    if (editor_->hasFocus())
        editor_->selectAll();
    else
        editor_->deselect();
    PlaceEditor();
}

void TStringGrid::PlaceEditor()
{
    const bool dataCell = col_ >= fixedCols_ && row_ >= fixedRows_ && col_ < colCount_ && row_ < rowCount_;
    const int x = dataCell ? ColumnX(col_) : -1;
    const int y = dataCell ? RowY(row_) : -1;
    // Without a CanEdit callback every data column is editable. A cell partly cut off at the right
    // or bottom still gets the editor; only one that starts outside is left without.
    const bool shown = dataCell && (!CanEdit || CanEdit(col_)) && x >= 0 && y >= 0 &&
                       x < viewport()->width() && y < viewport()->height();
    if (!shown) {
        if (editor_->hasFocus())
            setFocus(Qt::OtherFocusReason);
        editor_->hide();
        return;
    }
    editor_->setGeometry(x, y, colWidths_[col_], rowHeight_);
    const bool focusHere = hasFocus();
    editor_->show();
    if (focusHere)
        editor_->setFocus(Qt::OtherFocusReason);
}

void TStringGrid::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // A new viewport size changes how many cells fit and whether the current one is in view.
    UpdateScrollRanges();
    PlaceEditor();
}

void TStringGrid::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    // Without an editor over the current cell the grid keeps the focus, and the keys arrive in
    // keyPressEvent.
    if (!editor_->isVisible())
        return;
    // Shift+Tab from the editor lands on the grid first; go on past it.
    if (event->reason() == Qt::BacktabFocusReason) {
        focusNextPrevChild(false);
        return;
    }
    editor_->setFocus(event->reason());
}

void TStringGrid::mousePressEvent(QMouseEvent* event)
{
    int col, row;
    // The scroll area passes on the viewport's mouse events, so the position is already in the
    // coordinates CellAt expects.
    if (event->button() != Qt::LeftButton || !CellAt(event->position().toPoint(), col, row))
        return;
    if (col < fixedCols_ || row < fixedRows_)
        return;
    // A refused move leaves the focus where it is.
    if (!MoveTo(col, row))
        return;
    if (editor_->isVisible())
        editor_->setFocus(Qt::MouseFocusReason);
    else
        setFocus(Qt::MouseFocusReason);
}

// True means the key is used up, even at the edge of the grid where nothing moves, so it does not
// go on to the line edit or a parent.
bool TStringGrid::HandleNavigationKey(QKeyEvent* event, bool fromEditor)
{
    // Shift is not in the list, so Shift+Down moves like Down.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const int page = std::max(1, VisibleRowCount());
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        emit EnterPressed();
        return true;
    case Qt::Key_Up:
        if (row_ - 1 >= fixedRows_)
            MoveTo(col_, row_ - 1);
        return true;
    case Qt::Key_Down:
        if (row_ + 1 < rowCount_)
            MoveTo(col_, row_ + 1);
        return true;
    case Qt::Key_PageUp:
        // Stops at the first data row: from row 5 with a page of 10 and one fixed row, the target
        // is max(1, -5) = 1.
        MoveTo(col_, std::max(fixedRows_, row_ - page));
        return true;
    case Qt::Key_PageDown:
        MoveTo(col_, std::min(rowCount_ - 1, row_ + page));
        return true;
    case Qt::Key_Left:
        // In the editor the caret moves first; the cell changes from its start.
        if (fromEditor && (editor_->cursorPosition() > 0 || editor_->hasSelectedText()))
            return false;
        if (col_ - 1 >= fixedCols_)
            MoveTo(col_ - 1, row_);
        return true;
    case Qt::Key_Right:
        // The caret must be at the end with nothing selected. Text is selected on entering a cell,
        // so there the first arrow key only drops the selection and the second changes the cell.
        if (fromEditor &&
            (editor_->cursorPosition() < editor_->text().length() || editor_->hasSelectedText()))
            return false;
        if (col_ + 1 < colCount_)
            MoveTo(col_ + 1, row_);
        return true;
    default:
        return false;
    }
}

void TStringGrid::keyPressEvent(QKeyEvent* event)
{
    if (!HandleNavigationKey(event, false))
        QAbstractScrollArea::keyPressEvent(event);
}

bool TStringGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == editor_ && event->type() == QEvent::KeyPress)
        return HandleNavigationKey(static_cast<QKeyEvent*>(event), true);
    if (watched == editor_ && event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // The line edit handles the event after this filter and may set its own selection, so
        // selecting waits for the next turn of the event loop. The focus may have moved again by
        // then.
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::OtherFocusReason)
            QTimer::singleShot(0, editor_, [this] {
                if (editor_->hasFocus())
                    editor_->selectAll();
            });
    }
    // A popup such as the context menu keeps the selection, so that its commands can still act on
    // it.
    if (watched == editor_ && event->type() == QEvent::FocusOut &&
        static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
        editor_->deselect();
    return QAbstractScrollArea::eventFilter(watched, event);
}

void TStringGrid::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    const QPalette& colors = palette();
    const QRect area = viewport()->rect();
    painter.fillRect(area, colors.base());
    painter.setFont(font());

    auto paintCell = [&](int col, int row) {
        const int x = ColumnX(col);
        const int y = RowY(row);
        if (x < 0 || y < 0 || x > area.right() || y > area.bottom())
            return;
        const bool fixed = col < fixedCols_ || row < fixedRows_;
        const QRect cell(x, y, colWidths_[col], rowHeight_);
        painter.fillRect(cell, fixed ? colors.button() : colors.base());
        if (fixed) {
            painter.setPen(colors.light().color());
            painter.drawLine(cell.topLeft(), cell.topRight());
            painter.drawLine(cell.topLeft(), cell.bottomLeft());
        }
        painter.setPen(fixed ? colors.dark().color() : DataLineColor);
        // Both lines lie just outside the cell's rectangle, on the pixel that the + 1 in ColumnX
        // and RowY leaves free.
        painter.drawLine(x + cell.width(), y, x + cell.width(), y + rowHeight_);
        painter.drawLine(x, y + rowHeight_, x + cell.width(), y + rowHeight_);
        const QString& text = cells_[col][row];
        if (!text.isEmpty()) {
            painter.setPen((fixed ? colors.buttonText() : colors.text()).color());
            // Clipping keeps a long text out of the next cell, and restore lifts the clip before
            // another cell is drawn.
            painter.save();
            painter.setClipRect(cell);
            painter.drawText(cell.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
            painter.restore();
        }
    };

    // Positions grow with the index, so the first row or column beyond the edge ends its loop;
    // those scrolled past are skipped.
    for (int row = 0; row < rowCount_; ++row) {
        if (row >= fixedRows_ && row < topRow_)
            continue;
        if (RowY(row) > area.bottom())
            break;
        for (int col = 0; col < colCount_; ++col) {
            if (col >= fixedCols_ && col < leftCol_)
                continue;
            if (ColumnX(col) > area.right())
                break;
            paintCell(col, row);
        }
    }
}
