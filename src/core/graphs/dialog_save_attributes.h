#pragma once

#include <cstdint>
#include <optional>

// Pixel size of a saved graph bitmap.
struct TBitmapSize {
    int32_t Width = 0;
    int32_t Height = 0;
};

// The bitmap for a picture of the given inches at the given resolution: the resolution is
// rounded to a whole number first, then each side, halves to the even neighbour. Nothing
// when a side would not fit a bitmap's 32-bit size: no memory could hold it.
std::optional<TBitmapSize> SavedBitmapSize(long double pixelsPerInch, long double heightInches,
                                           long double widthInches);
