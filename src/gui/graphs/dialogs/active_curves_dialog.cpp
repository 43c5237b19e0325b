#include "gui/graphs/dialogs/active_curves_dialog.h"

#include <QFontDatabase>
#include <QShowEvent>
#include <QStyle>

#include "core/graphs/dialog_layout.h"
#include "core/tables/checks.h"
#include "gui/app/text_codec.h"
#include "gui/graphs/dialogs/dialog_geometry.h"

TfrmActiveLines::TfrmActiveLines(const TLineNameList& lineNames, TActiveFlagList& activeFlags,
                                 QWidget* parent)
    : TGraphDialog(parent), LineNameList(lineNames), ActiveFlagList(activeFlags)
{
    setWindowTitle(QStringLiteral("Active Curves"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    setMinimumSize(ActiveLinesMinClient.Width, ActiveLinesMinClient.Height);

    Label1 = new QLabel(QStringLiteral("Select Curve to Active/Desactive"), this);
    Label3 = new QLabel(QStringLiteral("Active :"), this);
    Label2 = new QLabel(QStringLiteral("Curve"), this);
    lbLines = new QListWidget(this);
    lbLines->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The flags are all of one width; in a fixed-pitch font the names after them form a column.
    lbLines->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));

    ActivateDesactivateButton = AddModalButton(QStringLiteral("Activate/Desactivate Selected"), mrNone);
    ActivateButton = AddModalButton(QStringLiteral("Activate All"), mrNone);
    DesactivateButton = AddModalButton(QStringLiteral("Desactivate All"), mrNone);
    btnOK = AddModalButton(QStringLiteral("&OK"), mrOk);
    btnCancel = AddModalButton(QStringLiteral("&Cancel"), mrCancel);
    btnOK->setFocusPolicy(Qt::ClickFocus);
    btnCancel->setFocusPolicy(Qt::ClickFocus);
    SetCancelButton(btnCancel);
    for (QPushButton* button : {ActivateDesactivateButton, ActivateButton, DesactivateButton, btnOK, btnCancel})
        FitButton(button);

    // The column headings stand over the flags and over the names that follow them.
    Label1->move(10, 8);
    Label1->resize(Label1->sizeHint());
    const int headingsTop = Label1->y() + Label1->height() + 5;
    const int textLeft = 10 + lbLines->frameWidth() + style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1;
    Label3->move(textLeft, headingsTop);
    Label3->resize(Label3->sizeHint());
    Label2->move(textLeft + lbLines->fontMetrics().horizontalAdvance(
                                QString::fromStdString(ActiveCurveItemText(ActiveFlagYes, ""))),
                 headingsTop);
    Label2->resize(Label2->sizeHint());

    connect(lbLines, &QListWidget::itemDoubleClicked, this, &TfrmActiveLines::lbLinesDblClick);
    connect(ActivateDesactivateButton, &QPushButton::clicked, this,
            &TfrmActiveLines::ActivateDesactivateButtonClick);
    connect(ActivateButton, &QPushButton::clicked, this, &TfrmActiveLines::ActivateButtonClick);
    connect(DesactivateButton, &QPushButton::clicked, this, &TfrmActiveLines::DesactivateButtonClick);
    resize(320, 340);
}

void TfrmActiveLines::Resizes()
{
    if (GrowToMinimum(this, ActiveLinesMinClient))
        return;
    const TDialogSize client{width(), height()};
    const TActiveLinesControls placed = LayoutActiveLines(
        client, {RectOf(Label1), RectOf(Label2), RectOf(Label3), RectOf(lbLines),
                 RectOf(ActivateDesactivateButton), RectOf(ActivateButton), RectOf(DesactivateButton),
                 RectOf(btnOK), RectOf(btnCancel)});
    Place(Label1, placed.Label1);
    Place(lbLines, placed.lbLines);
    Place(ActivateDesactivateButton, placed.ActivateDesactivateButton);
    Place(ActivateButton, placed.ActivateButton);
    Place(DesactivateButton, placed.DesactivateButton);
    Place(btnOK, placed.btnOK);
    Place(btnCancel, placed.btnCancel);
}

void TfrmActiveLines::resizeEvent(QResizeEvent* event)
{
    TGraphDialog::resizeEvent(event);
    Resizes();
}

void TfrmActiveLines::showEvent(QShowEvent* event)
{
    TGraphDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TfrmActiveLines::FormShow()
{
    Resizes();
    lbLines->clear();
    for (size_t i = 0; i < LineNameList.size(); ++i) {
        lbLines->addItem(QString());
        SetLineNames(int(i));
    }
    if (lbLines->count() > 0)
        lbLines->setCurrentRow(0);
}

void TfrmActiveLines::SetLineNames(int i)
{
    lbLines->item(i)->setText(FromAnsi(ActiveCurveItemText(ActiveFlagList.at(size_t(i)),
                                                            LineNameList.at(size_t(i)))));
}

void TfrmActiveLines::SetKodeLines(int i)
{
    std::string& flag = ActiveFlagList.at(size_t(i));
    flag = ToggledActiveFlag(flag);
    SetLineNames(i);
}

void TfrmActiveLines::lbLinesDblClick()
{
    if (lbLines->currentRow() >= 0)
        SetKodeLines(lbLines->currentRow());
}

void TfrmActiveLines::ActivateDesactivateButtonClick()
{
    // Only the selected items: the item under the focus may be one that a Ctrl+click has
    // just taken out of the selection.
    for (int i = 0; i < lbLines->count(); ++i)
        if (lbLines->item(i)->isSelected())
            SetKodeLines(i);
}

void TfrmActiveLines::SetAll(bool active)
{
    for (int i = 0; i < lbLines->count(); ++i) {
        ActiveFlagList.at(size_t(i)) = ActiveFlagText(active);
        SetLineNames(i);
    }
}

bool EditActiveCurves(QWidget* parent, const TLineNameList& lineNames, TActiveFlagList& activeFlags)
{
    Require(lineNames.size() == activeFlags.size(), "Each curve needs a name and an active flag");
    TActiveFlagList chosen = activeFlags;
    TfrmActiveLines dialog(lineNames, chosen, parent);
    if (dialog.exec() != mrOk)
        return false;
    activeFlags = chosen;
    return true;
}
