#include "gui/graphs/dialogs/line_names_dialog.h"

#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

#include "core/graphs/curve_colors.h"
#include "core/graphs/dialog_layout.h"
#include "gui/app/messages.h"
#include "gui/app/text_codec.h"
#include "gui/graphs/dialogs/dialog_geometry.h"

TfrmLineNames::TfrmLineNames(TLineNameList& lineNames, QWidget* parent)
    : TGraphDialog(parent), LineNameList(lineNames)
{
    setWindowTitle(QStringLiteral("Legend"));
    // Sizeable, with the system menu only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    setMinimumSize(LineNamesMinClient.Width, LineNamesMinClient.Height);

    Label1 = new QLabel(QStringLiteral("Select line to modify:"), this);
    Label1->setWordWrap(true);
    lbLines = new QListWidget(this);
    lbLines->setSelectionMode(QAbstractItemView::SingleSelection);
    Label2 = new QLabel(QStringLiteral("Type new legend below:"), this);
    Label2->setWordWrap(true);
    edLine = new QLineEdit(this);
    QPalette palette = edLine->palette();
    palette.setColor(QPalette::Base, Qt::white);
    edLine->setPalette(palette);
    Label1->setBuddy(lbLines);
    Label2->setBuddy(edLine);

    btnOK = AddModalButton(QStringLiteral("&OK"), mrOk);
    btnCancel = AddModalButton(QStringLiteral("&Cancel"), mrCancel);
    // Not tab stops, but a click still takes the focus, so that the edit is left and written
    // before the dialog closes.
    btnOK->setFocusPolicy(Qt::ClickFocus);
    btnCancel->setFocusPolicy(Qt::ClickFocus);
    SetCancelButton(btnCancel);

    Label1->move(10, 10);
    FitButton(btnOK);
    FitButton(btnCancel);
    edLine->resize(edLine->width(), edLine->sizeHint().height());

    // Every change of the selected entry shows it, the arrow keys' too: an edit that still held
    // the entry left would be written over the entry moved to.
    connect(lbLines, &QListWidget::itemSelectionChanged, this, &TfrmLineNames::lbLinesClick);
    edLine->installEventFilter(this);
    resize(260, 300);
}

QListWidgetItem* TfrmLineNames::SelectedItem() const
{
    const QList<QListWidgetItem*> selected = lbLines->selectedItems();
    return selected.isEmpty() ? nullptr : selected.front();
}

void TfrmLineNames::FormResize()
{
    if (GrowToMinimum(this, LineNamesMinClient))
        return;
    const TDialogSize client{width(), height()};
    TLineNamesControls controls{RectOf(Label1), RectOf(lbLines), RectOf(Label2),
                                RectOf(edLine), RectOf(btnOK),   RectOf(btnCancel)};
    // The labels wrap, so their heights follow the width they are about to get.
    const int labelWidth = client.Width - 20;
    controls.Label1.Height = Label1->heightForWidth(labelWidth);
    controls.Label2.Height = Label2->heightForWidth(labelWidth);
    const TLineNamesControls placed = LayoutLineNames(client, controls);
    Place(Label1, placed.Label1);
    Place(lbLines, placed.lbLines);
    Place(Label2, placed.Label2);
    Place(edLine, placed.edLine);
    Place(btnOK, placed.btnOK);
    Place(btnCancel, placed.btnCancel);
}

void TfrmLineNames::resizeEvent(QResizeEvent* event)
{
    TGraphDialog::resizeEvent(event);
    FormResize();
}

void TfrmLineNames::showEvent(QShowEvent* event)
{
    TGraphDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TfrmLineNames::FormShow()
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QRect frame = frameGeometry();
    frame.moveCenter(screen.center());
    move(frame.topLeft());

    FormResize();
    lbLines->clear();
    for (const std::string& name : LineNameList)
        lbLines->addItem(FromAnsi(name));
    if (lbLines->count() > 0)
        lbLines->setCurrentRow(0);
    else
        edLine->clear();
    lbLinesClick();
}

void TfrmLineNames::lbLinesClick()
{
    QListWidgetItem* item = SelectedItem();
    if (!item)
        return;
    QPalette palette = edLine->palette();
    palette.setColor(QPalette::Text, QColor(QRgb(CurveColor(lbLines->row(item)))));
    edLine->setPalette(palette);
    edLine->setText(item->text());
}

void TfrmLineNames::edLineExit()
{
    QListWidgetItem* item = SelectedItem();
    // Without a selected entry there is no curve to name.
    if (!item)
        return;
    if (edLine->text().isEmpty()) {
        ShowInformation(QStringLiteral("The line must have a name!"));
        edLine->setText(item->text());
    }
    item->setText(edLine->text());
}

bool TfrmLineNames::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edLine) {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                edLineExit();
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            switch (static_cast<QFocusEvent*>(event)->reason()) {
            // A message box or a menu took the activation, or the dialog is going away: the
            // edit was not left for another control.
            case Qt::ActiveWindowFocusReason:
            case Qt::PopupFocusReason:
            case Qt::MenuBarFocusReason:
                break;
            default:
                if (isVisible())
                    edLineExit();
                break;
            }
        }
    }
    return TGraphDialog::eventFilter(watched, event);
}

void TfrmLineNames::done(int result)
{
    FormClose();
    TGraphDialog::done(result);
}

void TfrmLineNames::FormClose()
{
    const int count = std::min<int>(lbLines->count(), int(LineNameList.size()));
    for (int i = 0; i < count; ++i)
        LineNameList[size_t(i)] = ToAnsi(lbLines->item(i)->text());
}

bool EditLineNames(QWidget* parent, TLineNameList& lineNames)
{
    TLineNameList edited = lineNames;
    TfrmLineNames dialog(edited, parent);
    if (dialog.exec() != mrOk)
        return false;
    lineNames = edited;
    return true;
}
