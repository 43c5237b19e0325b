/*
 * Computes pixel positions for the graph dialogs from plain sizes and rectangles, touching no
 * widget. Both layouts expect a client size that SnapClientSize has already raised to its minimum.
 * Each starts from a copy of the current rectangles, so whatever it does not assign keeps its
 * place, then stacks the controls downwards from the bottom edge of the one above. The list is the
 * elastic part: it takes the height that the fixed controls and gaps leave.
 */
#include "core/graphs/dialog_layout.h"

#include <algorithm>

TDialogSize SnapClientSize(TDialogSize client, TDialogSize minimum)
{
    return {std::max(client.Width, minimum.Width), std::max(client.Height, minimum.Height)};
}

TLineNamesControls LayoutLineNames(TDialogSize client, const TLineNamesControls& current)
{
    TLineNamesControls placed = current;
    // Leaves a margin of 10 on either side; a client 195 wide gives 175.
    const int32_t width = client.Width - 20;

    placed.Label1.Left = 10;
    placed.Label1.Width = width;

    placed.lbLines.Left = 10;
    placed.lbLines.Top = placed.Label1.Bottom() + 5;
    placed.lbLines.Width = width;
    // Very tall labels may leave no room at all; a list never gets a negative height.
    placed.lbLines.Height = std::max(0, client.Height - (current.Label1.Height + current.Label2.Height +
                                                         current.edLine.Height + current.btnOK.Height) -
                                            40);

    placed.Label2.Left = 10;
    placed.Label2.Top = placed.lbLines.Bottom() + 5;
    placed.Label2.Width = width;

    placed.edLine.Left = 10;
    placed.edLine.Top = placed.Label2.Bottom() + 5;
    placed.edLine.Width = width;

    placed.btnOK.Left = 20;
    placed.btnOK.Top = placed.edLine.Bottom() + 5;
    placed.btnCancel.Top = placed.btnOK.Top;
    // Aligned by its right edge, 20 in from the client's, mirroring btnOK on the left.
    placed.btnCancel.Left = client.Width - 20 - current.btnCancel.Width;
    return placed;
}

TActiveLinesControls LayoutActiveLines(TDialogSize client, const TActiveLinesControls& current)
{
    TActiveLinesControls placed = current;
    const int32_t width = client.Width - 20;

    placed.Label1.Left = 10;
    placed.Label1.Width = width;

    placed.lbLines.Left = 10;
    placed.lbLines.Top = current.Label1.Bottom() + current.Label2.Height + 10;
    placed.lbLines.Width = width;
    // The 50 is four gaps of 10 (above the list, below it and below each button row) plus 10 under
    // btnOK, which therefore ends at client.Height - 10 unless the height was cut off at 0.
    placed.lbLines.Height =
        std::max(0, client.Height - current.Label1.Bottom() - current.Label2.Height -
                        (current.ActivateButton.Height + current.ActivateDesactivateButton.Height +
                         current.btnOK.Height) -
                        50);

    placed.ActivateDesactivateButton.Left = 15;
    placed.ActivateDesactivateButton.Top = placed.lbLines.Bottom() + 10;

    placed.ActivateButton.Left = 10;
    placed.ActivateButton.Top = placed.ActivateDesactivateButton.Bottom() + 10;
    placed.DesactivateButton.Top = placed.ActivateButton.Top;
    placed.DesactivateButton.Left = client.Width - 10 - current.DesactivateButton.Width;

    placed.btnOK.Left = 20;
    placed.btnOK.Top = placed.ActivateButton.Bottom() + 10;
    placed.btnCancel.Top = placed.btnOK.Top;
    placed.btnCancel.Left = client.Width - 20 - current.btnCancel.Width;
    return placed;
}

TDialogPoint CenteredDialogPosition(TDialogSize window, TDialogSize screen)
{
    // A 400x300 window on a 1024x768 screen goes to (312, 156); one wider than the screen gets a
    // negative X.
    return {(screen.Width - window.Width) / 2, (screen.Height - window.Height) / 3};
}
