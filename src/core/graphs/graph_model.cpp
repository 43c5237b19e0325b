/*
 * Holds a graph's four curve lists and the lifetime of its window. The four families of accessors
 * differ only in the list they hand to the shared helpers. New curves take their point count and
 * number from the main list, whichever list they join. Setting a point count on an empty list has
 * no effect, so create the curves first and size them afterwards. ShowPlot obtains the window from
 * the host and owns it until FormClosed or the destructor lets it go.
 */
#include "core/graphs/graph_model.h"

#include <algorithm>

#include "core/tables/number_format.h"

namespace {

// Appends without leaking the object when the list refuses it or runs out of memory.
template <class T, class... Args>
void AppendNew(TObjectList<T>& list, Args&... args)
{
    auto object = std::make_unique<T>(args...);
    list.Add(object.get());
    // Given up only once Add has returned; if Add throws, the unique_ptr still frees the object.
    object.release();
}

int32_t ListPointCount(const TObjectList<TLine>& list)
{
    return list.Count() == 0 ? 0 : list.GetItem(0)->PointCount();
}

void SetListPointCount(TObjectList<TLine>& list, int32_t n)
{
    for (int32_t i = 0; i < list.Count(); ++i)
        list.GetItem(i)->SetPointCount(n);
}

void SetListLineCount(TObjectList<TLine>& list, int32_t n, TGraphPlot& plot)
{
    // A negative n would keep the deleting loop running on an empty list.
    n = std::max<int32_t>(n, 0);
    while (list.Count() > n)
        list.Delete(list.Count() - 1);
    // The main list grows with each pass, so going from 3 to 5 curves numbers the new ones 4 and
    // 5. Another list leaves the main count alone: with 3 main curves, each curve added there gets
    // number 4.
    while (list.Count() < n)
        AppendNew(list, plot);
}

} // namespace

TLine::TLine(TGraphPlot& plot) : Plot(plot)
{
    // Counted before this curve joins any list, so curves appended one by one to the main list
    // are numbered 1, 2, 3 ...
    SetPointCount(plot.PointCount());
    Number = plot.LineCount() + 1;
}

int32_t TLine::PointCount() const
{
    return Points.Count();
}

TFloatPoint& TLine::GetPoint(int32_t j)
{
    return *Points.GetItem(j);
}

const TFloatPoint& TLine::GetPoint(int32_t j) const
{
    return *Points.GetItem(j);
}

void TLine::SetPointCount(int32_t n)
{
    // As for curves, a negative count must not reach the deleting loop.
    n = std::max<int32_t>(n, 0);
    while (Points.Count() > n)
        Points.Delete(Points.Count() - 1);
    while (Points.Count() < n)
        AppendNew(Points);
}

std::string TLine::GetName(char decimalSeparator) const
{
    if (!Name.empty())
        return Name;
    // Built on each call, so a change to the graph's CurveName renames every unnamed curve at
    // once; Number 3 gives "Curve #3" with the default.
    return Plot.CurveName + FormatGeneral(Number, 15, decimalSeparator);
}

TGraphPlot::TGraphPlot() = default;

TGraphPlot::~TGraphPlot()
{
    // Taken out first: the window may report its closing while it is being freed.
    std::unique_ptr<TGraphWindow> form = std::move(PlotForm_);
    // A FormClosed call from here finds PlotForm_ empty and releases nothing. The curve lists are
    // members and are destroyed after this body, so they still exist while the window goes.
    form.reset();
}

void TGraphPlot::SetUnits(int32_t value)
{
    units_ = std::clamp<int32_t>(value, 1, 3);
}

int32_t TGraphPlot::LineCount() const { return Lines.Count(); }
TLine& TGraphPlot::GetLine(int32_t i) { return *Lines.GetItem(i); }
const TLine& TGraphPlot::GetLine(int32_t i) const { return *Lines.GetItem(i); }
int32_t TGraphPlot::PointCount() const { return ListPointCount(Lines); }
// In the point accessors i picks the curve and j the point within it; either index can raise the
// list's error.
TFloatPoint& TGraphPlot::GetPoint(int32_t i, int32_t j) { return GetLine(i).GetPoint(j); }
const TFloatPoint& TGraphPlot::GetPoint(int32_t i, int32_t j) const { return GetLine(i).GetPoint(j); }
void TGraphPlot::SetPointCount(int32_t n) { SetListPointCount(Lines, n); }
// The graph passes itself along because each new curve keeps a reference to it and reads its main
// list.
void TGraphPlot::SetLineCount(int32_t n) { SetListLineCount(Lines, n, *this); }

