#include "core/project/side_view_geometry.h"

#include <algorithm>
#include <cmath>

#include "core/project/main_state.h"
#include "core/project/program_data.h"
#include "core/tables/number_format.h"
#include "core/tables/routines.h"
#include "core/tables/table_model.h"

namespace {

// Points far off the surface are drawn at this distance instead, which keeps
// the painter's arithmetic in range and looks the same.
constexpr long double PixelLimit = 1000000.0L;

int32_t Pixel(long double value)
{
    if (std::isnan(value)) return 0;
    return static_cast<int32_t>(RoundHalfEven(std::clamp(value, -PixelLimit, PixelLimit)));
}

// The radians per degree the drawing has always used.
constexpr long double RadiansPerDegree = 0.0174533L;

constexpr long double InchesPerFoot = 12;

long double WallLength(const TProgramData& project)
{
    return project.NodeCount * project.IncrementLength;
}

std::string General(long double value, char decimalSeparator)
{
    return FormatGeneral(value, 15, decimalSeparator);
}

// Where the items of the picture go on one surface. The page keeps a tenth of
// its height free above and below and draws the ground from a tenth to nine
// tenths of its width; its pens are wide enough for a printer's pixels.
class TPlacement {
public:
    TPlacement(const TSideViewGeometry& geometry, const TSideViewSurface& surface)
        : geometry_(geometry), view_(geometry.ViewExtent()), surface_(surface),
          page_(surface.Target == TSideViewTarget::Page)
    {
    }

    int32_t Row(long double y) const
    {
        const long double part = (y - view_.YMin) / (view_.YMax - view_.YMin);
        if (page_) return Pixel(0.1L * surface_.Height + 0.8L * surface_.Height * part);
        return Pixel(surface_.Height * part);
    }
    int32_t Column(long double fraction) const { return Pixel(fraction * surface_.Width); }
    int32_t LeftEdge() const { return page_ ? Column(0.1L) : 0; }
    int32_t RightEdge() const { return page_ ? Column(0.9L) : surface_.Width; }

    int32_t LinePen() const { return page_ ? 12 : 1; }
    int32_t MarkerPen() const { return page_ ? 15 : 2; }
    int32_t SpringPen() const { return page_ ? 35 : 5; }
    int32_t CirclePen() const { return page_ ? 35 : 2; }

    TPixel Map(long double x, long double y) const
    {
        return page_ ? geometry_.WorldToPage(x, y, surface_.Width, surface_.Height)
                     : geometry_.WorldToScreen(x, y, surface_.Width, surface_.Height);
    }

    // Stroke k (1..5) of a level ground behind the wall, below the ground line at row.
    TSideViewLine Stroke(int32_t k, int32_t row) const
    {
        if (page_) {
            const int32_t left = Pixel(0.35L * surface_.Height) + 50 * k;
            const int32_t right = Pixel(0.365L * surface_.Height) + 50 * k;
            return {{left, row}, {right, row + 70}, LinePen()};
        }
        return {{100 + 20 * k, row}, {115 + 20 * k, row + 5}, LinePen()};
    }

    // Where a rising backfill slope ends, from the wall side of the ground line.
    TPixel SlopeEnd(long double tangent, int32_t row) const
    {
        const long double fraction = page_ ? 0.2L : 0.25L;
        return {Column(fraction), row - Pixel(fraction * surface_.Width * tangent)};
    }

    int32_t CaptionRow() const { return page_ ? Pixel(0.1L * surface_.Height) : 5; }

private:
    const TSideViewGeometry& geometry_;
    const TWorldExtent& view_;
    const TSideViewSurface& surface_;
    bool page_;
};

}  // namespace

bool operator==(const TPixel& a, const TPixel& b) { return a.X == b.X && a.Y == b.Y; }

bool IsDegenerate(const TWorldExtent& extent)
{
    return extent.XMax - extent.XMin == 0 || extent.YMax - extent.YMin == 0;
}

