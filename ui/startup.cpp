#include "startup.h"

#include "platform.h"

#include <QCommandLineParser>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QScreen>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <new>
#include <string>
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
                       "  -reverse             lays the controls out right to left\n"
                       "--help-all adds the toolkit's general options to the list below."));
    parser.addHelpOption();
    parser.addVersionOption();
}

std::string environment(const char* name)
{
    return qEnvironmentVariable(name).toStdString();
}

// Which window system the start asks for, read once from the command line and the environment.
class DisplayChoice {
public:
    DisplayChoice(int argc, char* argv[])
    {
        for (int i = 1; i < argc && askedBy_ == nullptr; ++i) {
            const std::string_view arg = argv[i];
            if ((arg == "-platform" || arg == "--platform") && i + 1 < argc) {
                platform_ = argv[i + 1];
                askedBy_ = "-platform";
            }
            for (const std::string_view prefix : {"-platform=", "--platform="}) {
                if (arg.starts_with(prefix)) {
                    platform_ = arg.substr(prefix.size());
                    askedBy_ = "-platform";
                }
            }
        }
        if (askedBy_ == nullptr && !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            platform_ = environment("QT_QPA_PLATFORM");
            askedBy_ = "QT_QPA_PLATFORM";
        }
    }

    // Without any display to try, the toolkit aborts and blames its own installation.
    [[nodiscard]] bool anyDisplay() const
    {
        return askedBy_ != nullptr || !qEnvironmentVariableIsEmpty("DISPLAY")
            || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    }

    [[nodiscard]] const std::string& platform() const { return platform_; }
    [[nodiscard]] const char* askedBy() const { return askedBy_; }

    // The display the user meant, and why it could not be reached where that can be told. The
    // toolkit's own choice tries Wayland first where WAYLAND_DISPLAY is set, then X11.
    [[nodiscard]] std::string unreachable() const
    {
        const bool wayland = platform_.starts_with("wayland");
        const bool x11 = platform_.starts_with("xcb");
        if (!platform_.empty() && !wayland && !x11)
            return "the display of the \"" + platform_ + "\" platform could not be reached";
        const bool waylandMeant = wayland || (platform_.empty() && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"));
        const bool x11Meant = x11 || (platform_.empty() && !qEnvironmentVariableIsEmpty("DISPLAY")) || !waylandMeant;
        const std::string why = waylandMeant ? waylandProblem() : std::string();
        if (waylandMeant && x11Meant) {
            return "neither " + waylandDisplay() + " nor " + x11Display() + " could be reached"
                + (why.empty() ? std::string() : " (" + why + ")");
        }
        if (!waylandMeant)
            return x11Display() + " could not be reached";
        return waylandDisplay() + " could not be reached" + (why.empty() ? std::string() : ": " + why);
    }

private:
    static std::string waylandName()
    {
        return qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ? "wayland-0" : environment("WAYLAND_DISPLAY");
    }

    static std::string waylandDisplay() { return "the Wayland display \"" + waylandName() + "\""; }

    // Why a Wayland display's socket cannot be found, where the environment tells.
    static std::string waylandProblem()
    {
        const std::string name = waylandName();
        if (std::filesystem::path(name).is_absolute())
            return {};
        const std::string runtime = environment("XDG_RUNTIME_DIR");
        if (runtime.empty())
            return "XDG_RUNTIME_DIR is not set, and the display's socket is found through it";
        std::error_code error;
        const std::filesystem::path socket = std::filesystem::path(runtime) / name;
        if (!std::filesystem::exists(socket, error))
            return "there is no socket " + socket.string();
        return {};
    }

    static std::string x11Display()
    {
        const std::string name = environment("DISPLAY");
        return name.empty() ? std::string("an X11 display (DISPLAY is not set)") : "the X11 display \"" + name + "\"";
    }

    std::string platform_;
    const char* askedBy_ = nullptr;
};

struct Watch {
    const DisplayChoice* choice = nullptr; // while the toolkit connects
    bool platformMissing = false;
    QtMessageHandler previous = nullptr;
};
Watch watch;

// The toolkit reports two failures in ways that mislead: a display it cannot connect to ends
// in an abort, a core dump and advice to reinstall; a thread it cannot start (memory is short)
// in a warning, after which the work handed to that thread never ends and the window freezes.
void watchMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // QThread's warning has no category of its own to tell it by.
    if (message.startsWith(QLatin1String("QThread::start: Thread creation error"))) {
        std::fprintf(stderr,
                     "Velkrin stopped: the system would not start a thread the toolkit needs (%s); memory "
                     "or processes are likely short.\n",
                     qPrintable(message.section(QLatin1Char('('), 1).chopped(1)));
        std::_Exit(EXIT_FAILURE);
    }
    const DisplayChoice* choice = watch.choice;
    // The plugin loader warns of a platform it cannot find, and only informs of one it found
    // but could not connect with.
    if (choice != nullptr && type == QtWarningMsg && std::string_view(context.category) == "qt.qpa.plugin")
        watch.platformMissing = true;
    if (type != QtFatalMsg || choice == nullptr) {
        watch.previous(type, context, message);
        return;
    }
    if (watch.platformMissing) {
        std::fprintf(stderr, "Velkrin cannot start: there is no display platform called \"%s\" (asked for by %s).\n",
                     choice->platform().c_str(), choice->askedBy());
    } else {
        std::fprintf(stderr,
                     "Velkrin cannot start: %s. Start it from a desktop session, or check that the display "
                     "is running.\n",
                     choice->unreachable().c_str());
    }
    std::_Exit(EXIT_FAILURE);
}

