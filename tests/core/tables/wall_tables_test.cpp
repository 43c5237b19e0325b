#include "core/tables/table_catalogue.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "core/tables/column_kinds.h"
#include "core/tables/units.h"
#include "core/tables/value_stream.h"

namespace {

const std::string kResourceFolder = std::string(TEST_DATA_DIR) + "/../../resources/";

std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    EXPECT_TRUE(file.is_open()) << path;
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

std::string CatalogueText()
{
    return ReadFile(kResourceFolder + "tables/catalogue.txt");
}

// ---------------------------------------------------------------------------
// The catalogue's line format

TEST(TableCatalogue, TextPartsJoinAndAbsentStatementsTakeTheTableDefaults)
{
    const std::vector<TCatalogueTable> tables = ParseTableCatalogue(
        "# comment\r\n"
        "table First\r\n"
        "  identifier 7\r\n"
        "  column integer\r\n"
        "    header \"say \"\"hi\"\"\" +2\r"
        "    header +5 \"(Start)\"\n"
        "    header \"\"\n"
        "  column real\n"
        "    default -2.5e1\n"
        "  column text\n"
        "    default \"x\"\n"
        "    width 1.5\n"
        "table Second\n"
        "  identifier 8\n"
        "  rows 2 0\n"
        "  rowgroup 2\n"
        "  hardwired yes\n"
        "  column table\n"
        "    templates 7\n");
    ASSERT_EQ(tables.size(), 2u);
    const TCatalogueTable& first = tables[0];
    EXPECT_EQ(first.Name, "First");
    EXPECT_EQ(first.Identifier, 7);
    EXPECT_EQ(first.Caption, "");
    EXPECT_EQ(first.TopLeft, "");
    EXPECT_EQ(first.MinRows, 1);
    EXPECT_EQ(first.MaxRows, 0);
    EXPECT_FALSE(first.HardwiredButton);
    EXPECT_EQ(first.RowGroup, 1);
    ASSERT_EQ(first.Columns.size(), 3u);
    EXPECT_EQ(first.Columns[0].Header,
              (std::vector<std::string>{"say \"hi\"  ", "     (Start)", ""}));
    EXPECT_EQ(first.Columns[0].Min, -2147483647 - 1);
    EXPECT_EQ(first.Columns[0].Max, 2147483647);
    EXPECT_EQ(first.Columns[0].IntegerDefault, 0);
    EXPECT_EQ(first.Columns[1].RealDefault, -25.0L);
    EXPECT_EQ(first.Columns[1].UnitLabel, "");
    EXPECT_EQ(first.Columns[2].DefaultText, "x");
    EXPECT_EQ(first.Columns[2].Width, 1.5L);

    const TCatalogueTable& second = tables[1];
    EXPECT_EQ(second.MinRows, 2);
    EXPECT_EQ(second.MaxRows, 0);
    EXPECT_EQ(second.RowGroup, 2);
    EXPECT_TRUE(second.HardwiredButton);
    EXPECT_EQ(second.Columns[0].Templates, std::vector<int32_t>{7});
}

struct CatalogueFault {
    const char* text;
    const char* message;
};

TEST(TableCatalogue, FaultsNameTheirLine)
{
    const CatalogueFault faults[] = {
        {"identifier 1\n", "line 1: 'identifier' outside a table"},
        {"table A\nidentifier 1\ncolour red\n", "line 3: unknown statement 'colour'"},
        {"table A\nidentifier 1\nheader \"x\"\n", "line 3: 'header' outside a column"},
        {"table A\nidentifier 1\ncolumn real\nitem \"x\"\n",
         "line 4: 'item' does not belong to a column of this kind"},
        {"table A\nidentifier 1\ncolumn real\ncaption \"late\"\n",
         "line 4: 'caption' belongs before the columns of table A"},
        {"table A\nidentifier 1\nidentifier 2\n", "line 3: 'identifier' given twice for table A"},
        {"table A\nidentifier 1\ncolumn real\ndefault 1\ndefault 2\n",
         "line 5: 'default' given twice for a column"},
        {"table A\ncaption \"x\"\ntable B\nidentifier 2\n", "line 1: table A needs an identifier"},
        {"table A\nidentifier 1\ntable A\n", "line 3: table A is defined twice"},
        {"table A\nidentifier 1\ntable B\nidentifier 1\n", "line 4: Identifier 1 is also that of A"},
        {"table A\nidentifier 1\ncolumn float\n", "line 3: unknown column kind 'float'"},
        {"table A\nidentifier 1\nrows 0 5\n", "line 3: a table has at least one row"},
        {"table A\nidentifier 1\nrows 3 2\n", "line 3: the largest number of rows is below the least"},
        {"table A\nidentifier 1\nrows 3\n", "line 3: 'rows' takes 2 values"},
        {"table A\nidentifier 1\nhardwired true\n", "line 3: expected yes or no, found 'true'"},
        {"table A\nidentifier 2147483648\n", "line 2: '2147483648' is not a 32-bit integer"},
        {"table A\nidentifier 1\ncolumn real\ndefault inf\n", "line 4: 'inf' is not a number"},
        {"table A\nidentifier 1\ncolumn real\ndefault 1,5\n", "line 4: '1,5' is not a number"},
        {"table A\ncaption \"open\n", "line 2: a quoted text is not closed"},
        {"table A\ncaption open\n", "line 2: expected a quoted text or +N, found 'open'"},
        {"table A\ncaption \"x\" +0\n", "line 2: +0 is not a count of blanks from 1 to 255"},
        {"table A\ncaption\n", "line 2: 'caption' needs a text"},
        {"table A\nidentifier 1\ncolumn enumeration\ncolumn real\n",
         "line 3: an enumeration column needs at least one item"},
        {"table A\nidentifier 1\ncolumn integer\nlimits 5 1\n",
         "line 4: the lower limit is above the upper one"},
        {"table A\nidentifier 1\ncolumn integer\nlimits 1 5\n", "line 3: the default is outside the limits"},
        {"table A\nidentifier 1\ncolumn table\n", "line 3: a table column needs its templates"},
        {"table A\nidentifier 1\ncolumn enumeration\nitem \"a\"\nitem \"b\"\ncolumn table\ntemplates 1\n",
         "line 7: the first column asks for 2 templates"},
        {"table A\nidentifier 1\ncolumn table\ntemplates 1 -1\n",
         "line 4: the first column asks for 1 template"},
        {"table A\nidentifier 1\ncolumn table\ntemplates 9\n", "line 4: no table has the Identifier 9"},
        // Lines ending with a lone CR count as lines.
        {"table A\ridentifier 1\r\rcolour red\r", "line 4: unknown statement 'colour'"},
    };
    for (const CatalogueFault& fault : faults) {
        try {
            ParseTableCatalogue(fault.text);
            ADD_FAILURE() << "accepted: " << fault.text;
        } catch (const ETableCatalogueError& error) {
            EXPECT_EQ(std::string(error.what()), fault.message) << fault.text;
        }
    }
}

TEST(TableCatalogue, TemplatesMayNameLaterTablesAndNone)
{
    const std::vector<TCatalogueTable> tables = ParseTableCatalogue(
        "table A\nidentifier 1\ncolumn enumeration\nitem \"a\"\nitem \"b\"\n"
        "column table\ntemplates 2 -1\n"
        "table B\nidentifier 2\n");
    EXPECT_EQ(tables[0].Columns[1].Templates, (std::vector<int32_t>{2, -1}));
}

// ---------------------------------------------------------------------------
// The resource and the tables made from it

class ColumnKindsEnvironment : public ::testing::Environment {
public:
    void SetUp() override { RegisterColumnKinds(); }
    void TearDown() override { UnregisterColumnKinds(); }
};
::testing::Environment* const kColumnKinds =
    ::testing::AddGlobalTestEnvironment(new ColumnKindsEnvironment);

std::string CommittedResource()
{
    return ReadFile(kResourceFolder + kTableResourceFile);
}

std::string ColumnsWrittenBy(const TGridTable& table)
{
    TValueWriter writer;
    table.WriteCol(writer);
    return writer.Bytes();
}

// The nineteen tables, created as the program creates them at start.
class WallTables : public ::testing::Test {
protected:
    void SetUp() override
    {
        tables_ = CreateTablesFromResource(CommittedResource());
    }

