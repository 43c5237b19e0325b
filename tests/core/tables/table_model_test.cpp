/*
 * Checks the table model: tables made of typed columns, their rows and cell handles, and the
 * sub-tables that a table column keeps for each row. The item chosen in a row's first column picks
 * a template by position, and the row gets its own copy of that template, which then follows the
 * row's number, unit system and changed state. Fake editors, supplied through a factory, record
 * what a table tells its window. The list of tables, the numbering of identifiers, the editor
 * factory and the registry of column kinds are shared by all tests, so checks of the first two are
 * relative and the others are reset.
 */
#include "core/tables/table_model.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/tables/column_kinds.h"

namespace {

// Builders of small tables, column by column.
TEnumColumn& AddEnum(TGridTable& table, std::vector<std::string> header, std::vector<std::string> items)
{
    // The column refers to its table from the start, but the table owns it only after
    // AttachColumn. The reference returned to the caller is to that attached column.
    auto column = std::make_unique<TEnumColumn>(table);
    column->Header() = std::move(header);
    column->Items = std::move(items);
    return static_cast<TEnumColumn&>(table.AttachColumn(std::move(column)));
}

// `defaultValue` is what new rows start with. It is set before attaching because a column attached
// to a table with rows gets those rows at once.
TIntColumn& AddInt(TGridTable& table, std::vector<std::string> header, int32_t defaultValue = 0)
{
    auto column = std::make_unique<TIntColumn>(table);
    column->Header() = std::move(header);
    column->Default = defaultValue;
    return static_cast<TIntColumn&>(table.AttachColumn(std::move(column)));
}

// An empty label means the values have no unit and are left alone when the unit system changes.
TFloatColumn& AddFloat(TGridTable& table, std::vector<std::string> header, std::string label,
                       long double defaultValue = 0)
{
    auto column = std::make_unique<TFloatColumn>(table);
    column->Header() = std::move(header);
    column->UnitLabel = std::move(label);
    column->Default = defaultValue;
    return static_cast<TFloatColumn&>(table.AttachColumn(std::move(column)));
}

// Templates by Identifier, one per item of the first column.
TTableColumn& AddTables(TGridTable& table, std::vector<std::string> header, std::vector<int32_t> identifiers)
{
    auto column = std::make_unique<TTableColumn>(table);
    column->Header() = std::move(header);
    // The order matters: item 1 of the first column uses entry 0, item 2 uses entry 1, and so on.
    // An identifier of -1 stands for no template.
    for (int32_t identifier : identifiers)
        column->Templates().AddIdentifier(identifier);
    TTableColumn& attached = static_cast<TTableColumn&>(table.AttachColumn(std::move(column)));
    table.SyncTableColumns();
    return attached;
}

// A soil-layer table whose rows pick a clay or a sand parameter table by soil type.
struct SoilTables {
    // Members are destroyed in reverse order, so `soil` goes first, while the templates it names
    // by Identifier still exist.
    TGridTable clay;
    TGridTable sand;
    TGridTable soil;

    SoilTables()
    {
        clay.Caption = "Clay";
        clay.Comments = "Clay parameters";
        clay.TopLeft = "Row";
        clay.SetMinRows(2);
        clay.MaxRows = 2;
        // The row group, the hardwired button and the help picture differ from their defaults so
        // that a test can see they are not copied to sub-tables.
        clay.SetRowGroup(2);
        clay.HardwiredButton = true;
        clay.SetHelpPicture("picture");
        // With a header of several lines, the unit is added to the last one.
        AddFloat(clay, {"Total Unit", "Weight,"}, "F/L2^3");
        // Has no unit but a default of 5, which shows both that copies take over defaults and that
        // unit changes skip this column.
        AddFloat(clay, {"E50"}, "", 5);

        sand.Caption = "Sand";
        sand.SetMinRows(2);
        sand.MaxRows = 2;
        AddFloat(sand, {"k(py)"}, "F/L^3");

        soil.Name = "Soil";
        soil.Caption = "Soil Layers";
        AddEnum(soil, {"Soil", "Type"}, {"Soft Clay", "Stiff Clay", "Sand"});
        AddFloat(soil, {"Depth"}, "L2");
        // One entry per soil type; both clay types share a template, so items 1 and 2 lead to clay
        // and item 3 to sand.
        AddTables(soil, {"Edit Soil"}, {clay.Identifier(), clay.Identifier(), sand.Identifier()});
    }

    // Reads the button column, which is column 2. The row must exist, or Cell raises an index
    // error.
    TGridTable* SubTable(int32_t row) const { return soil.Cell(2, row).AsTable(); }
};

// A kind beyond the five: records how the table gives it rows and takes them.
class TRecordingColumn : public TColumn {
public:
    static const TColumnClassInfo ClassInfo;
    using TColumn::TColumn;
    // Returns an identity of its own, so the table cannot take this column for one of the five
    // built-in kinds.
    TColumnClass ClassType() const override { return &ClassInfo; }
    // Logs the call first and then lets the base class do the work, so the row count stays right.
    void InsertRows(TGridTable& table, int32_t firstRow, int32_t count) override
    {
        calls.push_back("insert " + std::to_string(firstRow) + " " + std::to_string(count));
        TColumn::InsertRows(table, firstRow, count);
    }
    void DeleteRow(int32_t row) override
    {
        calls.push_back("delete " + std::to_string(row));
        TColumn::DeleteRow(row);
    }
    std::vector<std::string> calls;
};
const TColumnClassInfo TRecordingColumn::ClassInfo = {"TRecordingColumn", nullptr};

// An enumeration of a class of its own, known to the table only as an enumeration.
class TSoilTypeColumn : public TEnumColumn {
public:
    static const TColumnClassInfo ClassInfo;
    using TEnumColumn::TEnumColumn;
    // This differs from TEnumColumn::ClassInfo, so a table that compared class identities would
    // not see an enumeration here.
    TColumnClass ClassType() const override { return &ClassInfo; }
};
const TColumnClassInfo TSoilTypeColumn::ClassInfo = {"TSoilTypeColumn", nullptr};

// The editor window as the table sees it; records what the table asks of it.
class FakeEditor : public TTableEditor, public TControlsParent {
public:
    explicit FakeEditor(TGridTable& table) : table_(table) {}

