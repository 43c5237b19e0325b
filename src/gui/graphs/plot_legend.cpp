#include "gui/graphs/plot_legend.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

TPlotLegend::TPlotLegend(Handlers handlers, QWidget* parent)
    : QFrame(parent), handlers_(std::move(handlers))
{
    // The flat border: one black line.
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, Qt::black);
    colours.setColor(QPalette::Window, Qt::white);
    setPalette(colours);
    setAutoFillBackground(true);
}

void TPlotLegend::SetItemHeight(int height)
{
    itemHeight_ = std::max(1, height);
    update();
}

QRect TPlotLegend::ItemRect(int item) const
{
    const QRect inside = contentsRect();
    return QRect(inside.left(), inside.top() + item * itemHeight_, inside.width(), itemHeight_);
}

int TPlotLegend::ItemAt(QPoint at) const
{
    const int count = handlers_.Count();
    for (int item = 0; item < count; ++item)
        if (ItemRect(item).contains(at))
            return item;
    return -1;
}

void TPlotLegend::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setClipRect(contentsRect());
    const int count = handlers_.Count();
    for (int item = 0; item < count; ++item)
        handlers_.DrawItem(painter, item, ItemRect(item));
}

void TPlotLegend::mousePressEvent(QMouseEvent* event)
{
    const int item = ItemAt(event->position().toPoint());
    if (item >= 0)
        itemIndex_ = item;
    handlers_.MouseDown(event->position().toPoint());
}

void TPlotLegend::mouseMoveEvent(QMouseEvent* event)
{
    handlers_.MouseMove(event->position().toPoint());
}

void TPlotLegend::mouseReleaseEvent(QMouseEvent*)
{
    handlers_.MouseUp();
}

void TPlotLegend::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click is a press too.
    mousePressEvent(event);
    handlers_.DblClick();
}
