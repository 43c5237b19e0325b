#include "core/graphs/result_graphs.h"

namespace {

struct StoredSettings {
    TGraphPlot TResultGraphs::*graph;
    const char* caption;
    const char* curveName;
    const char* xCaption;
    const char* xUnits;
    const char* yCaption;
    const char* yUnits;
    bool xOnTop;
};

// The plot-data reader later replaces the depth captions and some value captions by texts with
// units; the rest stay as stored here, their unit tokens shown in the graph's unit system.
const StoredSettings storedSettings[] = {
    {&TResultGraphs::pltPY, "p-y Curves", "Depth", "y", "L", "p", "F/L", false},
    {&TResultGraphs::pltDef, "Deflection vs Depth", "Load #", "Deflection", "L", "Depth", "", true},
    {&TResultGraphs::pltMom, "Moment Depth", "Load #", "Bending Moment", "", "Depth", "", true},
    {&TResultGraphs::pltShear, "Shear vs Depth", "Load #", "Shear", "", "Depth", "", true},
    {&TResultGraphs::pltSoil, "Soil Reaction vs Depth", "Load #", "Reaction", "F", "Depth", "", true},
    {&TResultGraphs::pltLD, "Load vs Top Deflection", "Curve #", "Distributed load", "F/L", "Depth", "",
     true},
    {&TResultGraphs::pltDMS, "Deflection, Moment, Shear vs Depth", "Curve #", "Deflection", "L", "Depth",
     "", true},
    {&TResultGraphs::PltCombine, "", "Curve #", "", "F/L", "Depth", "L2", true},
};

} // namespace

TResultGraphs::TResultGraphs()
{
    // Every other setting is stored with the value a new graph already has.
    for (const StoredSettings& stored : storedSettings) {
        TGraphPlot& graph = this->*stored.graph;
        graph.Caption = stored.caption;
        graph.CurveName = stored.curveName;
        graph.XCaption = stored.xCaption;
        graph.XUnits = stored.xUnits;
        graph.YCaption = stored.yCaption;
        graph.YUnits = stored.yUnits;
        graph.XOnTop = stored.xOnTop;
        graph.SetUnits(1);
    }
}

std::array<TGraphPlot*, 8> TResultGraphs::All()
{
    return {&pltDef, &pltMom, &pltShear, &pltSoil, &pltPY, &pltLD, &PltCombine, &pltDMS};
}
