#pragma once

#include <QFrame>
#include <functional>

class QPainter;

// The graph window's on-screen legend: a list box of one column with a flat border and
// owner-drawn items of fixed height. It holds no texts of its own; its owner draws item e into
// its rectangle and answers the mouse. A press on an item selects it; selection is not shown.
class TPlotLegend : public QFrame {
    Q_OBJECT
public:
    struct Handlers {
        std::function<int()> Count;
        std::function<void(QPainter&, int item, const QRect&)> DrawItem;
        // Mouse positions in the legend's own pixels.
        std::function<void(QPoint)> MouseDown;
        std::function<void(QPoint)> MouseMove;
        std::function<void()> MouseUp;
        std::function<void()> DblClick;
    };

    TPlotLegend(Handlers handlers, QWidget* parent);

    int ItemHeight() const { return itemHeight_; }
    void SetItemHeight(int height);
    // The selected item, -1 for none.
    int ItemIndex() const { return itemIndex_; }
    void SetItemIndex(int item) { itemIndex_ = item; }
    // The item under a point of the legend, -1 for none.
    int ItemAt(QPoint at) const;
    QRect ItemRect(int item) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    Handlers handlers_;
    int itemHeight_ = 16;
    int itemIndex_ = -1;
};
