#include "startup.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QMessageBox>

#include <cstdio>
#include <cstdlib>

namespace velkrin {

std::filesystem::path ExecutableDirectory()
{
    return QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString();
}

bool ScreenExpected()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

int ReportNoScreen()
{
    std::fputs("Velkrin cannot start: there is no display to show its window on (neither DISPLAY nor "
               "WAYLAND_DISPLAY is set). Start it from a desktop session.\n",
               stderr);
    return EXIT_FAILURE;
}

std::string DescribeLoadError(const LoadError& error)
{
    return "Velkrin cannot start: the picture file " + error.path.string() + " could not be loaded: " + error.reason
        + ". Velkrin looks for its nine pictures beside the program itself, in " + error.path.parent_path().string()
        + ".";
}

int ReportLoadError(const LoadError& error)
{
    const std::string text = DescribeLoadError(error);
    std::fprintf(stderr, "%s\n", text.c_str());
    // On a platform without a screen a message box would wait for a click no one can give.
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("offscreen") && platform != QLatin1String("minimal"))
        QMessageBox::critical(nullptr, QStringLiteral("Velkrin cannot start"), QString::fromStdString(text));
    return EXIT_FAILURE;
}

} // namespace velkrin
