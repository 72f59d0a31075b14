// SPDX-License-Identifier: MIT
#include "displays.h"

#include <QString>

#include <filesystem>
#include <system_error>

namespace velkrin {
namespace {

// Turns the display variables of the environment into phrases for start-up messages.
// UnreachableDisplay works out from the platform name which window systems were meant, then joins
// their descriptions with the reason waylandProblem finds, if there is one. The environment is
// read afresh on each call, and nothing is kept between calls.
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

// Why a Wayland display's socket cannot be found, where the environment tells.
std::string waylandProblem()
{
    const std::string name = waylandName();
    // An absolute name is the socket's own path, so XDG_RUNTIME_DIR plays no part and no reason is
    // given.
    if (std::filesystem::path(name).is_absolute())
        return {};
    const std::string runtime = environment("XDG_RUNTIME_DIR");
    if (runtime.empty())
        return "XDG_RUNTIME_DIR is not set, and the display's socket is found through it";
    std::error_code error;
    const std::filesystem::path socket = std::filesystem::path(runtime) / name;
    // With an error_code, exists returns false rather than throwing when the path cannot be
    // examined.
    if (!std::filesystem::exists(socket, error))
        return "there is no socket " + socket.string();
    return {};
}

std::string x11Display()
{
    const std::string name = environment("DISPLAY");
    return name.empty() ? std::string("an X11 display (DISPLAY is not set)") : "the X11 display \"" + name + "\"";
}

} // namespace

bool AnyDisplayNamed()
{
    return isSet("DISPLAY") || isSet("WAYLAND_DISPLAY");
}

bool WaylandDisplayNamed()
{
    return isSet("WAYLAND_DISPLAY");
}

std::string WaylandDisplay()
{
    return "the Wayland display \"" + waylandName() + "\"";
}

std::string UnreachableDisplay(const std::string& platform)
{
    const bool wayland = platform.starts_with("wayland");
    const bool x11 = platform.starts_with("xcb");
    if (!platform.empty() && !wayland && !x11)
        return "the display of the \"" + platform + "\" platform could not be reached";
    const bool waylandMeant = wayland || (platform.empty() && WaylandDisplayNamed());
    // The last term makes X11 the fallback, so at least one of the two is meant. With an empty
    // platform and neither variable set, waylandMeant is false and the message speaks of an X11
    // display with DISPLAY not set; with both set, it takes the "neither ... nor" form.
    const bool x11Meant = x11 || (platform.empty() && isSet("DISPLAY")) || !waylandMeant;
    const std::string why = waylandMeant ? waylandProblem() : std::string();
    if (waylandMeant && x11Meant) {
        return "neither " + WaylandDisplay() + " nor " + x11Display() + " could be reached"
            + (why.empty() ? std::string() : " (" + why + ")");
    }
    if (!waylandMeant)
        return x11Display() + " could not be reached";
    return WaylandDisplay() + " could not be reached" + (why.empty() ? std::string() : ": " + why);
}

} // namespace velkrin
