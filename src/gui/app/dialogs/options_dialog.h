#pragma once

#include "gui/app/dialogs/input_dialog.h"

class QLineEdit;
class QPushButton;

// "Control Options": the path of the text editor, typed or chosen with the
// browse button. Leaving it stores the path without marking the project
// modified; the settings receive it when they are next written.
class TDlgOptions : public TInputDialog {
    Q_OBJECT
public:
    explicit TDlgOptions(TMainState& state);

    QLineEdit* EdtWord() const { return edtWord_; }
    QPushButton* BtnBrowse() const { return btnBrowse_; }

protected:
    void LoadValues() override;
    void StoreValues() override;

private:
    void BtnBrowseClick();

    QLineEdit* edtWord_;
    QPushButton* btnBrowse_;
};
