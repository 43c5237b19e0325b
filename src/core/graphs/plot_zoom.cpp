/*
 * Works out which part of a graph is shown after a rubber-band zoom or a zoom-out click, and
 * supplies the pixel tests and caption text that go with the mouse. Both zooms turn pixels into
 * data values on the current extents, then treat X and Y independently, each through one helper
 * that keeps the new range inside the full one. No state is kept here: the caller gets new extents
 * back.
 */
#include "core/graphs/plot_zoom.h"

#include <algorithm>
#include <utility>

#include "core/graphs/graph_format.h"

namespace {

// One axis of a band: the smaller value low, widened to a twentieth of the full range when
// narrower, and moved back inside the full range.
void ZoomAxis(long double a, long double b, long double fullMin, long double fullMax,
              long double& low, long double& high)
{
    low = std::min(a, b);
    high = std::max(a, b);
    const long double full = fullMax - fullMin;
    // With a full range of 0 to 100, a band from 1 to 2 is too narrow (100 > 20). The centre 1.5
    // gives -1 to 4, and the shift at the lower edge makes it 0 to 5. A band of zero width is
    // widened in the same way.
    if (full > 20 * (high - low)) {
        const long double centre = (low + high) / 2;
        low = centre - full / 40;
        high = centre + full / 40;
        if (low < fullMin) {
            high += fullMin - low;
            low = fullMin;
        }
        if (high > fullMax) {
            low -= high - fullMax;
            high = fullMax;
        }
    }
}

void ZoomOutAxis(long double pressed, long double currentMin, long double currentMax,
                 long double fullMin, long double fullMax, long double& low, long double& high)
{
    // The whole current width becomes the new half-width, which doubles the range. With 40 to 60
    // shown of 0 to 100, a press at 45 gives 25 to 65, and a press at 10 moves the centre to 20
    // and gives 0 to 40.
    const long double half = std::min(currentMax - currentMin, (fullMax - fullMin) / 2);
    long double centre = pressed;
    if (centre < fullMin + half)
        centre = fullMin + half;
    if (centre > fullMax - half)
        centre = fullMax - half;
    low = centre - half;
    high = centre + half;
}

} // namespace

bool InsideRect(TPixelPoint pixel, const TPixelRect& rect)
{
    return pixel.X >= rect.Left && pixel.X <= rect.Right && pixel.Y >= rect.Top &&
           pixel.Y <= rect.Bottom;
}

TPixelPoint ClampToRect(TPixelPoint pixel, const TPixelRect& rect)
{
    // Left before Right: a rectangle turned inside out by a tiny window still gives one answer.
    pixel.X = std::max(std::min(pixel.X, rect.Right), rect.Left);
    pixel.Y = std::max(std::min(pixel.Y, rect.Bottom), rect.Top);
    return pixel;
}

TExtents ZoomedExtents(TPixelPoint start, TPixelPoint end, const TExtents& current,
                       const TExtents& full, const TPixelRect& rect, bool xOnTop)
{
    const TFloatPoint a = PixelToData(start, current, rect, xOnTop);
    const TFloatPoint b = PixelToData(end, current, rect, xOnTop);
    TExtents zoomed;
    ZoomAxis(a.X, b.X, full.XMin, full.XMax, zoomed.XMin, zoomed.XMax);
    ZoomAxis(a.Y, b.Y, full.YMin, full.YMax, zoomed.YMin, zoomed.YMax);
    return zoomed;
}

TExtents ZoomedOutExtents(TPixelPoint pressed, const TExtents& current, const TExtents& full,
                          const TPixelRect& rect, bool xOnTop)
{
    const TFloatPoint at = PixelToData(pressed, current, rect, xOnTop);
    TExtents zoomed;
    ZoomOutAxis(at.X, current.XMin, current.XMax, full.XMin, full.XMax, zoomed.XMin, zoomed.XMax);
    ZoomOutAxis(at.Y, current.YMin, current.YMax, full.YMin, full.YMax, zoomed.YMin, zoomed.YMax);
    return zoomed;
}

std::string CursorReadout(const std::string& caption, const TFloatPoint& point,
                          char decimalSeparator)
{
    return caption + " X: " + FormatGraphNumber(point.X, 5, decimalSeparator) +
           " Y: " + FormatGraphNumber(point.Y, 5, decimalSeparator);
}