    // The first call links the editor to the table: it raises the row count to the minimum, takes
    // the caption and attaches itself. Further calls only count.
    void ShowEditor() override
    {
        ++shows;
        if (linked)
            return;
        linked = true;
        table_.SetRowCount(std::max(table_.RowCount(), table_.MinRows()));
        caption = table_.EditorCaption();
        // The callbacks capture this editor, so it must stay alive until DetachForm drops them.
        table_.AttachForm(
            this, [this] { ++refreshes; },
            [this](int32_t column, int32_t row) { cellChanges.emplace_back(column, row); }, 0,
            std::min(table_.RowCount(), 10));
    }
    // Only detaches from the table; the object remains readable for the test. `linked` stays true,
    // so a closed editor never attaches again and the next window needs a new one.
    void CloseEditor() override
    {
        closed = true;
        table_.DetachForm();
    }
    void SetCaption(const std::string& text) override { caption = text; }
    void HelpPictureChanged() override { ++pictureChanges; }
    void FocusCell(int32_t gridColumn, int32_t gridRow) override { focus = {gridColumn, gridRow}; }
    void ControlChanged(TColumn&, int32_t index) override { changedControls.push_back(index); }

    bool linked = false;
    bool closed = false;
    int shows = 0;
    int refreshes = 0;
    int pictureChanges = 0;
    std::string caption;
    // Holds -1, -1 until the table first moves the focus.
    std::pair<int32_t, int32_t> focus{-1, -1};
    std::vector<std::pair<int32_t, int32_t>> cellChanges;
    std::vector<int32_t> changedControls;

private:
    TGridTable& table_;
};

// Installs a factory of fake editors; the editors outlive the tables of a test.
class EditorTest : public ::testing::Test {
protected:
    EditorTest()
    {
        // The table gets a plain pointer, and ownership stays with the fixture.
        SetTableEditorFactory([this](TGridTable& table) {
            editors.push_back(std::make_unique<FakeEditor>(table));
            return editors.back().get();
        });
    }
    // The factory captures this fixture and is shared by all tables, so it must be removed before
    // the fixture is gone.
    ~EditorTest() override { SetTableEditorFactory(nullptr); }

    // Needs a table whose editor is open, since Form() is null otherwise. The cast holds because
    // the factory makes nothing but fakes.
    FakeEditor& Editor(const TGridTable& table) { return static_cast<FakeEditor&>(*table.Form()); }

