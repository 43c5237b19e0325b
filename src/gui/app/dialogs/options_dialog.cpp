#include "gui/app/dialogs/options_dialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/project/main_state.h"
#include "gui/app/text_codec.h"

TDlgOptions::TDlgOptions(TMainState& state)
    : TInputDialog(state, &TMainState::OptionsDlgOpen, QStringLiteral("Control Options"), true)
{
    auto* contents = new QWidget;
    auto* label = new QLabel(QStringLiteral("&Text Editor:"), contents);
    edtWord_ = new QLineEdit(contents);
    edtWord_->setObjectName(QStringLiteral("EdtWord"));
    edtWord_->setMinimumWidth(320);
    label->setBuddy(edtWord_);
    btnBrowse_ = new QPushButton(QStringLiteral("&Browse..."), contents);
    btnBrowse_->setObjectName(QStringLiteral("BtnBrowse"));
    auto* layout = new QHBoxLayout(contents);
    layout->addWidget(label);
    layout->addWidget(edtWord_);
    layout->addWidget(btnBrowse_);
    connect(btnBrowse_, &QPushButton::clicked, this, &TDlgOptions::BtnBrowseClick);
    SetContents(contents);
}

void TDlgOptions::LoadValues()
{
    edtWord_->setText(FromAnsi(State().WordProcessor));
}

void TDlgOptions::StoreValues()
{
    State().WordProcessor = ToAnsi(edtWord_->text());
}

void TDlgOptions::BtnBrowseClick()
{
    QFileDialog browser(this);
    browser.setObjectName(QStringLiteral("Browser"));
    browser.setAcceptMode(QFileDialog::AcceptOpen);
    browser.setFileMode(QFileDialog::ExistingFile);
    // "*.*" of the original file types stands for every file; here most programs
    // have no extension at all, so every file is "*".
    browser.setNameFilters({QStringLiteral("Programs (*.exe *.com)"),
                            QStringLiteral("All Files (*)")});
    const QString current = edtWord_->text();
    if (!current.isEmpty()) {
        const QFileInfo file(current);
        browser.setDirectory(file.absolutePath());
        browser.selectFile(file.fileName());
    }
    if (browser.exec() != QDialog::Accepted || browser.selectedFiles().isEmpty())
        return;
    edtWord_->setText(QFileInfo(browser.selectedFiles().constFirst()).absoluteFilePath());
}
