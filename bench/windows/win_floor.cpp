// SPDX-License-Identifier: MIT
// The floor for the still scene under Wine: a window of the main window's size whose loop and
// timer are the program's (a 1 ms high-resolution waitable timer the message loop waits on)
// and whose every tick composes the frame, and never puts anything on the window. Prints the
// ticks it got a second when it ends, after SECONDS (default 10).
//
//   win_floor.exe [seconds]

#include "win_peers.h"

#include <chrono>
#include <string>

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

int main(int argc, char** argv)
{
    using namespace velkrin;
    const double seconds = argc > 1 ? std::stod(argv[1]) : 10.0;
    testing::MemoryControls memory;
    SpriteState state;
    bench::loadScene(memory, state);
    const SceneControls controls = memory.controls();
    bench::bareWindow(L"Velkrin floor", bench::endsOnDestroy);
    HANDLE timer = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS);
    LARGE_INTEGER due{};
    due.QuadPart = -10000;
    SetWaitableTimer(timer, &due, 1, nullptr, nullptr, FALSE);
    const auto start = std::chrono::steady_clock::now();
    long ticks = 0;
    for (;;) {
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (elapsed >= seconds) {
            std::printf("%.1f ticks a second\n", static_cast<double>(ticks) / elapsed);
            return 0;
        }
        if (MsgWaitForMultipleObjectsEx(1, &timer, 100, QS_ALLINPUT, MWMO_INPUTAVAILABLE) == WAIT_OBJECT_0) {
            ComposeFrame(state, controls);
            ++ticks;
        }
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT)
                return 0;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
}
