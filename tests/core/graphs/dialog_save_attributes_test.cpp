/*
 * Checks how a resolution and a size in inches become the pixel sides of a bitmap, or no result
 * when a side does not fit 32 bits. The resolution is rounded first, then the product for each
 * side.
 */
#include "core/graphs/dialog_save_attributes.h"

#include <cfenv>
#include <optional>

#include <gtest/gtest.h>

namespace {

TEST(SavedBitmapSize, SidesAreRoundedHalvesToEven)
{
    struct Case {
        long double pixelsPerInch;
        long double height;
        long double width;
        int32_t pixelsHigh;
        int32_t pixelsWide;
    };
    // Rounding the resolution first shows in 72.5 x 4: 72 gives 288, where 72.5 would give 290.
    const Case cases[] = {
        {72, 4, 6, 288, 432},
        {75, 2.5L, 2.5L, 188, 188},      // 187.5 goes up to the even 188
        {73, 2.5L, 3.5L, 182, 256},      // 182.5 down to 182, 255.5 up to 256
        {72.5L, 4, 6, 288, 432},         // the resolution is rounded first: 72
        {73.5L, 2, 2, 148, 148},         // 74
        {96, 2.01L, 2.0051L, 193, 192},
        {1, 2147483647.0L, 2, 2147483647, 2},
    };
    for (const Case& c : cases) {
        const std::optional<TBitmapSize> size = SavedBitmapSize(c.pixelsPerInch, c.height, c.width);
        ASSERT_TRUE(size) << double(c.pixelsPerInch);
        EXPECT_EQ(size->Height, c.pixelsHigh) << double(c.pixelsPerInch) << " " << double(c.height);
        EXPECT_EQ(size->Width, c.pixelsWide) << double(c.pixelsPerInch) << " " << double(c.width);
    }
}

TEST(SavedBitmapSize, SidesPastThe32BitRangeGiveNoBitmapAndNoArithmeticFault)
{
    struct Case {
        long double pixelsPerInch;
        long double height;
        long double width;
    };
    // The last two rows hold values near the top of the 80-bit range, where the plain product
    // would overflow.
    const Case cases[] = {
        {2147483647.0L, 2, 2},
        {1, 2147483647.5L, 2},          // rounds to 2147483648
        {1, 2, 2147483648.0L},
        {10, 1.18973149535723176e4932L, 6},
        {2147483647.0L, 4, 1.18973149535723176e4932L},
    };
    for (const Case& c : cases) {
        // The flags are sticky, so those left by earlier arithmetic have to be cleared for the
        // check below to speak for this call alone.
        std::feclearexcept(FE_ALL_EXCEPT);
        EXPECT_FALSE(SavedBitmapSize(c.pixelsPerInch, c.height, c.width))
            << double(c.pixelsPerInch) << " " << double(c.height) << " " << double(c.width);
        EXPECT_FALSE(std::fetestexcept(FE_OVERFLOW | FE_INVALID | FE_DIVBYZERO));
    }
}

} // namespace
