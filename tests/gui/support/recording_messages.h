#pragma once

#include <QString>
#include <QStringList>

#include "gui/app/messages.h"

// Records the message boxes instead of showing them, in place of the service that was
// in use for as long as it lives. A question is answered Cancel.
class RecordingMessages : public TMessageService {
public:
    RecordingMessages() { previous_ = SetMessageService(this); }
    ~RecordingMessages() override { SetMessageService(previous_); }
    RecordingMessages(const RecordingMessages&) = delete;
    RecordingMessages& operator=(const RecordingMessages&) = delete;

    void Information(const QString& text) override { texts.append(text); }
    void Error(const QString& text) override { texts.append(text); }
    TAnswer YesNoCancel(const QString& text) override
    {
        texts.append(text);
        return TAnswer::Cancel;
    }

    QStringList texts;

private:
    TMessageService* previous_;
};