TLayerLabel LayerLabel(int32_t soilType, const std::vector<long double>& values, char decimalSeparator)
{
    static const char* const names[] = {"Soft clay", "Stiff clay w/free water", "Stiff clay w/o free water",
                                        "Sand", "Silt", "Rock", "Weak Rock"};
    if (soilType < 1 || soilType > 7) return {};
    TLayerLabel label{names[soilType - 1], {}};

    // Columns of the second row: 0 unit weight; 1 cohesion, friction angle or
    // compressive strength; 2 the cohesion of silt.
    const size_t needed = soilType == 5 ? 3 : 2;
    if (values.size() < needed) return label;
    const auto value = [&](size_t column) { return General(values[column], decimalSeparator); };
    const std::string gamma = "; gamma= " + value(0);
    switch (soilType) {
    case 1:
    case 2:
    case 3:
        label.Parameters = "c= " + value(1) + gamma;
        break;
    case 4:
        label.Parameters = "\xF8= " + value(1) + gamma;
        break;
    case 5:
        label.Parameters = "\xF8= " + value(1) + "; c= " + value(2) + gamma;
        break;
    default:
        label.Parameters = "compressive strength= " + value(1) + gamma;
        break;
    }
    return label;
}

TSideViewTables ReadSideViewTables(const TMainState& main, char decimalSeparator)
{
    TSideViewTables tables;

    const TGridTable& soil = main.Table("NewSoil");
    for (int32_t row = 0; row < soil.RowCount(); ++row) {
        std::vector<long double> values;
        if (const TGridTable* parameters = soil.Cell(2, row).AsTable();
            parameters && parameters->RowCount() > 1) {
            const int32_t columns = std::min<int32_t>(parameters->ColumnCount(), 3);
            for (int32_t column = 0; column < columns; ++column)
                values.push_back(parameters->Cell(column, 1).GetFloat());
        }
        TLayerLabel label = LayerLabel(soil.Cell(0, row).GetInteger(), values, decimalSeparator);
        tables.Layers.push_back({soil.Cell(1, row).GetFloat(), std::move(label.Name),
                                 std::move(label.Parameters)});
    }

    const auto nodes = [&](const char* name, int32_t column, std::vector<int32_t>& into) {
        const TGridTable& table = main.Table(name);
        for (int32_t row = 0; row < table.RowCount(); ++row)
            into.push_back(table.Cell(column, row).GetInteger());
    };
    nodes("SoilLayer", 1, tables.RestraintNodes);
    nodes("PYCurves", 0, tables.PYCurveNodes);
    nodes("SoilStrength", 1, tables.SpringNodes);
    return tables;
}

std::string DepthCaption(long double depth, char decimalSeparator)
{
    // One decimal while the whole part has at most five digits, whole numbers
    // with ".0" at six, scientific notation beyond six significant digits.
    const auto scientific = [&] { return "  Depth: " + FormatGeneral(depth, 6, decimalSeparator); };
    if (!(std::fabs(depth) < 1000000.0L)) return scientific();
    int64_t tenths = RoundHalfEven(depth * 10);
    if (tenths <= -1000000 || tenths >= 1000000) {
        const int64_t whole = RoundHalfEven(depth);
        if (whole <= -1000000 || whole >= 1000000) return scientific();
        tenths = whole * 10;
    }
    // A depth just above the wall top reads 0.0, not -0.0.
    const std::string sign = tenths < 0 ? "-" : "";
    const int64_t magnitude = tenths < 0 ? -tenths : tenths;
    return "  Depth: " + sign + std::to_string(magnitude / 10) + decimalSeparator +
           std::to_string(magnitude % 10);
}

TSideViewGeometry::TSideViewGeometry() : worldExtent_{-10, 10, 0, 10} {}

void TSideViewGeometry::Rebuild(const TProgramData& project, int32_t sectionRows)
{
    wallRects_.clear();
    if (sectionRows <= 0) return;

    const long double length = WallLength(project);
    const long double top = 0.1L * length;
    const long double bottom = top + length;
    // The wall is drawn a twentieth of its free height wide.
    const long double half = project.FreeHeight / 20 / 2;
    wallRects_.push_back({{-half, top}, {half, top}, {-half, bottom}, {half, bottom}});

    TWorldExtent extent;
    for (const TWallRect& wall : wallRects_) {
        extent.XMin = std::min({extent.XMin, wall.TopLeft.X, wall.BottomLeft.X});
        extent.XMax = std::max({extent.XMax, wall.TopRight.X, wall.BottomRight.X});
        extent.YMin = std::min(extent.YMin, wall.TopLeft.Y);
        extent.YMax = std::max(extent.YMax, wall.BottomLeft.Y);
    }
    // A margin of 5 per cent; the top margin comes from the wall starting at 0.1 L.
    extent.XMin *= 1.05L;
    extent.XMax *= 1.05L;
    extent.YMin *= 1.05L;
    extent.YMax *= 1.05L;
    worldExtent_ = extent;
}

