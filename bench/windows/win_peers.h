// SPDX-License-Identifier: MIT
#pragma once

// What the Windows benchmarks' own programs share: the scene from the build's pictures in
// memory, and a bare Win32 window of the main window's size.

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

inline HWND bareWindow(const wchar_t* caption, WNDPROC proc)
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
    HWND window = CreateWindowExW(0, L"VelkrinPeer", caption, style, 200, 200, frame.right - frame.left,
                                  frame.bottom - frame.top, nullptr, nullptr, type.hInstance, nullptr);
    ShowWindow(window, SW_SHOW);
    return window;
}

} // namespace velkrin::bench
