#pragma once

#include <array>

#include "core/graphs/graph_model.h"

// The eight result graphs of the main window, with the settings they are created with.
struct TResultGraphs {
    TResultGraphs();

    TGraphPlot pltDef;
    TGraphPlot pltMom;
    TGraphPlot pltShear;
    TGraphPlot pltSoil;
    TGraphPlot pltPY;
    TGraphPlot pltLD;
    TGraphPlot PltCombine;
    TGraphPlot pltDMS;

    // The eight in the order above, for what is done to every graph alike.
    std::array<TGraphPlot*, 8> All();
};
