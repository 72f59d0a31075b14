// SPDX-License-Identifier: MIT
// Asks for a window what a window manager's buttons would: to close it (a WM_DELETE_WINDOW
// message, as a close button sends), or to add or remove states such as maximised (a
// _NET_WM_STATE request to the window manager, as its maximise button makes).
//
//   x11_ask close <window id>
//   x11_ask add|remove <window id> <state> [<state>]     e.g. _NET_WM_STATE_MAXIMIZED_VERT

#include <X11/Xlib.h>

#include <array>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void send(Display* display, Window to, Window about, const char* type, long mask, std::array<long, 3> data)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = about;
    event.xclient.message_type = XInternAtom(display, type, False);
    event.xclient.format = 32;
    for (std::size_t i = 0; i < data.size(); ++i)
        event.xclient.data.l[i] = data[i];
    XSendEvent(display, to, False, mask, &event);
}

long atom(Display* display, const char* name)
{
    return static_cast<long>(XInternAtom(display, name, False));
}

} // namespace

int main(int argc, char* argv[])
{
    const std::string verb = argc > 2 ? argv[1] : "";
    const bool close = verb == "close" && argc == 3;
    const bool state = (verb == "add" || verb == "remove") && (argc == 4 || argc == 5);
    if (!close && !state) {
        std::fprintf(stderr,
                     "usage: x11_ask close <window id>\n"
                     "       x11_ask add|remove <window id> <state> [<state>]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "x11_ask: cannot open the display\n");
        return 2;
    }
    const auto window = static_cast<Window>(std::strtoul(argv[2], nullptr, 0));
    if (close) {
        send(display, window, window, "WM_PROTOCOLS", NoEventMask, {atom(display, "WM_DELETE_WINDOW"), CurrentTime, 0});
    } else {
        const long action = verb == "add" ? 1 : 0;
        send(display, DefaultRootWindow(display), window, "_NET_WM_STATE",
             SubstructureRedirectMask | SubstructureNotifyMask,
             {action, atom(display, argv[3]), argc == 5 ? atom(display, argv[4]) : 0});
    }
    XFlush(display);
    XCloseDisplay(display);
    return 0;
}
