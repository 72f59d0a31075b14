// SPDX-License-Identifier: MIT
// The floor for key to screen under Wine: a bare Win32 window that composes the frame and
// puts the whole scene on the window in the key's own handler, with no timer between.
// The scene lies where the program's does, at (4, 3) of the client area.

#include "win_peers.h"

namespace {

using namespace velkrin;

testing::MemoryControls memory;
SpriteState state;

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
        ComposeFrame(state, memory.controls());
        present(hwnd);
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

int main()
{
    bench::loadScene(memory, state);
    ComposeFrame(state, memory.controls());
    bench::bareWindow(L"Velkrin peer", proc);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}
