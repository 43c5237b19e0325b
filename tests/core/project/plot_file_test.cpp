/*
 * Feeds fixtures and generated texts to ReadPlotFile and checks what arrives in the graphs and in
 * the project's result arrays. A block holds earth pressures, a units flag, p-y curves and result
 * records, in that order. Conversion, captions, names and the lining up of unequal curves are
 * checked on whole files, then the state left behind by files that end early or give too large
 * counts. Graphs and project live through a whole test, so a second read starts from what the
 * first one left, which several tests depend on. The last test sets up curves by hand for the
 * result buttons.
 */
#include "core/project/plot_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "core/graphs/result_graphs.h"
#include "core/project/program_data.h"
#include "core/tables/table_model.h"
#include "fakes.h"
#include "file_text.h"
#include "wall_tables.h"

namespace {

const auto* const columnKinds = ::testing::AddGlobalTestEnvironment(new ColumnKindsEnvironment);

// Compared as a whole string with the fake host's record, so it has to match the message letter
// for letter.
const std::string RunError = "message An error occured in running the main program.";

using Points = std::vector<std::pair<long double, long double>>;

// Takes the line's own point count, so points added to line up the curves are included. The copy
// is not affected by a later read into the same graphs.
Points PointsOf(const TLine& line)
{
    Points points;
    for (int32_t j = 0; j < line.PointCount(); ++j)
        points.emplace_back(line.GetPoint(j).X, line.GetPoint(j).Y);
    return points;
}

// Fixtures are only read from the source data; texts made by a test go into its own folder through
// WriteFile.
std::string Fixture(const std::string& name)
{
    return std::string(TEST_DATA_DIR) + "/plot_file/" + name;
}

// ReadPlotFile takes its soil layers from the NewSoil table of the wall tables and its units and
// wall sizes from the project, so a test sets these before calling Read.
class PlotFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = std::filesystem::path(TEST_BINARY_DIR) / "plot_file"
                 / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Cleared before the test and not after it: nothing from an earlier run can stand in for a
        // missing file, and the files of the last run stay on disk.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }

    // Throws when the table is absent, because the callers need a reference and have no use for a
    // null result.
    TGridTable& NewSoil()
    {
        for (TGridTable* table : wall.tables)
            if (table->Name == "NewSoil")
                return *table;
        throw std::logic_error("no NewSoil table");
    }

    // Each pair is a soil type and the depth of the layer's bottom, for columns 0 and 1. The row
    // count is set first so that the cells exist, and rows of an earlier, longer list are dropped.
    void SetSoilLayers(const std::vector<std::pair<int32_t, long double>>& layers)
    {
        TGridTable& table = NewSoil();
        table.SetRowCount(static_cast<int32_t>(layers.size()));
        for (size_t i = 0; i < layers.size(); ++i) {
            table.Cell(0, static_cast<int32_t>(i)).SetInteger(layers[i].first);
            table.Cell(1, static_cast<int32_t>(i)).SetFloat(layers[i].second);
        }
    }

    std::string WriteFile(const std::string& name, const std::string& text)
    {
        const std::string fileName = (folder / name).string();
        WriteBytes(fileName, text);
        return fileName;
    }

    // The one-block fixture with another units flag (its fifth line).
    std::string OneBlockWithUnits(int32_t units)
    {
        Lines lines = SplitLinesAnyEnd(ReadBytes(Fixture("one_block.tv4p")));
        // Access with at throws if the fixture ever has fewer than five lines, instead of writing
        // outside the vector.
        lines.at(4) = std::to_string(units);
        return WriteFile("units.tv4p", JoinLines(lines));
    }

    // Passes the same graphs, project and host each time. Nothing is reset between calls, so
    // host.calls grows until a test clears it.
    bool Read(const std::string& fileName, bool showErrors = true)
    {
        return ReadPlotFile(fileName, showErrors, graphs, project, NewSoil(), host);
    }

    std::filesystem::path folder;
    WallTables wall;
    TResultGraphs graphs;
    TProgramData project;
    FakeHost host;
};