    // Owning each editor through a pointer keeps references to it valid when the vector grows.
    std::vector<std::unique_ptr<FakeEditor>> editors;
};

// ---------------------------------------------------------------------------
// Identifiers and the list of tables

TEST(TableIdentifierTest, NewTablesTakeConsecutiveNumbersAndJoinTheListInOrder)
{
    const int32_t next = NextIdentifier();
    // Tables created elsewhere may already be in the list, so later checks count from this size.
    const size_t before = GridTables().size();
    // Made on the heap so that it can be destroyed before `second`.
    auto first = std::make_unique<TGridTable>();
    TGridTable second;
    EXPECT_EQ(first->Identifier(), next);
    EXPECT_EQ(second.Identifier(), next + 1);
    ASSERT_EQ(GridTables().size(), before + 2);
    EXPECT_EQ(GridTableIndexOf(first.get()), static_cast<int32_t>(before));
    EXPECT_EQ(GridTableIndexOf(&second), static_cast<int32_t>(before + 1));

    first.reset();
    EXPECT_EQ(GridTables().size(), before + 1);
    // Removing the earlier table moves this one down a place. A position in the list is therefore
    // not a lasting name for a table.
    EXPECT_EQ(GridTableIndexOf(&second), static_cast<int32_t>(before));
    EXPECT_EQ(GridTableIndexOf(nullptr), -1);
    EXPECT_EQ(GridTableByIndex(-1), nullptr);
    EXPECT_EQ(GridTableByIndex(static_cast<int32_t>(GridTables().size())), nullptr);
}

TEST(TableIdentifierTest, AssigningAnIdentifierInUseSwapsTheTwoNumbers)
{
    TGridTable a;
    TGridTable b;
    const int32_t aNumber = a.Identifier();
    const int32_t bNumber = b.Identifier();
    // Giving `a` the number of `b` hands the old number of `a` to `b`, so the two stay distinct.
    a.SetIdentifier(bNumber);
    EXPECT_EQ(a.Identifier(), bNumber);
    EXPECT_EQ(b.Identifier(), aNumber);

    // A negative number is ignored without an error, and both tables keep what they have.
    a.SetIdentifier(-1);
    EXPECT_EQ(a.Identifier(), bNumber);
    EXPECT_EQ(b.Identifier(), aNumber);
}

// Sub-tables take automatic numbers that top-level tables were given as
// Identifiers: the earliest created table must win the lookup.
TEST(TableIdentifierTest, LookupByIdentifierFindsTheEarliestTable)
{
    TGridTable templ;
    // If `templ` was created as 10, the next number is 11 and `wanted` is 12; with steady counting
    // `later` takes 11 and `latest` takes 12. The automatic numbering does not skip a number
    // assigned by hand.
    const int32_t wanted = NextIdentifier() + 1;
    templ.SetIdentifier(wanted);
    TGridTable later;  // its automatic number...
    TGridTable latest;  // ...and this one's: one of them equals `wanted`
    // Makes sure the clash really occurs; without it the lookup below would prove nothing.
    ASSERT_TRUE(later.Identifier() == wanted || latest.Identifier() == wanted);
    EXPECT_EQ(GridTableIndexByIdentifier(wanted), GridTableIndexOf(&templ));
    EXPECT_EQ(GridTableIndexByIdentifier(-3), -1);
}

TEST(TableIdentifierTest, FindByNameSeesOnlyTopLevelTables)
{
    SoilTables tables;
    // Adding the row is what creates the sub-table that is renamed next.
    tables.soil.SetRowCount(1);
    // The sub-table has the name searched for last, yet it is not found because it belongs to
    // another table.
    tables.SubTable(0)->Name = "Clay";
    tables.clay.Name = "TblClay1";
    EXPECT_EQ(FindGridTable("Soil"), &tables.soil);
    EXPECT_EQ(FindGridTable("TblClay1"), &tables.clay);
    EXPECT_EQ(FindGridTable("Clay"), nullptr);
}

TEST(TableReferenceTest, IdentifiersAreResolvedAtEveryAccessPositionsAreNot)
{
    TGridTable a;
    TGridTable b;
    TGridTableList list;
    list.AddIdentifier(a.Identifier());
    list.AddTable(&b);
    list.AddTable(nullptr);
    // Puts the entry by position in front, so the list now holds the position of a, the identifier
    // of a, then b, then an empty entry.
    list.InsertIndex(0, GridTableIndexOf(&a));
    ASSERT_EQ(list.Count(), 4);
    EXPECT_EQ(list.GetTable(0), &a);
    EXPECT_EQ(list.GetTable(1), &a);
    EXPECT_EQ(list.GetTable(2), &b);
    EXPECT_EQ(list.GetTable(3), nullptr);
    EXPECT_EQ(list.GetIndex(3), -1);

    // The Identifier moves to b; the position keeps naming a.
    b.SetIdentifier(a.Identifier());
    // The two tables have swapped identifiers, so the entry by identifier now leads to b.
    EXPECT_EQ(list.GetTable(1), &b);
    EXPECT_EQ(list.GetTable(0), &a);

    list.Delete(0);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_THROW(list.GetIndex(3), ETableIndexError);
    EXPECT_THROW(list.Delete(-1), ETableIndexError);
    // Three entries remain, and 5 is more than one past the last of them.
    EXPECT_THROW(list.InsertIdentifier(5, 1), ETableIndexError);
}

// ---------------------------------------------------------------------------
// Properties, rows and row groups

TEST(TablePropertyTest, DefaultsAfterCreation)
{
    TGridTable table;
    EXPECT_EQ(table.MinRows(), 1);
    EXPECT_EQ(table.MaxRows, 0);
    EXPECT_EQ(table.RowGroup(), 1);
    EXPECT_EQ(table.RowCount(), 0);
    EXPECT_EQ(table.UnitSystem(), 1);
    EXPECT_EQ(table.Number(), 0);
    EXPECT_FALSE(table.HardwiredButton);
    EXPECT_FALSE(table.IsChanged());
    EXPECT_EQ(table.Form(), nullptr);
    // The caption is followed by a blank even when it is empty, and a table without a number adds
    // nothing more.
    EXPECT_EQ(table.EditorCaption(), " ");
}

TEST(TablePropertyTest, MinRowsBelowOneIsRefusedExceptWhileLoading)
{
    TGridTable table;
    try {
        table.SetMinRows(0);
        FAIL() << "no error";
    } catch (const ETableError& error) {
        EXPECT_STREQ(error.what(), "Value must be greater than 0");
    }
    // The refused value must not have been stored before the error was raised.
    EXPECT_EQ(table.MinRows(), 1);

    // Set to 3 first, so that the 1 seen below must come from the call made while loading and not
    // from the default.
    table.SetMinRows(3);
    table.SetLoading(true);
    table.SetMinRows(-2);
    EXPECT_EQ(table.MinRows(), 1);

    // Loading is still on here; a row group of 0 leaves the size at 1 without an error.
    table.SetRowGroup(0);
    EXPECT_EQ(table.RowGroup(), 1);
}

TEST(TableRowTest, SetRowCountIsSilentAndIgnoresTheRowLimits)
{
    TGridTable table;
    // Five rows are set below in spite of this limit of 2, which SetRowCount does not apply.
    table.MaxRows = 2;
    AddInt(table, {"A"}, 7);
    AddFloat(table, {"B"}, "L");
    int refreshes = 0;
    table.OnRefresh = [&refreshes] { ++refreshes; };

    table.SetRowCount(5);
    EXPECT_EQ(table.RowCount(), 5);
    EXPECT_EQ(table.Column(0).RowCount(), 5);
    EXPECT_EQ(table.Cell(0, 4).GetInteger(), 7);

    // A negative count is taken as 0 and empties every column.
    table.SetRowCount(-5);
    EXPECT_EQ(table.RowCount(), 0);
    EXPECT_EQ(table.Column(0).RowCount(), 0);
    EXPECT_EQ(table.Column(1).RowCount(), 0);
    EXPECT_EQ(refreshes, 0);
    EXPECT_FALSE(table.IsChanged());
}

// A count that is not a whole number of row groups must still leave every
// column with exactly that many cells.
TEST(TableRowTest, SetRowCountOutsideWholeGroupsGivesEveryColumnTheCount)
{
    TGridTable table;
    table.SetRowGroup(3);
    AddInt(table, {"A"});
    AddFloat(table, {"B"}, "");
    // Grows and shrinks in turn with groups of 3; of these counts only 9 is a whole number of
    // groups.
    for (int32_t count : {4, 2, 7, 9, 1}) {
        table.SetRowCount(count);
        EXPECT_EQ(table.RowCount(), count);
        for (int32_t c = 0; c < table.ColumnCount(); ++c)
            EXPECT_EQ(table.Column(c).RowCount(), count) << "count " << count << ", column " << c;
    }
    // A column attached later gets the same rows.
    EXPECT_EQ(AddInt(table, {"C"}).RowCount(), 1);
}

// The five kinds add and drop the values of many rows at once; other kinds
// still get rows a group at a time and lose them one at a time from the end.
TEST(TableRowTest, OtherKindsGetAndLoseRowsThroughTheirOwnOperations)
{
    TGridTable table;
    table.SetRowGroup(2);
    auto column = std::make_unique<TRecordingColumn>(table);
    // Taken before the move, because `column` is empty once the table owns the object.
    TRecordingColumn& recording = *column;
    table.AttachColumn(std::move(column));
    table.SetRowCount(5);
    table.SetRowCount(2);
    // Five rows in groups of 2 arrive as 2, 2 and a last 1. Going down to 2 removes rows 4, 3 and
    // 2, from the end, so the rows still to be deleted keep their numbers.
    const std::vector<std::string> expected = {"insert 0 2", "insert 2 2", "insert 4 1",
                                               "delete 4",   "delete 3",   "delete 2"};
    EXPECT_EQ(recording.calls, expected);
    EXPECT_EQ(recording.RowCount(), 2);
}

TEST(TableRowTest, RowGroupsAreAddedInsertedAndDeletedWhole)
{
    TGridTable table;
    table.SetRowGroup(2);
    TIntColumn& column = AddInt(table, {"A"}, 0);
    int refreshes = 0;
    table.OnRefresh = [&refreshes] { ++refreshes; };
    // Sets up the rows without a refresh, so the three refreshes counted later come from the three
    // group operations alone.
    table.SetRowCount(4);
    for (int32_t row = 0; row < 4; ++row)
        column.SetInteger(row, row + 1);  // 1 2 3 4

    table.AddRows();  // 1 2 3 4 0 0
    EXPECT_EQ(table.RowCount(), 6);
    EXPECT_EQ(column.GetInteger(5), 0);

    table.InsertRowGroup(3);  // before the group of rows 2 and 3: 1 2 0 0 3 4 0 0
    ASSERT_EQ(table.RowCount(), 8);
    const int32_t inserted[] = {1, 2, 0, 0, 3, 4, 0, 0};
    for (int32_t row = 0; row < 8; ++row)
        EXPECT_EQ(column.GetInteger(row), inserted[row]) << "row " << row;

    // Any row of a group stands for the whole group, so row 1 removes rows 0 and 1.
    table.DeleteRowGroup(1);  // rows 0 and 1 go
    ASSERT_EQ(table.RowCount(), 6);
    EXPECT_EQ(column.GetInteger(0), 0);
    EXPECT_EQ(column.GetInteger(2), 3);
    EXPECT_EQ(refreshes, 3);

    // The rows are 0 to 5, so row 6 belongs to no group; the refused call leaves the count at 6.
    EXPECT_THROW(table.DeleteRowGroup(6), ETableIndexError);
    EXPECT_EQ(table.RowCount(), 6);
}

TEST(TableCellTest, WrongTypedAccessAndBadIndexesRaise)
{
    SoilTables tables;
    tables.soil.SetRowCount(1);
    TGridTable& soil = tables.soil;
    struct Case {
        const char* what;
        std::function<void()> access;
    };
    // Column 0 is an enumeration, column 1 a real and column 2 a table column. No accessor
    // converts between kinds: asking a real for an integer is an error too.
    const Case wrongType[] = {
        {"GetFloat of an enumeration", [&] { soil.Cell(0, 0).GetFloat(); }},
        {"SetFloat of a table column", [&] { soil.Cell(2, 0).SetFloat(1); }},
        {"GetInteger of a real", [&] { soil.Cell(1, 0).GetInteger(); }},
        {"SetInteger of a real", [&] { soil.Cell(1, 0).SetInteger(1); }},
        {"AsTable of a real", [&] { soil.Cell(1, 0).AsTable(); }},
    };
    for (const Case& c : wrongType) {
        try {
            c.access();
            ADD_FAILURE() << c.what << ": no error";
        } catch (const EInvalidCast& error) {
            EXPECT_STREQ(error.what(), "Data of wrong type") << c.what;
        }
    }
    // Text is the exception: a table cell gives an empty text instead of raising an error.
    EXPECT_EQ(soil.Cell(2, 0).GetText(), "");
    EXPECT_THROW(soil.Cell(0, 1), ETableIndexError);
    EXPECT_THROW(soil.Cell(3, 0), ETableIndexError);
    try {
        soil.VisibleColumns(3);
        FAIL() << "no error";
    } catch (const ETableIndexError& error) {
        EXPECT_STREQ(error.what(), "Index out of bounds");
    }
}

// A cell handle is made when first asked for and then moves with its row.
TEST(TableCellTest, HandlesMoveWithTheirRows)
{
    TGridTable table;
    TIntColumn& numbers = AddInt(table, {"A"});
    AddFloat(table, {"B"}, "");
    table.SetRowCount(3);
    for (int32_t row = 0; row < 3; ++row)
        numbers.SetInteger(row, 10 * (row + 1));  // 10 20 30

    TData& second = table.Cell(0, 1);
    // Asking again gives the same object, so callers may compare handles by address.
    EXPECT_EQ(&table.Cell(0, 1), &second);
    // The row inserted in front moves the handle from row 1 to row 2, and it still reads 20.
    table.InsertRowGroup(0);  // 0 10 20 30
    EXPECT_EQ(second.Row(), 2);
    EXPECT_EQ(second.GetInteger(), 20);
    second.SetInteger(25);
    EXPECT_EQ(numbers.GetInteger(2), 25);
    EXPECT_EQ(&table.Cell(0, 2), &second);

    // Growing from 4 to 6 rows must neither move the existing handle nor leave the new rows
    // without theirs.
    table.SetRowCount(6);
    EXPECT_EQ(second.Row(), 2);
    EXPECT_EQ(table.Cell(0, 5).Row(), 5);
    table.DeleteRowGroup(0);
    EXPECT_EQ(second.Row(), 1);
    EXPECT_EQ(second.GetInteger(), 25);

    // A handle of another column is not found, although a cell with the same row number exists
    // here.
    EXPECT_EQ(numbers.IndexOf(&table.Cell(1, 1)), -1);
    EXPECT_EQ(numbers.IndexOf(nullptr), -1);
    // A handle that belongs to no row reports -1.
    TData stray(numbers);
    EXPECT_EQ(stray.Row(), -1);
}

TEST(TableColumnTest, VisibleColumnsAndHeaderRows)
{
    TGridTable table;
    AddInt(table, {"A"});
    // Hidden, with the longest header: its three lines must not count, so the header height below
    // is 2.
    AddInt(table, {"B", "two", "three"}).Visible = false;
    AddFloat(table, {"C", "two"}, "");
    EXPECT_EQ(table.VisibleColumnCount(), 2);
    // Visible columns are numbered without the hidden ones, so visible index 1 is column 2.
    EXPECT_EQ(&table.VisibleColumns(1), &table.Column(2));
    EXPECT_EQ(table.VisibleColumnIndex(table.Column(1)), -1);
    EXPECT_EQ(table.VisibleColumnIndex(table.Column(2)), 1);
    EXPECT_EQ(table.HeaderRowCount(), 2);
}

// ---------------------------------------------------------------------------
// Sub-tables

TEST(SubTableTest, EachRowGetsACopyOfItsTemplateWithDefaultRows)
{
    SoilTables tables;
    tables.clay.SetUnitSystem(2);  // the template's system is not what counts
    tables.soil.SetUnitSystem(2);
    // New rows start with item 1, so each of the three gets a clay sub-table without the item
    // being set.
    tables.soil.SetRowCount(3);
    std::vector<int32_t> identifiers;
    for (int32_t row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        TGridTable* sub = tables.SubTable(row);
        ASSERT_NE(sub, nullptr);
        EXPECT_EQ(sub->Owner(), &tables.soil);
        EXPECT_EQ(sub->Caption, "Clay");
        EXPECT_EQ(sub->Comments, "Clay parameters");
        EXPECT_EQ(sub->TopLeft, "Row");
        // Numbers are for display and start at 1, while rows start at 0.
        EXPECT_EQ(sub->Number(), row + 1);
        EXPECT_EQ(sub->MinRows(), 2);
        EXPECT_EQ(sub->MaxRows, 2);
        EXPECT_EQ(sub->RowCount(), 2);
        EXPECT_EQ(sub->UnitSystem(), 2);
        EXPECT_EQ(sub->Cell(1, 1).GetFloat(), 5);
        // Not copied from the template.
        EXPECT_EQ(sub->RowGroup(), 1);
        EXPECT_FALSE(sub->HardwiredButton);
        EXPECT_EQ(sub->HelpPicture(), "");
        EXPECT_NE(sub->Identifier(), tables.clay.Identifier());
        // Collected so that the copies can also be compared with each other, not only with their
        // template.
        identifiers.push_back(sub->Identifier());
    }
    EXPECT_NE(identifiers[0], identifiers[1]);
    EXPECT_EQ(tables.SubTable(2)->EditorCaption(), "Clay  3");
    EXPECT_EQ(tables.soil.EditorCaption(), "Soil Layers ");
}

TEST(SubTableTest, ChangingTheFirstColumnItemReplacesTheSubTableOnlyWhenItDiffers)
{
    SoilTables tables;
    tables.soil.SetRowCount(2);
    TGridTable* clay = tables.SubTable(0);
    // A value other than the default would be lost if the sub-table were rebuilt, so it shows
    // whether that happened.
    clay->Cell(0, 0).SetFloat(120);

    // Storing the item already held must not rebuild the sub-table, or the entered data would be
    // gone.
    tables.soil.Cell(0, 0).SetInteger(1);  // the item it holds
    EXPECT_EQ(tables.SubTable(0), clay);
    EXPECT_EQ(clay->Cell(0, 0).GetFloat(), 120);

    tables.soil.Cell(0, 0).SetInteger(3);
    TGridTable* sand = tables.SubTable(0);
    ASSERT_NE(sand, nullptr);
    EXPECT_EQ(sand->Caption, "Sand");
    EXPECT_EQ(sand->RowCount(), 2);
    // The new sub-table starts with its template's defaults; the 120 entered in the clay table is
    // not carried over.
    EXPECT_EQ(sand->Cell(0, 0).GetFloat(), 0);
    EXPECT_EQ(sand->Number(), 1);
    auto& button = static_cast<TTableColumn&>(tables.soil.Column(2));
    // The button shows the sub-table's number and caption, and the second row is untouched by the
    // change in the first.
    EXPECT_EQ(button.ButtonCaption(0), "1: Sand");
    EXPECT_EQ(button.ButtonCaption(1), "2: Clay");
}

TEST(SubTableTest, InsertingAndDeletingRowsRenumbersTheSubTables)
{
    SoilTables tables;
    TGridTable& soil = tables.soil;
    soil.SetRowCount(3);
    // Kept to show that the rows move with their sub-tables: the same objects must be found again
    // at their new rows.
    TGridTable* first = tables.SubTable(0);
    TGridTable* third = tables.SubTable(2);

    soil.InsertRowGroup(1);
    ASSERT_EQ(soil.RowCount(), 4);
    for (int32_t row = 0; row < 4; ++row)
        EXPECT_EQ(tables.SubTable(row)->Number(), row + 1);
    EXPECT_EQ(tables.SubTable(0), first);
    EXPECT_EQ(tables.SubTable(3), third);
    EXPECT_EQ(tables.SubTable(3)->EditorCaption(), "Clay  4");

    const size_t before = GridTables().size();
    // The first call removes the row just inserted; the second removes the original middle row,
    // which has moved to index 1.
    soil.DeleteRowGroup(1);
    soil.DeleteRowGroup(1);
    ASSERT_EQ(soil.RowCount(), 2);
    EXPECT_EQ(GridTables().size(), before - 2);  // the sub-tables are freed
    EXPECT_EQ(tables.SubTable(0), first);
    EXPECT_EQ(tables.SubTable(1), third);
    EXPECT_EQ(third->Number(), 2);
}

TEST(SubTableTest, AFirstColumnOfAnEnumerationsOwnClassStillChoosesTheSubTable)
{
    TGridTable clay;
    clay.Caption = "Clay";
    TGridTable sand;
    sand.Caption = "Sand";
    TGridTable soil;
    // The table has to treat this column as an enumeration through its type, as its class identity
    // is unknown to it.
    auto types = std::make_unique<TSoilTypeColumn>(soil);
    types->Items = {"Clay", "Sand"};
    soil.AttachColumn(std::move(types));
    AddTables(soil, {"Edit"}, {clay.Identifier(), sand.Identifier()});
    soil.SetRowCount(1);
    EXPECT_EQ(soil.Cell(1, 0).AsTable()->Caption, "Clay");
    soil.Cell(0, 0).SetInteger(2);
    EXPECT_EQ(soil.Cell(1, 0).AsTable()->Caption, "Sand");
}

TEST(SubTableTest, AnItemWithoutATemplateEntryKeepsThePreviousSubTable)
{
    SoilTables tables;
    auto& templates = static_cast<TTableColumn&>(tables.soil.Column(2)).Templates();
    tables.soil.SetRowCount(1);
    tables.soil.Cell(0, 0).SetInteger(3);
    TGridTable* sand = tables.SubTable(0);
    // Removes the entry for item 3, which the row still holds.
    templates.Delete(2);
    // The template lookup fails before the old sub-table is given up, so the row keeps a usable
    // one.
    EXPECT_THROW(static_cast<TTableColumn&>(tables.soil.Column(2)).InitRow(tables.soil, 0),
                 ETableIndexError);
    EXPECT_EQ(tables.SubTable(0), sand);
}

// Storing an item outside the list would leave the row without a template and
// its sub-table undefined.
TEST(SubTableTest, AnItemNumberOutsideTheItemsIsRefused)
{
    SoilTables tables;
    tables.soil.SetRowCount(1);
    TGridTable* clay = tables.SubTable(0);
    // Items count from 1 and there are three: 0 and -1 lie below the range and 4 just above.
    for (int32_t item : {0, 4, -1}) {
        EXPECT_THROW(tables.soil.Cell(0, 0).SetInteger(item), EItemRangeError) << item;
        EXPECT_EQ(tables.soil.Cell(0, 0).GetInteger(), 1);
        EXPECT_EQ(tables.SubTable(0), clay);
    }
}

TEST(SubTableTest, RowsWithoutTemplateHoldNothingOrTheOwnersObject)
{
    TGridTable table;
    AddEnum(table, {"Kind"}, {"None", "Own"});
    // Neither item has a template, so a row holds nothing unless the owner supplies an object.
    AddTables(table, {"Data"}, {-1, -1});
    table.SetRowCount(1);
    EXPECT_EQ(table.Cell(1, 0).AsTable(), nullptr);
    EXPECT_EQ(table.Column(1).GetObject(0), nullptr);

    struct Note : TRowObject {
        int32_t row = -1;
    };
    // `data` is passed by reference, so the handler hands over its object by assigning it.
    // `enumType` counts from 1, which makes 2 the item "Own".
    table.OnInitRow = [](TGridTable&, int32_t column, int32_t, int32_t enumType,
                         std::unique_ptr<TRowObject>& data) {
        if (column == 1 && enumType == 2)
            data = std::make_unique<Note>();
    };
    // Tells the owner's object which row it is in. The cast gives null for an empty entry or
    // another type, and such calls are skipped.
    table.OnSetRow = [](TGridTable&, int32_t, TRowObject* data, int32_t row) {
        if (auto* note = dynamic_cast<Note*>(data))
            note->row = row;
    };
    table.OnGetButtonCaption = [](TGridTable&, int32_t, int32_t, TRowObject*, std::string& caption) {
        caption = "Note";
    };
    // The new row starts with item 1, so it holds no object until the item changes on the next
    // line.
    table.AddRows();
    table.Cell(0, 1).SetInteger(2);
    auto* note = dynamic_cast<Note*>(table.Column(1).GetObject(1));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->row, 1);
    // The object is not a table, so asking for one gives null rather than an error.
    EXPECT_EQ(table.Cell(1, 1).AsTable(), nullptr);
    EXPECT_EQ(static_cast<TTableColumn&>(table.Column(1)).ButtonCaption(1), "2: Note");

