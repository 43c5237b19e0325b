#pragma once

#include <QFontDatabase>
#include <QFontInfo>
#include <QtTest>

#include "gui/graphs/plot_drawing.h"
#include "gui/graphs/plot_form.h"

// Curve i runs straight from (0, 0) to (12 (i + 1), 100) in `points` points, so with one
// curve the scales are 0..12 across and 0..100 down.
inline void FillCurves(TGraphPlot& plot, int32_t curves, int32_t points = 11)
{
    plot.SetLineCount(curves);
    plot.SetPointCount(points);
    for (int32_t i = 0; i < curves; ++i)
        for (int32_t j = 0; j < points; ++j)
            plot.GetPoint(i, j) = {12.0L * (i + 1) * j / (points - 1), 100.0L * j / (points - 1)};
}

// Without the font Qt draws empty boxes and the text, legend and picture checks mean nothing.
inline void VerifyPlotFont()
{
    QVERIFY2(QFontDatabase::families().contains(PlotFontFamily()),
             "the Liberation fonts (fonts-liberation2) are not installed");
    TPlotTarget target;
    QCOMPARE(QFontInfo(SelectPlotFont(target, 400, 10)).family(), PlotFontFamily());
}
