// SPDX-License-Identifier: MIT
// The floors for key to screen under Wine: a bare Win32 window that composes the frame and
// puts the whole scene on the window in the key's own handler, with no timer between; or, with
// --tick, on the first tick after the key of a 1 ms high-resolution waitable timer that the
// message loop waits on, as the program draws: nothing is drawn on the key itself. The scene
// lies where the program's does, at (4, 3) of the client area.
//
//   win_peer.exe [--tick]

#include "win_peers.h"

#include <cstring>
#include <utility>

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace {

using namespace velkrin;

testing::MemoryControls memory;
SpriteState state;
bool onTick = false;
bool moved = false;

void present(HWND hwnd)
{
    const Surface& scene = memory.back[0].image;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = scene.width();
    info.bmiHeader.biHeight = -scene.height();
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC dc = GetDC(hwnd);
    SetDIBitsToDevice(dc, 4, 3, static_cast<DWORD>(scene.width()), static_cast<DWORD>(scene.height()), 0, 0, 0,
                      static_cast<UINT>(scene.height()), scene.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(hwnd, dc);
}

LRESULT CALLBACK proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_KEYDOWN:
        MoveSprite(state, static_cast<std::int16_t>(wParam), 0);
        moved = true;
        if (!onTick) {
            ComposeFrame(state, memory.controls());
            present(hwnd);
        }
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        present(hwnd);
        return 0;
    }
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

} // namespace

int main(int argc, char** argv)
{
    onTick = argc > 1 && std::strcmp(argv[1], "--tick") == 0;
    bench::loadScene(memory, state);
    ComposeFrame(state, memory.controls());
    HWND window = bench::bareWindow(onTick ? L"Velkrin tick peer" : L"Velkrin peer", proc);
    MSG msg;
    if (!onTick) {
        while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        return 0;
    }
    HANDLE timer = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS);
    LARGE_INTEGER due{};
    due.QuadPart = -10000;
    SetWaitableTimer(timer, &due, 1, nullptr, nullptr, FALSE);
    for (;;) {
        if (MsgWaitForMultipleObjectsEx(1, &timer, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE) == WAIT_OBJECT_0
            && std::exchange(moved, false)) {
            ComposeFrame(state, memory.controls());
            present(window);
        }
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT)
                return 0;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
}
