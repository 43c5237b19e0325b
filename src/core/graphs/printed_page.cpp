/*
 * Turns page margins into the pixel rectangle a graph print may fill, scaling each margin by its
 * axis's resolution and then measuring from the corner of the printable area.
 */
#include "core/graphs/printed_page.h"

#include <algorithm>
#include <cmath>

namespace {

int32_t MarginPixels(int32_t thousandths, int32_t pixelsPerInch, int32_t edge)
{
    // Kept inside 32 bits: a margin beyond the paper gives an empty page, never an overflow.
    constexpr long double limit = 1 << 30;
    const long double pixels = std::clamp(
        std::nearbyint(static_cast<long double>(thousandths) * pixelsPerInch / 1000), -limit, limit);
    return std::max(static_cast<int32_t>(pixels), edge);
}

} // namespace

TPixelRect PrintedPageRect(const TPrinterPage& printer, const TPageMargins& margins)
{
    const int32_t left = MarginPixels(margins.Left, printer.PixelsPerInchX, printer.OffsetX);
    const int32_t right = MarginPixels(margins.Right, printer.PixelsPerInchX, printer.OffsetX);
    const int32_t top = MarginPixels(margins.Top, printer.PixelsPerInchY, printer.OffsetY);
    const int32_t bottom = MarginPixels(margins.Bottom, printer.PixelsPerInchY, printer.OffsetY);
    // At 600 pixels per inch, with an offset of 150 and a width of 4800, margins of 1000 become
    // 600 pixels: left is 450 and right is 4800 + 150 - 600 = 4350.
    return {left - printer.OffsetX, top - printer.OffsetY,
            printer.Width + printer.OffsetX - right, printer.Height + printer.OffsetY - bottom};
}
