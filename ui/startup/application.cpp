// SPDX-License-Identifier: MIT
#include "application.h"

#include "ui/window_system/title_bars.h"

#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace velkrin {

void NameApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral("velkrin"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VELKRIN_VERSION));
}

void InstallToolkitTranslations(QGuiApplication& app)
{
    auto* translator = new QTranslator(&app);
    if (translator->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
    // A right-to-left language's translation would also turn the layout around; the forms'
    // places are the design's in every language. Set here, the direction stays when the
    // language changes; the toolkit's own -reverse still mirrors everything.
    app.setLayoutDirection(Qt::LeftToRight);
}

Application::Application(int& argc, char* argv[])
    : QApplication(argc, argv)
{
    NameApplication();
    InstallToolkitTranslations(*this);
    // On Wayland, this matches the program's windows to its menu entry.
    setDesktopFileName(QStringLiteral(VELKRIN_APP_ID));
    // The built-in icon, not a lookup in the icon theme, whose index costs the start more than
    // the rest of it; every size given is sent to the display, so only the two windows show.
    QIcon icon;
    for (const int size : {32, 64})
        icon.addFile(QStringLiteral(":/icons/velkrin-%1.png").arg(size), QSize(size, size));
    setWindowIcon(icon);
    ChooseTitleBars();
}

} // namespace velkrin
