#pragma once

#include "gui/app/dialogs/switch_dialog.h"

// "Concentrated Loads": the concentrated-loads switch and its table.
class TDlgConLoads : public TSwitchDialog {
    Q_OBJECT
public:
    explicit TDlgConLoads(TMainState& state);

    QCheckBox* ChkConLoads() const { return CheckBox(); }
    QPushButton* btnConLoads() const { return Button(); }
};
