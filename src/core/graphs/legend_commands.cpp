#include "core/graphs/legend_commands.h"

#include <algorithm>

TLineNameList ShownLineNames(const TGraphPlot& plot, char decimalSeparator)
{
    TLineNameList names;
    for (int32_t i = 0; i < plot.LineCount(); ++i)
        names.push_back(plot.GetLine(i).GetName(decimalSeparator));
    return names;
}

TActiveFlagList ActiveFlags(const TGraphPlot& plot)
{
    TActiveFlagList flags;
    for (int32_t i = 0; i < plot.LineCount(); ++i)
        flags.push_back(ActiveFlagText(plot.GetLine(i).Active));
    return flags;
}

int32_t LegendCurve(const TGraphPlot& plot, const std::vector<TLegendEntry>& legend, int32_t e)
{
    if (e < 0 || size_t(e) >= legend.size())
        return -1;
    const int32_t curve = legend[size_t(e)].CurveIndex;
    return curve >= 0 && curve < plot.LineCount() ? curve : -1;
}

void ApplyLineNames(TGraphPlot& plot, const TLineNameList& names, std::vector<TLegendEntry>& legend)
{
    const int32_t count = std::min<int32_t>(plot.LineCount(), int32_t(names.size()));
    size_t position = 0;
    for (int32_t i = 0; i < count; ++i) {
        TLine& line = plot.GetLine(i);
        line.Name = names[size_t(i)];
        if (!line.Active)
            continue;
        if (position < legend.size())
            legend[position].Text = line.Name;
        ++position;
    }
}

void ApplyActiveFlags(TGraphPlot& plot, const TLineNameList& names, const TActiveFlagList& flags,
                      std::vector<TLegendEntry>& legend)
{
    const int32_t count =
        std::min({plot.LineCount(), int32_t(names.size()), int32_t(flags.size())});
    legend.clear();
    for (int32_t i = 0; i < count; ++i) {
        TLine& line = plot.GetLine(i);
        line.Active = IsActiveFlag(flags[size_t(i)]);
        if (line.Active)
            legend.push_back({i, names[size_t(i)]});
    }
}
