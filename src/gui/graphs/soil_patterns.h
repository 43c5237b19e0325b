#pragma once

#include <QBrush>
#include <cstdint>

// The brush that fills a soil layer of a fill code: black hatches (codes 2 to 6) that leave what
// lies beneath, tiled black-on-white pictures (1 and 7 to 12) that cover it, solid grey for the
// wall bar, no brush for any other code. The printed page tiles the coarser printer pictures.
QBrush SoilLayerBrush(int32_t fill, bool printer);
