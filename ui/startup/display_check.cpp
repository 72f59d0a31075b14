#include "display_check.h"

#include <QScreen>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace velkrin {
namespace {

std::string environment(const char* name)
{
    return qEnvironmentVariable(name).toStdString();
}

bool isSet(const char* name)
{
    return !qEnvironmentVariableIsEmpty(name);
}

std::string waylandName()
{
    return isSet("WAYLAND_DISPLAY") ? environment("WAYLAND_DISPLAY") : "wayland-0";
}

std::string waylandDisplay()
{
    return "the Wayland display \"" + waylandName() + "\"";
}

// Why a Wayland display's socket cannot be found, where the environment tells.
std::string waylandProblem()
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

std::string x11Display()
{
    const std::string name = environment("DISPLAY");
    return name.empty() ? std::string("an X11 display (DISPLAY is not set)") : "the X11 display \"" + name + "\"";
}

[[noreturn]] void endStart(const std::string& why)
{
    std::fprintf(stderr, "Velkrin cannot start: %s\n", why.c_str());
    std::exit(EXIT_FAILURE);
}

} // namespace

DisplayCheck::DisplayCheck(const CommandLine& commandLine)
    : platform_(commandLine.platform())
{
    if (!platform_.empty()) {
        askedBy_ = "-platform";
    } else if (isSet("QT_QPA_PLATFORM")) {
        platform_ = environment("QT_QPA_PLATFORM");
        askedBy_ = "QT_QPA_PLATFORM";
    } else if (!isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY")) {
        // With no display to try, the toolkit aborts and blames its own installation.
        endStart("there is no display to show its window on (neither DISPLAY nor WAYLAND_DISPLAY is set). Start it "
                 "from a desktop session.");
    }
    ListenForDisplay(this);
    listening_ = true;
}

DisplayCheck::~DisplayCheck()
{
    if (listening_)
        ListenForDisplay(nullptr);
}

void DisplayCheck::Connected(const QGuiApplication& app)
{
    if (listening_) {
        ListenForDisplay(nullptr);
        listening_ = false;
    }
    if (const QScreen* screen = app.primaryScreen(); screen != nullptr && screen->depth() < 15) {
        endStart("the display has " + std::to_string(screen->depth())
                 + " bits a pixel, and Velkrin needs a display of at least 15 bits a pixel.");
    }
}

void DisplayCheck::Unreachable() const
{
    if (platformMissing_ && askedBy_ != nullptr) {
        std::fprintf(stderr, "Velkrin cannot start: there is no display platform called \"%s\" (asked for by %s).\n",
                     platform_.c_str(), askedBy_);
    } else if (platformMissing_ && isSet("WAYLAND_DISPLAY")) {
        // The toolkit's own choice for a Wayland session, and its plugin is not installed.
        std::fprintf(stderr,
                     "Velkrin cannot start: this session offers %s, and the toolkit's Wayland support is not "
                     "installed (the package qt6-wayland).\n",
                     waylandDisplay().c_str());
    } else {
        std::fprintf(stderr,
                     "Velkrin cannot start: %s. Start it from a desktop session, or check that the display "
                     "is running.\n",
                     unreachable().c_str());
    }
    std::_Exit(EXIT_FAILURE);
}

// The display the user meant, and why it could not be reached where that can be told. The
// toolkit's own choice tries Wayland first where WAYLAND_DISPLAY is set, then X11.
std::string DisplayCheck::unreachable() const
{
    const bool wayland = platform_.starts_with("wayland");
    const bool x11 = platform_.starts_with("xcb");
    if (!platform_.empty() && !wayland && !x11)
        return "the display of the \"" + platform_ + "\" platform could not be reached";
    const bool waylandMeant = wayland || (platform_.empty() && isSet("WAYLAND_DISPLAY"));
    const bool x11Meant = x11 || (platform_.empty() && isSet("DISPLAY")) || !waylandMeant;
    const std::string why = waylandMeant ? waylandProblem() : std::string();
    if (waylandMeant && x11Meant) {
        return "neither " + waylandDisplay() + " nor " + x11Display() + " could be reached"
            + (why.empty() ? std::string() : " (" + why + ")");
    }
    if (!waylandMeant)
        return x11Display() + " could not be reached";
    return waylandDisplay() + " could not be reached" + (why.empty() ? std::string() : ": " + why);
}

} // namespace velkrin