TEST_F(PlotFileTest, OneBlockInEnglishUnits)
{
    // The name is set before the read to show that reading keeps a name already given to a p-y
    // curve; the second curve, made by the read, has none.
    graphs.pltPY.SetLineCount(1);
    graphs.pltPY.GetLine(0).Name = "named in the legend";

    ASSERT_TRUE(Read(Fixture("one_block.tv4p")));
    EXPECT_TRUE(host.calls.empty());

    // Depths of the earth pressures in feet; the combined graph's because the project is English.
    ASSERT_EQ(graphs.pltLD.LineCount(), 1);
    // The fixture's depths of 12, 24 and 36 inches are divided by 12.
    EXPECT_EQ(PointsOf(graphs.pltLD.GetLine(0)), (Points{{100, 1}, {200, 2}, {300, 3}}));
    ASSERT_EQ(graphs.PltCombine.LineCount(), 3);
    // The fixture's figures add up: 80 + 20 = 100, 150 + 50 = 200 and 220 + 80 = 300, so a mix-up
    // of the three columns would show.
    EXPECT_EQ(PointsOf(graphs.PltCombine.GetLine(0)), (Points{{100, 1}, {200, 2}, {300, 3}}));
    EXPECT_EQ(PointsOf(graphs.PltCombine.GetLine(1)), (Points{{80, 1}, {150, 2}, {220, 3}}));
    EXPECT_EQ(PointsOf(graphs.PltCombine.GetLine(2)), (Points{{20, 1}, {50, 2}, {80, 3}}));
    EXPECT_EQ(graphs.PltCombine.GetLine(0).Name, "Total Earth Pressure");
    EXPECT_EQ(graphs.PltCombine.GetLine(1).Name, "from Soils ");
    EXPECT_EQ(graphs.PltCombine.GetLine(2).Name, "from Surcharge Loads");
    EXPECT_EQ(project.PlotPointCount, 3);
    EXPECT_EQ(project.ResultPressure[0][2], 300);
    // The project keeps this depth as read, 36 inches, while the graph shows 3 feet.
    EXPECT_EQ(project.ResultPressureDepth[0][2], 36);

    // p-y curves as read; the shorter one repeats its last point.
    ASSERT_EQ(graphs.pltPY.LineCount(), 2);
    EXPECT_EQ(graphs.pltPY.GetLine(0).Number, 120);
    EXPECT_EQ(graphs.pltPY.GetLine(1).Number, 240);
    EXPECT_EQ(PointsOf(graphs.pltPY.GetLine(0)), (Points{{0, 0}, {0.5L, 100}, {1, 150}, {2, 175}}));
    EXPECT_EQ(PointsOf(graphs.pltPY.GetLine(1)), (Points{{0, 0}, {0.5L, 90}, {0.5L, 90}, {0.5L, 90}}));
    EXPECT_EQ(graphs.pltPY.GetLine(0).Name, "named in the legend");
    // Without a stored name, GetName builds one from the curve's number, here 240.
    EXPECT_EQ(graphs.pltPY.GetLine(1).GetName('.'), "Depth240");

    // Depths in feet, moments in kip-inches, shears in kips.
    const Points deflection{{0.5L, 0}, {0.25L, 10}, {0, 20}};
    const Points moment{{0, 0}, {12, 10}, {24, 20}};
    const Points shear{{0, 0}, {1.5L, 10}, {-3, 20}};
    const Points reaction{{0, 0}, {-3.5L, 10}, {4, 20}};
    for (const TGraphPlot* graph : {&graphs.pltDef, &graphs.pltMom, &graphs.pltShear, &graphs.pltSoil}) {
        ASSERT_EQ(graph->LineCount(), 1);
        EXPECT_EQ(graph->GetLine(0).GetName('.'), "Load #1");
    }
    EXPECT_EQ(PointsOf(graphs.pltDef.GetLine(0)), deflection);
    EXPECT_EQ(PointsOf(graphs.pltMom.GetLine(0)), moment);
    EXPECT_EQ(PointsOf(graphs.pltShear.GetLine(0)), shear);
    EXPECT_EQ(PointsOf(graphs.pltSoil.GetLine(0)), reaction);
    // The combined graph has three sets of curves with separate counts, holding the same points as
    // the single graphs for deflection, moment and shear.
    ASSERT_EQ(graphs.pltDMS.LineCount(), 1);
    ASSERT_EQ(graphs.pltDMS.LineCount2(), 1);
    ASSERT_EQ(graphs.pltDMS.LineCount3(), 1);
    EXPECT_EQ(PointsOf(graphs.pltDMS.GetLine(0)), deflection);
    EXPECT_EQ(PointsOf(graphs.pltDMS.GetLine2(0)), moment);
    EXPECT_EQ(PointsOf(graphs.pltDMS.GetLine3(0)), shear);
    EXPECT_EQ(graphs.pltDMS.GetLine(0).GetName('.'), "Curve #1");
    EXPECT_TRUE(graphs.pltDMS.ShowThree);
    // The result arrays hold the converted values, the same as the graphs, unlike the
    // earth-pressure depths above.
    EXPECT_EQ(project.ResultDepth[0][1], 10);
    EXPECT_EQ(project.ResultDeflection[0][1], 0.25L);
    EXPECT_EQ(project.ResultMoment[0][1], 12);
    EXPECT_EQ(project.ResultShear[0][2], -3);
    EXPECT_EQ(project.ResultReaction[0][2], 4);
}