    TGridTable& Table(const std::string& name) const
    {
        for (const auto& table : tables_)
            if (table->Name == name)
                return *table;
        throw std::runtime_error("no table " + name);
    }

    std::vector<std::unique_ptr<TGridTable>> tables_;
};

// After a deliberate change of the catalogue, build and run the
// make_table_resource target to regenerate tables.res, and commit both.
TEST(TableResource, CommittedResourceIsWhatTheCatalogueBuilds)
{
    EXPECT_TRUE(CommittedResource() == BuildTableResource(ParseTableCatalogue(CatalogueText())))
        << "resources/tables/tables.res is out of date with catalogue.txt";
}

TEST_F(WallTables, EveryTableWritesBackTheColumnsItWasReadFrom)
{
    const std::vector<TCatalogueTable> catalogue = ParseTableCatalogue(CatalogueText());
    ASSERT_EQ(tables_.size(), catalogue.size());
    for (size_t i = 0; i < catalogue.size(); ++i) {
        TValueWriter stored;
        WriteCatalogueColumns(stored, catalogue[i]);
        EXPECT_EQ(tables_[i]->Name, catalogue[i].Name);
        EXPECT_TRUE(ColumnsWrittenBy(*tables_[i]) == stored.Bytes()) << catalogue[i].Name;
    }
}

struct TableCase {
    const char* name;
    int32_t identifier;
    const char* caption;
    const char* topLeft;
    int32_t minRows;
    int32_t maxRows;
    bool hardwired;
    int32_t columns;
};

TEST_F(WallTables, PropertiesOfTheNineteenTables)
{
    const TableCase cases[] = {
        {"PileSect", 15, "Wall Stiffness", "Section", 1, 10, true, 4},
        {"SoilLayer", 0, "Specify Deflection and Slope on Wall", "No", 1, 10, true, 4},
        {"SoilStrength", 4, "Lateral Spring and Rotation Spring", "Point", 1, 20, true, 5},
        {"PYMod", 16, "p-y Modification Factors", "", 2, 30, true, 3},
        {"PYCurves", 20, "Sets of Ext. p-y Curves", "", 2, 30, true, 4},
        {"DistLoad", 22, "Distributed Loads", "", 2, 100, true, 2},
        {"LongDist", 104, "Distributed Load (Long-Term)", "", 1, 0, false, 2},
        {"BoundCond", 123, "Concentrated Loads on Wall", "", 1, 20, true, 6},
        {"NewSoil", 19, "Soil Layers", "", 1, 10, false, 3},
        {"LongSoil", 44, "Soil Layers (Long-Term)", "", 1, 10, false, 3},
        {"SurchargeTable", 23, "Surcharge Loads", "", 1, 20, false, 4},
        {"MEICurves", 24, "Nonlinear Moment vs EI Curves", "Section", 1, 20, false, 3},
        {"TblClay1", 18, "Clay", "", 2, 2, false, 4},
        {"TblSand1", 17, "Sand", "", 2, 2, false, 3},
        {"TblSilt1", 29, "Silt", "", 2, 2, false, 5},
        {"TblRock1", 30, "Strong Rock", "", 2, 2, false, 2},
        {"TblRock2", 31, "Weak Rock", "", 2, 2, false, 5},
        {"PYCurve", 21, "External p-y Curve", "Point", 2, 17, true, 2},
        {"Rows", 27, "Moment and EI data", "Point", 1, 100, true, 2},
    };
    ASSERT_EQ(tables_.size(), std::size(cases));
    for (const TableCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TGridTable& table = Table(c.name);
        EXPECT_EQ(table.Identifier(), c.identifier);
        // Identifiers given at creation must win over the automatic numbers.
        EXPECT_EQ(GridTableByIndex(GridTableIndexByIdentifier(c.identifier)), &table);
        EXPECT_EQ(table.Caption, c.caption);
        EXPECT_EQ(table.TopLeft, c.topLeft);
        EXPECT_EQ(table.MinRows(), c.minRows);
        EXPECT_EQ(table.MaxRows, c.maxRows);
        EXPECT_EQ(table.HardwiredButton, c.hardwired);
        EXPECT_EQ(table.RowGroup(), 1);
        EXPECT_EQ(table.ColumnCount(), c.columns);
        EXPECT_FALSE(table.Loading());
        EXPECT_EQ(table.RowCount(), 0);
    }
}

std::string Blanks(int count)
{
    return std::string(static_cast<size_t>(count), ' ');
}

std::vector<std::string> HeaderLines(const TColumn& column)
{
    std::vector<std::string> lines;
    for (int32_t i = 0; i < column.HeaderCount(); ++i)
        lines.push_back(column.GetHeaderLine(i));
    return lines;
}

enum Kind { EnumKind = 0, IntKind = 1, RealKind = 2, TableKind = 3 };

struct ColumnCase {
    const char* table;
    int32_t column;
    Kind kind;
    std::vector<std::string> english;  // header lines as shown in English units
    std::vector<std::string> si;       // empty: as in English
    long double defaultValue;          // of a new row; integer, real and enumeration columns
};

TEST_F(WallTables, ColumnsShowTheirHeadersInEnglishAndSiAndFillNewRowsWithTheirDefaults)
{
    const std::string constantOrInterpolate = "Constant or Interpolate?";
    const std::string totalUnitWeight = "Weight, (lbs/ft^3)  ";
    const std::string totalUnitWeightSi = "Weight, (kN/m^3)  ";
    const ColumnCase cases[] = {
        {"PileSect", 0, IntKind, {"From Node No. (Start)"}, {}, 0},
        {"PileSect", 1, IntKind, {"To Node No. (End)"}, {}, 1},
        {"PileSect", 2, EnumKind, {constantOrInterpolate + Blanks(34)}, {}, 1},
        {"PileSect", 3, RealKind, {"Flexural Stiffness (EI) (lbs-in^2)  "}, {"Flexural Stiffness (EI) (kN-m^2)  "}, 0},
        {"SoilLayer", 0, EnumKind, {"Case" + Blanks(43)}, {}, 1},
        {"SoilLayer", 1, IntKind, {"Nodal No."}, {}, 0},
        {"SoilLayer", 2, RealKind, {"Deflection (in)  "}, {"Deflection (m)  "}, 0},
        {"SoilLayer", 3, RealKind, {"Slope"}, {}, 0},
        {"SoilStrength", 0, EnumKind, {constantOrInterpolate + Blanks(38)}, {}, 1},
        {"SoilStrength", 1, IntKind, {"From Node No.", "     (Start)"}, {}, 0},
        {"SoilStrength", 2, IntKind, {"To Node No.", "   (End)"}, {}, 0},
        {"SoilStrength", 3, RealKind, {"Lateral Spring", "Stiffness (lbs/in)  "}, {"Lateral Spring", "Stiffness (kN/m)  "}, 0},
        {"SoilStrength", 4, RealKind, {"Rotational Spr.", "Stiff. (lbs-in/RAD.)  "}, {"Rotational Spr.", "Stiff. (kN-m/RAD.)  "}, 0},
        {"PYMod", 0, RealKind, {"Depth (ft)  "}, {"Depth (m)  "}, 0},
        {"PYMod", 1, RealKind, {"p-Multiplier"}, {}, 1},
        {"PYMod", 2, RealKind, {"y-Multiplier"}, {}, 1},
        {"PYCurves", 0, IntKind, {"Nodal # "}, {}, 0},
        {"PYCurves", 1, TableKind, {"Curve Sets"}, {}, 0},
        {"PYCurves", 2, RealKind, {"Multiplier for", "p-value"}, {}, 1},
        {"PYCurves", 3, RealKind, {"Multiplier for", "y-value"}, {}, 1},
        {"DistLoad", 0, RealKind, {"Depth measured from the top of the wall, (ft)  "}, {"Depth measured from the top of the wall, (m)  "}, 0},
        {"DistLoad", 1, RealKind, {"Lateral distributed line load,  (lbs/ft)  "}, {"Lateral distributed line load,  (kN/m)  "}, 0},
        {"LongDist", 0, RealKind, {"Depth measured from the top of the wall, (ft)  "}, {"Depth measured from the top of the wall, (m)  "}, 0},
        {"LongDist", 1, RealKind, {"Lateral distributed line load, (lbs/ft)  "}, {"Lateral distributed line load, (kN/m)  "}, 0},
        {"BoundCond", 0, EnumKind, {constantOrInterpolate + Blanks(34)}, {}, 1},
        {"BoundCond", 1, IntKind, {"From Node No.", "(Start)"}, {}, 0},
        {"BoundCond", 2, IntKind, {"To Node No.", "(End)"}, {}, 1},
        {"BoundCond", 3, RealKind, {"Lateral Load (lbs)  "}, {"Lateral Load (kN)  "}, 0},
        {"BoundCond", 4, RealKind, {"Moment (lbs-in)  "}, {"Moment (kN-m)  "}, 0},
        {"BoundCond", 5, RealKind, {"Axial Load (lbs)  "}, {"Axial Load (kN)  "}, 0},
        {"NewSoil", 0, EnumKind, {"Soil ", "Type"}, {}, 1},
        {"NewSoil", 1, RealKind, {"Depth at Bottom", "of the Layer, (ft)  "}, {"Depth at Bottom", "of the Layer, (m)  "}, 0},
        {"NewSoil", 2, TableKind, {"Edit Soil", "Parameters"}, {}, 0},
        {"LongSoil", 0, EnumKind, {"Soil", "Type"}, {}, 1},
        {"LongSoil", 1, RealKind, {"Depth at Bottom", "of the Layer, (ft)  "}, {"Depth at Bottom", "of the Layer, (m)  "}, 0},
        {"LongSoil", 2, TableKind, {"Edit Soil", "Parameters"}, {}, 0},
        {"SurchargeTable", 0, EnumKind, {"Load Types"}, {}, 1},
        {"SurchargeTable", 1, RealKind, {"Load Magnitude (SEE NOTES)  "}, {}, 0},
        {"SurchargeTable", 2, RealKind, {"Distance, X (in)  "}, {"Distance, X (mm)  "}, 0},
        {"SurchargeTable", 3, RealKind, {"Width of Strip Load, W (in)  "}, {"Width of Strip Load, W (mm)  "}, 0},
        {"MEICurves", 0, IntKind, {"From Node No.", "(Start)"}, {}, 0},
        {"MEICurves", 1, IntKind, {"To Node No.", "(End)"}, {}, 0},
        {"MEICurves", 2, TableKind, {}, {}, 0},
        {"TblClay1", 0, RealKind, {"Total Unit", totalUnitWeight}, {"Total Unit", totalUnitWeightSi}, 0},
        {"TblClay1", 1, RealKind, {"Cohesive", "Strength, (lbs/ft^2)  "}, {"Cohesive", "Strength, (kN/m^2)  "}, 0},
        {"TblClay1", 2, RealKind, {"E50", ""}, {}, 0},
        {"TblClay1", 3, RealKind, {"k(py) (lbs/in^3)  "}, {"k(py) (kN/m^3)  "}, 0},
        {"TblSand1", 0, RealKind, {"Total Unit", totalUnitWeight}, {"Total Unit", totalUnitWeightSi}, 0},
        {"TblSand1", 1, RealKind, {"Friction", "Angle, deg."}, {}, 0},
        {"TblSand1", 2, RealKind, {"k(py) (lbs/in^3)  "}, {"k(py) (kN/m^3)  "}, 0},
        {"TblSilt1", 0, RealKind, {"Total Unit ", totalUnitWeight}, {"Total Unit ", totalUnitWeightSi}, 0},
        {"TblSilt1", 1, RealKind, {"Friction", "Angle, deg."}, {}, 0},
        {"TblSilt1", 2, RealKind, {"Cohesive", "Strength, (lbs/ft^2)  "}, {"Cohesive", "Strength, (kN/m^2)  "}, 0},
        {"TblSilt1", 3, RealKind, {"E50", ""}, {}, 0},
        {"TblSilt1", 4, RealKind, {"K(py) (lbs/in^3)  "}, {"K(py) (kN/m^3)  "}, 0},
        {"TblRock1", 0, RealKind, {"Total Unit", totalUnitWeight}, {"Total Unit", totalUnitWeightSi}, 0},
        {"TblRock1", 1, RealKind, {"Uniaxial Compressive", "Strength, (lbs/in^2)  "}, {"Uniaxial Compressive", "Strength, (kN/m^2)  "}, 0},
        {"TblRock2", 0, RealKind, {"Total Unit", totalUnitWeight}, {"Total Unit", totalUnitWeightSi}, 0},
        {"TblRock2", 1, RealKind, {"Uniaxial Compressive", "Strength, (lbs/in^2)  "}, {"Uniaxial Compressive", "Strength, (kN/m^2)  "}, 0},
        {"TblRock2", 2, RealKind, {"krm *"}, {}, 0},
        {"TblRock2", 3, RealKind, {"Elastic", "Modulus, (lbs/in^2)  "}, {"Elastic", "Modulus, (kN/m^2)  "}, 0},
        {"TblRock2", 4, RealKind, {"RQD", "%"}, {}, 0},
        {"PYCurve", 0, RealKind, {"Lateral Deflection, y (*) (in)  "}, {"Lateral Deflection, y (*) (m)  "}, 0},
        {"PYCurve", 1, RealKind, {"Soil Resistance, p (lbs/in)  "}, {"Soil Resistance, p (kN/m)  "}, 0},
        {"Rows", 0, RealKind, {"Bending moment", " (lbs-in)  "}, {"Bending moment", " (kN-m)  "}, 0},
        {"Rows", 1, RealKind, {"Flexural rigidity", " (lbs-in^2)  "}, {"Flexural rigidity", " (kN-m^2)  "}, 0},
    };

    int32_t columnCount = 0;
    for (const auto& table : tables_)
        columnCount += table->ColumnCount();
    ASSERT_EQ(columnCount, static_cast<int32_t>(std::size(cases)));

    for (const auto& table : tables_)
        table->SetRowCount(1);
    for (const ColumnCase& c : cases) {
        SCOPED_TRACE(std::string(c.table) + " column " + std::to_string(c.column));
        TGridTable& table = Table(c.table);
        ASSERT_LT(c.column, table.ColumnCount());
        const TColumn& column = table.Column(c.column);
        EXPECT_EQ(ColumnTypeCode(column.ClassType()), static_cast<int32_t>(c.kind));
        EXPECT_TRUE(column.Visible);
        EXPECT_FALSE(column.GroupShared);

        table.SetUnitSystem(1);
        EXPECT_EQ(HeaderLines(column), c.english);
        table.SetUnitSystem(2);
        EXPECT_EQ(HeaderLines(column), c.si.empty() ? c.english : c.si);
        table.SetUnitSystem(1);

        switch (c.kind) {
        case EnumKind:
        case IntKind:
            EXPECT_EQ(table.Cell(c.column, 0).GetInteger(), static_cast<int32_t>(c.defaultValue));
            break;
        case RealKind:
            EXPECT_EQ(table.Cell(c.column, 0).GetFloat(), c.defaultValue);
            EXPECT_FALSE(dynamic_cast<const TFloatColumn&>(column).TopDepth);
            break;
        case TableKind:
            break;
        }
    }
}

struct OtherUnitsCase {
    const char* table;
    int32_t column;
    std::vector<std::string> header;
};

// Other units show the letters in place of the tokens; a label that is no token stays as it is.
TEST_F(WallTables, HeadersInOtherUnitsShowTheUnitLetters)
{
    const OtherUnitsCase cases[] = {
        {"TblClay1", 0, {"Total Unit", "Weight, (F/L^3)  "}},
        {"TblClay1", 1, {"Cohesive", "Strength, (F/L^2)  "}},
        {"PileSect", 3, {"Flexural Stiffness (EI) (F-L^2)  "}},
        {"SoilStrength", 4, {"Rotational Spr.", "Stiff. (F-L/RAD.)  "}},
        {"SurchargeTable", 1, {"Load Magnitude (SEE NOTES)  "}},
        {"SurchargeTable", 2, {"Distance, X (L)  "}},
        {"Rows", 0, {"Bending moment", " (F-L)  "}},
    };
    for (const OtherUnitsCase& c : cases) {
        SCOPED_TRACE(std::string(c.table) + " column " + std::to_string(c.column));
        TGridTable& table = Table(c.table);
        table.SetUnitSystem(3);
        EXPECT_EQ(HeaderLines(table.Column(c.column)), c.header);
    }
}

struct LimitsCase {
    const char* table;
    int32_t column;
    int32_t min;
    int32_t max;
};

TEST_F(WallTables, IntegerColumnsLimitTypedEntries)
{
    const int32_t lowest = -2147483647 - 1;
    const LimitsCase cases[] = {
        {"PileSect", 0, 0, 2147483600},     {"PileSect", 1, 0, 2147483647},
        {"SoilLayer", 1, 0, 2147483600},    {"SoilStrength", 1, 0, 2147483647},
        {"SoilStrength", 2, lowest, 2147483647}, {"PYCurves", 0, lowest, 2147483647},
        {"BoundCond", 1, 0, 2147483600},    {"BoundCond", 2, 0, 2147483647},
        {"MEICurves", 0, 0, 2147483647},    {"MEICurves", 1, 0, 2147483647},
    };
    for (const LimitsCase& c : cases) {
        SCOPED_TRACE(std::string(c.table) + " column " + std::to_string(c.column));
        const auto& column = dynamic_cast<const TIntColumn&>(Table(c.table).Column(c.column));
        EXPECT_EQ(column.Min, c.min);
        EXPECT_EQ(column.Max, c.max);
    }
}

struct ItemsCase {
    const char* table;
    int32_t column;
    std::vector<std::string> items;
};

TEST_F(WallTables, EnumerationColumnsOfferTheirItems)
{
    const std::string constant = "Use Constant Values for all Nodes on this Line";
    const std::string interpolate = "Linear Interpolate to End Node of Next Line";
    const ItemsCase cases[] = {
        {"PileSect", 2, {"Use Constant Value for all Nodes on this Line", interpolate}},
        {"SoilLayer", 0, {"Specify Deflection", "Specify Slope"}},
        {"SoilStrength", 0, {constant + "  ", interpolate}},
        {"BoundCond", 0, {constant, interpolate}},
        {"NewSoil", 0,
         {"Soft Clay", "Stiff Clay with Free Water", "Stiff Clay w/o Free Water", "Sand",
          "Silt (c-phi soil)", "Strong Rock", "Weak Rock"}},
        {"LongSoil", 0,
         {"Soft Clay", "Stiff Clay with Free water", "Stiff Clay w/o Free Water", "Sand",
          "Silt (c-phi soil)", "Strong Rock", "Weak Rock"}},
        {"SurchargeTable", 0, {"Point Load", "Line Load", "Strip Load"}},
    };
    for (const ItemsCase& c : cases) {
        SCOPED_TRACE(c.table);
        EXPECT_EQ(dynamic_cast<const TEnumColumn&>(Table(c.table).Column(c.column)).Items, c.items);
    }
}

struct TemplatesCase {
    const char* table;
    int32_t column;
    std::vector<std::string> templates;  // component name per item of the first column
    std::vector<std::string> captions;   // caption of the sub-table a row gets per item
};

TEST_F(WallTables, TableColumnsPickTheirTemplatesByItem)
{
    const std::vector<std::string> soilTemplates = {"TblClay1", "TblClay1", "TblClay1", "TblSand1",
                                                    "TblSilt1", "TblRock1", "TblRock2"};
    const std::vector<std::string> soilCaptions = {"Clay", "Clay", "Clay", "Sand",
                                                   "Silt", "Strong Rock", "Weak Rock"};
    const TemplatesCase cases[] = {
        {"NewSoil", 2, soilTemplates, soilCaptions},
        {"LongSoil", 2, soilTemplates, soilCaptions},
        {"PYCurves", 1, {"PYCurve"}, {"External p-y Curve"}},
        {"MEICurves", 2, {"Rows"}, {"Moment and EI data"}},
    };
    for (const TemplatesCase& c : cases) {
        SCOPED_TRACE(c.table);
        TGridTable& table = Table(c.table);
        auto& column = dynamic_cast<TTableColumn&>(table.Column(c.column));
        ASSERT_EQ(column.Templates().Count(), static_cast<int32_t>(c.templates.size()));
        for (int32_t i = 0; i < column.Templates().Count(); ++i) {
            EXPECT_TRUE(column.Templates().IsIdentifier(i));
            const TGridTable* templ = column.Templates().GetTable(i);
            ASSERT_NE(templ, nullptr) << "item " << i + 1;
            EXPECT_EQ(templ->Name, c.templates[i]) << "item " << i + 1;
        }

        table.SetRowCount(1);
        const bool byItem = c.templates.size() > 1;
        for (size_t item = 1; item <= c.captions.size(); ++item) {
            if (byItem)
                table.Cell(0, 0).SetInteger(static_cast<int32_t>(item));
            const TGridTable* subTable = table.Cell(c.column, 0).AsTable();
            ASSERT_NE(subTable, nullptr) << "item " << item;
            EXPECT_EQ(subTable->Caption, c.captions[item - 1]) << "item " << item;
            EXPECT_EQ(subTable->RowCount(), Table(c.templates[item - 1]).MinRows());
            EXPECT_EQ(column.ButtonCaption(0), "1: " + c.captions[item - 1]);
            for (int32_t subColumn = 0; subColumn < subTable->ColumnCount(); ++subColumn)
                for (int32_t row = 0; row < subTable->RowCount(); ++row)
                    EXPECT_EQ(subTable->Cell(subColumn, row).GetFloat(), 0)
                        << "item " << item << " column " << subColumn << " row " << row;
        }
    }
}

// ---------------------------------------------------------------------------
// Damaged resources

TCatalogueTable SmallTable()
{
    return ParseTableCatalogue("table Small\nidentifier 5\ncolumn real\nunit \"L2\"\n").front();
}

TEST(TableResource, MinRowsBelowOneIsTakenAsOneWhileLoading)
{
    TCatalogueTable table = SmallTable();
    table.MinRows = 0;
    const auto tables = CreateTablesFromResource(BuildTableResource({table}));
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables[0]->MinRows(), 1);
    EXPECT_EQ(tables[0]->Identifier(), 5);
    EXPECT_EQ(tables[0]->Name, "Small");
}

