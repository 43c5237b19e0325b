#include "gui/app/main_form.h"

#include <QMdiArea>

#include "gui/app/application.h"

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent), clientArea_(new QMdiArea(this))
{
    setWindowTitle(TApplication::Title());
    setCentralWidget(clientArea_);
    resize(1000, 720);
}
