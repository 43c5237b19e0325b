/*
 * Tests the graph object from its data to its window. Four curve lists share the same rules and
 * run through one parameterised suite, but newly added curves take their number and point count
 * from the main list, whichever list they join. A curve's shown name is worked out when asked for,
 * from its own name or else from the graph's prefix and the number. The window tests use a fake
 * host and window that count calls, and they turn on who frees the window: the graph when it is
 * destroyed, or the window itself after leaving the graph.
 */
#include "core/graphs/graph_model.h"
#include "core/graphs/result_graphs.h"

#include <climits>
#include <set>
#include <vector>

#include <gtest/gtest.h>

namespace {

// ---- Curve lists -------------------------------------------------------------------------------

// One of the four lists of a graph, reached through its own family of operations.
struct ListOps {
    const char* name;
    int32_t (TGraphPlot::*lineCount)() const;
    TLine& (TGraphPlot::*getLine)(int32_t);
    int32_t (TGraphPlot::*pointCount)() const;
    TFloatPoint& (TGraphPlot::*getPoint)(int32_t, int32_t);
    void (TGraphPlot::*setPointCount)(int32_t);
    void (TGraphPlot::*setLineCount)(int32_t);
};

// The entries of a row follow the order of the fields in ListOps. Some share a signature, so two
// swapped ones, such as LineCount and PointCount, would still compile.
const ListOps listOps[] = {
    {"Main", &TGraphPlot::LineCount, &TGraphPlot::GetLine, &TGraphPlot::PointCount, &TGraphPlot::GetPoint,
     &TGraphPlot::SetPointCount, &TGraphPlot::SetLineCount},
    {"Layer", &TGraphPlot::LayerLineCount, &TGraphPlot::GetLayerLine, &TGraphPlot::LayerPointCount,
     &TGraphPlot::GetLayerPoint, &TGraphPlot::SetLayerPointCount, &TGraphPlot::SetLayerLineCount},
    {"Middle", &TGraphPlot::LineCount2, &TGraphPlot::GetLine2, &TGraphPlot::PointCount2,
     &TGraphPlot::GetPoint2, &TGraphPlot::SetPointCount2, &TGraphPlot::SetLineCount2},
    {"Right", &TGraphPlot::LineCount3, &TGraphPlot::GetLine3, &TGraphPlot::PointCount3,
     &TGraphPlot::GetPoint3, &TGraphPlot::SetPointCount3, &TGraphPlot::SetLineCount3},
};

// Each test of this suite runs once per row of listOps, each time with a new fixture and so with
// an empty graph.
class CurveListTest : public ::testing::TestWithParam<ListOps> {
protected:
    int32_t LineCount() const { return (plot.*GetParam().lineCount)(); }
    TLine& Line(int32_t i) { return (plot.*GetParam().getLine)(i); }
    int32_t PointCount() const { return (plot.*GetParam().pointCount)(); }
    TFloatPoint& Point(int32_t i, int32_t j) { return (plot.*GetParam().getPoint)(i, j); }
    void SetPointCount(int32_t n) { (plot.*GetParam().setPointCount)(n); }
    void SetLineCount(int32_t n) { (plot.*GetParam().setLineCount)(n); }

    // Curve i holds the points (10 i + j, -j) for j below count.
    void Fill(int32_t curves, int32_t points)
    {
        // Curves come before points, because a point count acts only on curves that already exist
        // and an empty list ignores it.
        SetLineCount(curves);
        SetPointCount(points);
        // Curve 1 point 2, for example, is (12, -2); with at most ten points per curve no X value
        // occurs twice.
        for (int32_t i = 0; i < curves; ++i)
            for (int32_t j = 0; j < points; ++j)
                Point(i, j) = {10.0L * i + j, -static_cast<long double>(j)};
    }

