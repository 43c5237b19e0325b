#pragma once

#include <array>
#include <cstdint>

// Colours of the curves as 0xRRGGBB, indexed by a curve's position among the active curves
// modulo 17. The curves, the legends and the Legend dialog share them.
constexpr std::array<uint32_t, 17> CurveColors = {
    0x000000, // black
    0x0000FF, // blue
    0xFF0000, // red
    0x008000, // green
    0x800080, // purple
    0x800000, // maroon
    0x000080, // navy
    0xFF00FF, // fuchsia
    0x808000, // olive
    0x008080, // teal
    0x808080, // grey
    0x00FF00, // lime
    0x808080, // grey
    0xC0C0C0, // silver
    0xC0C0C0, // silver
    0xFFFF00, // yellow
    0x00FFFF, // aqua
};

// The colour of the curve at a legend position (its position among the active curves).
constexpr uint32_t CurveColor(int32_t legendPosition)
{
    return CurveColors[size_t((legendPosition % 17 + 17) % 17)];
}