struct DamageCase {
    const char* what;
    std::string resource;
    const char* message;
};

TEST(TableResource, DamageIsReportedAndFreesTheTablesMadeSoFar)
{
    const std::string good = BuildTableResource({SmallTable(), SmallTable()});

    TValueWriter unknown;
    unknown.WriteString("TOLVAR TABLES");
    unknown.WriteListBegin();
    unknown.WriteString("Odd");
    unknown.WriteString("Colour");
    unknown.WriteInteger(3);

    // A column of the unregistered type code 7 after a real column.
    const TCatalogueTable small = SmallTable();
    const std::string smallColumns = [&] {
        TValueWriter writer;
        WriteCatalogueColumns(writer, small);
        return writer.Bytes();
    }();
    std::string badColumns = good;
    const size_t colAt = badColumns.find(smallColumns);
    ASSERT_NE(colAt, std::string::npos);
    // The count 1 becomes 2 and a type code 7 follows the first column.
    badColumns[colAt + 1] = 2;
    badColumns.insert(colAt + smallColumns.size(), std::string("\x02\x07", 2));

    const DamageCase cases[] = {
        {"empty", "", "Not a resource of table definitions"},
        {"another file", "\x06\x04TPF0", "Not a resource of table definitions"},
        {"unknown property", unknown.Bytes(), "Error reading Odd.Colour: Unknown property"},
        {"data after the end", good + std::string(1, '\0'),
         "Error reading the table definitions: data after the last table"},
        {"unregistered column kind", badColumns,
         "Error reading Small.Col: Error occured when creating column 1: Error Column Class not defined"},
    };
    const size_t tablesBefore = GridTables().size();
    for (const DamageCase& c : cases) {
        try {
            CreateTablesFromResource(c.resource);
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const ETableResourceError& error) {
            EXPECT_EQ(std::string(error.what()), c.message) << c.what;
        }
        EXPECT_EQ(GridTables().size(), tablesBefore) << c.what;
    }
}

