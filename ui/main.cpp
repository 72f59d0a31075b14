#include "frmmain.h"
#include "picture_file.h"
#include "scene/read_ahead.h"
#include "toolkit.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    if (!velkrin::ScreenExpected())
        return velkrin::ReportNoScreen();
    std::jthread fonts = velkrin::ReadFontConfiguration();
    QApplication app(argc, argv);
    fonts.join();
    // The pictures need nothing from the window, so they are decoded while it is built.
    velkrin::PictureReadAhead pictures(velkrin::PictureFiles(velkrin::ExecutableDirectory()), velkrin::LoadPicture);
    velkrin::frmMain form;
    if (const auto error = form.Load(pictures.Loader()))
        return velkrin::ReportLoadError(*error);
    form.show();
    return app.exec();
}
