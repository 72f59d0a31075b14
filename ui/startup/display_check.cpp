// SPDX-License-Identifier: MIT
#include "display_check.h"

#include "ui/window_system/displays.h"

#include <QScreen>

#include <cstdio>
#include <cstdlib>

namespace velkrin {
namespace {

// Ends a start without a usable display with a plain message and exit status 1. The constructor
// settles which platform is wanted and registers the object as listener; the message handler then
// calls PlatformMissing and Unreachable while the application is being built. Connected ends the
// listening, so the object must exist before the application.
[[noreturn]] void endStart(const std::string& why)
{
    std::fprintf(stderr, "Velkrin cannot start: %s\n", why.c_str());
    std::exit(EXIT_FAILURE);
}

} // namespace

DisplayCheck::DisplayCheck(const CommandLine& commandLine)
    : platform_(commandLine.platform())
{
    // -platform wins over the variable: "-platform xcb" with QT_QPA_PLATFORM=wayland leaves "xcb"
    // here. With neither, askedBy_ stays null.
    if (!platform_.empty()) {
        askedBy_ = "-platform";
    } else if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        platform_ = qEnvironmentVariable("QT_QPA_PLATFORM").toStdString();
        askedBy_ = "QT_QPA_PLATFORM";
    } else if (!AnyDisplayNamed()) {
        // With no display to try, the toolkit aborts and blames its own installation.
        endStart("there is no display to show its window on (neither DISPLAY nor WAYLAND_DISPLAY is set). Start it "
                 "from a desktop session.");
    }
    ListenForDisplay(this);
    listening_ = true;
}

DisplayCheck::~DisplayCheck()
{
    // The handler holds a plain pointer to this object, which would dangle.
    if (listening_)
        ListenForDisplay(nullptr);
}

void DisplayCheck::Connected(const QGuiApplication& app)
{
    // A fatal message after this point would otherwise be reported as an unreachable display.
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
    } else if (platformMissing_ && WaylandDisplayNamed()) {
        // The toolkit's own choice for a Wayland session, and its plugin is not installed.
        std::fprintf(stderr,
                     "Velkrin cannot start: this session offers %s, and the toolkit's Wayland support is not "
                     "installed (the package qt6-wayland).\n",
                     WaylandDisplay().c_str());
    } else {
        std::fprintf(stderr,
                     "Velkrin cannot start: %s. Start it from a desktop session, or check that the display "
                     "is running.\n",
                     UnreachableDisplay(platform_).c_str());
    }
    // Reached from inside the toolkit's message handler with the application half built, so exit
    // handlers and static destructors are skipped.
    std::_Exit(EXIT_FAILURE);
}

} // namespace velkrin
