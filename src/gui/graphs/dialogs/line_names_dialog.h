#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include "core/graphs/dialog_lists.h"
#include "gui/graphs/dialogs/graph_dialog.h"

// Legend: renames the curves. The list shows the names; the edit below it the selected one, in
// that entry's curve colour. Enter in the edit, or leaving it, writes the edit into the
// selected entry; an empty name is refused and the old one comes back.
class TfrmLineNames : public TGraphDialog {
    Q_OBJECT
public:
    // The dialog fills its list from lineNames each time it is shown and writes the list back
    // into it each time it closes, whatever the result.
    explicit TfrmLineNames(TLineNameList& lineNames, QWidget* parent = nullptr);

    void done(int result) override;

    QLabel* Label1;
    QListWidget* lbLines;
    QLabel* Label2;
    QLineEdit* edLine;
    QPushButton* btnOK;
    QPushButton* btnCancel;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void FormResize();
    void FormClose();
    // Shows the selected entry in the edit.
    void lbLinesClick();
    // Writes the edit into the selected entry, refusing an empty name.
    void edLineExit();
    QListWidgetItem* SelectedItem() const;

    TLineNameList& LineNameList;
};

// Shows the dialog modally over parent; on OK, true and lineNames holds the edited names,
// otherwise false and lineNames is left as it was.
bool EditLineNames(QWidget* parent, TLineNameList& lineNames);
