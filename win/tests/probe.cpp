// SPDX-License-Identifier: MIT
// The Windows side of the end-to-end test, run under Wine beside the program: where its windows
// and controls are, what they say, what a screen reader reads, what a message box says, and the
// frames the core composes from the pictures, for the test to hold screenshots against.
//
//   probe windows                 every visible top-level window of ours and its controls
//   probe names                   each control's accessible role and name, through oleacc
//   probe close CAPTION           what the close box of that window sends
//   probe move CAPTION X Y        moves that window
//   probe dpi CAPTION DPI X Y     tells that window what the system tells it when it moves to a
//                                 screen of DPI dots per inch, the rectangle suggested at X Y
//   probe message CAPTION         the text of the message box of that caption, which it closes
//   probe expect DIR X Y FACING   the scene as the core composes it, and the eight pictures, as PPM files
//   probe shortcut FILE.lnk       the program a shortcut starts
//   probe decode FILE OUT.ppm     a picture as the program loads it

#include "fakes.h"
#include "win/picture_file.h"
#include "win/platform.h"

#include <windows.h>
#include <oleacc.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace velkrin;

std::string textOf(HWND hwnd)
{
    // Asked of the window itself: for another process's text box the system keeps no copy.
    std::wstring text(4096, L'\0');
    text.resize(static_cast<std::size_t>(
        SendMessageW(hwnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
    // One line a window: a text box's line breaks become blanks.
    std::replace_if(text.begin(), text.end(), [](wchar_t c) { return c == L'\r' || c == L'\n' || c == L'\t'; }, L' ');
    return win::Utf8(text);
}

std::string classOf(HWND hwnd)
{
    wchar_t name[64] = {};
    GetClassNameW(hwnd, name, 64);
    return win::Utf8(name);
}

void printWindow(const char* what, HWND hwnd)
{
    RECT outer{};
    GetWindowRect(hwnd, &outer);
    RECT client{};
    GetClientRect(hwnd, &client);
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    const auto style = static_cast<unsigned long>(GetWindowLongPtrW(hwnd, GWL_STYLE));
    // The focus is the window's own thread's, asked from here.
    GUITHREADINFO input{};
    input.cbSize = sizeof input;
    const bool focused = GetGUIThreadInfo(GetWindowThreadProcessId(hwnd, nullptr), &input) && input.hwndFocus == hwnd;
    std::printf("%s\t%s\t%s\touter=%ld,%ld,%ld,%ld\tclient=%ld,%ld,%ld,%ld\tstyle=%08lx\tenabled=%d\tvisible=%d\tfocused=%d\n",
                what, classOf(hwnd).c_str(), textOf(hwnd).c_str(), outer.left, outer.top, outer.right - outer.left,
                outer.bottom - outer.top, origin.x, origin.y, client.right, client.bottom, style,
                IsWindowEnabled(hwnd) ? 1 : 0, IsWindowVisible(hwnd) ? 1 : 0, focused ? 1 : 0);
}

BOOL CALLBACK eachChild(HWND hwnd, LPARAM)
{
    printWindow("control", hwnd);
    return TRUE;
}

BOOL CALLBACK eachTop(HWND hwnd, LPARAM)
{
    if (classOf(hwnd).rfind("Velkrin", 0) != 0 || !IsWindowVisible(hwnd))
        return TRUE;
    printWindow("window", hwnd);
    if (HMENU menu = GetMenu(hwnd)) {
        RECT item{};
        GetMenuItemRect(hwnd, menu, 0, &item);
        std::printf("menu\t%ld,%ld,%ld,%ld\n", item.left, item.top, item.right - item.left, item.bottom - item.top);
    }
    EnumChildWindows(hwnd, eachChild, 0);
    return TRUE;
}

BOOL CALLBACK nameOf(HWND hwnd, LPARAM)
{
    IAccessible* accessible = nullptr;
    if (FAILED(AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                          reinterpret_cast<void**>(&accessible))))
        return TRUE;
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    VARIANT role{};
    if (SUCCEEDED(accessible->get_accName(self, &name)) && name != nullptr) {
        const long number = SUCCEEDED(accessible->get_accRole(self, &role)) && role.vt == VT_I4 ? role.lVal : -1;
        std::printf("%s\trole=%ld\t%s\n", classOf(hwnd).c_str(), number, win::Utf8(name).c_str());
        SysFreeString(name);
    }
    accessible->Release();
    return TRUE;
}

BOOL CALLBACK namesOfTop(HWND hwnd, LPARAM)
{
    if (classOf(hwnd) == "VelkrinForm" && IsWindowVisible(hwnd))
        EnumChildWindows(hwnd, nameOf, 0);
    return TRUE;
}

void writePpm(const Surface& surface, const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        std::exit(3);
    std::fprintf(file, "P6\n%d %d\n255\n", surface.width(), surface.height());
    for (int y = 0; y < surface.height(); ++y) {
        for (const std::uint32_t pixel : surface.row(y)) {
            const unsigned char rgb[3] = {static_cast<unsigned char>(pixel >> 16), static_cast<unsigned char>(pixel >> 8),
                                          static_cast<unsigned char>(pixel)};
            std::fwrite(rgb, 1, 3, file);
        }
    }
    std::fclose(file);
}

int expect(const std::string& dir, int x, int y, const std::string& facing)
{
    testing::MemoryControls memory;
    const SceneControls controls = memory.controls();
    SpriteState state;
    if (auto error = StartScene(state, controls, std::filesystem::path(win::Wide(dir)), win::LoadPicture)) {
        std::fprintf(stderr, "%s\n", DescribeLoadError(*error).c_str());
        return 1;
    }
    state.XPos = static_cast<std::int16_t>(x);
    state.YPos = static_cast<std::int16_t>(y);
    state.Direction = facing;
    ComposeFrame(state, controls);
    writePpm(memory.back[0].image, "scene.ppm");
    const char* names[] = {"picLeft0", "picLeft1", "picRight0", "picRight1", "picUp0", "picUp1", "picDown0", "picDown1"};
    const testing::MemoryPictureBox* boxes[] = {&memory.left[0], &memory.left[1], &memory.right[0], &memory.right[1],
                                                &memory.up[0],   &memory.up[1],   &memory.down[0],  &memory.down[1]};
    for (int i = 0; i < 8; ++i)
        writePpm(boxes[i]->image, std::string(names[i]) + ".ppm");
    return 0;
}

// As the system does it, in the window's own process, where its pointers point: first the size
// the window asks for at the new scale (or its client area scaled, if it asks none), then the
// change with the rectangle suggested. Wine sends neither when a screen's scale changes.
int changeDpi(const std::string& caption, UINT dpi, int x, int y)
{
    HWND window = FindWindowW(L"VelkrinForm", win::Wide(caption).c_str());
    DWORD id = 0;
    if (window == nullptr || GetWindowThreadProcessId(window, &id) == 0)
        return 1;
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, id);
    if (process == nullptr)
        return 1;
    void* remote = VirtualAllocEx(process, nullptr, sizeof(RECT), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    int status = 1;
    RECT outer{};
    GetWindowRect(window, &outer);
    SIZE size{outer.right - outer.left, outer.bottom - outer.top};
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
    const bool menu = GetMenu(window) != nullptr;
    // The frame at the new scale, to tell the client area asked for from the window's size.
    RECT frame{0, 0, 0, 0};
    AdjustWindowRectExForDpi(&frame, style, menu, 0, dpi);
    SIZE_T done = 0;
    if (remote != nullptr && WriteProcessMemory(process, remote, &size, sizeof(size), &done)) {
        if (SendMessageW(window, WM_GETDPISCALEDSIZE, dpi, reinterpret_cast<LPARAM>(remote)) != 0) {
            ReadProcessMemory(process, remote, &size, sizeof(size), &done);
            std::printf("asked\tclient=%ld,%ld\n", size.cx - (frame.right - frame.left),
                        size.cy - (frame.bottom - frame.top));
        } else {
            RECT client{};
            GetClientRect(window, &client);
            const UINT old = GetDpiForWindow(window);
            size = {MulDiv(client.right, static_cast<int>(dpi), static_cast<int>(old)) + frame.right - frame.left,
                    MulDiv(client.bottom, static_cast<int>(dpi), static_cast<int>(old)) + frame.bottom - frame.top};
            std::printf("asked\tnothing\n");
        }
        const RECT suggested{x, y, x + size.cx, y + size.cy};
        if (WriteProcessMemory(process, remote, &suggested, sizeof(suggested), &done)) {
            SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(remote));
            status = 0;
        }
    }
    if (remote != nullptr)
        VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    CloseHandle(process);
    return status;
}

int message(const std::string& caption)
{
    HWND box = FindWindowW(L"#32770", win::Wide(caption).c_str());
    if (box == nullptr)
        return 1;
    // The message is the box's one static text with an id of its own.
    HWND text = GetDlgItem(box, 0xFFFF);
    const std::string said = text != nullptr ? textOf(text) : std::string();
    if (said.empty())
        return 1; // not filled in yet
    std::printf("%s\n", said.c_str());
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    return 0;
}

} // namespace

