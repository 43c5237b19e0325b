#pragma once

#include <cstdint>
#include <vector>

#include "core/graphs/dialog_lists.h"
#include "core/graphs/graph_model.h"
#include "core/graphs/plot_shapes.h"

// What the graph window's legend commands do to the graph and to its legend, whose entry e is
// the e-th active curve of the main list (legend item e and curve entry e of the Plot menu).

// The shown name of every curve of the main list, active or not, in list order.
TLineNameList ShownLineNames(const TGraphPlot& plot, char decimalSeparator);

// " yes : " or " no  : " for every curve of the main list.
TActiveFlagList ActiveFlags(const TGraphPlot& plot);

// The curve of legend entry e, or -1 when no entry e names a curve of the main list (the graph
// may have been read again with fewer curves while its window was open).
int32_t LegendCurve(const TGraphPlot& plot, const std::vector<TLegendEntry>& legend, int32_t e);

// Every curve takes its name from names, so a default name becomes the curve's own; the entry of
// an active curve, at its position among the active curves, takes the same text.
void ApplyLineNames(TGraphPlot& plot, const TLineNameList& names, std::vector<TLegendEntry>& legend);

// Every curve is active exactly when its flag is " yes : "; the legend then lists the active
// curves in order under their names in names. No limit of 20 applies here.
void ApplyActiveFlags(TGraphPlot& plot, const TLineNameList& names, const TActiveFlagList& flags,
                      std::vector<TLegendEntry>& legend);