    void ExpectFilled(int32_t i, int32_t points)
    {
        // Stops before reading points that are not there, which would throw. The assertion leaves
        // only this helper, and the calling test goes on.
        ASSERT_EQ(Line(i).PointCount(), points) << "curve " << i;
        for (int32_t j = 0; j < points; ++j) {
            EXPECT_EQ(Point(i, j).X, 10.0L * i + j) << "curve " << i << " point " << j;
            EXPECT_EQ(Point(i, j).Y, -static_cast<long double>(j)) << "curve " << i << " point " << j;
        }
    }

    TGraphPlot plot;
};

TEST_P(CurveListTest, EmptyListHasNoPointsAndSettingPointsCreatesNoCurve)
{
    EXPECT_EQ(PointCount(), 0);
    SetPointCount(5);
    EXPECT_EQ(LineCount(), 0);
    EXPECT_EQ(PointCount(), 0);
}

TEST_P(CurveListTest, NewCurvesAreVisibleActiveAndUnnamed)
{
    SetLineCount(3);
    ASSERT_EQ(LineCount(), 3);
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Line(i).PointCount(), 0);
        EXPECT_TRUE(Line(i).Visible);
        EXPECT_TRUE(Line(i).Active);
        EXPECT_EQ(Line(i).Name, "");
        EXPECT_EQ(&Line(i).Plot, &plot);
    }
}

TEST_P(CurveListTest, SettingPointCountActsOnEveryCurveAndKeepsValues)
{
    Fill(2, 3);
    // Going from 3 to 5 keeps points 0 to 2 and adds zeroed ones at the end; going down to 2 later
    // cuts from the end.
    SetPointCount(5);
    for (int32_t i = 0; i < 2; ++i) {
        ASSERT_EQ(Line(i).PointCount(), 5);
        EXPECT_EQ(Point(i, 2).X, 10.0L * i + 2);
        EXPECT_EQ(Point(i, 3).X, 0);
        EXPECT_EQ(Point(i, 4).Y, 0);
    }
    SetPointCount(2);
    ExpectFilled(0, 2);
    ExpectFilled(1, 2);
}

TEST_P(CurveListTest, NegativeCountsCountAsZero)
{
    Fill(2, 4);
    SetPointCount(-5);
    EXPECT_EQ(Line(0).PointCount(), 0);
    EXPECT_EQ(Line(1).PointCount(), 0);
    SetLineCount(-1);
    EXPECT_EQ(LineCount(), 0);
}

TEST_P(CurveListTest, ShrinkingDropsLastCurvesAndKeepsTheRest)
{
    Fill(4, 3);
    for (int32_t i = 0; i < 4; ++i)
        Line(i).Name = "named " + std::to_string(i);
    Line(1).Visible = false;
    Line(1).Active = false;
    Line(1).Number = 120;

    SetLineCount(2);
    ASSERT_EQ(LineCount(), 2);
    EXPECT_EQ(Line(0).Name, "named 0");
    EXPECT_EQ(Line(1).Name, "named 1");
    EXPECT_FALSE(Line(1).Visible);
    EXPECT_FALSE(Line(1).Active);
    EXPECT_EQ(Line(1).Number, 120);
    ExpectFilled(0, 3);
    ExpectFilled(1, 3);

    // Curves 2 and 3 are made anew: their earlier names went with the dropped curves and do not
    // come back.
    SetLineCount(4);
    ASSERT_EQ(LineCount(), 4);
    EXPECT_EQ(Line(2).Name, "");
    EXPECT_TRUE(Line(3).Visible);
    ExpectFilled(1, 3);
}

TEST_P(CurveListTest, ListPointCountIsThatOfTheFirstCurve)
{
    Fill(2, 3);
    // Curves of one list may differ in length. With 3 and 7 points the list reports 3, and after
    // the next change 1, though the second curve still has 7.
    Line(1).SetPointCount(7);
    EXPECT_EQ(PointCount(), 3);
    Line(0).SetPointCount(1);
    EXPECT_EQ(PointCount(), 1);
}

