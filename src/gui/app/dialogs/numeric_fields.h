#pragma once

#include <QString>
#include <vector>

#include "core/tables/units.h"
#include "gui/tables/data_edit.h"

class QLabel;
class QWidget;
class TProgramData;

// How a field's shown value relates to the stored one. In English units the
// project holds lengths in inches and forces in pounds, while some fields show
// feet and pounds per square foot; in the other systems both are equal.
enum class TConversion {
    None,
    Times12,   // shown = stored / 12, stored = shown * 12
    Times144,  // shown = stored * 144, stored = shown / 144
};

long double ShownValue(TConversion conversion, long double stored, TUnitSystem units);
long double StoredValue(TConversion conversion, long double shown, TUnitSystem units);

// One numeric field of an input dialog and the project value it edits.
struct TNumericField {
    const char* Name;         // component name, e.g. "deNI"
    const char* Caption;      // label text, units added by the field
    const char* UnitsString;  // unit tokens, or a plain unit text such as "deg."
    bool TakesUnits;          // gets the project's unit system on activation
    bool IntegerOnly;
    long double MinVal;
    long double MaxVal;
    TConversion Conversion;
    long double (*Read)(const TProgramData& project);
    void (*Write)(TProgramData& project, long double stored);
};

// A field made from its description, with its linked label.
struct TNumericControl {
    const TNumericField* Field;
    TDataEdit* Edit;
    QLabel* Label;
};

// Makes the label and the field, named after its component, with its caption,
// units and limits.
TNumericControl MakeNumericControl(const TNumericField& field, QWidget* parent);

// Every field takes the project's value: first the unit system of those with
// unit tokens, then the converted value, clamped into the field's limits.
void LoadNumericControls(const std::vector<TNumericControl>& controls, const TProgramData& project);

// Every field's value goes back into the project, converted back. All values are
// read before the first is written, so a field whose text is no valid entry
// raises its entry error without leaving the project half stored.
void StoreNumericControls(const std::vector<TNumericControl>& controls, TProgramData& project);
