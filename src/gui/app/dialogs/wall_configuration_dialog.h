#pragma once

#include <vector>

#include "gui/app/dialogs/input_dialog.h"
#include "gui/app/dialogs/numeric_fields.h"

// "Wall Configuration": free height, the two widths, the water tables on both
// sides, the surcharge at the top of the backfill, its slope and the factor on
// the active earth pressure. It never marks the project modified.
class TdlgCSD : public TInputDialog {
    Q_OBJECT
public:
    explicit TdlgCSD(TMainState& state);

    // By component name: deHL, deWidth, dePYW, deHW, DeHW2, deSP, beta, deGw.
    TDataEdit* Field(const char* name) const;

protected:
    void LoadValues() override;
    void StoreValues() override;

private:
    std::vector<TNumericControl> fields_;
};