int wmain()
{
    // In UTF-8 from the wide command line, as folder names in any letters need.
    const std::vector<std::string> args = win::Arguments();
    if (args.empty())
        return 2;
    if (args[0] == "windows") {
        EnumWindows(eachTop, 0);
        return 0;
    }
    if (args[0] == "names") {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        EnumWindows(namesOfTop, 0);
        return 0;
    }
    if (args[0] == "close" && args.size() == 2) {
        // What the close box sends.
        HWND window = FindWindowW(L"VelkrinForm", win::Wide(args[1]).c_str());
        return window != nullptr && PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0) ? 0 : 1;
    }
    if (args[0] == "move" && args.size() == 4) {
        HWND window = FindWindowW(L"VelkrinForm", win::Wide(args[1]).c_str());
        return window != nullptr
                && SetWindowPos(window, nullptr, std::atoi(args[2].c_str()), std::atoi(args[3].c_str()), 0, 0,
                                SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE)
            ? 0
            : 1;
    }
    if (args[0] == "dpi" && args.size() == 5) {
        return changeDpi(args[1], static_cast<UINT>(std::atoi(args[2].c_str())), std::atoi(args[3].c_str()),
                         std::atoi(args[4].c_str()));
    }
    if (args[0] == "message" && args.size() == 2)
        return message(args[1]);
    if (args[0] == "expect" && args.size() == 5) {
        if (!win::StartImaging())
            return 1;
        return expect(args[1], std::atoi(args[2].c_str()), std::atoi(args[3].c_str()), args[4]);
    }
    if (args[0] == "shortcut" && args.size() == 2) {
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        IShellLinkW* link = nullptr;
        IPersistFile* file = nullptr;
        wchar_t target[MAX_PATH * 4] = {};
        if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                    reinterpret_cast<void**>(&link)))
            || FAILED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file)))
            || FAILED(file->Load(win::Wide(args[1]).c_str(), STGM_READ))
            || FAILED(link->GetPath(target, MAX_PATH * 4, nullptr, 0)))
            return 1;
        std::printf("%s\n", win::Utf8(target).c_str());
        return 0;
    }
    if (args[0] == "decode" && args.size() == 3) {
        if (!win::StartImaging())
            return 1;
        auto picture = win::LoadPicture(std::filesystem::path(win::Wide(args[1])));
        if (auto* error = std::get_if<LoadError>(&picture)) {
            std::fprintf(stderr, "%s\n", DescribeLoadError(*error).c_str());
            return 1;
        }
        writePpm(std::get<Surface>(picture), args[2]);
        return 0;
    }
    return 2;
}