TEST_P(CurveListTest, IndexOutsideTheListIsAnError)
{
    Fill(2, 3);
    // The pairs lie just past an end of the curves or points: with 2 curves of 3 points the valid
    // indexes are 0 to 1 and 0 to 2.
    const struct {
        int32_t curve;
        int32_t point;
    } outside[] = {{-1, 0}, {2, 0}, {0, -1}, {0, 3}, {1, 3}};
    for (const auto& index : outside)
        EXPECT_THROW(Point(index.curve, index.point), EListError)
            << "curve " << index.curve << " point " << index.point;
    EXPECT_THROW(Line(2), EListError);
    EXPECT_THROW(Line(0).GetPoint(3), EListError);
}

TEST_P(CurveListTest, PointsStayInPlaceWhileTheirCurveGrows)
{
    // Callers hold a point while they fill the rest of its curve.
    Fill(1, 1);
    // The reference is held while the curve grows from 1 to 500 points. Storage that moves its
    // elements on growth, as a std::vector of points does, would leave it dangling.
    TFloatPoint& first = Point(0, 0);
    SetPointCount(500);
    first.X = 42;
    EXPECT_EQ(&Point(0, 0), &first);
    EXPECT_EQ(Point(0, 0).X, 42);
}

// The lambda adds the list's name to the test names; GoogleTest needs these suffixes to be unique
// and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(EachList, CurveListTest, ::testing::ValuesIn(listOps),
                         [](const ::testing::TestParamInfo<ListOps>& info) { return info.param.name; });

// ---- Curve numbers and names -------------------------------------------------------------------

std::string NameOf(const TLine& line)
{
    return line.GetName('.');
}

TEST(CurveNumbering, CurvesOfTheMainListAreNumberedOneByOne)
{
    TGraphPlot plot;
    plot.SetLineCount(3);
    ASSERT_EQ(plot.LineCount(), 3);
    EXPECT_EQ(NameOf(plot.GetLine(0)), "Curve #1");
    EXPECT_EQ(NameOf(plot.GetLine(1)), "Curve #2");
    EXPECT_EQ(NameOf(plot.GetLine(2)), "Curve #3");
}

TEST(CurveNumbering, CurvesAppendedAfterShrinkingTakeTheCountAtThatMoment)
{
    TGraphPlot plot;
    plot.SetLineCount(4);
    // Shrinking to 2 sets the next number back to 3, so no numbers stay reserved for dropped
    // curves.
    plot.SetLineCount(2);
    plot.SetLineCount(4);
    EXPECT_EQ(plot.GetLine(2).Number, 3);
    EXPECT_EQ(plot.GetLine(3).Number, 4);
}

TEST(CurveNumbering, OtherListsTakeNumberAndPointCountFromTheMainList)
{
    TGraphPlot plot;
    plot.SetLineCount(3);
    plot.SetPointCount(40);
    // These two layer curves get one point each after they were added; the last check shows that
    // adding a third does not resize them.
    plot.SetLayerLineCount(2);
    plot.SetLayerPointCount(1);

    plot.SetLayerLineCount(3);
    plot.SetLineCount2(1);
    plot.SetLineCount3(2);
    // All three get number 4, one more than the 3 main curves, whatever their place in their own
    // list. Adding to the other lists does not raise that number: the second curve made by
    // SetLineCount3 has 4 as well.
    const TLine* appended[] = {&plot.GetLayerLine(2), &plot.GetLine2(0), &plot.GetLine3(1)};
    for (const TLine* line : appended) {
        EXPECT_EQ(line->PointCount(), 40);
        EXPECT_EQ(line->Number, 4);
    }
    EXPECT_EQ(plot.GetLayerLine(0).PointCount(), 1);
}

TEST(CurveNumbering, MainListPointCountIgnoresTheOtherLists)
{
    TGraphPlot plot;
    plot.SetLayerLineCount(2);
    plot.SetLayerPointCount(1);
    plot.SetLineCount2(1);
    plot.SetPointCount2(30);
    EXPECT_EQ(plot.PointCount(), 0);
    plot.SetLineCount(1);
    EXPECT_EQ(plot.GetLine(0).PointCount(), 0);
}

