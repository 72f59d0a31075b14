// SPDX-License-Identifier: MIT
// The floor for start-up under Wine: a bare Win32 window of the main window's size with one
// label, the program's form font, and nothing else.

#include "win_peers.h"

int main()
{
    HWND window = velkrin::bench::hiddenBareWindow(L"Velkrin label", velkrin::bench::endsOnDestroy);
    HINSTANCE instance = GetModuleHandleW(nullptr);
    HWND label = CreateWindowExW(0, L"STATIC", L"X Pos = 0", WS_CHILD | WS_VISIBLE, 10, 10, 60, 13, window, nullptr,
                                 instance, nullptr);
    HFONT font = CreateFontW(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, DEFAULT_PITCH | FF_SWISS, L"Microsoft Sans Serif");
    SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    ShowWindow(window, SW_SHOW);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}
