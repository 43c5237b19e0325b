#pragma once

#include <vector>

#include "gui/app/dialogs/input_dialog.h"
#include "gui/app/dialogs/numeric_fields.h"

class QPushButton;

// "Wall Properties": the node count, increment length, free height, maximum
// deflection and closure tolerance, and the button to the wall-stiffness table.
// Every change of a field's text marks the project modified, also when the
// dialog itself puts a value there, so merely opening it marks the project.
class TDlgProp : public TInputDialog {
    Q_OBJECT
public:
    explicit TDlgProp(TMainState& state);

    TDataEdit* deNI() const { return deNI_; }
    TDataEdit* deXGS() const { return deXGS_; }
    TDataEdit* DeFH() const { return DeFH_; }
    TDataEdit* deXLN() const { return deXLN_; }
    TDataEdit* deSlope() const { return deSlope_; }
    QPushButton* btnSect() const { return btnSect_; }

protected:
    void LoadValues() override;
    void StoreValues() override;

private:
    void deNIChange();
    void btnSectClick();

    // In the order the values are loaded and stored.
    std::vector<TNumericControl> fields_;
    TDataEdit* deNI_;
    TDataEdit* deXGS_;
    TDataEdit* DeFH_;
    TDataEdit* deXLN_;
    TDataEdit* deSlope_;
    QPushButton* btnSect_;
};

