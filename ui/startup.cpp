#include "startup.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QMessageBox>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <string>
#include <string_view>
#include <system_error>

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

// The platform asked for on the command line or in the environment; empty for the default.
std::string requestedPlatform(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if ((arg == "-platform" || arg == "--platform") && i + 1 < argc)
            return argv[i + 1];
        for (const std::string_view prefix : {"-platform=", "--platform="})
            if (arg.starts_with(prefix))
                return std::string(arg.substr(prefix.size()));
    }
    return qEnvironmentVariable("QT_QPA_PLATFORM").toStdString();
}

struct MessageWatch {
    bool connecting = false;
    bool unknownPlatform = false;
    std::string platform;
    QtMessageHandler previous = nullptr;
};
MessageWatch watch;

std::string describeDisplay(const std::string& platform)
{
    if (platform.starts_with("wayland")) {
        const QString name = qEnvironmentVariable("WAYLAND_DISPLAY", QStringLiteral("wayland-0"));
        return "the Wayland display \"" + name.toStdString() + "\"";
    }
    if (platform.empty() || platform.starts_with("xcb")) {
        const QString name = qEnvironmentVariable("DISPLAY");
        return name.isEmpty() ? std::string("an X11 display (DISPLAY is not set)")
                              : "the X11 display \"" + name.toStdString() + "\"";
    }
    return "the display of the \"" + platform + "\" platform";
}

// The toolkit reports two failures in ways that mislead: a display it cannot connect to ends
// in an abort, a core dump and advice to reinstall; a thread it cannot start (memory is short)
// in a warning, after which the work handed to that thread never ends and the window freezes.
void watchMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.startsWith(QLatin1String("QThread::start: Thread creation error"))) {
        std::fprintf(stderr,
                     "Velkrin stopped: the system would not start a thread the toolkit needs (%s); memory "
                     "or processes are likely short.\n",
                     qPrintable(message.section(QLatin1Char('('), 1).chopped(1)));
        std::_Exit(EXIT_FAILURE);
    }
    if (watch.connecting && message.contains(QLatin1String("Could not find the Qt platform plugin")))
        watch.unknownPlatform = true;
    if (type != QtFatalMsg || !watch.connecting) {
        watch.previous(type, context, message);
        return;
    }
    if (watch.unknownPlatform) {
        std::fprintf(stderr, "Velkrin cannot start: there is no display platform called \"%s\" (asked for by %s).\n",
                     watch.platform.c_str(),
                     qEnvironmentVariableIsSet("QT_QPA_PLATFORM") ? "QT_QPA_PLATFORM" : "-platform");
    } else {
        std::fprintf(stderr,
                     "Velkrin cannot start: %s could not be reached. Start it from a desktop session, or "
                     "check that the display is running.\n",
                     describeDisplay(watch.platform).c_str());
    }
    std::_Exit(EXIT_FAILURE);
}

[[noreturn]] void outOfMemory()
{
    static const char message[] = "Velkrin stopped: there is not enough memory.\n";
    [[maybe_unused]] const auto written = ::write(STDERR_FILENO, message, sizeof message - 1);
    std::_Exit(EXIT_FAILURE);
}

[[noreturn]] void terminated()
{
    // The toolkit reports an allocation it could not make by throwing, through its event loop.
    if (const std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::bad_alloc&) {
            outOfMemory();
        } catch (...) {
        }
    }
    std::abort();
}

} // namespace

void MakeStandardDescriptorsSafe()
{
    // Started with one of them closed, the next file opened would take its number, and a
    // message meant for stderr would be written into a picture or the display connection.
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        const int opened = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (opened != fd)
            std::_Exit(EXIT_FAILURE); // nothing to report on, and nothing safe to do
    }
}

void EndOnMemoryExhaustion()
{
    std::set_new_handler(outOfMemory);
    std::set_terminate(terminated);
}

void WatchToolkitFailures(int argc, char* argv[])
{
    watch.connecting = true;
    watch.platform = requestedPlatform(argc, argv);
    watch.previous = qInstallMessageHandler(watchMessages);
}

void DisplayConnected()
{
    watch.connecting = false;
}

void SetUpApplication(QApplication& app)
{
    QCoreApplication::setApplicationName(QStringLiteral("velkrin"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VELKRIN_VERSION));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Velkrin"));
    QGuiApplication::setDesktopFileName(QStringLiteral("velkrin"));
    // The built-in icon, not a lookup in the icon theme: reading the theme's index costs a
    // start-up about 7 ms, and the installed icon is this one. Every size given is decoded and
    // sent to the display at start, so only the two that windows show.
    QIcon icon;
    for (const int size : {32, 64})
        icon.addFile(QStringLiteral(":/icons/velkrin-%1.png").arg(size), QSize(size, size));
    app.setWindowIcon(icon);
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

std::optional<std::filesystem::path> ExecutableDirectory()
{
    // The kernel's link keeps the name byte for byte; the toolkit's own answer is a string in
    // the locale's encoding, and empty for a folder whose name is not valid in it.
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || !program.is_absolute())
        return std::nullopt;
    return program.parent_path();
}

bool ScreenExpected(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "-platform" || arg == "--platform" || arg.starts_with("-platform=")
            || arg.starts_with("--platform="))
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
    if (error.path.empty())
        return "Velkrin cannot start: " + error.reason + ".";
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
