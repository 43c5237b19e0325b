/*
 * Edits the wall's node count, increment length, deflection limit, tolerance and free height, and
 * opens the section table. One static table describes the five fields, and fields_ holds their
 * controls in the same order, which the constructor relies on when it picks them by index. The
 * shared numeric-field functions then load and store them all, and a text change in a field marks
 * the project modified.
 */
#include "gui/app/dialogs/wall_properties_dialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <cmath>

#include "core/project/main_state.h"
#include "core/project/program_data.h"
#include "core/tables/table_model.h"

namespace {

constexpr long double Largest = DataEditLargest;

int32_t NearestWhole(long double value)
{
    return static_cast<int32_t>(std::llrint(std::clamp(value, -2147483648.0L, 2147483647.0L)));
}

// What a new field holds once the dialog's stored definition is read.
constexpr long double StoredNodeCount = 80;

// The fields in the order in which they are loaded and stored.
const TNumericField WallPropertyFields[5] = {
    {"deNI", "&Increments (nodes)", "", false, true, 1, 300, TConversion::None,
     [](const TProgramData& project) -> long double { return project.NodeCount; },
     [](TProgramData& project, long double value) { project.NodeCount = NearestWhole(value); }},
    {"deXGS", "Increment Length", "L", true, false, -Largest, Largest, TConversion::None,
     [](const TProgramData& project) { return project.IncrementLength; },
     [](TProgramData& project, long double value) { project.IncrementLength = value; }},
    {"deXLN", "Maximum Allowable Deflection for computation iteration", "L", true, false,
     -Largest, Largest, TConversion::None,
     [](const TProgramData& project) { return project.MaxDeflection; },
     [](TProgramData& project, long double value) { project.MaxDeflection = value; }},
    {"deSlope", "Deflection Closure Tolerance", "L", true, false, -Largest, Largest,
     TConversion::None, [](const TProgramData& project) { return project.Tolerance; },
     [](TProgramData& project, long double value) { project.Tolerance = value; }},
    {"DeFH", "Free Height of Wall", "L2", true, false, -Largest, Largest, TConversion::Times12,
     [](const TProgramData& project) { return project.FreeHeight; },
     [](TProgramData& project, long double value) { project.FreeHeight = value; }},
};

} // namespace

TDlgProp::TDlgProp(TMainState& state)
    : TInputDialog(state, &TMainState::PropDlgOpen, QStringLiteral("Wall Properties"), true)
{
    auto* contents = new QWidget;
    for (const TNumericField& field : WallPropertyFields)
        fields_.push_back(MakeNumericControl(field, contents));
    // These indexes follow the order of WallPropertyFields; moving an entry there means changing
    // them here and in the rows below.
    deNI_ = fields_[0].Edit;
    deXGS_ = fields_[1].Edit;
    deXLN_ = fields_[2].Edit;
    deSlope_ = fields_[3].Edit;
    DeFH_ = fields_[4].Edit;

    auto* stiffnessLabel = new QLabel(QStringLiteral("Wall Stiffness (EI)"), contents);
    btnSect_ = new QPushButton(QStringLiteral("Enter Section Data"), contents);
    btnSect_->setObjectName(QStringLiteral("btnSect"));
    auto* note = new QLabel(QStringLiteral("(Approx.10% of the wall height)  "), contents);

    auto* layout = new QGridLayout(contents);
    // Appends a row below those already there, so the order of the calls is the order on screen.
    auto addRow = [layout](QWidget* label, QWidget* control) {
        const int row = layout->rowCount();
        layout->addWidget(label, row, 0);
        layout->addWidget(control, row, 1);
    };
    addRow(fields_[0].Label, deNI_);
    addRow(stiffnessLabel, btnSect_);
    addRow(fields_[1].Label, deXGS_);
    addRow(fields_[4].Label, DeFH_);
    addRow(fields_[2].Label, deXLN_);
    // The note spans both columns, directly below the deflection row.
    layout->addWidget(note, layout->rowCount(), 0, 1, 2);
    addRow(fields_[3].Label, deSlope_);

    // The tab order follows the field table, with the section button after the first field, and
    // not the rows: DeFH_ stands fourth among the fields on screen but is reached last.
    setTabOrder(deNI_, btnSect_);
    setTabOrder(btnSect_, deXGS_);
    setTabOrder(deXGS_, deXLN_);
    setTabOrder(deXLN_, deSlope_);
    setTabOrder(deSlope_, DeFH_);

    // textChanged also reports text set by code, unlike textEdited, which reports only the user's
    // edits.
    for (const TNumericControl& field : fields_)
        connect(field.Edit, &QLineEdit::textChanged, this, &TDlgProp::deNIChange);
    connect(btnSect_, &QPushButton::clicked, this, &TDlgProp::btnSectClick);
    // A placeholder until the first activation, when LoadValues puts the project's node count in
    // its place.
    deNI_->SetNumber(StoredNodeCount);

    SetContents(contents);
}

void TDlgProp::LoadValues()
{
    // Only the free height is converted: in English units a stored 144 is shown as 12.
    LoadNumericControls(fields_, Project());
}

void TDlgProp::StoreValues()
{
    // The node count passes through NearestWhole on its way back; the other four are written as
    // long double values.
    StoreNumericControls(fields_, Project());
}

void TDlgProp::deNIChange()
{
    State().SetModified(true);
}

void TDlgProp::btnSectClick()
{
    // The section data belong to the table and its editor, so LoadValues and StoreValues do not
    // touch them.
    State().Table("PileSect").ShowEditor();
}