    table.InsertRowGroup(0);
    // The object moved from row 1 to row 2 and was told so, without being made anew.
    EXPECT_EQ(note->row, 2);
}

// ---------------------------------------------------------------------------
// Changed state and unit systems

TEST(ChangedStateTest, CoversTheWholeTreeOfTables)
{
    SoilTables tables;
    tables.soil.SetRowCount(2);
    EXPECT_FALSE(tables.soil.IsChanged());

    // A change in a sub-table makes its owner count as changed.
    tables.SubTable(1)->SetChanged(true);
    EXPECT_TRUE(tables.soil.IsChanged());

    // Clearing goes down into the sub-tables; otherwise the one marked above would make the owner
    // count as changed again.
    tables.soil.SetChanged(false);
    EXPECT_FALSE(tables.SubTable(1)->IsChanged());
    EXPECT_FALSE(tables.soil.IsChanged());

    // Setting, unlike clearing, does not go down: only the table itself is marked.
    tables.soil.SetChanged(true);
    EXPECT_TRUE(tables.soil.IsChanged());
    EXPECT_FALSE(tables.SubTable(0)->IsChanged());
}

TEST(UnitSystemTest, ConvertsRealColumnsAndSubTablesAndRelabelsHeaders)
{
    SoilTables tables;
    TGridTable& soil = tables.soil;
    soil.SetRowCount(1);
    soil.Cell(1, 0).SetFloat(10);
    tables.SubTable(0)->Cell(0, 0).SetFloat(100);
    tables.SubTable(0)->Cell(1, 0).SetFloat(0.02L);
    int refreshes = 0;
    soil.OnRefresh = [&refreshes] { ++refreshes; };
    EXPECT_EQ(soil.Column(1).GetHeaderLine(0), "Depth (ft)  ");

    // The table is already in system 1, so nothing is converted and no refresh is sent.
    soil.SetUnitSystem(1);
    EXPECT_EQ(refreshes, 0);

    soil.SetUnitSystem(2);
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(soil.UnitSystem(), 2);
    // 10 ft are 3.048 m.
    EXPECT_NEAR(soil.Cell(1, 0).GetFloat(), 3.048L, 1e-9L);
    EXPECT_EQ(soil.Column(1).GetHeaderLine(0), "Depth (m)  ");
    TGridTable* clay = tables.SubTable(0);
    EXPECT_EQ(clay->UnitSystem(), 2);
    // The sub-table converts with its owner, by its own label: 100 pounds per cubic foot are about
    // 15.71 kN/m^3.
    EXPECT_NEAR(clay->Cell(0, 0).GetFloat(), 15.70874774L, 1e-7L);
    EXPECT_EQ(clay->Cell(1, 0).GetFloat(), 0.02L);  // no label: kept
    EXPECT_EQ(clay->Column(0).GetHeaderLine(1), "Weight, (kN/m^3)  ");

    // Other units keep the numbers both ways.
    soil.SetUnitSystem(3);
    // The value passes from 2 through 3 to 1 and remains 3.048, since only a direct change between
    // 1 and 2 converts.
    soil.SetUnitSystem(1);
    EXPECT_NEAR(soil.Cell(1, 0).GetFloat(), 3.048L, 1e-9L);

    // A row added now starts in the table's system.
    soil.SetUnitSystem(2);
    // The sub-table made with this row must take system 2 from its owner, not the system of its
    // template.
    soil.AddRows();
    EXPECT_EQ(tables.SubTable(1)->UnitSystem(), 2);
}