int32_t TGraphPlot::LayerLineCount() const { return LayerLines.Count(); }
TLine& TGraphPlot::GetLayerLine(int32_t i) { return *LayerLines.GetItem(i); }
const TLine& TGraphPlot::GetLayerLine(int32_t i) const { return *LayerLines.GetItem(i); }
int32_t TGraphPlot::LayerPointCount() const { return ListPointCount(LayerLines); }
TFloatPoint& TGraphPlot::GetLayerPoint(int32_t i, int32_t j) { return GetLayerLine(i).GetPoint(j); }
const TFloatPoint& TGraphPlot::GetLayerPoint(int32_t i, int32_t j) const
{
    return GetLayerLine(i).GetPoint(j);
}
void TGraphPlot::SetLayerPointCount(int32_t n) { SetListPointCount(LayerLines, n); }
// New layer curves start with the main list's point count, not LayerPointCount(); call
// SetLayerPointCount afterwards when the layers need a different one.
void TGraphPlot::SetLayerLineCount(int32_t n) { SetListLineCount(LayerLines, n, *this); }

int32_t TGraphPlot::LineCount2() const { return Lines2.Count(); }
TLine& TGraphPlot::GetLine2(int32_t i) { return *Lines2.GetItem(i); }
const TLine& TGraphPlot::GetLine2(int32_t i) const { return *Lines2.GetItem(i); }
int32_t TGraphPlot::PointCount2() const { return ListPointCount(Lines2); }
TFloatPoint& TGraphPlot::GetPoint2(int32_t i, int32_t j) { return GetLine2(i).GetPoint(j); }
const TFloatPoint& TGraphPlot::GetPoint2(int32_t i, int32_t j) const { return GetLine2(i).GetPoint(j); }
void TGraphPlot::SetPointCount2(int32_t n) { SetListPointCount(Lines2, n); }
// Here too new curves are sized by the main list, so a middle graph with its own number of points
// needs SetPointCount2 after this.
void TGraphPlot::SetLineCount2(int32_t n) { SetListLineCount(Lines2, n, *this); }

int32_t TGraphPlot::LineCount3() const { return Lines3.Count(); }
TLine& TGraphPlot::GetLine3(int32_t i) { return *Lines3.GetItem(i); }
const TLine& TGraphPlot::GetLine3(int32_t i) const { return *Lines3.GetItem(i); }
int32_t TGraphPlot::PointCount3() const { return ListPointCount(Lines3); }
TFloatPoint& TGraphPlot::GetPoint3(int32_t i, int32_t j) { return GetLine3(i).GetPoint(j); }
const TFloatPoint& TGraphPlot::GetPoint3(int32_t i, int32_t j) const { return GetLine3(i).GetPoint(j); }
void TGraphPlot::SetPointCount3(int32_t n) { SetListPointCount(Lines3, n); }
void TGraphPlot::SetLineCount3(int32_t n) { SetListLineCount(Lines3, n, *this); }

void TGraphPlot::ShowPlot(GraphHost& host)
{
    // An open window is kept as it is, so changes made to the graph since it was built do not
    // cause a new one to be created.
    if (!PlotForm_)
        PlotForm_ = host.CreateGraphWindow(*this);
    // The window may close itself while it is shown; then there is nothing left to restore.
    if (PlotForm_)
        PlotForm_->Show();
    // PlotForm_ is tested again because a FormClosed call during Show empties it.
    if (PlotForm_ && PlotForm_->IsMinimized())
        PlotForm_->Restore();
}

// Uses release() because reset() would delete a window that is already being destroyed. With no
// window held it does nothing.
void TGraphPlot::FormClosed()
{
    // The window is freeing itself; owning it no longer.
    (void)PlotForm_.release();
}