[[noreturn]] void outOfMemory()
{
    // stderr is unbuffered: this allocates nothing.
    std::fputs("Velkrin stopped: there is not enough memory.\n", stderr);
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

[[noreturn]] void endStart(const std::string& why)
{
    std::fprintf(stderr, "Velkrin cannot start: %s\n", why.c_str());
    std::exit(EXIT_FAILURE);
}

} // namespace

void MakeProcessSafe()
{
    MakeStandardDescriptorsSafe();
    std::set_new_handler(outOfMemory);
    std::set_terminate(terminated);
}

void AnswerCommandLine(int argc, char* argv[])
{
    QCoreApplication::setApplicationName(QStringLiteral("velkrin"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VELKRIN_VERSION));
    const char* asked = nullptr;
    for (int i = 1; i < argc && asked == nullptr; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h" || arg == "--help-all" || arg == "--version" || arg == "-v")
            asked = argv[i];
    }
    if (asked == nullptr)
        return;
    // Only the question itself: the toolkit's options around it ("-style Fusion") are not ours
    // to parse, and without a display there is nothing to take them off first.
    auto answer = [asked] {
        QCommandLineParser parser;
        describe(parser);
        parser.process(QStringList{QCoreApplication::arguments().value(0), QString::fromLocal8Bit(asked)});
    };
    if (std::string_view(asked) == "--help-all") {
        // Only an application of the widget toolkit knows all of the toolkit's options; the
        // offscreen platform lets it list them with no display at all, and nothing it might say
        // on the way belongs in the answer.
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        char platform[] = "-platform";
        char offscreen[] = "offscreen";
        char* args[] = {argv[0], platform, offscreen, nullptr};
        int count = 3;
        const QApplication app(count, args);
        answer();
    }
    const QCoreApplication app(argc, argv);
    answer();
}

DisplayWatch::DisplayWatch(int argc, char* argv[])
{
    static const DisplayChoice choice(argc, argv);
    if (!choice.anyDisplay())
        endStart("there is no display to show its window on (neither DISPLAY nor WAYLAND_DISPLAY is set). Start it "
                 "from a desktop session.");
    watch.choice = &choice;
    watch.previous = qInstallMessageHandler(watchMessages);
}

DisplayWatch::~DisplayWatch()
{
    qInstallMessageHandler(watch.previous);
}

void DisplayWatch::Connected()
{
    watch.choice = nullptr;
}

Application::Application(int& argc, char* argv[])
    : DisplayWatch(argc, argv)
    , QApplication(argc, argv)
{
    Connected();
    if (const QScreen* screen = primaryScreen(); screen != nullptr && screen->depth() < 15) {
        endStart("the display has " + std::to_string(screen->depth())
                 + " bits a pixel, and Velkrin needs a display of at least 15 bits a pixel.");
    }

    QCommandLineParser parser;
    describe(parser);
    parser.process(*this); // the toolkit has removed its own options by now
    if (!parser.positionalArguments().isEmpty()) {
        std::fprintf(stderr, "velkrin: unexpected argument '%s'; see velkrin --help\n",
                     qPrintable(parser.positionalArguments().front()));
        std::exit(EXIT_FAILURE);
    }

    InstallToolkitTranslations(*this);
    // On Wayland, this matches the program's windows to its menu entry.
    setDesktopFileName(QStringLiteral(VELKRIN_APP_ID));
    // The built-in icon, not a lookup in the icon theme, whose index costs the start more than
    // the rest of it; every size given is sent to the display, so only the two windows show.
    QIcon icon;
    for (const int size : {32, 64})
        icon.addFile(QStringLiteral(":/icons/velkrin-%1.png").arg(size), QSize(size, size));
    setWindowIcon(icon);
}

void InstallToolkitTranslations(QCoreApplication& app)
{
    auto* translator = new QTranslator(&app);
    if (translator->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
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
