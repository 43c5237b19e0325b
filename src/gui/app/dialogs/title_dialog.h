#pragma once

#include <QPlainTextEdit>

#include "gui/app/dialogs/input_dialog.h"

// The text box of the project title: wrapped on screen, at most 80 characters
// typed or pasted, and Enter starts no new line. A longer title read from a file
// is shown whole, so that merely looking at it changes nothing.
class TTitleMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    static constexpr int MaxLength = 80;

    explicit TTitleMemo(QWidget* parent = nullptr);

    // The text as it was put in: the plain text would turn no-break spaces into
    // blanks, so a title merely looked at would change.
    QString Text() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // Characters that may still be put in place of the selection.
    int Room() const;
};

// "Project Title". Leaving it stores a changed title and marks the project
// modified; an unchanged one leaves the project as it was.
class TdlgTitle : public TInputDialog {
    Q_OBJECT
public:
    explicit TdlgTitle(TMainState& state);

    TTitleMemo* TitleMemo() const { return titleMemo_; }

protected:
    void LoadValues() override;
    void StoreValues() override;

private:
    TTitleMemo* titleMemo_;
};
