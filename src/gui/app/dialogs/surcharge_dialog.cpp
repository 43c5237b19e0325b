/*
 * Shows a picture and a button that opens the editor of "SurchargeTable". The inherited life cycle
 * still keeps the open flag, while loading and storing do nothing.
 */
#include "gui/app/dialogs/surcharge_dialog.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/project/main_state.h"
#include "core/tables/table_model.h"
#include "gui/app/dialogs/dialog_pictures.h"

TDlgRebar::TDlgRebar(TMainState& state)
    : TInputDialog(state, &TMainState::RebarDlgOpen, QStringLiteral("Additional Surcharge"), false)
{
    auto* contents = new QWidget;
    btnSurcharge_ = new QPushButton(QStringLiteral("&Edit Surcharge Loads"), contents);
    btnSurcharge_->setObjectName(QStringLiteral("btnSurcharge"));
    auto* layout = new QVBoxLayout(contents);
    // An unreadable picture gives an empty label, and the button works all the same.
    layout->addWidget(MakePictureLabel(SurchargePictureFile, contents));
    layout->addWidget(btnSurcharge_, 0, Qt::AlignHCenter);
    connect(btnSurcharge_, &QPushButton::clicked, this, &TDlgRebar::btnSurchargeClick);
    SetContents(contents);
}

void TDlgRebar::btnSurchargeClick()
{
    // The table is looked up by name at each click, so no reference to it is held.
    State().Table("SurchargeTable").ShowEditor();
}
