#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "core/tables/column_kinds.h"
#include "gui/app/about.h"
#include "gui/app/application.h"
#include "gui/app/main_form.h"
#include "gui/app/messages.h"
#include "gui/app/text_codec.h"

int main(int argc, char** argv)
{
    TApplication application(argc, argv);
    // The tables that the main window makes read their columns by kind.
    RegisterColumnKinds();
    // The application has taken its own options out of argv; the rest are the
    // program's, kept as the system's bytes since the first one names a file.
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    int result = 1;
    {
        std::unique_ptr<TMainForm> mainForm;
        try {
            mainForm = std::make_unique<TMainForm>(arguments);
            CreateAboutBox(mainForm.get());
        } catch (const std::exception& error) {
            ShowError(FromAnsi(error.what()));
            return 1;
        }
        mainForm->show();
        result = application.exec();
    }
    try {
        UnregisterColumnKinds();
    } catch (const std::exception& error) {
        ShowError(FromAnsi(error.what()));
    }
    return result;
}
