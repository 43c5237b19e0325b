#pragma once

// What the side view of the wall draws and where: the wall block and the
// region shown, the mapping between that region and the pixels of the window
// or of the printed page, the items of one picture in drawing order, and the
// depth under the pointer. The window and the page only paint these items.
//
// World coordinates: x across the wall, 0 on its axis, growing towards the
// excavation side; y downwards, the top of the wall at y = 0.1 L (L the wall
// length). Both in the project's length unit (inches in English units).

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

class TMainState;
class TProgramData;

struct TWorldPoint {
    long double X = 0;
    long double Y = 0;
};

struct TWorldExtent {
    long double XMin = 0;
    long double XMax = 0;
    long double YMin = 0;
    long double YMax = 0;
};

// True when the extent has no width or no height.
bool IsDegenerate(const TWorldExtent& extent);

struct TWallRect {
    TWorldPoint TopLeft;
    TWorldPoint TopRight;
    TWorldPoint BottomLeft;
    TWorldPoint BottomRight;
};

struct TPixel {
    int32_t X = 0;
    int32_t Y = 0;
};
bool operator==(const TPixel& a, const TPixel& b);

// What one drawing reads from the input tables. Texts are Windows-1252.
struct TSideViewLayer {
    long double Bottom = 0;  // depth at the bottom of the layer, in the table's units (feet in English units)
    std::string Name;        // empty for a soil type outside 1..7: no label
    std::string Parameters;  // the line under the name
};

struct TSideViewTables {
    std::vector<TSideViewLayer> Layers;   // NewSoil
    std::vector<int32_t> RestraintNodes;  // SoilLayer
    std::vector<int32_t> PYCurveNodes;    // PYCurves
    std::vector<int32_t> SpringNodes;     // SoilStrength, the start node of each row
};

// Reads the soil layers and the marked nodes from the main window's tables;
// reals in the labels are written with the given decimal separator.
TSideViewTables ReadSideViewTables(const TMainState& main, char decimalSeparator);

// The name and parameter line of a layer from its soil type (1..7) and the
// values of the second row of its parameter sub-table (column order).
// Both texts are empty for an unknown type.
struct TLayerLabel {
    std::string Name;
    std::string Parameters;
};
TLayerLabel LayerLabel(int32_t soilType, const std::vector<long double>& values, char decimalSeparator);

// The depth read-out: "  Depth: " and the depth with one decimal.
std::string DepthCaption(long double depth, char decimalSeparator);

// Items of a picture.
struct TSideViewLine {
    TPixel From;
    TPixel To;
    int32_t PenWidth = 1;
};
// Text whose top-left corner is At.
struct TSideViewText {
    TPixel At;
    std::string Text;
    // A layer label stands over the window colour on the screen and on no
    // background on the page; the other texts stand on white.
    bool LayerLabel = false;
};
// The wall, filled with the window-text colour: corners top-left, top-right,
// bottom-right, bottom-left.
struct TSideViewWall {
    std::array<TPixel, 4> Corners;
    int32_t PenWidth = 1;
};
// A white circle inside the box from TopLeft to BottomRight.
struct TSideViewCircle {
    TPixel TopLeft;
    TPixel BottomRight;
    int32_t PenWidth = 1;
};
using TSideViewItem = std::variant<TSideViewLine, TSideViewText, TSideViewWall, TSideViewCircle>;

enum class TSideViewTarget { Screen, Page };

// A drawing surface: the window's client area or the printed page, in its pixels.
struct TSideViewSurface {
    TSideViewTarget Target = TSideViewTarget::Screen;
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t TextHeight = 0;  // of the surface's font, for the second line of a label
};

// The side view's wall block and the region it shows; rebuilt from the
// project at every activation, fitted to the client area at every resize.
class TSideViewGeometry {
public:
    // The region shown before the first rebuild: X -10 .. 10, Y 0 .. 10.
    TSideViewGeometry();

    // Replaces the wall block and the world extent from the project. Without
    // wall sections there is no block and the extent stays as it was.
    void Rebuild(const TProgramData& project, int32_t sectionRows);
    // Widens the world extent to the client area's aspect ratio about the
    // world origin. False, and the view untouched, when the world extent is
    // degenerate or the client area empty.
    bool Fit(int32_t width, int32_t height);

    // A picture can be drawn: both extents have a width and a height.
    bool CanDraw() const;
    // The items in drawing order; none when nothing can be drawn.
    std::vector<TSideViewItem> Picture(const TProgramData& project, const TSideViewTables& tables,
                                       const TSideViewSurface& surface) const;
    // The caption for the pointer at pixel row `pixelY` of a client area
    // `height` high; none when the world extent is degenerate.
    std::optional<std::string> DepthAt(int32_t pixelY, int32_t height, const TProgramData& project,
                                       char decimalSeparator) const;

    TPixel WorldToScreen(long double x, long double y, int32_t width, int32_t height) const;
    TWorldPoint ScreenToWorld(int32_t x, int32_t y, int32_t width, int32_t height) const;
    TPixel WorldToPage(long double x, long double y, int32_t pageWidth, int32_t pageHeight) const;

    const std::vector<TWallRect>& WallRects() const { return wallRects_; }
    const TWorldExtent& WorldExtent() const { return worldExtent_; }
    const TWorldExtent& ViewExtent() const { return viewExtent_; }

private:
    std::vector<TWallRect> wallRects_;
    TWorldExtent worldExtent_;
    TWorldExtent viewExtent_;
};
