#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <string>

#include "core/project/external_files.h"

// Starts other programs and opens documents and web addresses. Code that does so
// goes through this service, so a test can record what would be started instead.
class TLauncher {
public:
    virtual ~TLauncher() = default;
    // Starts program with exactly these arguments, no shell in between, and does not
    // wait for it; false when it cannot be started.
    virtual bool StartDetached(const QString& program, const QStringList& arguments) = 0;
    // Opens a document or web address with the desktop's default program.
    virtual bool OpenUrl(const QUrl& url) = 0;
};

// The launcher in use: the real one unless one was set.
TLauncher& Launcher();

// Puts a launcher in place of the current one (nullptr: the real one again) and
// returns the one it replaced. The caller keeps ownership.
TLauncher* SetLauncher(TLauncher* launcher);

// Starts the text editor editorPath on one file and goes on at once. The path is the
// program as a whole, blanks included; the file name is its one argument. When the
// editor cannot be started, "An error occurred in running the Word Processor" is
// shown. The path is Windows-1252 text, as the settings hold it; the file name is in the
// file system's bytes, as core holds file names. Returns whether it started.
bool StartTextEditor(const std::string& editorPath, const std::string& fileName);

// The Computation menu's text entries and the tool bar's "View Output File": the
// editor on the command's file, formed from the project's file name. Whether the
// file exists is not checked here; the entries are enabled only when it does.
bool ViewInTextEditor(TEditorFile file, const std::string& editorPath,
                      const std::string& projectFileName);

// The document in the program's folder, as a file address.
QUrl HelpDocumentUrl(THelpDocument document);

// The Help menu's documents, opened with their default program; a missing document
// or viewer gives no message.
void OpenHelpDocument(THelpDocument document);

// The update page with the program's version and release date in its query.
QUrl UpdateCheckUrl();

// Help, "Check for &Updates": the update page in the browser; nothing is read back
// and a failure gives no message.
void CheckForUpdates();
