#include "core/graphs/printed_page.h"

#include <string>

#include <gtest/gtest.h>

namespace {

std::string Text(const TPixelRect& rect)
{
    return std::to_string(rect.Left) + "," + std::to_string(rect.Top) + "," +
           std::to_string(rect.Right) + "," + std::to_string(rect.Bottom);
}

TEST(PrintedPageTest, MarginsInDevicePixelsNeverInsideTheUnprintableEdge)
{
    const struct {
        TPrinterPage printer;
        TPageMargins margins;
        const char* expected;
    } cases[] = {
        // One inch at 600 dpi is 600 pixels, 500 of them inside the printable area.
        {{600, 600, 100, 100, 4900, 6400}, {}, "500,500,4400,5900"},
        // 0.1 inch on a printer whose unprintable edge is 0.25 inch prints at 0.25 inch.
        {{300, 300, 75, 75, 2400, 3150}, {100, 100, 100, 100}, "0,0,2400,3150"},
        // Each side by its own margin; x and y by their own resolution.
        {{300, 600, 0, 0, 2550, 6600}, {500, 250, 2000, 1000}, "150,150,1950,6000"},
        // Halves go to the even neighbour: 1.5 pixels become 2, 2.5 become 2.
        {{500, 500, 0, 0, 1000, 1000}, {3, 5, 5, 3}, "2,2,998,998"},
        // Margins wider than the paper leave an empty page.
        {{300, 300, 0, 0, 2550, 3300}, {9000, 1000, 9000, 1000}, "2700,300,-150,3000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Text(PrintedPageRect(c.printer, c.margins)), c.expected);
}

} // namespace
