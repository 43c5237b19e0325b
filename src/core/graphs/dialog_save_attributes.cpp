#include "core/graphs/dialog_save_attributes.h"

#include <cmath>
#include <limits>

namespace {

constexpr long double LargestSide = std::numeric_limits<int32_t>::max();

// The side in whole pixels, or nothing past the 32-bit range. The test comes before the
// product, which could overflow for the largest entries the fields accept.
std::optional<int32_t> Side(long double pixelsPerInch, long double inches)
{
    if (!(pixelsPerInch > 0) || !(inches >= 0) || inches > (LargestSide + 0.5L) / pixelsPerInch)
        return std::nullopt;
    const long double pixels = std::nearbyint(pixelsPerInch * inches);
    if (pixels > LargestSide)
        return std::nullopt;
    return static_cast<int32_t>(pixels);
}

} // namespace

std::optional<TBitmapSize> SavedBitmapSize(long double pixelsPerInch, long double heightInches,
                                           long double widthInches)
{
    const long double wholePixelsPerInch = std::nearbyint(pixelsPerInch);
    const std::optional<int32_t> height = Side(wholePixelsPerInch, heightInches);
    const std::optional<int32_t> width = Side(wholePixelsPerInch, widthInches);
    if (!height || !width)
        return std::nullopt;
    return TBitmapSize{*width, *height};
}