TEST(CurveName, ShownNameIsOwnNameOrPrefixAndNumber)
{
    // The number is shown with up to 15 significant digits, so 1/3 gives fifteen threes. Unlike in
    // FormatGraphNumber, the exponents in 1E15 and 1E-5 carry no plus sign and no padding zero. An
    // own name is shown as it is, blanks included.
    const struct Case {
        const char* prefix;
        long double number;
        const char* name;
        char separator;
        const char* expected;
    } cases[] = {
        {"Curve #", 3, "", '.', "Curve #3"},
        {"Depth", 120, "", '.', "Depth120"},
        {"Load #", 1, "", '.', "Load #1"},
        {"Depth", 12.5L, "", ',', "Depth12,5"},
        {"Depth", 0.1L, "", '.', "Depth0.1"},
        {"Depth", -3.25L, "", '.', "Depth-3.25"},
        {"Depth", 0, "", '.', "Depth0"},
        {"Depth", 123456789012345.0L, "", '.', "Depth123456789012345"},
        {"Depth", 1e15L, "", '.', "Depth1E15"},
        {"Depth", 0.00001L, "", '.', "Depth1E-5"},
        {"Depth", 1.0L / 3, "", '.', "Depth0.333333333333333"},
        {"", 7, "", '.', "7"},
        {"Load #", 1, "Short-Term", '.', "Short-Term"},
        {"Load #", 1, " CLAY ", '.', " CLAY "},
    };
    for (const Case& c : cases) {
        TGraphPlot plot;
        plot.CurveName = c.prefix;
        plot.SetLineCount(1);
        TLine& line = plot.GetLine(0);
        line.Number = c.number;
        line.Name = c.name;
        EXPECT_EQ(line.GetName(c.separator), c.expected) << c.prefix << " " << static_cast<double>(c.number);
    }
}

TEST(CurveName, DefaultNameFollowsTheGraphAsItStands)
{
    TGraphPlot plot;
    plot.SetLineCount(1);
    TLine& line = plot.GetLine(0);
    line.Name = "Total Earth Pressure";
    EXPECT_EQ(NameOf(line), "Total Earth Pressure");
    line.Name.clear();
    // The prefix changes after the curve was made and still shows, so the name is put together on
    // request rather than stored at creation.
    plot.CurveName = "Depth";
    line.Number = 240;
    EXPECT_EQ(NameOf(line), "Depth240");
}

// ---- Settings ----------------------------------------------------------------------------------

TEST(GraphSettings, UnitsAreClampedToTheThreeSystems)
{
    // Values below 1 become 1 and values above 3 become 3; the two INT32 limits would expose
    // arithmetic that overflows on the way.
    const struct {
        int32_t value;
        int32_t stored;
    } cases[] = {{0, 1}, {7, 3}, {2, 2}, {1, 1}, {3, 3}, {4, 3}, {-5, 1}, {INT32_MIN, 1}, {INT32_MAX, 3}};
    for (const auto& c : cases) {
        TGraphPlot plot;
        plot.SetUnits(c.value);
        EXPECT_EQ(plot.Units(), c.stored) << c.value;
    }
}

TEST(GraphSettings, NewGraphHasItsCreationValues)
{
    TGraphPlot plot;
    EXPECT_EQ(plot.CurveName, "Curve #");
    EXPECT_EQ(plot.Caption, "");
    EXPECT_EQ(plot.Title, "");
    EXPECT_FALSE(plot.TitleOnTop);
    EXPECT_TRUE(plot.LimitActiveCurves);
    EXPECT_FALSE(plot.onGetCaption);
    EXPECT_FALSE(plot.HasForm());
    EXPECT_EQ(plot.PlotForm(), nullptr);
    EXPECT_EQ(plot.LineCount() + plot.LayerLineCount() + plot.LineCount2() + plot.LineCount3(), 0);
}

