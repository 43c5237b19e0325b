#include "gui/app/application.h"

#include <exception>

#include "gui/app/messages.h"
#include "gui/app/text_codec.h"

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(Title());
}

QString TApplication::Title()
{
    return QStringLiteral("TOLVAR 2013");
}

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        ShowError(FromAnsi(error.what()));
    } catch (...) {
        ShowError(QStringLiteral("Unknown error."));
    }
    return false;
}
