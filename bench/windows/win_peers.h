// SPDX-License-Identifier: MIT
#pragma once

// What the Windows benchmarks' own programs share: the scene from the build's pictures in
// memory, a bare Win32 window of the main window's size, and a procedure that only ends it.

#include "fakes.h"
#include "win/picture_file.h"
#include "win/platform.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace velkrin::bench {

inline void loadScene(testing::MemoryControls& memory, SpriteState& state)
{
    if (!win::StartImaging() || !win::ExecutableDirectory())
        std::exit(1);
    if (auto error = StartScene(state, memory.controls(), *win::ExecutableDirectory(), win::LoadPicture)) {
        std::fprintf(stderr, "%s\n", DescribeLoadError(*error).c_str());
        std::exit(1);
    }
}

// A window procedure for a peer that only has to end when its window is closed.
inline LRESULT CALLBACK endsOnDestroy(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// Not yet shown, so that a peer can put its children in first.
inline HWND hiddenBareWindow(const wchar_t* caption, WNDPROC proc)
{
    WNDCLASSEXW type{};
    type.cbSize = sizeof(type);
    type.lpfnWndProc = proc;
    type.hInstance = GetModuleHandleW(nullptr);
    type.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    type.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    type.lpszClassName = L"VelkrinPeer";
    RegisterClassExW(&type);
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    RECT frame{0, 0, 323, 245};
    AdjustWindowRectEx(&frame, style, FALSE, 0);
    return CreateWindowExW(0, L"VelkrinPeer", caption, style, 200, 200, frame.right - frame.left,
                           frame.bottom - frame.top, nullptr, nullptr, type.hInstance, nullptr);
}

inline HWND bareWindow(const wchar_t* caption, WNDPROC proc)
{
    HWND window = hiddenBareWindow(caption, proc);
    ShowWindow(window, SW_SHOW);
    return window;
}

} // namespace velkrin::bench