TEST(ResultGraphs, EachGraphHasItsStoredCaptionsAndUnits)
{
    const struct Case {
        const char* component;
        TGraphPlot TResultGraphs::*graph;
        const char* caption;
        const char* curveName;
        const char* xCaption;
        const char* xUnits;
        const char* yCaption;
        const char* yUnits;
        bool xOnTop;
    } cases[] = {
        {"pltPY", &TResultGraphs::pltPY, "p-y Curves", "Depth", "y", "L", "p", "F/L", false},
        {"pltDef", &TResultGraphs::pltDef, "Deflection vs Depth", "Load #", "Deflection", "L", "Depth", "",
         true},
        {"pltMom", &TResultGraphs::pltMom, "Moment Depth", "Load #", "Bending Moment", "", "Depth", "", true},
        {"pltShear", &TResultGraphs::pltShear, "Shear vs Depth", "Load #", "Shear", "", "Depth", "", true},
        {"pltSoil", &TResultGraphs::pltSoil, "Soil Reaction vs Depth", "Load #", "Reaction", "F", "Depth", "",
         true},
        {"pltLD", &TResultGraphs::pltLD, "Load vs Top Deflection", "Curve #", "Distributed load", "F/L",
         "Depth", "", true},
        {"pltDMS", &TResultGraphs::pltDMS, "Deflection, Moment, Shear vs Depth", "Curve #", "Deflection", "L",
         "Depth", "", true},
        {"PltCombine", &TResultGraphs::PltCombine, "", "Curve #", "", "F/L", "Depth", "L2", true},
    };
    TResultGraphs graphs;
    std::set<const TGraphPlot*> seen;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        const TGraphPlot& plot = graphs.*c.graph;
        seen.insert(&plot);
        EXPECT_EQ(plot.Caption, c.caption);
        EXPECT_EQ(plot.CurveName, c.curveName);
        EXPECT_EQ(plot.XCaption, c.xCaption);
        EXPECT_EQ(plot.XUnits, c.xUnits);
        EXPECT_EQ(plot.YCaption, c.yCaption);
        EXPECT_EQ(plot.YUnits, c.yUnits);
        EXPECT_EQ(plot.XOnTop, c.xOnTop);
    }
    // Fails if two rows point at the same graph, in which case one of the eight would have gone
    // unchecked.
    EXPECT_EQ(seen.size(), 8u);
}

TEST(ResultGraphs, AllEightShareTheOtherStoredSettings)
{
    TResultGraphs graphs;
    std::set<const TGraphPlot*> seen;
    for (const TGraphPlot* plot : graphs.All()) {
        SCOPED_TRACE(plot->Caption);
        seen.insert(plot);
        EXPECT_TRUE(plot->ShowLegend);
        EXPECT_FALSE(plot->ShowLayers);
        EXPECT_FALSE(plot->ShowWall);
        EXPECT_FALSE(plot->ShowThree);
        EXPECT_TRUE(plot->ShowFontWidth);
        EXPECT_EQ(plot->WallLineCount, 0);
        EXPECT_EQ(plot->Markers, 1);
        EXPECT_EQ(plot->SizeFont, 10);
        EXPECT_EQ(plot->LegendFont, 11);
        EXPECT_EQ(plot->WidthLine, 1);
        EXPECT_EQ(plot->Units(), 1);
        for (const std::string* text : {&plot->XCaption2, &plot->XUnits2, &plot->YCaption2, &plot->YUnits2,
                                        &plot->XCaption3, &plot->XUnits3, &plot->YCaption3, &plot->YUnits3})
            EXPECT_EQ(*text, "");
        EXPECT_EQ(plot->LineCount(), 0);
        EXPECT_FALSE(plot->HasForm());
    }
    EXPECT_EQ(seen.size(), 8u);
    EXPECT_EQ(seen.count(&graphs.pltDMS), 1u);
    EXPECT_EQ(seen.count(&graphs.PltCombine), 1u);
}

// ---- Showing the graph window ------------------------------------------------------------------

