/*
 * Describes the springs dialog as data; TSwitchDialog supplies all of its behaviour.
 */
#include "gui/app/dialogs/springs_dialog.h"

#include "core/project/main_state.h"
#include "core/project/program_data.h"
#include "gui/app/jpeg_image.h"

namespace {

// TSwitchDialog keeps a reference to this, so it needs static storage. The values are matched to
// TSwitch's members by position.
const TSwitchDialog::TSwitch Springs = {
    &TMainState::SpringDlgOpen,
    "Lateral & Rotational Springs",
    "ChkSpring",
    "&Lateral and Rotational Springs",
    "btnSpring",
    "&Edit Spring Stiffness",
    "SoilStrength",
    &TProgramData::UseSprings,
    // The table's own help picture shows the same springs.
    &TieBackPictureFile,
};

} // namespace

TDlgSpring::TDlgSpring(TMainState& state) : TSwitchDialog(state, Springs) {}
