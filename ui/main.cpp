#include "frmmain.h"
#include "toolkit.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    if (!velkrin::ScreenExpected())
        return velkrin::ReportNoScreen();
    std::jthread fonts = velkrin::ReadFontConfiguration();
    QApplication app(argc, argv);
    fonts.join();
    velkrin::frmMain form;
    if (const auto error = form.Load())
        return velkrin::ReportLoadError(*error);
    form.show();
    return app.exec();
}
