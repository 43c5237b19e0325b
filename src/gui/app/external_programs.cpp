#include "gui/app/external_programs.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QProcess>

#include "gui/app/messages.h"
#include "gui/app/text_codec.h"

namespace {

class TSystemLauncher : public TLauncher {
public:
    bool StartDetached(const QString& program, const QStringList& arguments) override
    {
        // An empty path, left by a failed settings read, names no program.
        if (program.isEmpty())
            return false;
        return QProcess::startDetached(program, arguments);
    }

    bool OpenUrl(const QUrl& url) override { return QDesktopServices::openUrl(url); }
};

TSystemLauncher systemLauncher;
TLauncher* currentLauncher = &systemLauncher;

} // namespace

TLauncher& Launcher()
{
    return *currentLauncher;
}

TLauncher* SetLauncher(TLauncher* launcher)
{
    TLauncher* previous = currentLauncher;
    currentLauncher = launcher ? launcher : &systemLauncher;
    return previous;
}

bool StartTextEditor(const std::string& editorPath, const std::string& fileName)
{
    // Decoded as a file name, so that a name outside Windows-1252 reaches the editor as the
    // same file the menu found.
    const QString argument = QFile::decodeName(QByteArray::fromStdString(EditorArgument(fileName)));
    const bool started = Launcher().StartDetached(FromAnsi(editorPath), {argument});
    if (!started)
        ShowInformation(FromAnsi(EditorFailureMessage));
    return started;
}

bool ViewInTextEditor(TEditorFile file, const std::string& editorPath,
                      const std::string& projectFileName)
{
    return StartTextEditor(editorPath, EditorFileName(file, projectFileName));
}

QUrl HelpDocumentUrl(THelpDocument document)
{
    const QString folder = QCoreApplication::applicationDirPath();
    return QUrl::fromLocalFile(QDir(folder).filePath(FromAnsi(HelpDocumentName(document))));
}

void OpenHelpDocument(THelpDocument document)
{
    Launcher().OpenUrl(HelpDocumentUrl(document));
}

QUrl UpdateCheckUrl()
{
    return QUrl(FromAnsi(UpdateCheckAddress()), QUrl::StrictMode);
}

void CheckForUpdates()
{
    Launcher().OpenUrl(UpdateCheckUrl());
}
