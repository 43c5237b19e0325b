/*
 * Opens the input dialogs in the client area, holding each to one live instance per class, and
 * reloads one on request. The Show functions pair a dialog class with its open flag and leave the
 * work to ShowDialog, which reuses the listed window or makes a new one. The flag is shared with
 * TInputDialog, which clears it on closing.
 */
#include "gui/app/dialogs/input_dialogs.h"

#include <QMdiArea>

#include "core/project/main_state.h"
#include "gui/app/dialogs/concentrated_loads_dialog.h"
#include "gui/app/dialogs/options_dialog.h"
#include "gui/app/dialogs/springs_dialog.h"
#include "gui/app/dialogs/surcharge_dialog.h"
#include "gui/app/dialogs/title_dialog.h"
#include "gui/app/dialogs/wall_configuration_dialog.h"
#include "gui/app/dialogs/wall_properties_dialog.h"

namespace {

template <class TDialog>
TDialog* FindDialog(QMdiArea* area)
{
    // The cast gives null for windows of other classes, so tables and other dialogs in the area
    // are passed over.
    for (QMdiSubWindow* window : area->subWindowList()) {
        if (auto* dialog = qobject_cast<TDialog*>(window))
            return dialog;
    }
    return nullptr;
}

template <class TDialog>
TDialog* ShowDialog(QMdiArea* area, TMainState& state, bool TMainState::*openFlag)
{
    // The flag decides before the window list does: a closed dialog is freed only later, through
    // WA_DeleteOnClose, and may still be listed when it must not be shown again.
    TDialog* dialog = state.*openFlag ? FindDialog<TDialog>(area) : nullptr;
    if (!dialog) {
        dialog = new TDialog(state);
        // The dialog is itself a QMdiSubWindow, so the area takes it as it is instead of wrapping
        // it.
        area->addSubWindow(dialog);
    }
    state.*openFlag = true;
    dialog->show();
    // Gaining the activation is what runs FormActivate. A dialog that is already active sees no
    // change, so entries not yet stored stay in it.
    area->setActiveSubWindow(dialog);
    return dialog;
}

template <class TDialog>
void Redisplay(QMdiArea* area)
{
    // This stores nothing first: entries typed since the last store give way to the project's
    // values.
    if (TDialog* dialog = FindDialog<TDialog>(area))
        dialog->FormActivate();
}

} // namespace

TdlgTitle* ShowTitleDialog(QMdiArea* area, TMainState& state)
{
    return ShowDialog<TdlgTitle>(area, state, &TMainState::TitleDlgOpen);
}

TDlgProp* ShowPropDialog(QMdiArea* area, TMainState& state)
{
    return ShowDialog<TDlgProp>(area, state, &TMainState::PropDlgOpen);
}

TdlgCSD* ShowCSDDialog(QMdiArea* area, TMainState& state)
{
    return ShowDialog<TdlgCSD>(area, state, &TMainState::CSDDlgOpen);
}

TDlgRebar* ShowRebarDialog(QMdiArea* area, TMainState& state)
{
    return ShowDialog<TDlgRebar>(area, state, &TMainState::RebarDlgOpen);
}

TDlgConLoads* ShowConLoadsDialog(QMdiArea* area, TMainState& state)
{
    return ShowDialog<TDlgConLoads>(area, state, &TMainState::ConLoadsDlgOpen);
}

TDlgSpring* ShowSpringDialog(QMdiArea* area, TMainState& state)
{
    return ShowDialog<TDlgSpring>(area, state, &TMainState::SpringDlgOpen);
}

TDlgOptions* ShowOptionsDialog(QMdiArea* area, TMainState& state)
{
    return ShowDialog<TDlgOptions>(area, state, &TMainState::OptionsDlgOpen);
}

void RedisplayInputDialog(QMdiArea* area, TUnitDialog dialog)
{
    switch (dialog) {
    case TUnitDialog::Options:
        Redisplay<TDlgOptions>(area);
        break;
    case TUnitDialog::Prop:
        Redisplay<TDlgProp>(area);
        break;
    case TUnitDialog::CSD:
        Redisplay<TdlgCSD>(area);
        break;
    case TUnitDialog::Rebar:
        Redisplay<TDlgRebar>(area);
        break;
    }
}