bool TSideViewGeometry::Fit(int32_t width, int32_t height)
{
    if (IsDegenerate(worldExtent_) || width <= 0 || height <= 0) return false;
    viewExtent_ = worldExtent_;
    const long double aspect = (static_cast<long double>(width) / height) /
                               ((worldExtent_.XMax - worldExtent_.XMin) / (worldExtent_.YMax - worldExtent_.YMin));
    // About the world origin, so the wall stays centred and its top margin at the top.
    if (aspect >= 1) {
        viewExtent_.XMin *= aspect;
        viewExtent_.XMax *= aspect;
    } else {
        viewExtent_.YMin /= aspect;
        viewExtent_.YMax /= aspect;
    }
    return true;
}

bool TSideViewGeometry::CanDraw() const { return !IsDegenerate(worldExtent_) && !IsDegenerate(viewExtent_); }

TPixel TSideViewGeometry::WorldToScreen(long double x, long double y, int32_t width, int32_t height) const
{
    const TWorldExtent& v = viewExtent_;
    return {Pixel(width * (x - v.XMin) / (v.XMax - v.XMin)), Pixel(height * (y - v.YMin) / (v.YMax - v.YMin))};
}

TWorldPoint TSideViewGeometry::ScreenToWorld(int32_t x, int32_t y, int32_t width, int32_t height) const
{
    const TWorldExtent& v = viewExtent_;
    return {static_cast<long double>(x) / width * (v.XMax - v.XMin) + v.XMin,
            static_cast<long double>(y) / height * (v.YMax - v.YMin) + v.YMin};
}

TPixel TSideViewGeometry::WorldToPage(long double x, long double y, int32_t pageWidth, int32_t pageHeight) const
{
    const TWorldExtent& v = viewExtent_;
    return {Pixel(pageWidth * (x - v.XMin) / (v.XMax - v.XMin)),
            Pixel(0.8L * pageHeight * (y - v.YMin) / (v.YMax - v.YMin)) + Pixel(0.1L * pageHeight)};
}

std::optional<std::string> TSideViewGeometry::DepthAt(int32_t pixelY, int32_t height, const TProgramData& project,
                                                      char decimalSeparator) const
{
    if (!CanDraw() || height <= 0) return std::nullopt;
    const long double y = ScreenToWorld(0, pixelY, 1, height).Y;
    return DepthCaption(y - 0.1L * WallLength(project), decimalSeparator);
}

