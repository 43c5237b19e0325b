#include "gui/app/application.h"
#include "gui/app/main_form.h"

int main(int argc, char** argv)
{
    TApplication application(argc, argv);
    TMainForm mainForm;
    mainForm.show();
    return application.exec();
}
