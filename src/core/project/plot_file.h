#pragma once

// The engine's plot-data file (".tv4p"), read into the eight result graphs and
// the project's result arrays, and the enabling rule of the result buttons.
//
// Layout: a sequence of blocks, one per analysis case (the single case, the
// short and long term, or one construction stage); line breaks carry no
// meaning. Block 1's curve count C is also the number of blocks. Each block:
//   P                      pressure points, then P x (depth, total, soils, surcharge)
//   U                      1 English (inches, pound-inches, pounds), else SI
//   K                      p-y curves, then K x (depth, N, N x (y, p))
//   C                      result curves
//   N, ignored integer     result points, then N x (depth, deflection, moment,
//                          shear, reaction)
// Words after the last block are not read.

#include <cstdint>
#include <string>

class ProjectHost;
class TGridTable;
class TProgramData;
struct TResultGraphs;

// Counts beyond these are read errors: they are the sizes of the project's
// result arrays, and no engine writes more.
inline constexpr int32_t MaxPlotBlocks = 11;
inline constexpr int32_t MaxPlotPoints = 301;
inline constexpr int32_t MaxFirstBlockPYCurves = 51;

// Empties the points of every graph's main list, then reads fileName into the
// graphs and project's result arrays. newSoil is the soil-layer table, from
// which the soil column beside the deflection-moment-shear graph is built.
// True when the whole file was read; after a read error, with showErrors, the
// host shows "An error occured in running the main program."; the result is
// False and what was stored before the error stays. Only read errors
// (EInOutError) are caught.
bool ReadPlotFile(const std::string& fileName, bool showErrors, TResultGraphs& graphs,
                  TProgramData& project, const TGridTable& newSoil, ProjectHost& host);

// Which tool-bar buttons that open results are enabled. The main window's
// UpdateResultButtons applies it after a read, and its Graphics menu applies
// it to its entries each time the menu opens.
struct TResultButtons {
    bool Deflection = false;             // SpeedButton8, pltDef
    bool Moment = false;                 // SpeedButton11, pltMom
    bool Shear = false;                  // SpeedButton10, pltShear
    bool SoilReaction = false;           // SpeedButton12, pltSoil
    bool PYCurves = false;               // SpeedButton13, pltPY
    bool EarthPressure = false;          // SpeedButton9, pltLD
    bool DeflectionMomentShear = false;  // SpeedButton19, pltDMS
    bool OutputFile = false;             // SpeedButton5, "View Output File"
};

// A graph's button needs loaded results, the ".tv4p" file beside the project's
// data file, and a first curve of at least two points; the combined graph's
// button needs the deflection, moment and shear buttons; the report's only
// the ".tv4o" file.
TResultButtons ResultButtonStates(bool plotLoaded, const std::string& projectFileName,
                                  const TResultGraphs& graphs);