TEST(TableResource, EveryTruncationOfTheResourceIsAnError)
{
    const std::string resource = CommittedResource();
    const size_t tablesBefore = GridTables().size();
    for (size_t length = 0; length < resource.size(); ++length) {
        EXPECT_THROW(CreateTablesFromResource(std::string_view(resource).substr(0, length)),
                     ETableResourceError)
            << length;
        ASSERT_EQ(GridTables().size(), tablesBefore) << length;
    }
}

TEST(TableResource, AMissingFileIsReported)
{
    EXPECT_THROW(ReadTableResourceFile(kResourceFolder + "tables/none.res"), ETableResourceError);
    EXPECT_EQ(ReadTableResourceFile(kResourceFolder + kTableResourceFile), CommittedResource());
}

}  // namespace

TEST_F(WallTables, SurchargeMagnitudeIsConvertedByItsRowsLoadType)
{
    TGridTable& surcharges = Table("SurchargeTable");
    surcharges.SetUnitSystem(1);
    surcharges.SetRowCount(3);
    for (int32_t row = 0; row < 3; ++row) {
        surcharges.Cell(0, row).SetInteger(row + 1); // point, line, strip
        surcharges.Cell(1, row).SetFloat(1000);
        surcharges.Cell(2, row).SetFloat(10);
    }
    surcharges.SetUnitSystem(2);

    const char* labels[] = {"F", "F/L", "F/L^2"};
    for (int32_t row = 0; row < 3; ++row) {
        SCOPED_TRACE(labels[row]);
        EXPECT_NEAR(static_cast<double>(surcharges.Cell(1, row).GetFloat()),
                    static_cast<double>(1000 * ConversionFactor(1, 2, labels[row])), 1e-9);
        EXPECT_NEAR(static_cast<double>(surcharges.Cell(2, row).GetFloat()),
                    static_cast<double>(10 * ConversionFactor(1, 2, "L1")), 1e-12);
    }
    EXPECT_EQ(surcharges.Column(1).GetHeaderLine(0).find("Load Magnitude"), 0u);

    // Back again gives the numbers typed.
    surcharges.SetUnitSystem(1);
    for (int32_t row = 0; row < 3; ++row)
        EXPECT_NEAR(static_cast<double>(surcharges.Cell(1, row).GetFloat()), 1000, 1e-9);
}
