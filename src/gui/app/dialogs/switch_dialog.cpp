/*
 * Runs a dialog with one check box and one table button from a TSwitch description. Activation
 * copies the project's switch into the box and leaving copies it back; in between, CheckBoxClick
 * keeps the button and the table's editor in step with the box.
 */
#include "gui/app/dialogs/switch_dialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/project/main_state.h"
#include "core/project/program_data.h"
#include "core/tables/table_model.h"
#include "gui/app/dialogs/dialog_pictures.h"

// Only a reference to the description is kept for the later handlers, so it must outlive the
// dialog.
TSwitchDialog::TSwitchDialog(TMainState& state, const TSwitch& what)
    : TInputDialog(state, what.OpenFlag, QString::fromLatin1(what.Caption), false), what_(what)
{
    auto* contents = new QWidget;
    checkBox_ = new QCheckBox(QString::fromLatin1(what.CheckBoxCaption), contents);
    checkBox_->setObjectName(QString::fromLatin1(what.CheckBoxName));
    button_ = new QPushButton(QString::fromLatin1(what.ButtonCaption), contents);
    button_->setObjectName(QString::fromLatin1(what.ButtonName));
    auto* layout = new QVBoxLayout(contents);
    layout->addWidget(checkBox_);
    layout->addWidget(button_, 0, Qt::AlignLeft);
    layout->addWidget(MakePictureLabel(*what.PictureFile, contents));
    connect(checkBox_, &QCheckBox::toggled, this, &TSwitchDialog::CheckBoxClick);
    connect(button_, &QPushButton::clicked, this, &TSwitchDialog::ButtonClick);
    SetContents(contents);
}

void TSwitchDialog::LoadValues()
{
    const bool on = Project().*what_.ProjectSwitch;
    checkBox_->setChecked(on);
    // Needed besides CheckBoxClick, because toggled is emitted only on a change: a switch that is
    // off meets a new box already unchecked, and the button would stay enabled.
    button_->setEnabled(on);
}

void TSwitchDialog::StoreValues()
{
    Project().*what_.ProjectSwitch = checkBox_->isChecked();
}

void TSwitchDialog::CheckBoxClick()
{
    const bool checked = checkBox_->isChecked();
    button_->setEnabled(checked);
    if (!checked)
        State().Table(what_.TableName).CloseEditor();
    State().SetModified(true);
}

void TSwitchDialog::ButtonClick()
{
    State().Table(what_.TableName).ShowEditor();
}
