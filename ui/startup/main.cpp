// SPDX-License-Identifier: MIT
#include "application.h"
#include "command_line.h"
#include "display_check.h"
#include "load_report.h"
#include "process_guards.h"

#include "ui/windows/frmmain.h"

// Runs the checks that can end the start, then builds the application, loads the form and enters
// the event loop. The display check is made before the application so that it hears the toolkit's
// messages during construction.
int main(int argc, char* argv[])
{
    velkrin::MakeProcessSafe();
    const velkrin::CommandLine commandLine(argc, argv);
    if (commandLine.question() != velkrin::CommandLine::Question::None)
        commandLine.Answer();
    commandLine.RefuseOptionWithoutValue();
    velkrin::RefuseShortAddressSpace();
    commandLine.RefuseUnknown(argc, argv);

    velkrin::DisplayCheck display(commandLine);
    velkrin::Application app(argc, argv);
    display.Connected(app);
    commandLine.RefuseLeftovers(QCoreApplication::arguments());

    velkrin::frmMain form;
    // The message box needs the application, which is still alive here.
    if (const auto error = form.FormLoad())
        return velkrin::ReportLoadError(*error);
    form.show();
    return app.exec();
}
