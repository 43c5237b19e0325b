#include "core/tables/table_catalogue.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "core/tables/value_stream.h"

namespace {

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

}  // namespace
