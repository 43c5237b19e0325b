#pragma once

#include <cstdint>

// Pixel geometry of the graph dialogs, kept apart from the widgets so that it can be
// checked without a display.

struct TDialogSize {
    int32_t Width = 0;
    int32_t Height = 0;
};

struct TDialogPoint {
    int32_t X = 0;
    int32_t Y = 0;
};

struct TDialogRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t Right() const { return Left + Width; }
    int32_t Bottom() const { return Top + Height; }
};

// The sizeable dialogs snap back to these client sizes when made smaller.
constexpr TDialogSize LineNamesMinClient{195, 167};
constexpr TDialogSize ActiveLinesMinClient{190, 234};

// Each side raised to its minimum.
TDialogSize SnapClientSize(TDialogSize client, TDialogSize minimum);

// The controls of the Legend dialog that its layout places.
struct TLineNamesControls {
    TDialogRect Label1;
    TDialogRect lbLines;
    TDialogRect Label2;
    TDialogRect edLine;
    TDialogRect btnOK;
    TDialogRect btnCancel;
};

// Places the controls for a client size that is already snapped. Read from `current`: the
// top of Label1 and the heights of the labels, the edit and the buttons (the labels' for the
// width they are given here), and the buttons' widths; everything stacks below Label1.
TLineNamesControls LayoutLineNames(TDialogSize client, const TLineNamesControls& current);

// The controls of the Active Curves dialog that its layout places or measures; Label2 and
// Label3 keep their places.
struct TActiveLinesControls {
    TDialogRect Label1;
    TDialogRect Label2;
    TDialogRect Label3;
    TDialogRect lbLines;
    TDialogRect ActivateDesactivateButton;
    TDialogRect ActivateButton;
    TDialogRect DesactivateButton;
    TDialogRect btnOK;
    TDialogRect btnCancel;
};

// As LayoutLineNames, for the Active Curves dialog.
TActiveLinesControls LayoutActiveLines(TDialogSize client, const TActiveLinesControls& current);

// Where the page-setup dialog goes: centred across the screen and a third of the free height
// down from its top; the divisions truncate toward zero, also for a window larger than the
// screen.
TDialogPoint CenteredDialogPosition(TDialogSize window, TDialogSize screen);
