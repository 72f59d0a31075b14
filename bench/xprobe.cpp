// SPDX-License-Identifier: MIT
// Measures a program's window from outside, through the X server, the same way for any program.
//
//   xprobe startup <window name> -- <program> [args...]
//       starts the program and prints the milliseconds until its window first shows pixels,
//       then its process id; the program is left running
//   xprobe frames <window id> <seconds>
//       counts the frames put on the window (damage reports) and prints frames per second
//   xprobe latency <window id> <presses> <scene x> <scene y> <sprite x> <sprite y>
//       presses Right and Left through XTEST, 16 pixels a step, and for each press times how
//       long until the sprite's new 32x32 square changes in the window's pixels
//   xprobe press <window id> <seconds> <presses per second>
//       presses random arrow keys through XTEST at that rate, kept to the clock, then prints
//       how many it sent and the rate it really reached

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double millisSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

Display* openDisplay()
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "xprobe: cannot open the display\n");
        std::exit(2);
    }
    return display;
}

int damageEventBase(Display* display)
{
    int event = 0;
    int error = 0;
    if (!XDamageQueryExtension(display, &event, &error)) {
        std::fprintf(stderr, "xprobe: the X server has no DAMAGE extension\n");
        std::exit(2);
    }
    return event;
}

bool nameIs(Display* display, Window window, const char* name)
{
    char* title = nullptr;
    const bool same = XFetchName(display, window, &title) != 0 && title != nullptr && std::strcmp(title, name) == 0;
    if (title != nullptr)
        XFree(title);
    return same;
}

// A window can go before the probe reaches it (SDL2 maps a first window and replaces it); the
// request on it fails, and the probe waits for the next window of that name.
int ignoreError(Display*, XErrorEvent*)
{
    return 0;
}

int startup(const char* name, char** command)
{
    Display* display = openDisplay();
    XSetErrorHandler(ignoreError);
    const int damageNotify = damageEventBase(display) + XDamageNotify;
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const Clock::time_point start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        // Whoever reads this probe's output waits for every writer to finish; the program
        // runs on long after the probe.
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        execvp(command[0], command);
        std::perror("xprobe: exec");
        _exit(127);
    }
    Window window = 0;
    while (millisSince(start) < 20000) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == MapNotify && window == 0 && nameIs(display, event.xmap.window, name)) {
            window = event.xmap.window;
            XDamageCreate(display, window, XDamageReportNonEmpty);
        } else if ((event.type == DestroyNotify && event.xdestroywindow.window == window)
                   || (event.type == UnmapNotify && event.xunmap.window == window)) {
            window = 0;
        } else if (window != 0 && event.type == damageNotify) {
            std::printf("%.1f %d\n", millisSince(start), pid);
            return 0;
        }
    }
    std::fprintf(stderr, "xprobe: no window named %s showed pixels within 20 s\n", name);
    return 1;
}

int frames(Window window, double seconds)
{
    Display* display = openDisplay();
    const int damageNotify = damageEventBase(display) + XDamageNotify;
    // Every rectangle is reported; a frame is the run of reports that ends with more == False.
    const Damage damage = XDamageCreate(display, window, XDamageReportRawRectangles);
    XSync(display, False);
    long count = 0;
    const Clock::time_point start = Clock::now();
    const double limit = seconds * 1000;
    const int fd = ConnectionNumber(display);
    while (millisSince(start) < limit) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == damageNotify) {
                const auto& notify = reinterpret_cast<const XDamageNotifyEvent&>(event);
                count += notify.more ? 0 : 1;
                XDamageSubtract(display, damage, None, None);
            }
        }
        fd_set read;
        FD_ZERO(&read);
        FD_SET(fd, &read);
        timeval wait{0, 2000};
        select(fd + 1, &read, nullptr, nullptr, &wait);
    }
    const double elapsed = millisSince(start) / 1000;
    std::printf("%ld %.3f %.1f\n", count, elapsed, static_cast<double>(count) / elapsed);
    return 0;
}

std::vector<unsigned char> grab(Display* display, Window window, int x, int y)
{
    XImage* image = XGetImage(display, window, x, y, 32, 32, AllPlanes, ZPixmap);
    if (image == nullptr)
        return {};
    std::vector<unsigned char> pixels(reinterpret_cast<unsigned char*>(image->data),
                                      reinterpret_cast<unsigned char*>(image->data) + image->bytes_per_line * 32);
    XDestroyImage(image);
    return pixels;
}

void press(Display* display, KeySym key)
{
    const KeyCode code = XKeysymToKeycode(display, key);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
    XFlush(display);
}

int latency(Window window, int presses, int sceneX, int sceneY, int x, int y)
{
    Display* display = openDisplay();
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XSync(display, False);
    usleep(200000);
    std::vector<double> times;
    int missed = 0;
    int step = 16;
    for (int i = 0; i < presses; ++i) {
        if (x + step > 208 || x + step < 0)
            step = -step;
        const int nx = x + step;
        const std::vector<unsigned char> before = grab(display, window, sceneX + nx, sceneY + y);
        const Clock::time_point start = Clock::now();
        press(display, step > 0 ? XK_Right : XK_Left);
        bool seen = false;
        while (millisSince(start) < 1000) {
            if (grab(display, window, sceneX + nx, sceneY + y) != before) {
                seen = true;
                break;
            }
        }
        if (seen)
            times.push_back(millisSince(start));
        else
            ++missed;
        x = nx;
        usleep(20000);
    }
    if (times.empty()) {
        std::fprintf(stderr, "xprobe: no press ever showed on screen\n");
        return 1;
    }
    std::sort(times.begin(), times.end());
    const auto at
        = [&times](double q) { return times[static_cast<std::size_t>(q * static_cast<double>(times.size() - 1))]; };
    std::printf("%.3f %.3f %.3f %d\n", at(0.5), at(0.95), times.back(), missed);
    return missed == 0 ? 0 : 1;
}

int randomPresses(Window window, double seconds, double perSecond)
{
    Display* display = openDisplay();
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    const KeySym arrows[] = {XK_Left, XK_Up, XK_Right, XK_Down};
    std::uint32_t seed = 12345;
    const Clock::time_point start = Clock::now();
    const auto interval = std::chrono::duration<double>(1.0 / perSecond);
    long sent = 0;
    while (millisSince(start) < seconds * 1000) {
        seed = seed * 1664525U + 1013904223U;
        press(display, arrows[(seed >> 16) % 4]);
        ++sent;
        std::this_thread::sleep_until(start + std::chrono::duration_cast<Clock::duration>(interval * sent));
    }
    const double elapsed = millisSince(start) / 1000;
    std::printf("%ld %.1f %.1f\n", sent, elapsed, static_cast<double>(sent) / elapsed);
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "startup" && argc > 4 && std::strcmp(argv[3], "--") == 0)
        return startup(argv[2], argv + 4);
    if (mode == "frames" && argc == 4)
        return frames(std::strtoul(argv[2], nullptr, 0), std::atof(argv[3]));
    if (mode == "latency" && argc == 8)
        return latency(std::strtoul(argv[2], nullptr, 0), std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]),
                       std::atoi(argv[6]), std::atoi(argv[7]));
    if (mode == "press" && argc == 5)
        return randomPresses(std::strtoul(argv[2], nullptr, 0), std::atof(argv[3]), std::atof(argv[4]));
    std::fprintf(stderr, "usage: see the comment at the top of xprobe.cpp\n");
    return 2;
}
