// SPDX-License-Identifier: MIT
// The floor for key-to-screen time: the program's job in raw Xlib with an MIT-SHM image. Every
// 1 ms it composes the frame and puts the whole of it on the screen; a key shows on the next
// tick, as in the program. Window title "XlibPeer".

#include "peer_scene.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/keysym.h>

#include <poll.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <chrono>
#include <cstdio>
#include <libgen.h>
#include <string>

// Opens a window and one shared-memory image that the X server reads directly, then runs a single
// loop until the window manager asks for a close. Each pass first drains the queued events and
// hands arrow presses to the scene. It then either draws, if the deadline has passed, or sleeps on
// the connection's socket. Presses that arrive between two ticks therefore share one frame.
int main(int, char* argv[])
{
    // dirname may write into its argument, so it gets a writable copy.
    std::string self = argv[0];
    PeerScene scene(dirname(self.data()));
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr || !scene.valid() || !XShmQueryExtension(display)) {
        std::fputs("xlib_peer: no display, no MIT-SHM, or no pictures\n", stderr);
        return 1;
    }
    const int screen = DefaultScreen(display);
    Visual* visual = DefaultVisual(display, screen);
    const Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, PeerScene::kWidth,
                                              PeerScene::kHeight, 0, 0, 0);
    XStoreName(display, window, "XlibPeer");
    // With this protocol set, closing the window arrives as a ClientMessage that ends the loop,
    // rather than the connection being cut.
    Atom wmDelete = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, window, &wmDelete, 1);
    XSelectInput(display, window, KeyPressMask | ExposureMask);
    XMapWindow(display, window);

    XShmSegmentInfo shm{};
    // Created without data, because the segment's size depends on the row length Xlib works out
    // here.
    XImage* image = XShmCreateImage(display, visual, 24, ZPixmap, nullptr, &shm, PeerScene::kWidth, PeerScene::kHeight);
    shm.shmid = shmget(IPC_PRIVATE, static_cast<std::size_t>(image->bytes_per_line * image->height), IPC_CREAT | 0600);
    shm.shmaddr = image->data = static_cast<char*>(shmat(shm.shmid, nullptr, 0));
    shm.readOnly = False;
    XShmAttach(display, &shm);
    // The server must have attached before the segment is marked for removal; after that, the last
    // detach frees it, even if this process dies.
    XSync(display, False);
    shmctl(shm.shmid, IPC_RMID, nullptr);
    const GC gc = XCreateGC(display, window, 0, nullptr);

    const int fd = ConnectionNumber(display);
    auto deadline = std::chrono::steady_clock::now();
    for (bool running = true; running;) {
        // Events already in Xlib's queue would not wake poll, so they are emptied before any
        // sleep.
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == KeyPress) {
                const KeySym key = XLookupKeysym(&event.xkey, 0);
                if (key == XK_Left)
                    scene.press(PeerScene::kLeft);
                else if (key == XK_Right)
                    scene.press(PeerScene::kRight);
                else if (key == XK_Up)
                    scene.press(PeerScene::kUp);
                else if (key == XK_Down)
                    scene.press(PeerScene::kDown);
            } else if (event.type == ClientMessage && static_cast<Atom>(event.xclient.data.l[0]) == wmDelete) {
                running = false;
            }
        }
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            scene.compose(reinterpret_cast<std::uint32_t*>(image->data), image->bytes_per_line / 4);
            XShmPutImage(display, window, gc, image, 0, 0, 0, 0, PeerScene::kWidth, PeerScene::kHeight, False);
            XFlush(display);
            // Counted from before the compose: a 0.3 ms frame leaves 0.7 ms, and late ticks are
            // dropped, not caught up.
            deadline = now + std::chrono::milliseconds(1);
            continue;
        }
        pollfd wait{fd, POLLIN, 0};
        const auto left = std::chrono::duration_cast<std::chrono::microseconds>(deadline - now).count();
        // poll counts whole milliseconds, so 400 microseconds left becomes 1; rounding down would
        // spin.
        poll(&wait, 1, left > 0 ? 1 : 0);
    }
    XShmDetach(display, &shm);
    shmdt(shm.shmaddr);
    XCloseDisplay(display);
    return 0;
}