TEST_F(PlotFileTest, UnitsFlagDecidesConversionCaptionsAndUnits)
{
    // The two flags are set apart because the file's flag governs the results, the captions and
    // the earth-pressure graph, while the project's flag governs only the depths of the combined
    // pressures.
    struct Case {
        int32_t fileUnits;
        int32_t projectUnits;
        long double depthDivisor;     // of the result and earth-pressure depths
        long double forceDivisor;     // of moments and shears
        long double combineDivisor;   // of the combined earth pressures' depths
        const char* depthCaption;
        const char* momentCaption;
        const char* shearCaption;
        int32_t graphUnits;
    };
    const Case cases[] = {
        {1, 1, 12, 1000, 12, "Depth (ft)", "Bending Moment (in-kips)", "Shear (kips)", 1},
        {2, 2, 1, 1, 1, "Depth (m)", "Bending Moment (m-kN)", "Shear (kN)", 2},
        {3, 3, 1, 1, 1, "Depth (m)", "Bending Moment (m-kN)", "Shear (kN)", 3},
        // Any flag but 1 is SI; the graphs clamp it. The combined graph follows the project.
        {0, 1, 1, 1, 12, "Depth (m)", "Bending Moment (m-kN)", "Shear (kN)", 1},
        {1, 2, 12, 1000, 1, "Depth (ft)", "Bending Moment (in-kips)", "Shear (kips)", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("units flag " + std::to_string(c.fileUnits) + ", project "
                     + std::to_string(c.projectUnits));
        project.Units = c.projectUnits;
        // The same graphs are read into for each case, so captions and units of the case before
        // must be replaced and not merely filled in when empty.
        ASSERT_TRUE(Read(OneBlockWithUnits(c.fileUnits)));

        // Exact comparison works because the quotients, such as 120 / 12 = 10 and 1500 / 1000 =
        // 1.5, have no rounding error in binary.
        EXPECT_EQ(graphs.pltDef.GetPoint(0, 1).Y, 120 / c.depthDivisor);
        EXPECT_EQ(graphs.pltMom.GetPoint(0, 1).X, 12000 / c.forceDivisor);
        EXPECT_EQ(graphs.pltShear.GetPoint(0, 1).X, 1500 / c.forceDivisor);
        EXPECT_EQ(graphs.pltDef.GetPoint(0, 1).X, 0.25L);
        EXPECT_EQ(graphs.pltSoil.GetPoint(0, 1).X, -3.5L);
        EXPECT_EQ(project.ResultDepth[0][1], 120 / c.depthDivisor);
        EXPECT_EQ(project.ResultMoment[0][1], 12000 / c.forceDivisor);
        EXPECT_EQ(graphs.pltLD.GetPoint(0, 1).Y, 24 / c.depthDivisor);
        EXPECT_EQ(project.ResultPressureDepth[0][1], 24);
        // With file flag 1 and project units 2, this depth stays 24 although the earth-pressure
        // graph above shows 2; with flags 0 and 1 it is the other way round.
        EXPECT_EQ(graphs.PltCombine.GetPoint(1, 1).Y, 24 / c.combineDivisor);

        for (const TGraphPlot* graph : {&graphs.pltDef, &graphs.pltSoil, &graphs.pltLD,
                                        &graphs.pltMom, &graphs.pltShear})
            EXPECT_EQ(graph->YCaption, c.depthCaption);
        EXPECT_EQ(graphs.pltMom.XCaption, c.momentCaption);
        EXPECT_EQ(graphs.pltShear.XCaption, c.shearCaption);
        // Captions with unit tokens stay as stored.
        EXPECT_EQ(graphs.pltDef.XCaption, "Deflection");
        EXPECT_EQ(graphs.pltSoil.XCaption, "Reaction");
        EXPECT_EQ(graphs.pltPY.XCaption, "y");

        const TGraphPlot& combined = graphs.pltDMS;
        EXPECT_EQ(combined.XCaption, "Deflection");
        EXPECT_EQ(combined.XUnits, "L");
        EXPECT_EQ(combined.YCaption, c.depthCaption);
        EXPECT_EQ(combined.XCaption2, c.momentCaption);
        EXPECT_EQ(combined.YCaption2, c.depthCaption);
        // The moment caption already spells out its unit, so no separate unit text may remain
        // beside it.
        EXPECT_EQ(combined.XUnits2, "");
        EXPECT_EQ(combined.XCaption3, c.shearCaption);
        EXPECT_EQ(combined.YCaption3, c.depthCaption);

        for (TGraphPlot* graph : graphs.All())
            EXPECT_EQ(graph->Units(), c.graphUnits);
    }
}

// With more than one block the reader stores names in the curves. Marker 9 turns the first two
// into terms, but a third block is still called a stage; markers 0 and 3 give stages throughout.
TEST_F(PlotFileTest, LaterBlocksNameTheCurvesByStageOrTerm)
{
    struct Case {
        int32_t longTermMarker;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {9, {"Short-Term", "Long-Term", "Stage: 3"}},
        {0, {"Stage: 1", "Stage: 2", "Stage: 3"}},
        {3, {"Stage: 1", "Stage: 2", "Stage: 3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("marker " + std::to_string(c.longTermMarker));
        // Marker 9 comes first, so the next case also shows that names stored by an earlier read
        // are overwritten.
        project.LongTermMarker = c.longTermMarker;
        ASSERT_TRUE(Read(Fixture("three_blocks.tv4p")));
        for (const TGraphPlot* graph : {&graphs.pltDef, &graphs.pltMom, &graphs.pltShear,
                                        &graphs.pltSoil, &graphs.pltDMS}) {
            ASSERT_EQ(graph->LineCount(), 3);
            for (int32_t i = 0; i < 3; ++i)
                EXPECT_EQ(graph->GetLine(i).Name, c.names[i]);
        }
        // The middle and right graphs keep their default names.
        EXPECT_EQ(graphs.pltDMS.GetLine2(1).Name, "");
        EXPECT_EQ(graphs.pltDMS.GetLine3(1).Name, "");
    }
}

TEST_F(PlotFileTest, ShorterCurvesRepeatTheirLastPointOnlyInAppendedPoints)
{
    project.Units = 2;
    ASSERT_TRUE(Read(Fixture("three_blocks.tv4p")));

    // Earth pressures of 3, 2 and 1 points; block 2's second point (-2.5, 0) is a real point.
    ASSERT_EQ(graphs.pltLD.LineCount(), 3);
    // The longest curve sets the length for all: the second gets one more point and the third two,
    // each a copy of its own last point.
    EXPECT_EQ(PointsOf(graphs.pltLD.GetLine(0)), (Points{{10, 0}, {20, 1}, {30, 2}}));
    EXPECT_EQ(PointsOf(graphs.pltLD.GetLine(1)), (Points{{5, 0}, {-2.5L, 0}, {-2.5L, 0}}));
    EXPECT_EQ(PointsOf(graphs.pltLD.GetLine(2)), (Points{{7, 0}, {7, 0}, {7, 0}}));
    // The count is the largest of the blocks, not that of the last one, which has a single point.
    EXPECT_EQ(project.PlotPointCount, 3);
    EXPECT_EQ(project.ResultPressure[1][1], -2.5L);

    // Results of 4, 2 and 3 points.
    const Points deflection[] = {
        {{0.04L, 0}, {0.03L, 1}, {0.02L, 2}, {0.01L, 3}},
        {{1, 0}, {-2.5L, 0}, {-2.5L, 0}, {-2.5L, 0}},
        {{9, 0}, {8, 1}, {7, 2}, {7, 2}},
    };
    const Points shear[] = {
        {{1, 0}, {2, 1}, {3, 2}, {4, 3}},
        {{0, 0}, {-2.5L, 0}, {-2.5L, 0}, {-2.5L, 0}},
        {{1, 0}, {2, 1}, {3, 2}, {3, 2}},
    };
    for (int32_t i = 0; i < 3; ++i) {
        // The second curve is the telling one: its last real point has depth 0, so taking a zero
        // depth as the sign of an unused place would repeat the first point instead.
        SCOPED_TRACE("curve " + std::to_string(i));
        EXPECT_EQ(PointsOf(graphs.pltDef.GetLine(i)), deflection[i]);
        EXPECT_EQ(PointsOf(graphs.pltShear.GetLine(i)), shear[i]);
        EXPECT_EQ(PointsOf(graphs.pltDMS.GetLine(i)), deflection[i]);
        EXPECT_EQ(PointsOf(graphs.pltDMS.GetLine2(i)), PointsOf(graphs.pltMom.GetLine(i)));
        EXPECT_EQ(PointsOf(graphs.pltDMS.GetLine3(i)), shear[i]);
        EXPECT_EQ(graphs.pltSoil.GetLine(i).PointCount(), 4);
    }
    EXPECT_EQ(PointsOf(graphs.pltSoil.GetLine(1)), (Points{{0, 0}, {-2.5L, 0}, {-2.5L, 0}, {-2.5L, 0}}));

    // The arrays are padded as the curves are.
    const long double expectedDeflection[3][4] = {
        {0.04L, 0.03L, 0.02L, 0.01L}, {1, -2.5L, -2.5L, -2.5L}, {9, 8, 7, 7}};
    for (int32_t i = 0; i < 3; ++i)
        for (int32_t j = 0; j < 4; ++j)
            EXPECT_EQ(project.ResultDeflection[i][j], expectedDeflection[i][j]) << i << "," << j;
    EXPECT_EQ(project.ResultDepth[2][3], 2);
    EXPECT_EQ(project.ResultMoment[2][3], 3);
    EXPECT_EQ(project.ResultShear[1][3], -2.5L);
    EXPECT_EQ(project.ResultReaction[2][3], 3);
    // Padding stops at the longest curve. With four points, index 4 keeps the zero it started
    // with.
    EXPECT_EQ(project.ResultDeflection[2][4], 0);

    // The last block's p-y curves, not lined up.
    ASSERT_EQ(graphs.pltPY.LineCount(), 2);
    // The p-y graph is filled anew by each block, so only the curves of the third remain. Unlike
    // those of a first block, the one with a single point is not extended.
    EXPECT_EQ(graphs.pltPY.GetLine(0).Number, 3);
    EXPECT_EQ(PointsOf(graphs.pltPY.GetLine(0)), (Points{{0, 0}, {1, 1}, {2, 2}}));
    EXPECT_EQ(PointsOf(graphs.pltPY.GetLine(1)), (Points{{0, 0}}));

    // The last block's flag is 3.
    EXPECT_EQ(graphs.pltDef.YCaption, "Depth (m)");
    // The units of the graphs come from the flag read last, not from the project, which is set to
    // 2 here.
    for (TGraphPlot* graph : graphs.All())
        EXPECT_EQ(graph->Units(), 3);
}

TEST_F(PlotFileTest, FirstBlockPYCurveWithoutPointsStaysEmpty)
{
    // Read in order: no earth pressures, units flag 1, then three p-y curves at depths 10, 20 and
    // 30 with 0, 2 and 3 points. The second line gives one result curve of two points, followed by
    // two records of five values.
    const std::string fileName = WriteFile("py.tv4p", "0 1\r\n3 10 0 20 2 1 1 2 2 30 3 5 5 6 6 7 7\r\n"
                                                      "1 2 0 0 0 0 0 0 1 1 1 1 1\r\n");
    ASSERT_TRUE(Read(fileName));
    ASSERT_EQ(graphs.pltPY.LineCount(), 3);
    // There is no last point to repeat, so the curve is left empty while its neighbour of two
    // points is extended to three.
    EXPECT_EQ(graphs.pltPY.GetLine(0).PointCount(), 0);
    EXPECT_EQ(PointsOf(graphs.pltPY.GetLine(1)), (Points{{1, 1}, {2, 2}, {2, 2}}));
    EXPECT_EQ(PointsOf(graphs.pltPY.GetLine(2)), (Points{{5, 5}, {6, 6}, {7, 7}}));
}

TEST_F(PlotFileTest, SoilColumnFromTheSoilLayers)
{
    // Types 1 to 3 share the clay name and fill code. The spaces belong to the names and are
    // compared too.
    struct Layer {
        int32_t type;
        const char* name;
        long double fillCode;
    };
    const Layer layers[] = {
        {1, " CLAY ", 1},  {2, " CLAY ", 1},       {3, " CLAY ", 1},      {4, " SAND ", 7},
        {5, " SILT ", 8},  {6, "STRONG ROCK", 9},  {7, "WEAK ROCK", 10},
    };
    // Gives the seven layers bottom depths of 5, 10 and so on up to 35.
    std::vector<std::pair<int32_t, long double>> rows;
    for (size_t i = 0; i < std::size(layers); ++i)
        rows.emplace_back(layers[i].type, 5.0L * (i + 1));

    // Wall length and excavation depth are held in inches in English units, metres in SI.
    struct Units {
        int32_t projectUnits;
        long double wallLength;
        long double excavation;
    };
    // The wall is 100 times 3.6, so 360, and the excavation 120. English units divide both by 12,
    // giving 30 and 10; SI takes them unchanged.
    for (const Units& units : {Units{1, 30, 10}, Units{2, 360, 120}}) {
        SCOPED_TRACE("project units " + std::to_string(units.projectUnits));
        project.Units = units.projectUnits;
        project.NodeCount = 100;
        project.IncrementLength = 3.6L;
        project.FreeHeight = 120;
        SetSoilLayers(rows);

        ASSERT_TRUE(Read(Fixture("one_block.tv4p")));
        const TGraphPlot& combined = graphs.pltDMS;
        // Nine lines are the seven layers and two more for the pile; WallLineCount leaves out the
        // pile.
        ASSERT_EQ(combined.LayerLineCount(), 9);
        EXPECT_EQ(combined.WallLineCount, 7);
        for (int32_t i = 0; i < 7; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(combined.GetLayerLine(i).Name, layers[i].name);
            // Each layer is a single point, with the fill code as X and the bottom depth as Y. The
            // depth is the table's number in both unit systems.
            EXPECT_EQ(PointsOf(combined.GetLayerLine(i)), (Points{{layers[i].fillCode, 5.0L * (i + 1)}}));
        }
        EXPECT_EQ(combined.GetLayerLine(7).Name, "PILE");
        EXPECT_EQ(combined.GetLayerLine(8).Name, "PILE");
        ASSERT_EQ(combined.GetLayerLine(7).PointCount(), 1);
        EXPECT_EQ(combined.GetLayerPoint(7, 0).X, 0);
        // A small tolerance is needed because 3.6 has no exact binary form. The casts are there
        // because EXPECT_NEAR works on double.
        EXPECT_NEAR(static_cast<double>(combined.GetLayerPoint(7, 0).Y),
                    static_cast<double>(units.wallLength), 1e-12);
        // The second pile line marks the excavation depth, as the first marks the wall's length.
        EXPECT_EQ(PointsOf(combined.GetLayerLine(8)), (Points{{0, units.excavation}}));
    }

    // Fewer layers on the next read shorten the column.
    SetSoilLayers({{4, 12}});
    ASSERT_TRUE(Read(Fixture("one_block.tv4p")));
    ASSERT_EQ(graphs.pltDMS.LayerLineCount(), 3);
    EXPECT_EQ(graphs.pltDMS.WallLineCount, 1);
    EXPECT_EQ(PointsOf(graphs.pltDMS.GetLayerLine(0)), (Points{{7, 12}}));
    EXPECT_EQ(graphs.pltDMS.GetLayerLine(1).Name, "PILE");
}

TEST_F(PlotFileTest, BlockWithoutResultCurvesLeavesOneEmptyCurve)
{
    // This complete read builds a soil column, which the second read is expected to leave in
    // place.
    SetSoilLayers({{4, 12}});
    ASSERT_TRUE(Read(Fixture("one_block.tv4p")));
    ASSERT_EQ(graphs.pltDMS.LayerLineCount(), 3);
    // Four curves are set so that the drop to one can be seen; after the read above there would be
    // one already.
    graphs.pltDef.SetLineCount(4);

    ASSERT_TRUE(Read(Fixture("no_result_curves.tv4p")));
    for (const TGraphPlot* graph : {&graphs.pltDef, &graphs.pltMom, &graphs.pltShear, &graphs.pltSoil}) {
        ASSERT_EQ(graph->LineCount(), 1);
        EXPECT_EQ(graph->GetLine(0).PointCount(), 0);
    }
    EXPECT_EQ(graphs.pltDMS.LineCount(), 1);
    EXPECT_EQ(graphs.pltDMS.LineCount2(), 1);
    EXPECT_EQ(graphs.pltDMS.LineCount3(), 1);
    // The point count is checked as well, since the single curve left must not keep points of the
    // earlier read.
    EXPECT_EQ(graphs.pltDMS.PointCount(), 0);
    // The soil column of the earlier read stays.
    EXPECT_EQ(graphs.pltDMS.LayerLineCount(), 3);
    EXPECT_EQ(graphs.pltDMS.WallLineCount, 1);
    // The other parts of the block are still taken over: two earth-pressure points, and a p-y
    // graph emptied because the block has no such curves.
    EXPECT_EQ(graphs.pltLD.PointCount(), 2);
    EXPECT_EQ(graphs.pltPY.LineCount(), 0);
}

TEST_F(PlotFileTest, FileEndingInsideABlockKeepsWhatWasRead)
{
    // Sets SI captions and units first, so that it can be told later whether the failed read
    // changed them.
    ASSERT_TRUE(Read(OneBlockWithUnits(2)));

    EXPECT_FALSE(Read(Fixture("ends_in_block.tv4p")));
    // Exactly one entry: the successful read before it reports nothing, and the failure is
    // reported once.
    EXPECT_EQ(host.calls, std::vector<std::string>{RunError});

    // Block 1 whole; block 2 up to the end of the file, then points (0, 0).
    ASSERT_EQ(graphs.pltDef.LineCount(), 2);
    EXPECT_EQ(PointsOf(graphs.pltDef.GetLine(0)), (Points{{0.5L, 1}, {0.25L, 2}}));
    // The block announced three points and the file ended after one. The rest stay (0, 0), and the
    // first curve still has two points, so the lining up done after a complete read has not taken
    // place.
    EXPECT_EQ(PointsOf(graphs.pltDef.GetLine(1)), (Points{{0.4L, 1}, {0, 0}, {0, 0}}));
    EXPECT_EQ(PointsOf(graphs.pltMom.GetLine(1)), (Points{{3, 1}, {0, 0}, {0, 0}}));
    EXPECT_EQ(graphs.pltDef.GetLine(1).Name, "Stage: 2");
    EXPECT_EQ(PointsOf(graphs.pltLD.GetLine(1)), (Points{{50, 2}}));
    EXPECT_EQ(project.ResultDeflection[1][0], 0.4L);

    // Captions and units as the previous read left them.
    EXPECT_EQ(graphs.pltDef.YCaption, "Depth (m)");
    EXPECT_EQ(graphs.pltMom.XCaption, "Bending Moment (m-kN)");
    // Units are applied only after the whole file has been read, so the 2 of the first read
    // remains.
    for (TGraphPlot* graph : graphs.All())
        EXPECT_EQ(graph->Units(), 2);
}

TEST_F(PlotFileTest, FileEndingEarlyInBlockTwoKeepsItsCurveCountsAndPoints)
{
    // Block 1: one earth-pressure point, one p-y curve at depth 10 of two points, two result
    // curves of one point.
    const std::string firstBlock = "1 0 10 8 2\r\n2\r\n1\r\n10 2 1 1 2 2\r\n2 1 0\r\n0 1 1 1 1\r\n";
    struct Case {
        const char* what;
        const char* secondBlock;
        // The p-y graph is reused from block to block. In the second case depth 20 and the point
        // (5, 5) are read over the old curve, and its second place still holds (2, 2) from block
        // 1.
        long double pyDepth;
        // The curve's points read, then those it held at the places not reached.
        Points pyPoints;
    };
    const Case cases[] = {
        {"before its earth pressures", "", 10, {{1, 1}, {2, 2}}},
        {"inside its first p-y curve", "1 0 20 16 4\r\n2\r\n1\r\n20 3 5 5", 20, {{5, 5}, {2, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(Read(WriteFile("early.tv4p", firstBlock + c.secondBlock)));

        // The earth-pressure graph has a curve for each block before block 2 is read.
        EXPECT_EQ(graphs.pltLD.LineCount(), 2);
        ASSERT_EQ(graphs.pltPY.LineCount(), 1);
        const TLine& curve = graphs.pltPY.GetLine(0);
        EXPECT_EQ(curve.Number, c.pyDepth);
        // Any points beyond are the (0, 0) points a longer curve was given.
        const Points points = PointsOf(curve);
        // The number of points is left open: a curve announced with three points may have grown
        // before the file ended. Only the places after the known ones are checked, and they must
        // be (0, 0).
        ASSERT_GE(points.size(), c.pyPoints.size());
        EXPECT_EQ(Points(points.begin(), points.begin() + c.pyPoints.size()), c.pyPoints);
        for (size_t j = c.pyPoints.size(); j < points.size(); ++j)
            EXPECT_EQ(points[j], (std::pair<long double, long double>{0, 0})) << "point " << j;
    }
}

TEST_F(PlotFileTest, ReadErrorsAreShownOnlyWhenAsked)
{
    struct Case {
        const char* name;
        bool showErrors;
        std::vector<std::string> calls;
    };
    // The folder is emptied in SetUp, so this name is certain not to exist.
    const std::string missing = (folder / "missing.tv4p").string();
    const Case cases[] = {
        {"ends_in_block.tv4p", true, {RunError}},
        {"ends_in_block.tv4p", false, {}},
        {"missing.tv4p", true, {RunError}},
        {"missing.tv4p", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.showErrors ? " shown" : " silent"));
        host.calls.clear();
        const std::string fileName =
            std::string(c.name) == "missing.tv4p" ? missing : Fixture(c.name);
        // The result is false in all four cases; the flag decides only whether the host is told. A
        // missing file and one that ends early are reported alike.
        EXPECT_FALSE(Read(fileName, c.showErrors));
        EXPECT_EQ(host.calls, c.calls);
    }
}

// A plot-data text: blocks with the given counts, records of ones.
struct BlockCounts {
    int32_t pressurePoints;
    int32_t pyCurves;
    // In the first block this number also tells how many blocks the file holds, so the cases that
    // should succeed give as many blocks as it says.
    int32_t resultCurves;
    int32_t resultPoints;
};

// Writes the counts in the order the reader takes them. Each earth-pressure record has four values
// and each result record five; the units flag is 2. The counts are written as given, so a text can
// announce more than the reader accepts.
std::string PlotText(const std::vector<BlockCounts>& blocks)
{
    std::string text;
    for (const BlockCounts& block : blocks) {
        text += std::to_string(block.pressurePoints) + "\r\n";
        for (int32_t j = 0; j < block.pressurePoints; ++j)
            text += "1 1 1 1\r\n";
        text += "2\r\n" + std::to_string(block.pyCurves) + "\r\n";
        // The four ones are a depth, a point count of 1 and that single point.
        for (int32_t k = 0; k < block.pyCurves; ++k)
            text += "1 1 1 1\r\n";
        text += std::to_string(block.resultCurves) + " " + std::to_string(block.resultPoints) + " 0\r\n";
        for (int32_t j = 0; j < block.resultPoints; ++j)
            text += "1 1 1 1 1\r\n";
    }
    return text;
}

TEST_F(PlotFileTest, CountsBeyondTheArraysAreReadErrors)
{
    struct Case {
        const char* what;
        std::string text;
        bool read;
    };
    // Every block announces as many result curves as there are blocks, so the two texts differ
    // only in being at the limit and one above it.
    const std::vector<BlockCounts> elevenBlocks(11, {1, 1, 11, 1});
    const std::vector<BlockCounts> twelveBlocks(12, {1, 1, 12, 1});
    // The pairs sit on both sides of the limits: 301 points, 11 blocks and 51 p-y curves. The p-y
    // limit holds for the first block only, as 52 curves in block 2 are read. The last two texts
    // announce two billion items and then end, which must come out as an ordinary read error and
    // not as a request for that much memory.
    const Case cases[] = {
        {"301 points", PlotText({{301, 1, 1, 301}}), true},
        {"302 earth-pressure points", PlotText({{302, 1, 1, 3}}), false},
        {"302 result points", PlotText({{3, 1, 1, 302}}), false},
        {"302 result points in block 2", PlotText({{3, 1, 2, 3}, {3, 1, 2, 302}}), false},
        {"11 blocks", PlotText(elevenBlocks), true},
        {"12 blocks", PlotText(twelveBlocks), false},
        {"12 result curves in block 2", PlotText({{3, 1, 2, 3}, {3, 1, 12, 3}}), false},
        {"51 p-y curves", PlotText({{3, 51, 1, 3}}), true},
        {"52 p-y curves", PlotText({{3, 52, 1, 3}}), false},
        {"52 p-y curves in block 2", PlotText({{3, 1, 2, 3}, {3, 52, 2, 3}}), true},
        {"p-y curves beyond the file", "0 2 2000000000 1 1", false},
        {"p-y points beyond the file", "0 2 1 5 2000000000 1 1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.calls.clear();
        EXPECT_EQ(Read(WriteFile("counts.tv4p", c.text)), c.read);
        // Checked after failed reads too: a refused count must not have enlarged the graphs before
        // the error was noticed.
        EXPECT_LE(graphs.pltLD.PointCount(), 301);
        EXPECT_LE(graphs.pltDef.PointCount(), 301);
        EXPECT_LE(graphs.pltDef.LineCount(), 11);
    }
}

// Each plot button needs loaded results, a plot file on disk and at least two points in the first
// curve of its graph. The button for deflection, moment and shear needs all three of those curves.
// The output file button depends on its file alone, so it stays on when nothing is loaded.
TEST_F(PlotFileTest, ResultButtonsFollowResultsFilesAndFirstCurves)
{
    // Points of the first curve of pltDef, pltMom, pltShear, pltSoil, pltPY and pltLD; -1: no curve.
    struct Case {
        const char* what;
        bool plotLoaded;
        bool plotFile;
        bool outputFile;
        std::vector<int32_t> points;
        TResultButtons expected;  // in the order of its fields
    };
    const std::vector<int32_t> allTwo{2, 2, 2, 2, 2, 2};
    const Case cases[] = {
        {"all", true, true, true, allTwo, {true, true, true, true, true, true, true, true}},
        {"not loaded", false, true, true, allTwo, {false, false, false, false, false, false, false, true}},
        {"no plot file", true, false, true, allTwo, {false, false, false, false, false, false, false, true}},
        {"no output file", true, true, false, allTwo, {true, true, true, true, true, true, true, false}},
        {"one deflection point", true, true, true, {1, 2, 2, 2, 2, 2},
         {false, true, true, true, true, true, false, true}},
        {"no shear curve", true, true, true, {2, 2, -1, 2, 2, 2},
         {true, true, false, true, true, true, false, true}},
        {"one moment point", true, true, true, {2, 1, 2, 2, 2, 2},
         {true, false, true, true, true, true, false, true}},
        {"short soil, p-y and pressure curves", true, true, true, {2, 2, 2, 1, 0, -1},
         {true, true, true, false, false, false, true, true}},
    };
    // The data file's extension is replaced; the folder's point is not an extension.
    const std::filesystem::path results = folder / "run.results";
    std::filesystem::create_directories(results);
    for (const std::string& projectName : {std::string("wall.tv4d"), std::string("wall")}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(projectName + ": " + c.what);
            // All cases share the folder, so files of the case before are removed first; removing
            // a file that is not there is no error.
            std::filesystem::remove(results / "wall.tv4p");
            std::filesystem::remove(results / "wall.tv4o");
            // A lone "0" is not a complete block, so the button follows the file's presence and
            // not its contents.
            if (c.plotFile)
                std::ofstream(results / "wall.tv4p") << "0";
            if (c.outputFile)
                std::ofstream(results / "wall.tv4o") << "report";
            TGraphPlot* plots[] = {&graphs.pltDef, &graphs.pltMom, &graphs.pltShear,
                                   &graphs.pltSoil, &graphs.pltPY, &graphs.pltLD};
            for (size_t g = 0; g < std::size(plots); ++g) {
                // Two curves are made although only the first counts. For -1 there is none, and
                // GetLine must not be called.
                plots[g]->SetLineCount(c.points[g] < 0 ? 0 : 2);
                if (c.points[g] >= 0) {
                    // The order matters: five points go to every curve, then the first is cut to
                    // the wanted number. The second keeps five, so a check that looked at any
                    // curve but the first would give another result.
                    plots[g]->SetPointCount(5);
                    plots[g]->GetLine(0).SetPointCount(c.points[g]);
                }
            }

            const TResultButtons buttons =
                ResultButtonStates(c.plotLoaded, (results / projectName).string(), graphs);
            // Compared field by field, so that a failure names the button concerned.
            EXPECT_EQ(buttons.Deflection, c.expected.Deflection);
            EXPECT_EQ(buttons.Moment, c.expected.Moment);
            EXPECT_EQ(buttons.Shear, c.expected.Shear);
            EXPECT_EQ(buttons.SoilReaction, c.expected.SoilReaction);
            EXPECT_EQ(buttons.PYCurves, c.expected.PYCurves);
            EXPECT_EQ(buttons.EarthPressure, c.expected.EarthPressure);
            EXPECT_EQ(buttons.DeflectionMomentShear, c.expected.DeflectionMomentShear);
            EXPECT_EQ(buttons.OutputFile, c.expected.OutputFile);
        }
    }
}

}  // namespace
