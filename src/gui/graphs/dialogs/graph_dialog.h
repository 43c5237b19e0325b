#pragma once

#include <QDialog>
#include <QPointer>
#include <QPushButton>

// Results with which the graph window's small dialogs close.
enum TModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3 };

// A small modal dialog of the graph window. Its keys work as the dialogs were designed:
// Escape presses the Cancel button when there is one and otherwise does nothing; Enter
// presses the focused button, else the default button if there is one. Closing the window
// by its box gives Cancel.
class TGraphDialog : public QDialog {
    Q_OBJECT
public:
    explicit TGraphDialog(QWidget* parent);

    void reject() override;

protected:
    // A button that closes the dialog with `result` when clicked.
    QPushButton* AddModalButton(const QString& caption, TModalResult result);
    void SetCancelButton(QPushButton* button) { cancelButton_ = button; }

    void keyPressEvent(QKeyEvent* event) override;

private:
    QPointer<QPushButton> cancelButton_;
};
