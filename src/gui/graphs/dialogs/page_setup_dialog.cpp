#include "gui/graphs/dialogs/page_setup_dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QLocale>
#include <QPageSetupDialog>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "core/graphs/dialog_layout.h"
#include "core/tables/checks.h"
#include "gui/app/messages.h"
#include "gui/app/text_codec.h"

namespace {

// The unit the margins are kept in, and how many of them make one unit of the page layout.
struct TMarginUnit {
    QPageLayout::Unit Unit;
    long double PerUnit;
};

TMarginUnit MarginUnitOf(const TPageOptions& options)
{
    if (options.Contains(poThousandthsOfInches))
        return {QPageLayout::Inch, 1000};
    if (options.Contains(poHundredthsOfMillimeters))
        return {QPageLayout::Millimeter, 100};
    // Neither: the unit of the system's measurement settings, as the system dialog does.
    if (QLocale::system().measurementSystem() == QLocale::MetricSystem)
        return {QPageLayout::Millimeter, 100};
    return {QPageLayout::Inch, 1000};
}

int32_t ToMarginUnits(qreal value, const TMarginUnit& unit)
{
    return static_cast<int32_t>(std::nearbyint(static_cast<long double>(value) * unit.PerUnit));
}

qreal FromMarginUnits(int32_t value, const TMarginUnit& unit)
{
    return static_cast<qreal>(value / unit.PerUnit);
}

// The controls of the platform dialog that an option turns off, by their object names.
void DisableControls(QWidget& dialog, std::initializer_list<const char*> names)
{
    for (const char* name : names)
        if (auto* control = dialog.findChild<QWidget*>(QLatin1String(name)))
            control->setEnabled(false);
}

// Centres the dialog as it is first shown, when its size is known.
class TDialogHook : public QObject {
public:
    explicit TDialogHook(void (*center)(QWidget*)) : center_(center) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType())
            center_(static_cast<QWidget*>(watched));
        return false;
    }

private:
    void (*center_)(QWidget*);
};

} // namespace

TPageSetupDialog::TPrinterHandles TPageSetupDialog::GetPrinterHandles(QPrinter* printer) const
{
    RaiseIf<EPageSetupError>(printer == nullptr, "Error in GetPrinter\rPrinter not Assigned");
    TPrinterHandles handles;
    try {
        TDeviceNames names{printer->outputFormat(), printer->printerName()};
        RaiseIf<EPageSetupError>(!printer->isValid(), "DeviceMode equals 0");
        handles.DeviceMode = printer->pageLayout();
        handles.DeviceNames = names;
    } catch (const std::exception& error) {
        ShowError(FromAnsi(std::string("Error in GetPrinter\r") + error.what()));
    }
    return handles;
}

void TPageSetupDialog::CenterDialog(QWidget* dialog)
{
    const QSize screen = QGuiApplication::primaryScreen()->size();
    const QSize window = dialog->frameGeometry().size();
    const TDialogPoint place =
        CenteredDialogPosition({window.width(), window.height()}, {screen.width(), screen.height()});
    dialog->move(place.X, place.Y);
}

bool TPageSetupDialog::Execute(QPrinter* printer)
{
    try {
        TPrinterHandles handles;
        try {
            handles = GetPrinterHandles(printer);
        } catch (const std::exception& error) {
            throw EPageSetupError(std::string("Error getting Printer\r") + error.what());
        }

        // The dialog works on a printer of its own, so that nothing chosen in it reaches the
        // printer that prints.
        QPrinter dialogPrinter(QPrinter::HighResolution);
        if (handles.DeviceNames) {
            if (handles.DeviceNames->Format == QPrinter::PdfFormat)
                dialogPrinter.setOutputFormat(QPrinter::PdfFormat);
            else
                dialogPrinter.setPrinterName(handles.DeviceNames->PrinterName);
        }
        const TMarginUnit unit = MarginUnitOf(Options());
        QPageLayout layout = handles.DeviceMode ? *handles.DeviceMode : dialogPrinter.pageLayout();
        layout.setUnits(unit.Unit);
        // Without poMargins the system dialog starts from one inch on every side.
        const bool ownMargins = Options().Contains(poMargins);
        const qreal oneInch = unit.Unit == QPageLayout::Inch ? 1.0 : 25.4;
        QMarginsF margins = ownMargins ? QMarginsF(FromMarginUnits(MarginLeft(), unit),
                                                   FromMarginUnits(MarginTop(), unit),
                                                   FromMarginUnits(MarginRight(), unit),
                                                   FromMarginUnits(MarginBottom(), unit))
                                       : QMarginsF(oneInch, oneInch, oneInch, oneInch);
        // The printer refuses margins outside its range; the nearest ones it takes are shown.
        const QMarginsF low = layout.minimumMargins();
        const QMarginsF high = layout.maximumMargins();
        margins = QMarginsF(std::clamp(margins.left(), low.left(), std::max(low.left(), high.left())),
                            std::clamp(margins.top(), low.top(), std::max(low.top(), high.top())),
                            std::clamp(margins.right(), low.right(), std::max(low.right(), high.right())),
                            std::clamp(margins.bottom(), low.bottom(), std::max(low.bottom(), high.bottom())));
        layout.setMargins(margins);
        dialogPrinter.setPageLayout(layout);

        QPageSetupDialog dialog(&dialogPrinter, QApplication::activeWindow());
        if (Options().Contains(poDisableMargins))
            DisableControls(dialog, {"leftMargin", "topMargin", "rightMargin", "bottomMargin"});
        if (Options().Contains(poDisableOrientation))
            DisableControls(dialog, {"portrait", "landscape", "reverseLandscape", "reversePortrait"});
        if (Options().Contains(poDisablePaper))
            DisableControls(dialog, {"pageSizeCombo", "pageWidth", "pageHeight", "paperSource"});
        TDialogHook hook(&TPageSetupDialog::CenterDialog);
        dialog.installEventFilter(&hook);
        if (dialog.exec() != QDialog::Accepted)
            return false;

        const QPageLayout chosen = dialogPrinter.pageLayout();
        const QRectF paper = chosen.fullRect(unit.Unit);
        SetPaperSize(ToMarginUnits(paper.height(), unit), ToMarginUnits(paper.width(), unit));
        const QMarginsF taken = chosen.margins(unit.Unit);
        SetMarginLeft(ToMarginUnits(taken.left(), unit));
        SetMarginTop(ToMarginUnits(taken.top(), unit));
        SetMarginRight(ToMarginUnits(taken.right(), unit));
        SetMarginBottom(ToMarginUnits(taken.bottom(), unit));
        return true;
    } catch (const std::exception& error) {
        ShowError(FromAnsi(std::string("Error in TPageSetupDialog.Execute\r") + error.what()));
        return false;
    }
}
