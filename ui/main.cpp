#include "frmmain.h"
#include "startup.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    velkrin::MakeStandardDescriptorsSafe();
    velkrin::EndOnMemoryExhaustion();
    velkrin::AnswerCommandLine(argc, argv);
    if (!velkrin::ScreenExpected(argc, argv))
        return velkrin::ReportNoScreen();
    velkrin::WatchToolkitFailures(argc, argv);
    QApplication app(argc, argv);
    velkrin::DisplayConnected();
    velkrin::SetUpApplication(app);
    velkrin::RefuseUnknownArguments(app);
    velkrin::frmMain form;
    if (const auto error = form.FormLoad())
        return velkrin::ReportLoadError(*error);
    form.show();
    return app.exec();
}
