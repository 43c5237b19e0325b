#pragma once

#include <cstdint>

#include "core/graphs/graph_model.h"
#include "core/graphs/graph_scales.h"

// Where a graph picture goes. Every size of the picture is a fraction of an inch of the target or
// a multiple of its text height, so that one drawing routine serves all three.
enum class TPlotTargetKind { Window, Printer, Bitmap };

// The target-dependent values of one drawing and the rectangles laid out for them.
struct TPlotTarget {
    TPlotTargetKind Kind = TPlotTargetKind::Window;
    // The whole drawing area.
    TPixelRect PageRect;
    int32_t PixelsPerInchX = 96;
    int32_t PixelsPerInchY = 96;
    // Pixel height of the target's base font, before the graph's text size applies.
    int32_t FontHeight = 14;

    // Set by LayoutPlot. With three graphs PlotRect holds the outer bounds of the three frames.
    TPixelRect PlotRect;
    TPixelRect PlotRectA;
    TPixelRect PlotRectB;
    TPixelRect PlotRectC;
    TPixelRect LayerRect;

    bool DrawingToFile() const { return Kind == TPlotTargetKind::Bitmap; }
    bool DrawingOffScreen() const { return Kind != TPlotTargetKind::Window; }
    // The text height h of the layout for a text size in tenths.
    int32_t TextHeight(int32_t scale) const;
};

// |height * scale / 10|, the fraction dropped.
int32_t ScaledFontHeight(int32_t height, int32_t scale);

// A font of the given size in points on a surface of ppi pixels per inch, in whole pixels.
int32_t FontPixelHeight(long double points, int32_t ppi);

// The window: its client area, the screen's resolution and its 10.5-point font.
TPlotTarget WindowTarget(int32_t clientWidth, int32_t clientHeight, int32_t ppiX, int32_t ppiY);
// A saved bitmap keeps the screen's resolution of the window's last layout; its base font is
// 8 points at that resolution.
TPlotTarget BitmapTarget(int32_t width, int32_t height, int32_t screenPpiX, int32_t screenPpiY);
// The printable page inside the margins; base font 8 points at the printer's resolution.
TPlotTarget PrinterTarget(const TPixelRect& pageRect, int32_t ppiX, int32_t ppiY);

// Lays out the frames, and the soil-layer column, for the graph's settings on the target.
void LayoutPlot(TPlotTarget& target, const TGraphPlot& plot);

// Width of the curve pen: the graph's multiplier times 1 pixel on a screen, 2 at 300 dpi, 3 at 600.
int32_t CurvePenWidth(const TPlotTarget& target, const TGraphPlot& plot);
