#include "core/tables/column_kinds.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/tables/expression.h"

namespace {

// One table with a column of every kind but the table column.
struct KindTable {
    TGridTable table;
    TEnumColumn* types;
    TIntColumn* nodes;
    TFloatColumn* depths;
    TStringColumn* names;

    KindTable()
    {
        auto enumColumn = std::make_unique<TEnumColumn>(table);
        enumColumn->Items = {"Soft Clay", "Stiff Clay", "Sand"};
        types = static_cast<TEnumColumn*>(&table.AttachColumn(std::move(enumColumn)));
        auto intColumn = std::make_unique<TIntColumn>(table);
        intColumn->Default = 7;
        intColumn->Min = 0;
        intColumn->Max = 2147483600;
        nodes = static_cast<TIntColumn*>(&table.AttachColumn(std::move(intColumn)));
        auto floatColumn = std::make_unique<TFloatColumn>(table);
        floatColumn->Header() = {"Depth"};
        floatColumn->UnitLabel = "L2";
        floatColumn->Default = 1.5L;
        depths = static_cast<TFloatColumn*>(&table.AttachColumn(std::move(floatColumn)));
        auto stringColumn = std::make_unique<TStringColumn>(table);
        stringColumn->DefaultText = "none";
        names = static_cast<TStringColumn*>(&table.AttachColumn(std::move(stringColumn)));
        table.SetRowCount(2);
    }
};

// Clay or sand parameters by soil type.
struct SoilTables {
    TGridTable clay;
    TGridTable sand;
    TGridTable soil;
    TEnumColumn* types;
    TTableColumn* parameters;

