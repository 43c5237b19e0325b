#pragma once

#include <string>

#include "core/graphs/graph_model.h"
#include "core/graphs/graph_scales.h"

// The mouse commands of a graph window on its single graph: the rubber-band zoom, the zoom-out
// and the cursor read-out. Pixels are those of the window's layout.

// Whether the pixel lies in the rectangle, its edges included.
bool InsideRect(TPixelPoint pixel, const TPixelRect& rect);

// Each coordinate moved onto the nearest edge when it lies outside.
TPixelPoint ClampToRect(TPixelPoint pixel, const TPixelRect& rect);

// The extents of a band from start to end, both inside rect, read on the current extents. Along
// an axis whose band spans less than a twentieth of the full range, the window is that twentieth
// centred on the band and shifted back inside the full range.
TExtents ZoomedExtents(TPixelPoint start, TPixelPoint end, const TExtents& current,
                       const TExtents& full, const TPixelRect& rect, bool xOnTop);

// A right click at pixel: along each axis the shown range doubles around the pressed value, kept
// inside the full range and never larger than it.
TExtents ZoomedOutExtents(TPixelPoint pressed, const TExtents& current, const TExtents& full,
                          const TPixelRect& rect, bool xOnTop);

// The window caption while the cursor is over the graph: the graph's caption, " X: ", the X value,
// " Y: " and the Y value, with 5 significant digits.
std::string CursorReadout(const std::string& caption, const TFloatPoint& point,
                          char decimalSeparator);
