#pragma once

#include <cstdint>

#include "core/graphs/graph_scales.h"

// What a graph print needs of the printer, in device pixels.
struct TPrinterPage {
    int32_t PixelsPerInchX = 0;
    int32_t PixelsPerInchY = 0;
    // The printable area's left and top edge from the paper's edge.
    int32_t OffsetX = 0;
    int32_t OffsetY = 0;
    // The printable area.
    int32_t Width = 0;
    int32_t Height = 0;
};

// The page margins of a graph print, in thousandths of an inch.
struct TPageMargins {
    int32_t Left = 1000;
    int32_t Top = 1000;
    int32_t Right = 1000;
    int32_t Bottom = 1000;
};

// The area inside the margins, in the coordinates of the printable area. A margin narrower than
// the unprintable edge is widened to it; the paper is taken to have equal unprintable edges on
// opposite sides.
TPixelRect PrintedPageRect(const TPrinterPage& printer, const TPageMargins& margins);
