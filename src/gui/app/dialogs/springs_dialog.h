#pragma once

#include "gui/app/dialogs/switch_dialog.h"

// "Lateral & Rotational Springs": the springs switch and the spring-stiffness table.
class TDlgSpring : public TSwitchDialog {
    Q_OBJECT
public:
    explicit TDlgSpring(TMainState& state);

    QCheckBox* ChkSpring() const { return CheckBox(); }
    QPushButton* btnSpring() const { return Button(); }
};
