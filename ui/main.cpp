/*
 * Shows the window only once its pictures have loaded.
 */
#include "frmmain.h"
#include "startup.h"

int main(int argc, char* argv[])
{
    velkrin::MakeProcessSafe();
    velkrin::AnswerCommandLine(argc, argv);
    velkrin::Application app(argc, argv);
    // Declared after app, since widgets need a living application.
    velkrin::frmMain form;
    if (const auto error = form.FormLoad())
        return velkrin::ReportLoadError(*error);
    form.show();
    return app.exec();
}
