#include "gui/graphs/plot_form.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

#include "gui/graphs/plot_drawing.h"

namespace {

// The client area of the graph window: it paints the graph and reports its size changes.
class TPlotPaintBox : public QWidget {
public:
    explicit TPlotPaintBox(TPlotForm& form) : QWidget(&form), form_(form)
    {
        setAutoFillBackground(false);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        form_.DrawPlot(painter, form_.Target);
    }

    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        form_.FormResize(this);
    }

private:
    TPlotForm& form_;
};

} // namespace

TPlotForm::TPlotForm(TGraphPlot& plot, QWidget* parent) : QMdiSubWindow(parent), Plot(plot)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("PlotForm"));
    paintBox_ = new TPlotPaintBox(*this);
    setWidget(paintBox_);

    Extents = ComputeExtents(Plot, kLeftGraph);
    Extents2 = ComputeExtents(Plot, kMiddleGraph);
    Extents3 = ComputeExtents(Plot, kRightGraph);
    FullExtents[kLeftGraph] = Extents;
    FullExtents[kMiddleGraph] = Extents2;
    FullExtents[kRightGraph] = Extents3;
    LegendEntries = ActivateLegendCurves(Plot, PlotDecimalSeparator());
    FormResize(nullptr);
}

TPlotForm::~TPlotForm()
{
    // Freed with the main window's client area rather than closed: the graph must forget it.
    if (!closed_ && Plot.PlotForm() == this)
        Plot.FormClosed();
}

void TPlotForm::Show()
{
    if (!shownBefore_) {
        shownBefore_ = true;
        showMaximized();
        // The legend goes to the corner of the maximised graph, as at creation.
        FormResize(nullptr);
    } else {
        show();
    }
    if (QMdiArea* area = mdiArea())
        area->setActiveSubWindow(this);
    raise();
}

bool TPlotForm::IsMinimized() const
{
    return isMinimized();
}

void TPlotForm::Restore()
{
    showNormal();
}

void TPlotForm::FormResize(QObject* sender)
{
    Target = WindowTarget(paintBox_->width(), paintBox_->height(), paintBox_->logicalDpiX(),
                          paintBox_->logicalDpiY());
    LayoutPlot(Target, Plot);

    if (Legend) {
        const int clientWidth = paintBox_->width();
        const int clientHeight = paintBox_->height();
        int left = Legend->x();
        int top = Legend->y();
        if (!sender) {
            left = Target.PlotRect.Right - Legend->width();
            top = Target.PlotRect.Bottom - Legend->height();
        }
        if (left + Legend->width() > clientWidth)
            left = clientWidth - Legend->width();
        if (left < 0)
            left = 0;
        if (top + Legend->height() > clientHeight)
            top = clientHeight - Legend->height();
        if (top < 0)
            top = 0;
        Legend->move(left, top);
    }
    paintBox_->update();
}

void TPlotForm::DrawPlot(QPainter& painter, const TPlotTarget& target) const
{
    const TExtents extents[3] = {Extents, Extents2, Extents3};
    TPlotDrawing(painter, Plot, target, extents, LegendEntries).DrawPlot();
}

TPixelPoint TPlotForm::DataToPixel(const TFloatPoint& point) const
{
    return ::DataToPixel(point, Extents, Target.PlotRect, Plot.XOnTop);
}

TFloatPoint TPlotForm::PixelToData(TPixelPoint pixel) const
{
    return ::PixelToData(pixel, Extents, Target.PlotRect, Plot.XOnTop);
}

TFloatPoint TPlotForm::PixelToDataThree(TPixelPoint pixel) const
{
    const TExtents extents[3] = {Extents, Extents2, Extents3};
    const TPixelRect rects[3] = {Target.PlotRectA, Target.PlotRectB, Target.PlotRectC};
    return ::PixelToDataThree(pixel, extents, rects, Plot.XOnTop);
}

void TPlotForm::closeEvent(QCloseEvent* event)
{
    QMdiSubWindow::closeEvent(event);
    // Freed as it closes; the next ShowPlot builds a new window from the graph as it then is.
    if (event->isAccepted() && !closed_) {
        closed_ = true;
        if (Plot.PlotForm() == this)
            Plot.FormClosed();
    }
}
