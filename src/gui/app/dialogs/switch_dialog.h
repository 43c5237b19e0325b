#pragma once

#include "gui/app/dialogs/input_dialog.h"

class QCheckBox;
class QPushButton;

// A dialog that switches one input table on or off and opens its editor: the
// check box shows the project's switch, the button is enabled only while the
// box is checked. Every change of the box marks the project modified and, when
// it unchecks, closes the table's editor at once; the switch itself takes the
// box's state only when the dialog is left or closed.
class TSwitchDialog : public TInputDialog {
    Q_OBJECT
public:
    QCheckBox* CheckBox() const { return checkBox_; }
    QPushButton* Button() const { return button_; }

    // What one such dialog switches, with its captions and component names.
    struct TSwitch {
        bool TMainState::*OpenFlag;
        const char* Caption;
        const char* CheckBoxName;
        const char* CheckBoxCaption;
        const char* ButtonName;
        const char* ButtonCaption;
        const char* TableName;
        bool TProgramData::*ProjectSwitch;
        const QString* PictureFile;
    };

protected:
    TSwitchDialog(TMainState& state, const TSwitch& what);

    void LoadValues() override;
    void StoreValues() override;

private:
    void CheckBoxClick();
    void ButtonClick();

    const TSwitch& what_;
    QCheckBox* checkBox_;
    QPushButton* button_;
};
