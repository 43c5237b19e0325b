#include "gui/graphs/dialogs/save_attributes_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <optional>

#include "core/graphs/dialog_save_attributes.h"
#include "core/tables/expression.h"

namespace {

TDataEdit* AddField(QGridLayout* grid, int row, QLabel*& label, const QString& caption,
                    QWidget* parent)
{
    label = new QLabel(parent);
    auto* field = new TDataEdit(parent);
    field->SetCaption(caption);
    field->SetEditLabel(label);
    grid->addWidget(label, row, 0);
    grid->addWidget(field, row, 1);
    return field;
}

} // namespace

TdlgFormat::TdlgFormat(QWidget* parent) : TGraphDialog(parent), Bitmap(&ownBitmap_)
{
    setWindowTitle(QStringLiteral("Save Attributes"));
    // A fixed dialog border without border icons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto* fields = new QGridLayout;
    deHeight = AddField(fields, 0, HeightLabel, QStringLiteral("&Height (in)"), this);
    deHeight->SetMinVal(2);
    deHeight->SetNumber(4);
    deWidth = AddField(fields, 1, WidthLabel, QStringLiteral("&Width (in)"), this);
    deWidth->SetMinVal(2);
    deWidth->SetNumber(6);
    dePPI = AddField(fields, 2, PPILabel, QStringLiteral("&Pixels Per Inch"), this);
    dePPI->SetIntegerOnly(true);
    dePPI->SetMinVal(10);
    dePPI->SetMaxVal(2147483647);
    dePPI->SetNumber(72);

    GroupBox1 = new QGroupBox(QStringLiteral("Colors"), this);
    auto* colors = new QVBoxLayout(GroupBox1);
    rbBW = new QRadioButton(QStringLiteral("Black and White"), GroupBox1);
    rb16 = new QRadioButton(QStringLiteral("16 Colors"), GroupBox1);
    rb256 = new QRadioButton(QStringLiteral("256 Colors"), GroupBox1);
    rbHigh = new QRadioButton(QStringLiteral("High Color (16 bit)"), GroupBox1);
    rbTrue = new QRadioButton(QStringLiteral("True Color (24 bit)"), GroupBox1);
    for (QRadioButton* button : {rbBW, rb16, rb256, rbHigh, rbTrue})
        colors->addWidget(button);
    rb16->setChecked(true);

    btnOK = AddModalButton(QStringLiteral("OK"), mrNone);
    connect(btnOK, &QPushButton::clicked, this, &TdlgFormat::btnOKClick);
    btnCancel = AddModalButton(QStringLiteral("Cancel"), mrCancel);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(GroupBox1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TdlgFormat::btnOKClick()
{
    long double pixelsPerInch = 0;
    long double height = 0;
    long double width = 0;
    // A field whose entry was just refused still holds the typed text; the dialog then
    // stays open for it to be mended instead of closing on an unsized bitmap.
    for (auto [field, value] : {std::pair{dePPI, &pixelsPerInch}, std::pair{deHeight, &height},
                                std::pair{deWidth, &width}}) {
        try {
            *value = field->Number();
        } catch (const EAssignError&) {
            field->setFocus();
            return;
        } catch (const EArithmeticError&) {
            field->setFocus();
            return;
        }
    }

    setResult(mrOk);
    QImage sized;
    if (const std::optional<TBitmapSize> size = SavedBitmapSize(pixelsPerInch, height, width)) {
        const QImage::Format format =
            Bitmap->format() == QImage::Format_Invalid ? QImage::Format_RGB32 : Bitmap->format();
        sized = QImage(size->Width, size->Height, format);
    }
    // A bitmap too large for memory comes back null; the caller reports it.
    if (sized.isNull()) {
        done(mrAbort);
        return;
    }
    *Bitmap = std::move(sized);
    done(mrOk);
}

TModalResult ExecuteSaveAttributes(QWidget* parent, QImage& bitmap)
{
    TdlgFormat dialog(parent);
    dialog.Bitmap = &bitmap;
    return static_cast<TModalResult>(dialog.exec());
}