std::vector<TSideViewItem> TSideViewGeometry::Picture(const TProgramData& project, const TSideViewTables& tables,
                                                      const TSideViewSurface& surface) const
{
    std::vector<TSideViewItem> items;
    if (!CanDraw() || surface.Width <= 0 || surface.Height <= 0) return items;
    const TPlacement place(*this, surface);
    const long double top = 0.1L * WallLength(project);
    const long double excavation = top + project.FreeHeight;
    const int32_t groundRow = place.Row(top);
    const int32_t middle = place.Column(0.5L);

    if (project.LoadType == 2 || project.PYType == 2) {
        const long double toWorld = project.Units == 1 ? InchesPerFoot : 1;
        long double layerTop = top;
        for (size_t i = 0; i < tables.Layers.size(); ++i) {
            const TSideViewLayer& layer = tables.Layers[i];
            const long double bottom = layer.Bottom * toWorld + top;
            if (i == 0) {
                items.push_back(TSideViewLine{{place.LeftEdge(), groundRow}, {middle, groundRow}, place.LinePen()});
                const long double slope = project.BackfillSlope;
                if (slope > 0) {
                    const TPixel end = place.SlopeEnd(std::tan(slope * RadiansPerDegree), groundRow);
                    items.push_back(TSideViewLine{{middle, groundRow}, end, place.LinePen()});
                } else if (slope == 0) {
                    for (int32_t k = 1; k <= 5; ++k) items.push_back(place.Stroke(k, groundRow));
                }
            }
            const int32_t bottomRow = place.Row(bottom);
            const int32_t bottomEnd = bottom >= excavation ? place.RightEdge() : middle;
            items.push_back(TSideViewLine{{place.LeftEdge(), bottomRow}, {bottomEnd, bottomRow}, place.LinePen()});
            if (!layer.Name.empty()) {
                const int32_t labelRow = place.Row(layerTop);
                items.push_back(TSideViewText{{place.LeftEdge(), labelRow}, layer.Name, true});
                items.push_back(
                    TSideViewText{{place.LeftEdge(), labelRow + surface.TextHeight}, layer.Parameters, true});
            }
            layerTop = bottom;
        }
    }

    for (const TWallRect& wall : wallRects_) {
        items.push_back(TSideViewWall{{place.Map(wall.TopLeft.X, wall.TopLeft.Y),
                                       place.Map(wall.TopRight.X, wall.TopRight.Y),
                                       place.Map(wall.BottomRight.X, wall.BottomRight.Y),
                                       place.Map(wall.BottomLeft.X, wall.BottomLeft.Y)},
                                      place.LinePen()});
    }

    const int32_t excavationRow = place.Row(excavation);
    items.push_back(TSideViewLine{{place.LeftEdge(), groundRow}, {middle, groundRow}, place.LinePen()});
    items.push_back(TSideViewLine{{middle, excavationRow}, {place.RightEdge(), excavationRow}, place.LinePen()});

    const int32_t half = place.Column(0.01L);
    const auto nodeRow = [&](int32_t node) { return place.Row(node * project.IncrementLength + top); };
    if (project.UseRestraints) {
        const int32_t end = place.Column(0.52L);
        for (int32_t node : tables.RestraintNodes) {
            const int32_t row = nodeRow(node);
            for (int32_t offset : {0, -half, half})
                items.push_back(TSideViewLine{{middle, row}, {end, row + offset}, place.MarkerPen()});
        }
    }
    if (project.UseExternalPY) {
        const int32_t tip = place.Column(0.38L);
        const int32_t barb = place.Column(0.4L);
        for (int32_t node : tables.PYCurveNodes) {
            const int32_t row = nodeRow(node);
            items.push_back(TSideViewLine{{middle, row}, {place.Column(0.45L), row}, place.MarkerPen()});
            items.push_back(TSideViewLine{{place.Column(0.43L), row}, {tip, row}, place.MarkerPen()});
            items.push_back(TSideViewLine{{tip, row}, {barb, row - half}, place.MarkerPen()});
            items.push_back(TSideViewLine{{tip, row}, {barb, row + half}, place.MarkerPen()});
        }
    }
    if (project.UseSprings) {
        for (int32_t node : tables.SpringNodes) {
            const long double depth = node * project.IncrementLength + top;
            // Springs act only where the wall stands free.
            if (depth >= excavation) continue;
            const int32_t row = place.Row(depth);
            items.push_back(TSideViewLine{{middle, row}, {place.Column(0.6L), row}, place.SpringPen()});
        }
    }

    const long double activeWidth = project.ActiveWidth;
    const long double radius = project.SoilResistanceWidth;
    if (activeWidth > 0 && radius > 0) {
        for (int32_t k = 0; k < 5; ++k) {
            const long double centre = 70 + 2 * activeWidth * k;
            const TPixel topLeft = place.Map(400 - radius, centre - radius);
            const TPixel bottomRight = place.Map(400 + radius, centre + radius);
            items.push_back(TSideViewCircle{topLeft, bottomRight, place.CirclePen()});
            if (k == 0) {
                const long double x1 = topLeft.X;
                const long double x2 = bottomRight.X;
                items.push_back(TSideViewText{{Pixel((x1 + x2) / 2 + (x1 - x2) / 10), place.CaptionRow()}, "top view"});
                items.push_back(TSideViewText{{middle, place.CaptionRow()}, "side view"});
            }
        }
    }
    return items;
}
