#include "frmmain.h"
#include "startup.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    velkrin::AnswerCommandLine(argc, argv);
    if (!velkrin::ScreenExpected(argc, argv))
        return velkrin::ReportNoScreen();
    QApplication app(argc, argv);
    velkrin::SetUpApplication(app);
    velkrin::RefuseUnknownArguments(app);
    velkrin::frmMain form;
    if (const auto error = form.FormLoad())
        return velkrin::ReportLoadError(*error);
    form.show();
    return app.exec();
}
