#pragma once

#include "gui/app/dialogs/input_dialog.h"

class QPushButton;

// "Additional Surcharge": a picture and the button to the surcharge table. It
// has no values of its own to load or store.
class TDlgRebar : public TInputDialog {
    Q_OBJECT
public:
    explicit TDlgRebar(TMainState& state);


    QPushButton* btnSurcharge() const { return btnSurcharge_; }

protected:
    void LoadValues() override {}
    void StoreValues() override {}

private:
    void btnSurchargeClick();

    QPushButton* btnSurcharge_;
};