// The surcharge magnitude's unit depends on the row's load type: a point load
// is a force, a line load a force per length, a strip load a pressure.
TEST(UnitSystemTest, ValuesWhoseUnitDependsOnTheRowsItemConvertByThatItem)
{
    TGridTable table;
    AddEnum(table, {"Load Types"}, {"Point Load", "Line Load", "Strip Load"});
    // This label is a plain text and not a unit, so the header shows it unchanged in every system.
    TFloatColumn& magnitude = AddFloat(table, {"Load Magnitude"}, "SEE NOTES");
    // One label per item of the first column, in the same order; the row's item decides how its
    // value is converted.
    magnitude.ItemUnitLabels = {"F", "F/L", "F/L^2"};
    AddFloat(table, {"Distance, X"}, "L1");
    table.SetRowCount(3);
    for (int32_t row = 0; row < 3; ++row) {
        // Row 0 already holds item 1, so only the other two rows need setting.
        if (row > 0)
            table.Cell(0, row).SetInteger(row + 1);
        table.Cell(1, row).SetFloat(100);
        table.Cell(2, row).SetFloat(10);
    }

    EXPECT_EQ(magnitude.GetHeaderLine(0), "Load Magnitude (SEE NOTES)  ");

    table.SetUnitSystem(2);
    // The same 100 converts in three ways: 100 lb to 0.4448 kN, 100 lb/in to 17.51 kN/m and 100
    // lb/in^2 to 689.5 kN/m^2. The distance has one label for all rows, so 10 in become 254 mm.
    EXPECT_NEAR(table.Cell(1, 0).GetFloat(), 0.4448221999L, 1e-9L);
    EXPECT_NEAR(table.Cell(1, 1).GetFloat(), 17.51268504L, 1e-7L);
    EXPECT_NEAR(table.Cell(1, 2).GetFloat(), 689.4757888L, 1e-6L);
    EXPECT_NEAR(table.Cell(2, 0).GetFloat(), 254, 1e-7L);
    EXPECT_EQ(magnitude.GetHeaderLine(0), "Load Magnitude (SEE NOTES)  ");

    // Converting back by the same items must restore 100 in each row.
    table.SetUnitSystem(1);
    for (int32_t row = 0; row < 3; ++row)
        EXPECT_NEAR(table.Cell(1, row).GetFloat(), 100, 1e-9L) << row;
    table.SetUnitSystem(3);
    EXPECT_EQ(magnitude.GetHeaderLine(0), "Load Magnitude (SEE NOTES)  ");
    EXPECT_NEAR(table.Cell(1, 2).GetFloat(), 100, 1e-9L);
}