struct WindowLog {
    int created = 0;
    int freed = 0;
    int shows = 0;
    int restores = 0;
    std::vector<const TGraphPlot*> createdFor;
};

// Writes each call into the shared log. It holds references only, so both the graph and the host
// have to outlive it.
class FakeWindow : public TGraphWindow {
public:
    FakeWindow(TGraphPlot& plot, WindowLog& log) : plot_(plot), log_(log) {}
    // Like the GUI's window, it reports its end to the graph whoever frees it.
    ~FakeWindow() override
    {
        ++log_.freed;
        // Runs on both ways out, so FormClosed has to bear a call while the graph is freeing the
        // window, and a second call after the one in CloseWindow.
        plot_.FormClosed();
    }
    void Show() override { ++log_.shows; }
    bool IsMinimized() const override { return minimized; }
    void Restore() override
    {
        ++log_.restores;
        minimized = false;
    }
    bool minimized = false;

private:
    TGraphPlot& plot_;
    WindowLog& log_;
};

class FakeHost : public GraphHost {
public:
    std::unique_ptr<TGraphWindow> CreateGraphWindow(TGraphPlot& plot) override
    {
        ++log.created;
        log.createdFor.push_back(&plot);
        return std::make_unique<FakeWindow>(plot, log);
    }
    // Kept in the host and not in the window, because the freed count is read after the window has
    // gone.
    WindowLog log;
};

// The window closing itself: it leaves the graph, then frees itself.
void CloseWindow(TGraphPlot& plot)
{
    // Fetched first, because the graph gives the window up in FormClosed. That call must not free
    // it, or the delete below would free it twice.
    TGraphWindow* window = plot.PlotForm();
    ASSERT_NE(window, nullptr);
    plot.FormClosed();
    delete window;
}

TEST(ShowPlot, ShowingTwiceCreatesOneWindow)
{
    // The host is declared before the graph and so destroyed after it: the graph's destructor
    // frees the window, which still writes to the host's log.
    FakeHost host;
    TGraphPlot plot;
    plot.ShowPlot(host);
    plot.ShowPlot(host);
    EXPECT_EQ(host.log.created, 1);
    EXPECT_EQ(host.log.shows, 2);
    EXPECT_EQ(host.log.restores, 0);
    ASSERT_EQ(host.log.createdFor.size(), 1u);
    EXPECT_EQ(host.log.createdFor[0], &plot);
    EXPECT_TRUE(plot.HasForm());
}

TEST(ShowPlot, MinimisedWindowIsRestored)
{
    FakeHost host;
    TGraphPlot plot;
    plot.ShowPlot(host);
    // The cast holds because FakeHost makes nothing but FakeWindow objects.
    static_cast<FakeWindow*>(plot.PlotForm())->minimized = true;
    plot.ShowPlot(host);
    EXPECT_EQ(host.log.restores, 1);
    EXPECT_FALSE(plot.PlotForm()->IsMinimized());
    EXPECT_EQ(host.log.created, 1);
}

TEST(ShowPlot, ClosedWindowIsReplacedByANewOne)
{
    FakeHost host;
    TGraphPlot plot;
    plot.ShowPlot(host);
    CloseWindow(plot);
    EXPECT_FALSE(plot.HasForm());
    EXPECT_EQ(host.log.freed, 1);

    plot.ShowPlot(host);
    EXPECT_EQ(host.log.created, 2);
    EXPECT_TRUE(plot.HasForm());
}

TEST(ShowPlot, DestroyedGraphFreesItsOpenWindowOnce)
{
    FakeHost host;
    {
        TGraphPlot plot;
        plot.ShowPlot(host);
    }
    EXPECT_EQ(host.log.freed, 1);
    {
        TGraphPlot plot;
        plot.ShowPlot(host);
        // The window is already gone after this, so the destructor at the end of the scope must
        // find nothing left to free and the total stays at 2.
        CloseWindow(plot);
    }
    EXPECT_EQ(host.log.freed, 2);
}

} // namespace
