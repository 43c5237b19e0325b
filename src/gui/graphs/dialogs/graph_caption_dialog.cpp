#include "gui/graphs/dialogs/graph_caption_dialog.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "gui/app/text_codec.h"

TfrmGraphCaption::TfrmGraphCaption(QWidget* parent) : TGraphDialog(parent)
{
    setWindowTitle(QStringLiteral("Graph Caption"));
    // A single border with the system menu and the minimise box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);

    Label1 = new QLabel(QStringLiteral("Enter Graph Caption"), this);
    edtCaption = new QLineEdit(this);
    edtCaption->setMinimumWidth(260);
    GroupBox1 = new QGroupBox(QStringLiteral("Caption Location"), this);
    rbTop = new QRadioButton(QStringLiteral("Top"), GroupBox1);
    rbBottom = new QRadioButton(QStringLiteral("Bottom"), GroupBox1);
    auto* location = new QHBoxLayout(GroupBox1);
    location->addWidget(rbTop);
    location->addWidget(rbBottom);
    location->addStretch();

    btnOK = AddModalButton(QStringLiteral("&OK"), mrOk);
    btnOK->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(edtCaption);
    layout->addWidget(GroupBox1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

bool EditGraphTitle(QWidget* parent, std::string& title, bool& onTop)
{
    TfrmGraphCaption dialog(parent);
    dialog.edtCaption->setText(FromAnsi(title));
    (onTop ? dialog.rbTop : dialog.rbBottom)->setChecked(true);
    const int result = dialog.exec();
    title = ToAnsi(dialog.edtCaption->text());
    onTop = dialog.rbTop->isChecked();
    return result == mrOk;
}
