// Asks a window what a window manager's buttons would: to close (a WM_DELETE_WINDOW message, as
// the close button sends) or to be maximised (a _NET_WM_STATE request to the window manager, as
// its maximise button or a double click on the title bar makes).
//
//   x11_ask close|maximise <window id>

#include <X11/Xlib.h>

#include <array>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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
    const bool close = argc == 3 && std::strcmp(argv[1], "close") == 0;
    const bool maximise = argc == 3 && std::strcmp(argv[1], "maximise") == 0;
    if (!close && !maximise) {
        std::fprintf(stderr, "usage: x11_ask close|maximise <window id>\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "x11_ask: cannot open the display\n");
        return 2;
    }
    const auto window = static_cast<Window>(std::strtoul(argv[2], nullptr, 0));
    if (close) {
        send(display, window, window, "WM_PROTOCOLS", NoEventMask,
             {atom(display, "WM_DELETE_WINDOW"), CurrentTime, 0});
    } else {
        constexpr long kAdd = 1;
        send(display, DefaultRootWindow(display), window, "_NET_WM_STATE",
             SubstructureRedirectMask | SubstructureNotifyMask,
             {kAdd, atom(display, "_NET_WM_STATE_MAXIMIZED_HORZ"), atom(display, "_NET_WM_STATE_MAXIMIZED_VERT")});
    }
    XFlush(display);
    XCloseDisplay(display);
    return 0;
}
