#pragma once

#include <QMdiSubWindow>
#include <QPointer>
#include <vector>

#include "core/graphs/graph_host.h"
#include "core/graphs/graph_model.h"
#include "core/graphs/graph_scales.h"
#include "core/graphs/plot_layout.h"
#include "core/graphs/plot_shapes.h"

class QPainter;

// The graph window: a child window of the main window that shows one graph. Its scales are fixed
// when it is created; it draws through DrawPlot on every paint, and print and save call the same
// routine with a target of their own.
class TPlotForm : public QMdiSubWindow, public TGraphWindow {
    Q_OBJECT
public:
    // Makes the graph's curves active again (at most 20) and takes the scales from its points.
    explicit TPlotForm(TGraphPlot& plot, QWidget* parent = nullptr);
    ~TPlotForm() override;

    void Show() override;
    bool IsMinimized() const override;
    void Restore() override;

    // Lays the graph out for the client area and repaints. Without a sender (creation and the
    // commands) the legend list also moves to the bottom right corner of the frame.
    void FormResize(QObject* sender);
    // The whole picture on a target laid out by LayoutPlot.
    void DrawPlot(QPainter& painter, const TPlotTarget& target) const;

    // Data and pixels of the window's own layout: the single graph, or any of three.
    TPixelPoint DataToPixel(const TFloatPoint& point) const;
    TFloatPoint PixelToData(TPixelPoint pixel) const;
    TFloatPoint PixelToDataThree(TPixelPoint pixel) const;

    // The surface drawn on; mouse commands act on it.
    QWidget* PaintBox() const { return paintBox_; }

    TGraphPlot& Plot;
    // The single or left graph (changed by zooming), the middle and the right graph.
    TExtents Extents;
    TExtents Extents2;
    TExtents Extents3;
    // The scales at creation: the limits of zooming.
    TExtents FullExtents[3];
    // The window as a target: client area, the screen's pixels per inch, and the frames.
    TPlotTarget Target;
    // The items of the legend by legend position: the active curves and their shown names.
    std::vector<TLegendEntry> LegendEntries;
    // The on-screen legend list, when there is one; every layout keeps it inside the client area.
    QPointer<QWidget> Legend;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* paintBox_;
    bool shownBefore_ = false;
    // Closed and handed back by the graph, which may be gone before this window is freed.
    bool closed_ = false;
};