// ---------------------------------------------------------------------------
// Editor hooks

TEST_F(EditorTest, ShowEditorMakesOneWindowAndOnlyForVisibleColumns)
{
    TGridTable hidden;
    // The only column is hidden, so there would be nothing to show and the factory is not called.
    AddInt(hidden, {"A"}).Visible = false;
    hidden.ShowEditor();
    EXPECT_TRUE(editors.empty());

    SoilTables tables;
    tables.soil.ShowEditor();
    // The second call goes to the editor already open, which then counts two shows.
    tables.soil.ShowEditor();
    ASSERT_EQ(editors.size(), 1u);
    FakeEditor& editor = Editor(tables.soil);
    EXPECT_EQ(editor.shows, 2);
    EXPECT_EQ(editor.caption, "Soil Layers ");
    EXPECT_EQ(tables.soil.ControlsParent(), &editor);
    EXPECT_TRUE(tables.soil.Column(0).ControlsAllocated());
    EXPECT_TRUE(tables.soil.Column(2).ControlsAllocated());
}

TEST_F(EditorTest, TheOpenEditorHearsOfChangesAndTheTableForgetsItOnClose)
{
    SoilTables tables;
    TGridTable& soil = tables.soil;
    soil.ShowEditor();
    FakeEditor& editor = Editor(soil);

    // A changed cell is reported by column and row, whereas an added row asks for a full refresh.
    soil.Cell(1, 0).SetFloat(4);
    soil.AddRows();
    soil.SetHelpPicture("new");
    ASSERT_EQ(editor.cellChanges.size(), 1u);
    EXPECT_EQ(editor.cellChanges[0], std::make_pair(1, 0));
    EXPECT_EQ(editor.refreshes, 1);
    EXPECT_EQ(editor.pictureChanges, 1);

    // The item change rebuilds the sub-table and renews the row's button.
    soil.Cell(0, 0).SetInteger(3);
    EXPECT_EQ(editor.cellChanges.back(), std::make_pair(0, 0));
    EXPECT_EQ(soil.Column(2).Control(0).Caption, "1: Sand");
    // The control's index starts at 0 and items start at 1, so item 3 shows as index 2.
    EXPECT_EQ(soil.Column(0).Control(0).ItemIndex, 2);

    // Closing drops the window, its callbacks and the controls, but keeps the rows and their
    // values.
    soil.CloseEditor();
    EXPECT_TRUE(editor.closed);
    EXPECT_EQ(soil.Form(), nullptr);
    EXPECT_EQ(soil.ControlsParent(), nullptr);
    EXPECT_FALSE(soil.OnRefresh);
    EXPECT_FALSE(soil.OnCellChange);
    EXPECT_FALSE(soil.Column(0).ControlsAllocated());
    // One row came from the minimum when the editor opened, the other from AddRows.
    EXPECT_EQ(soil.RowCount(), 2);
    EXPECT_EQ(soil.Cell(1, 0).GetFloat(), 4);

    // The closed editor is not used again; the factory makes a second one.
    soil.ShowEditor();
    EXPECT_EQ(editors.size(), 2u);
}

