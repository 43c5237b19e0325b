#pragma once

// Opening the input dialogs in the main window's client area. Each dialog is
// made on first use, while its open flag in the main state is clear, and held
// as the one instance of its class; the flag is set; then the dialog is shown
// and made the active child window, which loads the project's values.

#include "core/project/project_host.h"

class QMdiArea;
class TMainState;
class TDlgConLoads;
class TDlgOptions;
class TDlgProp;
class TDlgRebar;
class TDlgSpring;
class TdlgCSD;
class TdlgTitle;

TdlgTitle* ShowTitleDialog(QMdiArea* area, TMainState& state);
TDlgProp* ShowPropDialog(QMdiArea* area, TMainState& state);
TdlgCSD* ShowCSDDialog(QMdiArea* area, TMainState& state);
TDlgRebar* ShowRebarDialog(QMdiArea* area, TMainState& state);
TDlgConLoads* ShowConLoadsDialog(QMdiArea* area, TMainState& state);
TDlgSpring* ShowSpringDialog(QMdiArea* area, TMainState& state);
TDlgOptions* ShowOptionsDialog(QMdiArea* area, TMainState& state);

// Runs the activation step of that dialog again when it is open in the area,
// so that it shows the project's values under the current unit labels.
void RedisplayInputDialog(QMdiArea* area, TUnitDialog dialog);
