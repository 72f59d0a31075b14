#include "startup.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QMessageBox>

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace velkrin {
namespace {

void describe(QCommandLineParser& parser)
{
    parser.setApplicationDescription(
        QStringLiteral("Velkrin moves a sprite over a scene with the arrow keys, drawn with a mask.\n"
                       "It reads its nine pictures from the folder that holds the program.\n\n"
                       "The toolkit's own options work as well, among them:\n"
                       "  -platform <name>     the window system: xcb (X11) or wayland\n"
                       "  -display <display>   the X11 display to use\n"
                       "  -style <style>       the look of the controls, such as Fusion\n"
                       "  -reverse             lays the controls out right to left"));
    parser.addHelpOption();
    parser.addVersionOption();
}

} // namespace

void SetUpApplication(QApplication& app)
{
    QCoreApplication::setApplicationName(QStringLiteral("velkrin"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VELKRIN_VERSION));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Velkrin"));
    QGuiApplication::setDesktopFileName(QStringLiteral("velkrin"));
    // The installed theme's icon where there is one, else the one built in.
    QIcon builtIn;
    for (const int size : {32, 64, 128, 256})
        builtIn.addFile(QStringLiteral(":/icons/velkrin-%1.png").arg(size), QSize(size, size));
    app.setWindowIcon(QIcon::fromTheme(QStringLiteral("velkrin"), builtIn));
}

void AnswerCommandLine(int argc, char* argv[])
{
    const char* asked = nullptr;
    for (int i = 1; i < argc && asked == nullptr; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h" || arg == "--help-all" || arg == "--version" || arg == "-v")
            asked = argv[i];
    }
    if (asked == nullptr)
        return;
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("velkrin"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VELKRIN_VERSION));
    QCommandLineParser parser;
    describe(parser);
    // Only the question itself: the toolkit's options around it ("-style Fusion") are not ours
    // to parse, and without a display there is nothing to take them off first.
    parser.process(QStringList{QCoreApplication::arguments().value(0), QString::fromLocal8Bit(asked)});
}

void RefuseUnknownArguments(const QApplication& app)
{
    QCommandLineParser parser;
    describe(parser);
    parser.process(app); // the toolkit has removed its own options by now
    if (!parser.positionalArguments().isEmpty()) {
        std::fprintf(stderr, "velkrin: unexpected argument '%s'; see velkrin --help\n",
                     qPrintable(parser.positionalArguments().front()));
        std::exit(EXIT_FAILURE);
    }
}

std::filesystem::path ExecutableDirectory()
{
    return QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString();
}

bool ScreenExpected(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "-platform" || arg == "--platform" || arg.starts_with("-platform=") || arg.starts_with("--platform="))
            return true;
    }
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