TEST_F(EditorTest, SubTableWindowsCloseWithTheirParentAndTheirRow)
{
    SoilTables tables;
    TGridTable& soil = tables.soil;
    soil.SetRowCount(3);
    tables.SubTable(0)->ShowEditor();
    tables.SubTable(2)->ShowEditor();
    // The fixture owns the editors, so these references stay valid after the sub-tables have
    // closed them.
    FakeEditor& first = Editor(*tables.SubTable(0));
    FakeEditor& third = Editor(*tables.SubTable(2));
    EXPECT_EQ(third.caption, "Clay  3");

    soil.DeleteRowGroup(1);
    // The open window is given the new caption when the row moves up.
    EXPECT_EQ(third.caption, "Clay  2");  // renumbered with its row

    // The parent has no window of its own; its sub-tables' windows still close.
    soil.CloseEditor();
    EXPECT_TRUE(first.closed);
    EXPECT_TRUE(third.closed);

    // Row 1 is the former third row; its sub-table has survived the closing of its window and can
    // be shown again.
    tables.SubTable(1)->ShowEditor();
    FakeEditor& again = *editors.back();
    // The window would otherwise go on showing a table the row no longer holds, so it closes
    // before the replacement.
    soil.Cell(0, 1).SetInteger(3);  // the row's sub-table is replaced
    EXPECT_TRUE(again.closed);
    EXPECT_EQ(tables.SubTable(1)->Form(), nullptr);
}

