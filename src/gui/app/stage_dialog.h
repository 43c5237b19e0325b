#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QWidget;
class TConstructionStages;
class TDataEdit;

// "Staged Construction Options": the number of construction stages. An ordinary
// window of the main window, not a child window, so replacing the project does
// not close it; each activation shows the current project's stage count again.
// Closing it frees it and clears the main window's StagedDlgOpen.
class TDlgStaged : public QDialog {
    Q_OBJECT
public:
    TDlgStaged(TConstructionStages& stages, QWidget* parent = nullptr);

    // The one pattern of opening it: made when StagedDlgOpen is false, then
    // shown. Modal (the Options menu) blocks until it closes; otherwise (the
    // tool bar) it is shown and this returns at once. A dialog already open is
    // brought to the front, without blocking.
    static void ShowStaged(TConstructionStages& stages, QWidget* parent, bool modal);
    // The dialog while it exists.
    static TDlgStaged* Instance();

    void FormActivate();
    // The check box changed, by the user or by the activation.
    void StageAnalysisClick();
    // One of the arrows beside the field; they are not linked to it.
    void UpDown1Click(bool up);
    void Button1Click();  // OK
    void Button2Click();  // Cancel

    QCheckBox* StageAnalysis() const { return stageAnalysis_; }
    TDataEdit* DeStage() const { return deStage_; }
    QWidget* UpDown1() const { return upDown_; }
    QToolButton* UpArrow() const { return upArrow_; }
    QToolButton* DownArrow() const { return downArrow_; }
    QPushButton* OkButton() const { return okButton_; }
    QPushButton* CancelButton() const { return cancelButton_; }
    QPlainTextEdit* Memo2() const { return memo_; }

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Neither Enter nor Escape answers the dialog.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void SetStageFieldEnabled(bool enabled);

    TConstructionStages& stages_;
    QCheckBox* stageAnalysis_;
    QLabel* label5_;
    TDataEdit* deStage_;
    QWidget* upDown_;
    QToolButton* upArrow_;
    QToolButton* downArrow_;
    QPushButton* okButton_;
    QPushButton* cancelButton_;
    QPlainTextEdit* memo_;
};
