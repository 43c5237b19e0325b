#pragma once

#include <QPageLayout>
#include <QPrinter>
#include <QString>

#include <optional>
#include <stdexcept>

#include "core/graphs/dialog_page_setup.h"

class QWidget;

// A failure while the page-setup dialog is prepared; Execute shows it.
class EPageSetupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The page-setup dialog of the graph window: the four page margins for printing, shown on
// the paper of the printer that prints the graphs. It runs the platform's page-setup dialog
// on a copy of that printer's settings, so whatever printer, paper or orientation is chosen
// in it, only the margins and the paper size are taken over.
class TPageSetupDialog : public TPageSetupProperties {
public:
    // True when the user accepted the dialog: the margins, never below their minimum, and the
    // paper size are then updated. False when cancelled, or after an error has been shown.
    bool Execute(QPrinter* printer);

private:
    // The printer's settings as the dialog starts from them; either may be missing, and the
    // dialog then starts from the system's default printer.
    struct TDeviceNames {
        QPrinter::OutputFormat Format = QPrinter::NativeFormat;
        QString PrinterName;
    };
    struct TPrinterHandles {
        std::optional<QPageLayout> DeviceMode;
        std::optional<TDeviceNames> DeviceNames;
    };

    TPrinterHandles GetPrinterHandles(QPrinter* printer) const;
    static void CenterDialog(QWidget* dialog);
};
