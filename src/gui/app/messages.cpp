#include "gui/app/messages.h"

#include <QApplication>
#include <QMessageBox>

#include "gui/app/application.h"

namespace {

// Messages written for the original platform break lines with a bare carriage return,
// which a Qt label does not show as a line break.
QString DisplayText(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QMessageBox::StandardButton RunBox(QMessageBox::Icon icon, const QString& text,
                                   QMessageBox::StandardButtons buttons,
                                   QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(icon, TApplication::Title(), DisplayText(text), buttons,
                    QApplication::activeWindow());
    // A typed entry inside a message must never be read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(defaultButton);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

class TBoxMessages : public TMessageService {
public:
    void Information(const QString& text) override
    {
        RunBox(QMessageBox::Information, text, QMessageBox::Ok, QMessageBox::Ok);
    }

    void Error(const QString& text) override
    {
        RunBox(QMessageBox::Critical, text, QMessageBox::Ok, QMessageBox::Ok);
    }

    TAnswer YesNoCancel(const QString& text) override
    {
        switch (RunBox(QMessageBox::Question, text,
                       QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                       QMessageBox::Yes)) {
        case QMessageBox::Yes:
            return TAnswer::Yes;
        case QMessageBox::No:
            return TAnswer::No;
        default:
            return TAnswer::Cancel;
        }
    }
};

TBoxMessages boxMessages;
TMessageService* currentService = &boxMessages;

} // namespace

TMessageService& Messages()
{
    return *currentService;
}

TMessageService* SetMessageService(TMessageService* service)
{
    TMessageService* previous = currentService;
    currentService = service ? service : &boxMessages;
    return previous;
}

void ShowInformation(const QString& text)
{
    Messages().Information(text);
}

void ShowError(const QString& text)
{
    Messages().Error(text);
}

TAnswer AskYesNoCancel(const QString& text)
{
    return Messages().YesNoCancel(text);
}
