/*
 * Builds the numeric fields of the input dialogs from TNumericField descriptions and moves their
 * values to and from the project. Loading runs Read, ShownValue and SetNumber; storing runs
 * Number, StoredValue and Write, so the two conversions must stay exact inverses of each other.
 */
#include "gui/app/dialogs/numeric_fields.h"

#include <QLabel>

#include "core/project/program_data.h"

// In English units a stored 120 under Times12 is shown as 10, and a stored 2 under Times144 as
// 288. Other unit systems show the stored value unchanged.
long double ShownValue(TConversion conversion, long double stored, TUnitSystem units)
{
    if (units != usEnglish)
        return stored;
    switch (conversion) {
    case TConversion::Times12:
        return stored / 12;
    case TConversion::Times144:
        return stored * 144;
    case TConversion::None:
        break;
    }
    return stored;
}

// Undoes ShownValue: in English units a shown 10 under Times12 is stored as 120, and 288 under
// Times144 as 2.
long double StoredValue(TConversion conversion, long double shown, TUnitSystem units)
{
    if (units != usEnglish)
        return shown;
    switch (conversion) {
    case TConversion::Times12:
        return shown * 12;
    case TConversion::Times144:
        return shown / 144;
    case TConversion::None:
        break;
    }
    return shown;
}

namespace {

// Wide enough for the 18 digits of a value with its exponent.
constexpr int EditWidth = 190;

} // namespace

// The result keeps the address of the description, which must therefore outlive the control, as a
// table with static storage does. The parent owns both widgets; placing them in a layout is left
// to the caller.
TNumericControl MakeNumericControl(const TNumericField& field, QWidget* parent)
{
    auto* label = new QLabel(parent);
    auto* edit = new TDataEdit(parent);
    edit->setObjectName(QString::fromLatin1(field.Name));
    edit->setFixedWidth(EditWidth);
    edit->SetIntegerOnly(field.IntegerOnly);
    edit->SetCaption(QString::fromLatin1(field.Caption));
    edit->SetEditLabel(label);
    edit->SetMaxVal(field.MaxVal);
    edit->SetMinVal(field.MinVal);
    edit->SetUnitsString(QString::fromLatin1(field.UnitsString));
    return {&field, edit, label};
}

void LoadNumericControls(const std::vector<TNumericControl>& controls, const TProgramData& project)
{
    for (const TNumericControl& control : controls) {
        if (control.Field->TakesUnits)
            control.Edit->SetUnits(project.Units);
    }
    for (const TNumericControl& control : controls) {
        control.Edit->SetNumber(ShownValue(control.Field->Conversion, control.Field->Read(project),
                                           project.Units));
    }
}

// The project's units must still be those the values were shown in. After a change to English
// units without a reload, a Times12 field still showing 120 would be stored as 1440.
void StoreNumericControls(const std::vector<TNumericControl>& controls, TProgramData& project)
{
    std::vector<long double> stored;
    stored.reserve(controls.size());
    for (const TNumericControl& control : controls) {
        stored.push_back(
            StoredValue(control.Field->Conversion, control.Edit->Number(), project.Units));
    }
    for (size_t index = 0; index < controls.size(); ++index)
        controls[index].Field->Write(project, stored[index]);
}
