#include "frmmain.h"
#include "startup.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    if (!velkrin::ScreenExpected())
        return velkrin::ReportNoScreen();
    QApplication app(argc, argv);
    velkrin::frmMain form;
    if (const auto error = form.FormLoad())
        return velkrin::ReportLoadError(*error);
    form.show();
    return app.exec();
}
