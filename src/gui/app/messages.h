#pragma once

#include <QString>

// The answers of the save question.
enum class TAnswer { Yes, No, Cancel };

// Message boxes of the program, all titled with the application title. Code that
// needs a box goes through this service, so a test can put a fake in its place.
class TMessageService {
public:
    virtual ~TMessageService() = default;
    // Information box with one OK button.
    virtual void Information(const QString& text) = 0;
    virtual void Error(const QString& text) = 0;
    // Yes, No and Cancel; closing the box counts as Cancel.
    virtual TAnswer YesNoCancel(const QString& text) = 0;
};

// The service in use: the real message boxes unless one was set.
TMessageService& Messages();

// Puts a service in place of the current one (nullptr: the real boxes again) and
// returns the one it replaced. The caller keeps ownership.
TMessageService* SetMessageService(TMessageService* service);

void ShowInformation(const QString& text);
void ShowError(const QString& text);
TAnswer AskYesNoCancel(const QString& text);