TEST_F(EditorTest, FocusOfAnInPlaceControlMovesTheGridCell)
{
    SoilTables tables;
    tables.soil.SetRowCount(3);
    tables.soil.ShowEditor();
    auto& types = static_cast<TEnumColumn&>(tables.soil.Column(0));
    // The header has two lines, "Soil" and "Type", so row 2 of the table is grid row 4.
    types.ControlFocused(2);
    // Grid column 1 shows column 0; two header rows come before row 2.
    EXPECT_EQ(Editor(tables.soil).focus, std::make_pair(1, 4));
}

// ---------------------------------------------------------------------------
// Registry of column kinds

TEST(ColumnRegistryTest, KindsAreFoundByCodeAndClassAndMustAllBeUnregistered)
{
    // Fills the registry shared by the whole program with the five kinds, under codes 0 to 4. The
    // test must leave it empty again.
    RegisterColumnKinds();
    EXPECT_EQ(ColumnTypeClass(0), &TEnumColumn::ClassInfo);
    EXPECT_EQ(ColumnTypeClass(3), &TTableColumn::ClassInfo);
    EXPECT_EQ(ColumnTypeCode(&TStringColumn::ClassInfo), 4);
    EXPECT_EQ(ColumnTypeClass(5), nullptr);

    static const TColumnClassInfo stray = {"Stray", nullptr};
    RegisterColumnType(&stray, 9);
    // Registering the same class again is ignored, so it keeps its first code, 9.
    RegisterColumnType(&stray, 10);
    EXPECT_EQ(ColumnTypeCode(&stray), 9);
    try {
        // Removes the five built-in kinds and then raises the error, because the foreign class is
        // still registered.
        UnregisterColumnKinds();
        FAIL() << "no error";
    } catch (const ETableError& error) {
        EXPECT_STREQ(error.what(), "Column Type list not empty");
    }
    UnregisterColumnType(&stray);
    // Only the foreign class was left to remove, which shows that the failed call had already
    // taken out the five.
    EXPECT_EQ(ColumnTypeCount(), 0);
    // Freeing the registry is accepted once it is empty, and a later lookup simply gives -1.
    EXPECT_NO_THROW(FreeColumnTypeRegistry());
    EXPECT_EQ(ColumnTypeCode(&TEnumColumn::ClassInfo), -1);
}

}  // namespace