    SoilTables()
    {
        clay.Caption = "Clay";
        clay.SetMinRows(2);
        clay.AttachColumn(std::make_unique<TFloatColumn>(clay));
        sand.Caption = "Sand";
        sand.SetMinRows(2);
        sand.AttachColumn(std::make_unique<TFloatColumn>(sand));
        auto enumColumn = std::make_unique<TEnumColumn>(soil);
        enumColumn->Items = {"Soft Clay", "Stiff Clay", "Sand"};
        types = static_cast<TEnumColumn*>(&soil.AttachColumn(std::move(enumColumn)));
        auto tableColumn = std::make_unique<TTableColumn>(soil);
        for (int32_t identifier : {clay.Identifier(), clay.Identifier(), sand.Identifier()})
            tableColumn->Templates().AddIdentifier(identifier);
        parameters = static_cast<TTableColumn*>(&soil.AttachColumn(std::move(tableColumn)));
        soil.SetRowCount(3);
    }
};

// Six pixels per character on a screen of 96 pixels per inch.
class FixedMeasure : public TTextMeasure {
public:
    int32_t TextWidth(const std::string& text) const override { return 6 * static_cast<int32_t>(text.size()); }
    int32_t PixelsPerInch() const override { return 96; }
};

class RecordingParent : public TControlsParent {
public:
    void ControlChanged(TColumn&, int32_t index) override { changed.push_back(index); }
    std::vector<int32_t> changed;
};

template <class Action>
std::string ErrorOf(Action action)
{
    try {
        action();
    } catch (const std::exception& error) {
        return error.what();
    }
    return "no error";
}

const std::string kNotEvaluated = "Entry could not be evaluated:\r";

// ---------------------------------------------------------------------------
// Typed entries

TEST(TypedEntryTest, IntegerEntriesAreWholeNumbersWithinTheLimits)
{
    struct Case {
        const char* text;
        int32_t stored;       // when accepted
        std::string message;  // when refused
    };
    const Case cases[] = {
        {"12", 12, ""},
        {"3*4", 12, ""},
        {"0", 0, ""},
        {"2147483600", 2147483600, ""},
        {"3.00000000001", 3, ""},
        {"2.99999999999", 3, ""},  // as close below a whole number as above
        {"-0.00000000001", 0, ""},
        {"2.5", 0, "Entry must be an integer."},
        {"-2.5", 0, "Entry must be an integer."},
        {"2.9999999", 0, "Entry must be an integer."},
        {"2147483601", 0, "Entry must be between 0 and 2147483600."},
        {"-1", 0, "Entry must be between 0 and 2147483600."},
        {"1e20", 0, "Entry must be between 0 and 2147483600."},
        {"", 0, kNotEvaluated + "entry cannot be blank"},
        {"abc", 0, kNotEvaluated + "invalid character(s) in expression"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        KindTable fixture;
        if (c.message.empty()) {
            fixture.nodes->SetText(1, c.text);
            EXPECT_EQ(fixture.nodes->GetInteger(1), c.stored);
            continue;
        }
        try {
            fixture.nodes->SetText(1, c.text);
            ADD_FAILURE() << "accepted";
        } catch (const EAssignError& error) {
            EXPECT_EQ(error.what(), c.message);
        }
        EXPECT_EQ(fixture.nodes->GetInteger(1), 7);
    }
}

TEST(TypedEntryTest, RealEnumerationAndTextEntries)
{
    KindTable fixture;
    fixture.depths->SetText(0, "2^3");
    EXPECT_EQ(fixture.depths->GetFloat(0), 8);
    EXPECT_EQ(fixture.depths->GetText(0), "8");
    EXPECT_EQ(ErrorOf([&] { fixture.depths->SetText(0, "1+"); }), kNotEvaluated + "invalid expression");
    EXPECT_EQ(fixture.depths->GetFloat(0), 8);

    fixture.types->SetText(0, "1+2");
    EXPECT_EQ(fixture.types->GetInteger(0), 3);
    for (const char* text : {"2.5", "1e10"})
        EXPECT_EQ(ErrorOf([&] { fixture.types->SetText(0, text); }), "Value must be an integer.") << text;
    EXPECT_THROW(fixture.types->SetText(0, "4"), EItemRangeError);
    EXPECT_EQ(fixture.types->GetInteger(0), 3);

    fixture.names->SetText(1, "1+1");
    EXPECT_EQ(fixture.names->GetText(1), "1+1");
    EXPECT_EQ(fixture.names->GetText(0), "none");
}

// Blank and non-numeric entries keep the evaluator's own message; arithmetic
// faults are no entry errors and go on as their own class. None stores anything.
TEST(TypedEntryTest, EvaluatorFailuresPassUnchangedAndKeepTheValue)
{
    struct Case {
        const char* text;
        const char* kind;  // the class that must arrive
        std::string message;
    };
    const Case cases[] = {
        {"", "EAssignError", kNotEvaluated + "entry cannot be blank"},
        {"abc", "EAssignError", kNotEvaluated + "invalid character(s) in expression"},
        {"1/0", "EZeroDivide", "Floating point division by zero"},
        {"0/0", "EInvalidOp", "Invalid floating point operation"},
        {"1755!", "EOverflow", "Floating point overflow"},
        {"7%0", "EDivByZero", "Division by zero"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        KindTable fixture;
        fixture.types->SetInteger(0, 2);
        TColumn* const evaluating[] = {fixture.types, fixture.nodes, fixture.depths};
        for (TColumn* column : evaluating) {
            std::string kind = "none";
            std::string message;
            try {
                column->SetText(0, c.text);
            } catch (const EAssignError& error) {
                kind = "EAssignError";
                message = error.what();
            } catch (const EZeroDivide& error) {
                kind = "EZeroDivide";
                message = error.what();
            } catch (const EInvalidOp& error) {
                kind = "EInvalidOp";
                message = error.what();
            } catch (const EOverflow& error) {
                kind = "EOverflow";
                message = error.what();
            } catch (const EDivByZero& error) {
                kind = "EDivByZero";
                message = error.what();
            }
            EXPECT_EQ(kind, c.kind) << column->ClassType()->Name;
            EXPECT_EQ(message, c.message) << column->ClassType()->Name;
        }
        EXPECT_EQ(fixture.types->GetInteger(0), 2);
        EXPECT_EQ(fixture.nodes->GetInteger(0), 7);
        EXPECT_EQ(fixture.depths->GetFloat(0), 1.5L);
    }
}

// Cells take and show the system's decimal separator.
TEST(TypedEntryTest, TheCellDecimalSeparatorIsUsedBothWays)
{
    KindTable fixture;
    std::string shown;
    {
        struct SeparatorGuard {
            SeparatorGuard() { SetCellDecimalSeparator(','); }
            ~SeparatorGuard() { SetCellDecimalSeparator('.'); }
        } comma;
        fixture.depths->SetText(0, "2,5*2,5");
        fixture.nodes->SetText(0, "3,0");
        shown = fixture.depths->GetText(0);
    }
    EXPECT_EQ(shown, "6,25");
    EXPECT_EQ(fixture.nodes->GetInteger(0), 3);
    EXPECT_EQ(fixture.depths->GetText(0), "6.25");
}

TEST(CellTextTest, RealsShowEightSignificantDigits)
{
    struct Case {
        long double value;
        const char* text;
    };
    const Case cases[] = {
        {123456789, "1.2345679E8"}, {12345678, "12345678"}, {0.00001L, "1E-5"},
        {0.0001L, "0.0001"},        {0, "0"},               {-2.5L, "-2.5"},
        {1.0L / 3, "0.33333333"},
    };
    KindTable fixture;
    for (const Case& c : cases) {
        fixture.table.Cell(2, 0).SetFloat(c.value);
        EXPECT_EQ(fixture.table.Cell(2, 0).GetText(), c.text);
    }
    fixture.types->SetInteger(1, 2);
    EXPECT_EQ(fixture.table.Cell(0, 1).GetText(), "2");
    fixture.nodes->SetInteger(1, -5);
    EXPECT_EQ(fixture.table.Cell(1, 1).GetText(), "-5");
}

// Cell handles store what they are given: file readers fill cells this way.
TEST(CellTextTest, WritesThroughCellHandlesSkipTheEntryTests)
{
    KindTable fixture;
    fixture.nodes->Max = 10;
    fixture.table.Cell(1, 0).SetInteger(2147483647);
    EXPECT_EQ(fixture.table.Cell(1, 0).GetInteger(), 2147483647);
    fixture.table.Cell(2, 0).SetFloat(2.5000000001L);
    EXPECT_EQ(fixture.table.Cell(2, 0).GetFloat(), 2.5000000001L);
}

TEST(CellTextTest, NewRowsTakeTheKindsDefaults)
{
    KindTable fixture;
    fixture.table.AddRows();
    EXPECT_EQ(fixture.types->GetInteger(2), 1);
    EXPECT_EQ(fixture.nodes->GetInteger(2), 7);
    EXPECT_EQ(fixture.depths->GetFloat(2), 1.5L);
    EXPECT_EQ(fixture.names->GetText(2), "none");
}

// Rows dropped from the end and added again take the kinds' defaults, not the
// values they held; a default of -0 keeps its sign.
TEST(CellTextTest, RowsAddedAgainTakeTheDefaultsNotTheOldValues)
{
    KindTable fixture;
    fixture.table.SetRowCount(4);
    for (int32_t row = 0; row < 4; ++row) {
        fixture.types->SetInteger(row, 3);
        fixture.nodes->SetInteger(row, 100 + row);
        fixture.depths->SetFloat(row, 9.25L);
        fixture.names->SetText(row, "clay");
    }
    fixture.table.SetRowCount(1);
    fixture.table.SetRowCount(3);
    EXPECT_EQ(fixture.types->GetInteger(0), 3);
    EXPECT_EQ(fixture.nodes->GetInteger(0), 100);
    for (int32_t row = 1; row < 3; ++row) {
        EXPECT_EQ(fixture.types->GetInteger(row), 1) << row;
        EXPECT_EQ(fixture.nodes->GetInteger(row), 7) << row;
        EXPECT_EQ(fixture.depths->GetFloat(row), 1.5L) << row;
        EXPECT_EQ(fixture.names->GetText(row), "none") << row;
    }

    fixture.depths->Default = -0.0L;
    fixture.table.SetRowCount(4);
    EXPECT_TRUE(std::signbit(fixture.depths->GetFloat(3)));
    fixture.depths->Default = 0;
    fixture.table.SetRowCount(5);
    EXPECT_EQ(fixture.depths->GetFloat(4), 0);
    EXPECT_FALSE(std::signbit(fixture.depths->GetFloat(4)));
}

TEST(CellTextTest, GroupSharedValuesGoToEveryRowOfTheGroup)
{
    KindTable fixture;
    fixture.table.SetRowGroup(2);
    fixture.table.SetRowCount(4);
    fixture.nodes->GroupShared = true;
    std::vector<int32_t> notified;
    fixture.table.OnCellChange = [&notified](int32_t, int32_t row) { notified.push_back(row); };
    fixture.nodes->SetText(3, "5");
    EXPECT_EQ(fixture.nodes->GetInteger(0), 7);
    EXPECT_EQ(fixture.nodes->GetInteger(1), 7);
    EXPECT_EQ(fixture.nodes->GetInteger(2), 5);
    EXPECT_EQ(fixture.nodes->GetInteger(3), 5);
    EXPECT_EQ(notified, (std::vector<int32_t>{2, 3}));
}

// ---------------------------------------------------------------------------
// Headers and widths

TEST(ColumnHeaderTest, TheLastLineOfARealColumnShowsItsUnits)
{
    struct Case {
        std::vector<std::string> header;
        const char* label;
        int32_t system;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {{"Cohesive", "Strength,"}, "F/L2^2", 1, {"Cohesive", "Strength, (lbs/ft^2)  "}},
        {{"Cohesive", "Strength,"}, "F/L2^2", 2, {"Cohesive", "Strength, (kN/m^2)  "}},
        {{"Cohesive", "Strength,"}, "F/L2^2", 3, {"Cohesive", "Strength, (F/L^2)  "}},
        {{"Bending moment", ""}, "F-L", 1, {"Bending moment", " (lbs-in)  "}},
        {{"p-Multiplier"}, "", 2, {"p-Multiplier"}},
    };
    for (const Case& c : cases) {
        TGridTable table;
        auto column = std::make_unique<TFloatColumn>(table);
        column->Header() = c.header;
        column->UnitLabel = c.label;
        TColumn& attached = table.AttachColumn(std::move(column));
        table.SetUnitSystem(c.system);
        std::vector<std::string> shown;
        for (int32_t line = 0; line < attached.HeaderCount(); ++line)
            shown.push_back(attached.GetHeaderLine(line));
        EXPECT_EQ(shown, c.shown) << c.label << " in system " << c.system;
    }
}

TEST(ColumnWidthTest, HeadersWidenColumnsBeyondTheirLeastWidth)
{
    KindTable fixture;
    SoilTables soil;
    fixture.names->Width = 1.5L;
    fixture.depths->UnitLabel.clear();  // units widen a column too; see below
    const FixedMeasure measure;
    struct Case {
        const char* kind;
        TColumn* column;
        int32_t least;
    };
    const Case cases[] = {
        {"enumeration", fixture.types, 144}, {"integer", fixture.nodes, 48},
        {"real", fixture.depths, 48},        {"text", fixture.names, 144},
        {"table", soil.parameters, 192},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        c.column->Header() = {"A"};
        EXPECT_EQ(c.column->ColumnWidth(measure), c.least);
        c.column->Header() = {"x", std::string(40, 'w')};  // 42 characters with the two blanks
        EXPECT_EQ(c.column->ColumnWidth(measure), 252);
    }
}

// The width must hold the header as shown, unit text included, or the grid cuts it off.
TEST(ColumnWidthTest, RealColumnsAreWideEnoughForTheirUnits)
{
    struct Case {
        std::vector<std::string> header;
        const char* label;
        int32_t system;
        int32_t width;  // six pixels per character, two blanks appended to the shown line
    };
    const Case cases[] = {
        {{"Depth"}, "L2", 1, 6 * 14},                         // "Depth (ft)  "
        {{"Depth"}, "L2", 2, 6 * 13},                         // "Depth (m)  "
        {{"Cohesive", "Strength,"}, "F/L2^2", 1, 6 * 24},     // "Strength, (lbs/ft^2)  "
        {{"Total Unit Weight of Soil", "Weight,"}, "F/L2^3", 2, 6 * 27},  // the first line is wider
    };
    const FixedMeasure measure;
    for (const Case& c : cases) {
        TGridTable table;
        auto column = std::make_unique<TFloatColumn>(table);
        column->Header() = c.header;
        column->UnitLabel = c.label;
        TColumn& attached = table.AttachColumn(std::move(column));
        table.SetUnitSystem(c.system);
        EXPECT_EQ(attached.ColumnWidth(measure), c.width) << c.label << " in system " << c.system;
    }
}

// ---------------------------------------------------------------------------
// Copies

TEST(ColumnCloneTest, CopiesTakeTheSettingsButNoValues)
{
    KindTable fixture;
    fixture.depths->ItemUnitLabels = {"F", "F/L"};
    fixture.depths->TopDepth = true;
    fixture.depths->SetFloat(0, 99);
    TGridTable target;
    auto copy = fixture.depths->Clone(target);
    auto& depths = dynamic_cast<TFloatColumn&>(*copy);
    EXPECT_EQ(depths.Table(), &target);
    EXPECT_EQ(depths.Header(), fixture.depths->Header());
    EXPECT_EQ(depths.UnitLabel, "L2");
    EXPECT_EQ(depths.Default, 1.5L);
    EXPECT_TRUE(depths.TopDepth);
    EXPECT_EQ(depths.ItemUnitLabels, fixture.depths->ItemUnitLabels);
    EXPECT_EQ(depths.RowCount(), 0);

    // Template Identifiers become the positions they resolve to now.
    SoilTables soil;
    auto tables = soil.parameters->Clone(target);
    const TGridTableList& templates = static_cast<TTableColumn&>(*tables).Templates();
    ASSERT_EQ(templates.Count(), 3);
    EXPECT_FALSE(templates.IsIdentifier(2));
    EXPECT_EQ(templates.GetTable(2), &soil.sand);
    soil.clay.SetIdentifier(soil.sand.Identifier());
    EXPECT_EQ(templates.GetTable(2), &soil.sand);
}

// ---------------------------------------------------------------------------
// In-place controls

TEST(InPlaceControlTest, DropDownBoxesServeTheShownRows)
{
    SoilTables fixture;
    RecordingParent parent;
    RecordingParent other;
    TEnumColumn& types = *fixture.types;
    types.SetInteger(2, 3);
    types.AllocateControls(&parent, 1, 2);
    ASSERT_TRUE(types.ControlsAllocated());
    ASSERT_EQ(types.ControlCount(), 2);
    EXPECT_EQ(types.Control(0).Tag, 1);
    EXPECT_EQ(types.Control(1).Tag, 2);
    EXPECT_EQ(types.Control(1).ItemIndex, 2);

    EXPECT_EQ(ErrorOf([&] { types.AllocateControls(&other, 0, 1); }),
              "Error attempt to change parent with controls already allocated");
    types.ReleaseControls();
    EXPECT_FALSE(types.ControlsAllocated());
    EXPECT_EQ(types.ControlCount(), 0);
    EXPECT_EQ(ErrorOf([&] { types.AllocateControls(nullptr, 0, 1); }), "null parent");

    types.AllocateControls(&other, -1, 1);
    EXPECT_EQ(ErrorOf([&] { types.ChooseItem(0, 1); }), "Unexpected row for combobox");
}

TEST(InPlaceControlTest, ChoosingTheItemHeldChangesNothing)
{
    SoilTables fixture;
    RecordingParent parent;
    int changes = 0;
    fixture.soil.OnCellChange = [&changes](int32_t, int32_t) { ++changes; };
    fixture.types->AllocateControls(&parent, 0, 3);
    fixture.parameters->AllocateControls(&parent, 0, 3);
    TGridTable* clay = fixture.soil.Cell(1, 1).AsTable();

    fixture.types->ChooseItem(1, 0);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(fixture.soil.Cell(1, 1).AsTable(), clay);

    fixture.types->ChooseItem(1, 2);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(fixture.types->GetInteger(1), 3);
    EXPECT_EQ(fixture.types->Control(1).ItemIndex, 2);
    EXPECT_EQ(fixture.soil.Cell(1, 1).AsTable()->Caption, "Sand");
    EXPECT_EQ(fixture.parameters->Control(1).Caption, "2: Sand");
    EXPECT_EQ(parent.changed, (std::vector<int32_t>{1, 1}));  // the box, then the button
}

TEST(InPlaceControlTest, ButtonsServeExistingRowsOnly)
{
    SoilTables fixture;
    RecordingParent parent;
    RecordingParent other;
    TTableColumn& buttons = *fixture.parameters;
    struct Case {
        int32_t first;
        int32_t count;
        const char* message;
    };
    const Case refused[] = {
        {3, 1, "ATopRow 3"}, {-1, 1, "ATopRow -1"}, {1, 3, "ACount 3"}, {0, 0, "ACount 0"},
    };
    for (const Case& c : refused)
        EXPECT_EQ(ErrorOf([&] { buttons.AllocateControls(&parent, c.first, c.count); }), c.message);
    EXPECT_EQ(ErrorOf([&] { buttons.AllocateControls(nullptr, 0, 1); }), "null parent");

    buttons.AllocateControls(&parent, 1, 2);
    ASSERT_EQ(buttons.ControlCount(), 2);
    EXPECT_EQ(buttons.Control(0).Tag, 1);
    EXPECT_EQ(buttons.Control(0).Caption, "2: Clay");
    EXPECT_EQ(buttons.Control(1).Caption, "3: Clay");
    EXPECT_EQ(ErrorOf([&] { buttons.AllocateControls(&other, 0, 1); }),
              "Attempt to change parent with controls already allocated");

    buttons.AllocateControls(&parent, 0, 1);
    EXPECT_EQ(buttons.ControlCount(), 1);
    EXPECT_EQ(buttons.Control(0).Caption, "1: Clay");
}

TEST(InPlaceControlTest, AButtonClickOpensTheRowsSubTable)
{
    SoilTables fixture;
    std::vector<TGridTable*> opened;
    struct Editor : TTableEditor {
        void ShowEditor() override {}
        void CloseEditor() override { table->DetachForm(); }
        void SetCaption(const std::string&) override {}
        void HelpPictureChanged() override {}
        void FocusCell(int32_t, int32_t) override {}
        TGridTable* table = nullptr;
    };
    std::vector<std::unique_ptr<Editor>> editors;
    struct FactoryGuard {
        ~FactoryGuard() { SetTableEditorFactory(nullptr); }
    } guard;
    SetTableEditorFactory([&](TGridTable& table) {
        opened.push_back(&table);
        editors.push_back(std::make_unique<Editor>());
        editors.back()->table = &table;
        return editors.back().get();
    });
    RecordingParent parent;
    fixture.parameters->AllocateControls(&parent, 1, 2);
    fixture.parameters->ClickButton(1);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], fixture.soil.Cell(1, 2).AsTable());
    fixture.soil.CloseEditor();
}

}  // namespace
