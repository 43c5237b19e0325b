#include "core/graphs/plot_layout.h"

#include <cmath>
#include <cstdlib>

int32_t TPlotTarget::TextHeight(int32_t scale) const
{
    return ScaledFontHeight(FontHeight, scale);
}

int32_t ScaledFontHeight(int32_t height, int32_t scale)
{
    return std::abs(int32_t(int64_t(height) * scale / 10));
}

int32_t FontPixelHeight(long double points, int32_t ppi)
{
    return int32_t(std::llrint(points * ppi / 72));
}

TPlotTarget WindowTarget(int32_t clientWidth, int32_t clientHeight, int32_t ppiX, int32_t ppiY)
{
    TPlotTarget target;
    target.Kind = TPlotTargetKind::Window;
    target.PageRect = {0, 0, clientWidth, clientHeight};
    target.PixelsPerInchX = ppiX;
    target.PixelsPerInchY = ppiY;
    // 14 pixels at 96 pixels per inch, scaled with the screen like every window.
    target.FontHeight = FontPixelHeight(10.5L, ppiY);
    return target;
}

TPlotTarget BitmapTarget(int32_t width, int32_t height, int32_t screenPpiX, int32_t screenPpiY)
{
    TPlotTarget target;
    target.Kind = TPlotTargetKind::Bitmap;
    target.PageRect = {0, 0, width, height};
    target.PixelsPerInchX = screenPpiX;
    target.PixelsPerInchY = screenPpiY;
    target.FontHeight = FontPixelHeight(8, screenPpiY);
    return target;
}

TPlotTarget PrinterTarget(const TPixelRect& pageRect, int32_t ppiX, int32_t ppiY)
{
    TPlotTarget target;
    target.Kind = TPlotTargetKind::Printer;
    target.PageRect = pageRect;
    target.PixelsPerInchX = ppiX;
    target.PixelsPerInchY = ppiY;
    target.FontHeight = FontPixelHeight(8, ppiY);
    return target;
}

void LayoutPlot(TPlotTarget& target, const TGraphPlot& plot)
{
    const int32_t h = target.TextHeight(plot.SizeFont);
    const int32_t px = target.PixelsPerInchX;
    const int32_t py = target.PixelsPerInchY;
    const TPixelRect& page = target.PageRect;
    const bool printer = target.Kind == TPlotTargetKind::Printer;
    const bool window = target.Kind == TPlotTargetKind::Window;

    // The caption side gets room for the caption and the tick labels; the printed page reaches
    // its margins on the other sides.
    TPixelRect rect;
    rect.Left = page.Left + 2 * h + px / 8 + h / 8;
    rect.Right = printer ? page.Right : page.Right - px / 4 - h / 2;
    if (plot.XOnTop) {
        rect.Top = page.Top + 2 * h + py / 8 + h / 8;
        rect.Bottom = printer ? page.Bottom : page.Bottom - py / 4 - h / 2;
    } else {
        rect.Top = printer ? page.Top : page.Top + h / 2 + py / 4;
        rect.Bottom = page.Bottom - (2 * h + py / 8 + h / 8);
    }

    // A saved bitmap leaves no room for the title.
    if (!plot.Title.empty()) {
        if (window) {
            if (plot.TitleOnTop)
                rect.Top += h / 8 + h;
            else
                rect.Bottom -= h;
        } else if (printer) {
            if (plot.TitleOnTop)
                rect.Top += py / 4;
            else
                rect.Bottom -= py / 2;
        }
    }

    target.LayerRect = TPixelRect();
    if (plot.ShowLayers) {
        const int32_t oldRight = rect.Right;
        rect.Right -= target.Kind == TPlotTargetKind::Bitmap ? px / 2 : px;
        target.LayerRect = {rect.Right + px / 5, rect.Top, oldRight, rect.Bottom};
    }

    target.PlotRect = rect;
    target.PlotRectA = TPixelRect();
    target.PlotRectB = TPixelRect();
    target.PlotRectC = TPixelRect();
    if (plot.ShowThree) {
        // Each gap holds the next graph's Y caption and tick labels.
        const int32_t w = (rect.Right - rect.Left - 4 * h - px / 2) / 3;
        const int32_t gap = 2 * h + px / 4;
        target.PlotRectA = {rect.Left, rect.Top, rect.Left + w, rect.Bottom};
        const int32_t middleLeft = target.PlotRectA.Right + gap;
        target.PlotRectB = {middleLeft, rect.Top, middleLeft + w, rect.Bottom};
        target.PlotRectC = {target.PlotRectB.Right + gap, rect.Top, rect.Right, rect.Bottom};
    }
}

int32_t CurvePenWidth(const TPlotTarget& target, const TGraphPlot& plot)
{
    const int32_t perInch = int32_t(std::llrint(target.PixelsPerInchX / 300.0L)) + 1;
    return perInch * plot.WidthLine;
}
