#pragma once

#include <QLabel>
#include <QListWidget>

#include "core/graphs/dialog_lists.h"
#include "gui/graphs/dialogs/graph_dialog.h"

// Active Curves: chooses which curves take part in the graph. Each item shows a curve's flag
// and its name; the buttons and a double click turn flags on and off.
class TfrmActiveLines : public TGraphDialog {
    Q_OBJECT
public:
    // The dialog changes activeFlags as the user works, whatever the result. Both lists hold
    // one entry per curve.
    TfrmActiveLines(const TLineNameList& lineNames, TActiveFlagList& activeFlags,
                    QWidget* parent = nullptr);

    // Places the controls for the client size, snapped to its minimum first.
    void Resizes();
    // Gives the item of curve i its text.
    void SetLineNames(int i);
    // Turns the flag of curve i over and updates its item.
    void SetKodeLines(int i);

    QLabel* Label1;
    QLabel* Label3;
    QLabel* Label2;
    QListWidget* lbLines;
    QPushButton* ActivateDesactivateButton;
    QPushButton* ActivateButton;
    QPushButton* DesactivateButton;
    QPushButton* btnOK;
    QPushButton* btnCancel;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FormShow();
    void lbLinesDblClick();
    void ActivateDesactivateButtonClick();
    void ActivateButtonClick() { SetAll(true); }
    void DesactivateButtonClick() { SetAll(false); }
    void SetAll(bool active);

    const TLineNameList& LineNameList;
    TActiveFlagList& ActiveFlagList;
};

// Shows the dialog modally over parent; on OK, true and activeFlags holds the chosen flags,
// otherwise false and activeFlags is left as it was. The lists must be equally long.
bool EditActiveCurves(QWidget* parent, const TLineNameList& lineNames, TActiveFlagList& activeFlags);
