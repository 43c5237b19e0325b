#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/graphs/graph_host.h"
#include "core/tables/object_list.h"

// One point of a curve, in the units named by the axis captions.
struct TFloatPoint {
    long double X = 0;
    long double Y = 0;
};

// A named curve of a graph. It starts with as many points as the graph's main list and is
// numbered after the main list's curves, whichever list it joins.
class TLine {
public:
    explicit TLine(TGraphPlot& plot);
    virtual ~TLine() = default;
    TLine(const TLine&) = delete;
    TLine& operator=(const TLine&) = delete;

    int32_t PointCount() const;
    // Raises the list's index error for j outside 0 .. PointCount() - 1.
    TFloatPoint& GetPoint(int32_t j);
    const TFloatPoint& GetPoint(int32_t j) const;
    // Drops points from the end or appends (0, 0) points; a negative count counts as 0.
    void SetPointCount(int32_t n);
    // Name, or else the graph's CurveName followed by Number (15 significant digits).
    std::string GetName(char decimalSeparator) const;

    // The plot-data reader keeps a p-y curve's depth here.
    long double Number = 0;
    // Empty means the default name is shown.
    std::string Name;
    bool Visible = true;
    // Takes part in the graph window: legend, menu entry, drawing and colour numbering.
    bool Active = true;
    TGraphPlot& Plot;

private:
    TObjectList<TFloatPoint> Points;
};

// A result graph: four lists of curves and the settings its graph window shows them with.
// The lists are the main list (the single graph, or the left of three), the layer list
// (soil-layer column, then the wall), and the middle and right graphs of three.
class TGraphPlot {
public:
    TGraphPlot();
    // Frees the graph window first, if there is one.
    ~TGraphPlot();
    TGraphPlot(const TGraphPlot&) = delete;
    TGraphPlot& operator=(const TGraphPlot&) = delete;

    // Settings kept with the main window's definition.
    std::string CurveName = "Curve #";
    std::string Caption;
    bool ShowLegend = true;
    bool ShowLayers = false;
    bool ShowWall = false;
    bool ShowThree = false;
    bool ShowFontWidth = true;
    // Soil-layer entries at the head of the layer list; the two wall entries follow.
    int32_t WallLineCount = 0;
    // A marker at every N-th point; 0 draws none.
    int32_t Markers = 1;
    // Text size in tenths of the target's font height.
    int32_t SizeFont = 10;
    // Legend font in points before scaling by SizeFont.
    int32_t LegendFont = 11;
    int32_t WidthLine = 1;
    int32_t Units() const { return units_; }
    // 1 English, 2 SI, 3 unit tokens shown as they are; other values are clamped to 1..3.
    void SetUnits(int32_t value);
    std::string XCaption;
    std::string XUnits;
    // True: X axis along the top with Y growing downwards.
    bool XOnTop = true;
    std::string YCaption;
    std::string YUnits;
    std::string XCaption2;
    std::string XUnits2;
    std::string YCaption2;
    std::string YUnits2;
    std::string XCaption3;
    std::string XUnits3;
    std::string YCaption3;
    std::string YUnits3;
    // Asked for the legend name of each active curve as the graph window is built.
    std::function<void(int32_t index, std::string& value)> onGetCaption;

    // Only the first 20 curves start active in a new graph window.
    bool LimitActiveCurves = true;
    std::string Title;
    bool TitleOnTop = false;

    // The same family for each list. A list's point count is that of its first curve (0 for
    // an empty list). SetPointCount acts on every curve and does nothing on an empty list;
    // SetLineCount drops curves from the end or appends new ones. Negative counts count as 0;
    // an index outside a list raises the list's index error.
    int32_t LineCount() const;
    TLine& GetLine(int32_t i);
    const TLine& GetLine(int32_t i) const;
    int32_t PointCount() const;
    TFloatPoint& GetPoint(int32_t i, int32_t j);
    const TFloatPoint& GetPoint(int32_t i, int32_t j) const;
    void SetPointCount(int32_t n);
    void SetLineCount(int32_t n);

    int32_t LayerLineCount() const;
    TLine& GetLayerLine(int32_t i);
    const TLine& GetLayerLine(int32_t i) const;
    int32_t LayerPointCount() const;
    TFloatPoint& GetLayerPoint(int32_t i, int32_t j);
    const TFloatPoint& GetLayerPoint(int32_t i, int32_t j) const;
    void SetLayerPointCount(int32_t n);
    void SetLayerLineCount(int32_t n);

    int32_t LineCount2() const;
    TLine& GetLine2(int32_t i);
    const TLine& GetLine2(int32_t i) const;
    int32_t PointCount2() const;
    TFloatPoint& GetPoint2(int32_t i, int32_t j);
    const TFloatPoint& GetPoint2(int32_t i, int32_t j) const;
    void SetPointCount2(int32_t n);
    void SetLineCount2(int32_t n);

    int32_t LineCount3() const;
    TLine& GetLine3(int32_t i);
    const TLine& GetLine3(int32_t i) const;
    int32_t PointCount3() const;
    TFloatPoint& GetPoint3(int32_t i, int32_t j);
    const TFloatPoint& GetPoint3(int32_t i, int32_t j) const;
    void SetPointCount3(int32_t n);
    void SetLineCount3(int32_t n);

    // Creates the graph window through host on first use, else reuses the open one (it is not
    // rebuilt); shows it and restores it when minimised.
    void ShowPlot(GraphHost& host);
    bool HasForm() const { return PlotForm_ != nullptr; }
    TGraphWindow* PlotForm() const { return PlotForm_.get(); }
    // Called by the graph window as it frees itself on closing: the graph forgets it without
    // freeing it, so that the next ShowPlot builds a new window.
    void FormClosed();

private:
    int32_t units_ = 1;
    TObjectList<TLine> Lines;
    TObjectList<TLine> LayerLines;
    TObjectList<TLine> Lines2;
    TObjectList<TLine> Lines3;
    std::unique_ptr<TGraphWindow> PlotForm_;
};
