// SPDX-License-Identifier: MIT
#include "form_window.h"

#include "device_pixels.h"
#include "platform.h"

#include <windows.h>
#include <oleacc.h>
#include <uxtheme.h>
#include <vsstyle.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace velkrin::win {
namespace {

constexpr wchar_t kFormClass[] = L"VelkrinForm";
constexpr wchar_t kBoxClass[] = L"VelkrinBox";
constexpr int kFirstId = 100;
// The scalable face of the design's "MS Sans Serif", so that text stays crisp at any scale.
constexpr wchar_t kFontFace[] = L"Microsoft Sans Serif";

COLORREF colorRef(forms::Colour colour) { return RGB(colour.red, colour.green, colour.blue); }

// What the accessibility library gives, loaded from the system's folder the first time a
// screen reader asks: linked, it and what it needs would load at every start-up, read or not.
struct Accessibility {
    decltype(&CreateStdAccessibleObject) createStdObject = nullptr;
    decltype(&LresultFromObject) resultFromObject = nullptr;
    decltype(&SysAllocString) allocString = nullptr;
    [[nodiscard]] bool loaded() const
    {
        return createStdObject != nullptr && resultFromObject != nullptr && allocString != nullptr;
    }
};

template <typename F>
F procedure(HMODULE module, const char* name)
{
    if (module == nullptr)
        return nullptr;
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

const Accessibility& accessibility()
{
    static const Accessibility library = [] {
        HMODULE oleacc = LoadLibraryExW(L"oleacc.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        HMODULE oleaut = LoadLibraryExW(L"oleaut32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        Accessibility found;
        found.createStdObject = procedure<decltype(&CreateStdAccessibleObject)>(oleacc, "CreateStdAccessibleObject");
        found.resultFromObject = procedure<decltype(&LresultFromObject)>(oleacc, "LresultFromObject");
        found.allocString = procedure<decltype(&SysAllocString)>(oleaut, "SysAllocString");
        return found;
    }();
    return library;
}

// What a screen reader reads of a control where the system's own object for it says the wrong
// thing: that object, but named as the design names it (on its own a text box's name would be
// its content, which is its value), or in the role of what the control is (a label drawn here
// would be a window's plain client area). A COM object ends in its own Release, never by a
// delete through its interface, whose destructor the system's headers leave non-virtual.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class DescribedAccessible final : public IAccessible {
public:
    DescribedAccessible(IAccessible* inner, std::optional<std::wstring> name, std::optional<long> role)
        : inner_(inner)
        , name_(std::move(name))
        , role_(role)
    {
    }
    DescribedAccessible(const DescribedAccessible&) = delete;
    DescribedAccessible& operator=(const DescribedAccessible&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override
    {
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch) || IsEqualIID(iid, __uuidof(IAccessible))) {
            *object = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        return inner_->QueryInterface(iid, object);
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const LONG left = InterlockedDecrement(&references_);
        if (left == 0) {
            inner_->Release();
            delete this;
        }
        return static_cast<ULONG>(left);
    }

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override { return inner_->GetTypeInfoCount(count); }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override
    {
        return inner_->GetTypeInfo(index, locale, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override
    {
        return inner_->GetIDsOfNames(iid, names, count, locale, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID iid, LCID locale, WORD flags, DISPPARAMS* params,
                                     VARIANT* result, EXCEPINFO* exception, UINT* argument) override
    {
        return inner_->Invoke(id, iid, locale, flags, params, result, exception, argument);
    }

    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override
    {
        if (name_ && child.vt == VT_I4 && child.lVal == CHILDID_SELF) {
            *name = accessibility().allocString(name_->c_str());
            return *name != nullptr ? S_OK : E_OUTOFMEMORY;
        }
        return inner_->get_accName(child, name);
    }
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override { return inner_->get_accParent(parent); }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override { return inner_->get_accChildCount(count); }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** object) override
    {
        return inner_->get_accChild(child, object);
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override
    {
        return inner_->get_accValue(child, value);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override
    {
        return inner_->get_accDescription(child, text);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override
    {
        if (role_ && child.vt == VT_I4 && child.lVal == CHILDID_SELF) {
            role->vt = VT_I4;
            role->lVal = *role_;
            return S_OK;
        }
        return inner_->get_accRole(child, role);
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override
    {
        return inner_->get_accState(child, state);
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override { return inner_->get_accHelp(child, help); }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override
    {
        return inner_->get_accHelpTopic(file, child, topic);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* keys) override
    {
        return inner_->get_accKeyboardShortcut(child, keys);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override { return inner_->get_accFocus(child); }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override
    {
        return inner_->get_accSelection(children);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override
    {
        return inner_->get_accDefaultAction(child, action);
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override { return inner_->accSelect(flags, child); }
    HRESULT STDMETHODCALLTYPE accLocation(long* x, long* y, long* width, long* height, VARIANT child) override
    {
        return inner_->accLocation(x, y, width, height, child);
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override
    {
        return inner_->accNavigate(direction, start, end);
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override
    {
        return inner_->accHitTest(x, y, child);
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override { return inner_->accDoDefaultAction(child); }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override { return inner_->put_accName(child, name); }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override
    {
        return inner_->put_accValue(child, value);
    }

private:
    ~DescribedAccessible() = default;

    IAccessible* inner_;
    std::optional<std::wstring> name_; // none: the system's own
    std::optional<long> role_;
    LONG references_ = 1;
};
#pragma GCC diagnostic pop

struct Node;

} // namespace

struct FormWindow::Impl {
    const forms::Form* form = nullptr;
    FormEvents events;
    Impl* owner = nullptr;
    HWND hwnd = nullptr;
    HMENU menu = nullptr;
    DWORD frameStyle = 0; // the border, caption and buttons it was made with
    UINT dpi = USER_DEFAULT_SCREEN_DPI;
    std::vector<std::unique_ptr<Node>> nodes;
    struct MadeFont {
        double points;
        HFONT font;
    };
    std::vector<MadeFont> fonts; // at dpi
    bool unloaded = false;

    [[nodiscard]] int scale(std::int64_t pixels) const { return DevicePixels(pixels, dpi); }
    [[nodiscard]] Node* find(std::string_view name) const;
    [[nodiscard]] Node& at(std::string_view name) const;
    [[nodiscard]] Node* byId(int id) const;
    [[nodiscard]] HFONT font(double points);
    [[nodiscard]] RECT place(const Node& node) const;
    [[nodiscard]] SIZE outerSize(UINT at) const;
    void build();
    void sizeToDesign(const RECT* suggested);
    void makeUpClientArea(SIZE outer);
    void rescale(UINT next, const RECT& suggested);
    ~Impl();
};

namespace {

// One control of the design. Picture boxes and labels are what the scene draws into.
struct Node final : PictureBox, Label {
    const forms::Control* control = nullptr;
    FormWindow::Impl* form = nullptr;
    HWND hwnd = nullptr;
    int id = 0;
    HFONT font = nullptr;
    Surface image;
    Surface shown; // what the screen shows of image
    bool pictured = false; // sized to its picture, not to the design's box
    mutable std::vector<std::uint32_t> devicePixels; // a part of shown at the window's scale
    std::wstring text;
    WNDPROC ownProc = nullptr; // a text box's own window procedure, which textBoxProc wraps
    bool coloured = false; // the default text colour until one is set
    COLORREF textColour = 0;
    SIZE fitted{-1, -1}; // the label's size last given

    Surface& Image() override { return image; }
    [[nodiscard]] const Surface& Image() const override { return image; }
    void SetPicture(Surface picture) override
    {
        image = std::move(picture);
        shown = image;
        pictured = true;
        if (hwnd == nullptr)
            return;
        // The design's boxes are the pictures' sizes: a move is a trip to the system's server.
        const RECT at = form->place(*this);
        RECT box{};
        GetWindowRect(hwnd, &box);
        if (box.right - box.left != at.right - at.left || box.bottom - box.top != at.bottom - at.top) {
            SetWindowPos(hwnd, nullptr, 0, 0, at.right - at.left, at.bottom - at.top,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        InvalidateRect(hwnd, nullptr, FALSE);
    }
    [[nodiscard]] double ScaleWidth() const override { return image.width(); }
    [[nodiscard]] double ScaleHeight() const override { return image.height(); }
    void Refresh() override
    {
        const Rect changed = ChangedArea(image, shown, image.bounds());
        if (changed.empty())
            return;
        for (auto y = changed.y; y < changed.y + changed.height; ++y) {
            const auto from = image.row(static_cast<int>(y)).subspan(static_cast<std::size_t>(changed.x),
                                                                     static_cast<std::size_t>(changed.width));
            std::copy(from.begin(), from.end(), shown.row(static_cast<int>(y)).begin() + changed.x);
        }
        if (!IsWindowVisible(hwnd))
            return;
        HDC dc = GetDC(hwnd);
        paint(dc, changed);
        ReleaseDC(hwnd, dc);
        // The frame reaches the screen now, before the labels' updates that follow it in the
        // tick: the system may hold drawing back, and Wine puts a window's pixels on the screen
        // only when its thread next waits, here at once with nothing to wait for.
        GdiFlush();
        MsgWaitForMultipleObjectsEx(0, nullptr, 0, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }

    // Rows of what is shown, whole rows from the first changed one, so that the source is
    // never a rectangle inside a bitmap, which the system reads upside down for some layouts.
    void paint(HDC dc, Rect area) const
    {
        if (area.empty())
            return;
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = shown.width();
        info.bmiHeader.biHeight = -static_cast<LONG>(area.height); // top row first
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        const int x = static_cast<int>(area.x);
        const int y = static_cast<int>(area.y);
        const int right = static_cast<int>(area.x + area.width);
        const int bottom = static_cast<int>(area.y + area.height);
        if (form->dpi == USER_DEFAULT_SCREEN_DPI) {
            // At its own size the rows go to the window as they are, with no scaling to do.
            SetDIBitsToDevice(dc, x, y, static_cast<DWORD>(right - x), static_cast<DWORD>(bottom - y), x, 0, 0,
                              static_cast<UINT>(bottom - y), shown.row(y).data(), &info, DIB_RGB_COLORS);
            return;
        }
        // Scaled here, never by the system's stretching: its mapping of a part need not be the
        // one it gave the whole, and a repaint of what changed would then shift pixels at 150 %.
        ScaleArea(shown, area, form->dpi, devicePixels);
        const int left = form->scale(x);
        const int top = form->scale(y);
        const int width = form->scale(right) - left;
        const int height = form->scale(bottom) - top;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        SetDIBitsToDevice(dc, left, top, static_cast<DWORD>(width), static_cast<DWORD>(height), 0, 0, 0,
                          static_cast<UINT>(height), devicePixels.data(), &info, DIB_RGB_COLORS);
    }

    [[nodiscard]] std::string_view Prefix() const override { return control->caption; }
    void SetText(std::string_view value) override
    {
        std::wstring next = Wide(value); // the scene writes the prefix itself
        if (next == text)
            return;
        text = std::move(next);
        SetWindowTextW(hwnd, text.c_str());
        fitText();
        InvalidateRect(hwnd, nullptr, FALSE);
    }
    void fitText()
    {
        HDC dc = GetDC(hwnd);
        const HGDIOBJ old = SelectObject(dc, font);
        SIZE size{};
        GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        SelectObject(dc, old);
        ReleaseDC(hwnd, dc);
        // Moving a window is a trip to the system's server: only when the text's width changes.
        if (size.cx == fitted.cx && metrics.tmHeight == fitted.cy)
            return;
        fitted = {size.cx, metrics.tmHeight};
        SetWindowPos(hwnd, nullptr, 0, 0, size.cx, metrics.tmHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
};

Node* nodeOf(HWND hwnd) { return reinterpret_cast<Node*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)); }

// The answer to WM_GETOBJECT for a control described here; nothing where the system answers.
std::optional<LRESULT> describedObject(HWND hwnd, WPARAM wParam, LPARAM lParam, std::optional<std::wstring> name,
                                       std::optional<long> role)
{
    if (static_cast<LONG>(lParam) != OBJID_CLIENT || !accessibility().loaded())
        return std::nullopt;
    IAccessible* inner = nullptr;
    if (FAILED(accessibility().createStdObject(hwnd, OBJID_CLIENT, __uuidof(IAccessible),
                                               reinterpret_cast<void**>(&inner))))
        return std::nullopt;
    auto* described = new DescribedAccessible(inner, std::move(name), role);
    const LRESULT result = accessibility().resultFromObject(__uuidof(IAccessible), wParam, described);
    described->Release();
    return result;
}

LRESULT CALLBACK textBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    const Node* node = nodeOf(hwnd);
    if (message == WM_GETOBJECT) {
        if (auto result = describedObject(hwnd, wParam, lParam, Wide(node->control->accessibleName), std::nullopt))
            return *result;
    }
    return CallWindowProcW(node->ownProc, hwnd, message, wParam, lParam);
}

// The colours of the labels and text boxes inside a window, asked of that window.
LRESULT colourFor(HDC dc, HWND child)
{
    const Node* node = nodeOf(child);
    if (node != nullptr && node->control->kind == forms::Kind::TextBox) {
        SetTextColor(dc, node->coloured ? node->textColour : GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(dc, GetSysColor(COLOR_WINDOW));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
    }
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    SetBkMode(dc, TRANSPARENT);
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
}

void paintFrame(const Node& node, HDC dc)
{
    RECT client{};
    GetClientRect(node.hwnd, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    const HGDIOBJ old = SelectObject(dc, node.font);
    const std::wstring caption = Wide(node.control->caption);
    SIZE size{};
    GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &size);
    RECT edge = client;
    edge.top = size.cy / 2;
    DrawEdge(dc, &edge, EDGE_ETCHED, BF_RECT);
    const auto colour = node.control->captionColour;
    SetTextColor(dc, colour ? colorRef(*colour) : GetSysColor(COLOR_BTNTEXT));
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    SetBkMode(dc, OPAQUE);
    TextOutW(dc, node.form->scale(8), 0, caption.c_str(), static_cast<int>(caption.size()));
    SelectObject(dc, old);
}

// A label is its text alone on the window's colour, drawn here rather than by the system's
// static control: the controls' library, loaded for it, was a tenth of the start-up under Wine.
void paintLabel(const Node& node, HDC dc)
{
    RECT client{};
    GetClientRect(node.hwnd, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    const HGDIOBJ old = SelectObject(dc, node.font);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    SetBkMode(dc, TRANSPARENT);
    DrawTextW(dc, node.text.c_str(), static_cast<int>(node.text.size()), &client,
              DT_LEFT | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, old);
}

struct VisualStyle {
    decltype(&OpenThemeData) open = nullptr;
    decltype(&DrawThemeBackground) draw = nullptr;
    decltype(&CloseThemeData) close = nullptr;
};

// The panels that lie in a window (in the form itself for an empty parent), on what the window
// has drawn of itself: each a disabled push button as the system's visual style draws one, or
// as a button is drawn where there is no style. Drawn here, as the labels are, so that the
// controls' library stays unloaded.
void paintPanels(const FormWindow::Impl& form, std::string_view parent, HWND hwnd, HDC dc)
{
    static const VisualStyle style = [] {
        HMODULE uxtheme = LoadLibraryExW(L"uxtheme.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        return VisualStyle{procedure<decltype(&OpenThemeData)>(uxtheme, "OpenThemeData"),
                           procedure<decltype(&DrawThemeBackground)>(uxtheme, "DrawThemeBackground"),
                           procedure<decltype(&CloseThemeData)>(uxtheme, "CloseThemeData")};
    }();
    HTHEME theme = nullptr;
    for (const auto& node : form.nodes) {
        const forms::Control& control = *node->control;
        if (control.kind != forms::Kind::Panel || control.parent != parent)
            continue;
        if (theme == nullptr && style.open != nullptr && style.draw != nullptr && style.close != nullptr)
            theme = style.open(hwnd, L"BUTTON");
        RECT box{form.scale(control.box.x), form.scale(control.box.y), form.scale(control.box.x + control.box.width),
                 form.scale(control.box.y + control.box.height)};
        if (theme != nullptr) {
            FillRect(dc, &box, GetSysColorBrush(COLOR_BTNFACE)); // what its rounded corners show
            style.draw(theme, dc, BP_PUSHBUTTON, PBS_DISABLED, &box, nullptr);
        } else {
            DrawFrameControl(dc, &box, DFC_BUTTON, DFCS_BUTTONPUSH);
        }
    }
    if (theme != nullptr)
        style.close(theme);
}

void paintPicture(const Node& node, HDC dc)
{
    RECT client{};
    GetClientRect(node.hwnd, &client);
    const RECT image{0, 0, node.form->scale(node.shown.width()), node.form->scale(node.shown.height())};
    // Black where no picture covers the box.
    HRGN outside = CreateRectRgnIndirect(&client);
    HRGN inside = CreateRectRgnIndirect(&image);
    CombineRgn(outside, outside, inside, RGN_DIFF);
    FillRgn(dc, outside, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    DeleteObject(inside);
    DeleteObject(outside);
    node.paint(dc, node.shown.bounds());
}

// Commands and colours asked by a control inside a box go on to the window that handles them.
LRESULT CALLBACK boxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Node* node = nodeOf(hwnd);
    if (node == nullptr)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        switch (node->control->kind) {
        case forms::Kind::PictureBox: paintPicture(*node, dc); break;
        case forms::Kind::Frame: paintFrame(*node, dc); break;
        case forms::Kind::Label: paintLabel(*node, dc); break;
        default: FillRect(dc, &ps.rcPaint, GetSysColorBrush(COLOR_BTNFACE)); break;
        }
        paintPanels(*node->form, node->control->name, hwnd, dc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND: return 1; // every kind paints all of itself
    case WM_SETFONT:
        node->font = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(lParam) != 0)
            InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(node->font);
    case WM_GETOBJECT: {
        // Read as what it is: text.
        std::optional<LRESULT> result;
        if (node->control->kind == forms::Kind::Label)
            result = describedObject(hwnd, wParam, lParam, std::nullopt, ROLE_SYSTEM_STATICTEXT);
        return result ? *result : DefWindowProcW(hwnd, message, wParam, lParam);
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT: return colourFor(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_COMMAND: return SendMessageW(GetParent(hwnd), message, wParam, lParam);
    case WM_MOUSEMOVE:
        if (node->control->kind == forms::Kind::Frame && node->form->events.mouseMove)
            node->form->events.mouseMove(node->control->name);
        return 0;
    default: return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

// The one loop: the timer's ticks and every message, with the keys the windows preview.
struct Loop {
    HANDLE timer = nullptr;
    std::function<void()> tick;
    FormWindow::Impl* main = nullptr;
    std::vector<FormWindow::Impl*> modal;
};
Loop loop;

FormWindow::Impl* formOf(HWND hwnd)
{
    return reinterpret_cast<FormWindow::Impl*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

LRESULT CALLBACK formProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    FormWindow::Impl* form = formOf(hwnd);
    if (form == nullptr)
        return DefWindowProcW(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_COMMAND:
        // A menu item (0) or a button's click (BN_CLICKED, also 0), never a control's other news.
        if (HIWORD(wParam) == 0) {
            const Node* node = form->byId(LOWORD(wParam));
            if (node != nullptr && form->events.click)
                form->events.click(node->control->name);
        }
        return 0;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT: return colourFor(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps); // the class's brush has erased it
        paintPanels(*form, {}, hwnd, dc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_CLOSE:
        // A dialog closes only by its own button: Alt+F4 asks this too, and is refused.
        if (form->owner == nullptr)
            DestroyWindow(hwnd);
        return 0;
    // While the system runs a loop of its own (a window dragged, a menu open) the program's
    // loop waits, and the window timer keeps the scene ticking, as often as it can.
    case WM_ENTERSIZEMOVE:
    case WM_ENTERMENULOOP:
        if (loop.timer != nullptr)
            SetTimer(hwnd, 1, USER_TIMER_MINIMUM, nullptr);
        return DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_EXITSIZEMOVE:
    case WM_EXITMENULOOP:
        KillTimer(hwnd, 1);
        return DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_TIMER:
        if (wParam == 1 && loop.tick)
            loop.tick();
        return 0;
    case WM_DESTROY:
        if (form->owner == nullptr)
            PostQuitMessage(0);
        return 0;
    // Moved to a screen of another scale: the system asks the size the window takes there, then
    // suggests where it goes.
    case WM_GETDPISCALEDSIZE:
        if (lParam == 0)
            return FALSE;
        *reinterpret_cast<SIZE*>(lParam) = form->outerSize(LOWORD(wParam));
        return TRUE;
    case WM_DPICHANGED:
        if (lParam != 0)
            form->rescale(LOWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        return 0;
    default: return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

void registerClasses()
{
    static const bool registered = [] {
        HINSTANCE instance = GetModuleHandleW(nullptr);
        WNDCLASSEXW form{};
        form.cbSize = sizeof(form);
        form.lpfnWndProc = formProc;
        form.hInstance = instance;
        form.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        form.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
        form.lpszClassName = kFormClass;
        form.hIcon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
        form.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON,
                                                     GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
        RegisterClassExW(&form);
        WNDCLASSEXW box{};
        box.cbSize = sizeof(box);
        box.lpfnWndProc = boxProc;
        box.hInstance = instance;
        box.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        box.lpszClassName = kBoxClass;
        RegisterClassExW(&box);
        return true;
    }();
    (void)registered;
}


int shiftState()
{
    return ((GetKeyState(VK_SHIFT) < 0) ? 1 : 0) | ((GetKeyState(VK_CONTROL) < 0) ? 2 : 0)
        | ((GetKeyState(VK_MENU) < 0) ? 4 : 0);
}

// True when the message has been dealt with here.
bool preview(const MSG& msg)
{
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN)
        return false;
    HWND root = GetAncestor(msg.hwnd, GA_ROOT);
    if (loop.main != nullptr && root == loop.main->hwnd) {
        if (loop.main->events.keyDown)
            loop.main->events.keyDown(static_cast<std::int16_t>(msg.wParam), shiftState());
        return false;
    }
    for (FormWindow::Impl* dialog : loop.modal) {
        if (root != dialog->hwnd)
            continue;
        if (msg.wParam == VK_ESCAPE)
            return true; // there is no cancel
        if (msg.wParam == VK_TAB && msg.message == WM_KEYDOWN) {
            // Round the controls that take the focus, in the design's order, never out of the
            // dialog, as a dialog box goes round them.
            std::vector<HWND> ring;
            for (const auto& node : dialog->nodes)
                if ((GetWindowLongW(node->hwnd, GWL_STYLE) & WS_TABSTOP) != 0)
                    ring.push_back(node->hwnd);
            if (!ring.empty()) {
                const bool back = GetKeyState(VK_SHIFT) < 0;
                const auto at = std::find(ring.begin(), ring.end(), GetFocus());
                std::size_t next = back ? ring.size() - 1 : 0;
                if (at != ring.end()) {
                    const auto from = static_cast<std::size_t>(at - ring.begin());
                    next = (from + (back ? ring.size() - 1 : 1)) % ring.size();
                }
                SetFocus(ring[next]);
            }
            return true;
        }
        if (msg.wParam == VK_RETURN && msg.message == WM_KEYDOWN) {
            for (const auto& node : dialog->nodes) {
                if (node->control->kind == forms::Kind::Button && dialog->events.click) {
                    dialog->events.click(node->control->name);
                    return true;
                }
            }
        }
    }
    return false;
}

// Until `until` is unloaded, or to the end for none; the exit status at the end.
std::optional<int> runLoop(const FormWindow::Impl* until)
{
    for (;;) {
        if (until != nullptr && until->unloaded)
            return std::nullopt;
        const DWORD count = loop.timer != nullptr ? 1 : 0;
        const DWORD woke = MsgWaitForMultipleObjectsEx(count, &loop.timer, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (count == 1 && woke == WAIT_OBJECT_0 && loop.tick)
            loop.tick();
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                if (until != nullptr)
                    PostQuitMessage(static_cast<int>(msg.wParam));
                return static_cast<int>(msg.wParam);
            }
            if (!preview(msg)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
            if (until != nullptr && until->unloaded)
                return std::nullopt;
        }
    }
}

} // namespace

Node* FormWindow::Impl::find(std::string_view name) const
{
    for (const auto& node : nodes) {
        if (node->control->name == name)
            return node.get();
    }
    return nullptr;
}

// A name the design does not give is a fault of the program, never of its input.
Node& FormWindow::Impl::at(std::string_view name) const
{
    Node* node = find(name);
    if (node == nullptr)
        std::abort();
    return *node;
}

Node* FormWindow::Impl::byId(int id) const
{
    for (const auto& node : nodes) {
        if (node->id == id)
            return node.get();
    }
    return nullptr;
}

// One font for each size the window uses, at the window's scale.
HFONT FormWindow::Impl::font(double points)
{
    for (const MadeFont& made : fonts) {
        if (made.points == points)
            return made.font;
    }
    // The system's way: the character height of a point size, 72 points to the inch.
    const int height = -MulDiv(static_cast<int>(std::lround(points * 100)), static_cast<int>(dpi), 7200);
    HFONT made = CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, DEFAULT_PITCH | FF_SWISS, kFontFace);
    fonts.push_back({points, made});
    return made;
}

// Where a control lies at the window's scale, in its parent's pixels: the design's box, or as
// large as its picture once it holds one. A label then takes its text's size.
RECT FormWindow::Impl::place(const Node& node) const
{
    const auto& box = node.control->box;
    const int left = scale(box.x);
    const int top = scale(box.y);
    if (node.pictured)
        return {left, top, left + scale(node.image.width()), top + scale(node.image.height())};
    return {left, top, left + scale(box.width), top + scale(box.height)};
}

// The window's size for the design's client area at a scale, its fixed border and menu bar added.
SIZE FormWindow::Impl::outerSize(UINT at) const
{
    RECT frame{0, 0, DevicePixels(form->clientWidth, at), DevicePixels(form->clientHeight, at)};
    AdjustWindowRectExForDpi(&frame, frameStyle, menu != nullptr, 0, at);
    return {frame.right - frame.left, frame.bottom - frame.top};
}

// The window at the design's client size for its scale, at the place suggested, or where it is.
void FormWindow::Impl::sizeToDesign(const RECT* suggested)
{
    const SIZE outer = suggested != nullptr
                           ? SIZE{suggested->right - suggested->left, suggested->bottom - suggested->top}
                           : outerSize(dpi);
    SetWindowPos(hwnd, nullptr, suggested != nullptr ? suggested->left : 0, suggested != nullptr ? suggested->top : 0,
                 outer.cx, outer.cy, (suggested != nullptr ? 0 : SWP_NOMOVE) | SWP_NOZORDER | SWP_NOACTIVATE);
    makeUpClientArea(outer);
}

// A menu bar that wraps takes more, and the border drawn may not be the one reckoned: the client
// area of the window, `outer` in all, is measured and what it lacks or has over made up.
void FormWindow::Impl::makeUpClientArea(SIZE outer)
{
    RECT client{};
    GetClientRect(hwnd, &client);
    const int width = scale(form->clientWidth);
    const int height = scale(form->clientHeight);
    if (IsIconic(hwnd) || (client.right == width && client.bottom == height))
        return;
    outer.cx += width - client.right;
    outer.cy += height - client.bottom;
    SetWindowPos(hwnd, nullptr, 0, 0, outer.cx, outer.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Everything made again at the new scale, as at the start: the fonts, then every control at its
// place, labels measuring their text in their new font, and the window where the system suggests.
void FormWindow::Impl::rescale(UINT next, const RECT& suggested)
{
    if (next == 0)
        return;
    dpi = next;
    std::vector<MadeFont> old = std::move(fonts);
    fonts.clear();
    for (const auto& node : nodes) {
        node->font = font(node->control->points > 0 ? node->control->points : form->points);
        if (node->hwnd == nullptr)
            continue; // a menu item, which the system draws
        SendMessageW(node->hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(node->font), FALSE);
        const RECT at = place(*node);
        SetWindowPos(node->hwnd, nullptr, at.left, at.top, at.right - at.left, at.bottom - at.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        if (!node->text.empty()) {
            node->fitted = {-1, -1};
            node->fitText();
        }
    }
    for (const MadeFont& made : old)
        DeleteObject(made.font);
    sizeToDesign(&suggested);
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

void FormWindow::Impl::build()
{
    HINSTANCE instance = GetModuleHandleW(nullptr);
    int id = kFirstId;
    for (const forms::Control& control : form->controls) {
        auto node = std::make_unique<Node>();
        node->control = &control;
        node->form = this;
        node->id = id++;
        node->font = font(control.points > 0 ? control.points : form->points);
        if (control.kind == forms::Kind::MenuItem) {
            nodes.push_back(std::move(node)); // on the menu bar, made with the window
            continue;
        }
        const Node* parentNode = control.parent.empty() ? nullptr : find(control.parent);
        HWND parent = parentNode != nullptr ? parentNode->hwnd : hwnd;
        // Each window is a trip to the system's server. A panel is drawn by the window it lies
        // in, beneath all else there; a control that is never shown, or lies in one that has no
        // window, needs none. (A panel holds no controls.)
        if (control.kind == forms::Kind::Panel || !control.visible || parent == nullptr) {
            nodes.push_back(std::move(node));
            continue;
        }
        const wchar_t* className = kBoxClass;
        DWORD style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_VISIBLE;
        DWORD exStyle = 0;
        std::wstring text = Wide(control.accessibleName.empty() ? control.caption : control.accessibleName);
        switch (control.kind) {
        case forms::Kind::Label:
            text.clear(); // empty until the first tick
            break;
        case forms::Kind::TextBox: {
            className = L"EDIT";
            style |= ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL | WS_TABSTOP;
            exStyle = WS_EX_CLIENTEDGE;
            // The edit control breaks lines only at a carriage return and a line feed.
            text.clear();
            for (const wchar_t c : Wide(control.caption)) {
                if (c == L'\n')
                    text += L'\r';
                text += c;
            }
            break;
        }
        case forms::Kind::Button:
            className = L"BUTTON";
            style |= BS_DEFPUSHBUTTON | WS_TABSTOP;
            break;
        case forms::Kind::Container:
            text.clear();
            break;
        case forms::Kind::Panel:
        case forms::Kind::PictureBox:
        case forms::Kind::Frame:
        case forms::Kind::MenuItem: break;
        }
        const RECT at = place(*node);
        node->hwnd = CreateWindowExW(exStyle, className, text.c_str(), style, at.left, at.top, at.right - at.left,
                                     at.bottom - at.top, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(node->id)),
                                     instance, nullptr);
        SetWindowLongPtrW(node->hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(node.get()));
        SendMessageW(node->hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(node->font), FALSE);
        if (control.kind == forms::Kind::TextBox && !control.accessibleName.empty()) {
            node->ownProc = reinterpret_cast<WNDPROC>(
                SetWindowLongPtrW(node->hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(textBoxProc)));
        }
        nodes.push_back(std::move(node));
    }
}

FormWindow::Impl::~Impl()
{
    if (hwnd != nullptr && IsWindow(hwnd)) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        DestroyWindow(hwnd);
    }
    for (const MadeFont& made : fonts)
        DeleteObject(made.font);
}

FormWindow::FormWindow(const forms::Form& form, FormEvents events, FormWindow* owner)
    : impl_(std::make_unique<Impl>())
{
    registerClasses();
    Impl& self = *impl_;
    self.form = &form;
    self.events = std::move(events);
    self.owner = owner != nullptr ? owner->impl_.get() : nullptr;
    // Fixed single borders; the start-up window minimises and closes, a dialog offers nothing.
    const DWORD style = self.owner == nullptr ? (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX)
                                              : (WS_POPUP | WS_CAPTION);
    self.frameStyle = style;
    // The menu bar goes in with the window: set later, it makes the system lay the frame out
    // again. Its items are numbered as build() numbers every control.
    int id = kFirstId;
    for (const forms::Control& control : form.controls) {
        if (control.kind == forms::Kind::MenuItem) {
            if (self.menu == nullptr)
                self.menu = CreateMenu();
            // Alt and its first letter choose it, as on the other desktops.
            AppendMenuW(self.menu, MF_STRING, static_cast<UINT_PTR>(id), (L"&" + Wide(control.caption)).c_str());
        }
        ++id;
    }
    // The window is made at its size for the screen it will most likely open on, the system's
    // own, and sized again only where it opens on another: each resize is the window system
    // laying the frame out again.
    UINT madeFor = self.owner != nullptr ? self.owner->dpi : GetDpiForSystem();
    if (madeFor == 0)
        madeFor = USER_DEFAULT_SCREEN_DPI;
    const SIZE size = self.outerSize(madeFor);
    self.hwnd = CreateWindowExW(0, kFormClass, Wide(form.caption).c_str(), style | WS_CLIPCHILDREN, CW_USEDEFAULT,
                                CW_USEDEFAULT, size.cx, size.cy, self.owner != nullptr ? self.owner->hwnd : nullptr,
                                self.menu, GetModuleHandleW(nullptr), nullptr);
    assert(self.hwnd != nullptr);
    SetWindowLongPtrW(self.hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&self));
    self.dpi = self.owner != nullptr ? self.owner->dpi : GetDpiForWindow(self.hwnd);
    if (self.dpi == 0)
        self.dpi = USER_DEFAULT_SCREEN_DPI;
    self.build();
    if (self.dpi != madeFor)
        self.sizeToDesign(nullptr);
    else
        self.makeUpClientArea(size);
    RECT made{};
    GetWindowRect(self.hwnd, &made);
    const int width = made.right - made.left;
    const int height = made.bottom - made.top;

    // Centred on the screen, or on the owner, and kept on the owner's screen.
    RECT around{};
    HMONITOR monitor = nullptr;
    if (self.owner != nullptr) {
        GetWindowRect(self.owner->hwnd, &around);
        monitor = MonitorFromWindow(self.owner->hwnd, MONITOR_DEFAULTTONEAREST);
    } else {
        monitor = MonitorFromWindow(self.hwnd, MONITOR_DEFAULTTOPRIMARY);
    }
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    GetMonitorInfoW(monitor, &info);
    if (self.owner == nullptr)
        around = info.rcWork;
    int x = around.left + ((around.right - around.left) - width) / 2;
    int y = around.top + ((around.bottom - around.top) - height) / 2;
    x = std::max<int>(info.rcWork.left, std::min<int>(x, info.rcWork.right - width));
    y = std::max<int>(info.rcWork.top, std::min<int>(y, info.rcWork.bottom - height));
    SetWindowPos(self.hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (self.owner == nullptr)
        loop.main = &self;
}

FormWindow::~FormWindow()
{
    if (loop.main == impl_.get())
        loop.main = nullptr;
}

PictureBox& FormWindow::Picture(std::string_view control)
{
    Node* node = &impl_->at(control);
    assert(node->control->kind == forms::Kind::PictureBox);
    return *node;
}

Label& FormWindow::LabelNamed(std::string_view control)
{
    Node* node = &impl_->at(control);
    assert(node->control->kind == forms::Kind::Label);
    return *node;
}

void FormWindow::SetTextColour(std::string_view control, forms::Colour colour)
{
    Node* node = &impl_->at(control);
    assert(node->control->kind == forms::Kind::TextBox);
    const COLORREF next = colorRef(colour);
    if (node->coloured && node->textColour == next)
        return;
    node->coloured = true;
    node->textColour = next;
    InvalidateRect(node->hwnd, nullptr, TRUE);
}

void FormWindow::Show()
{
    ShowWindow(impl_->hwnd, SW_SHOW);
    UpdateWindow(impl_->hwnd);
}

void FormWindow::ShowModal()
{
    Impl& self = *impl_;
    assert(self.owner != nullptr);
    EnableWindow(self.owner->hwnd, FALSE);
    ShowWindow(self.hwnd, SW_SHOW);
    for (const auto& node : self.nodes) {
        if (node->control->kind == forms::Kind::Button)
            SetFocus(node->hwnd);
    }
    loop.modal.push_back(&self);
    runLoop(&self);
    loop.modal.pop_back();
    // The owner takes input again before the dialog goes, so that it is the one activated.
    EnableWindow(self.owner->hwnd, TRUE);
    SetActiveWindow(self.owner->hwnd);
    SetWindowLongPtrW(self.hwnd, GWLP_USERDATA, 0);
    DestroyWindow(self.hwnd);
    self.hwnd = nullptr;
}

void FormWindow::Unload()
{
    impl_->unloaded = true;
    if (impl_->owner == nullptr)
        DestroyWindow(impl_->hwnd);
}

void FormWindow::StartTimer(int milliseconds)
{
    // A waitable timer of high resolution where the system has one: the window timer ticks
    // at most every 10 ms (every 15.6 on most machines), a tenth of what is asked.
    loop.timer = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS);
    if (loop.timer == nullptr)
        loop.timer = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
    LARGE_INTEGER due{};
    due.QuadPart = -10000LL * milliseconds; // relative, in 100 ns
    SetWaitableTimer(loop.timer, &due, milliseconds, nullptr, nullptr, FALSE);
    loop.tick = impl_->events.timer;
}

int FormWindow::RunMessageLoop()
{
    const std::optional<int> status = runLoop(nullptr);
    if (loop.timer != nullptr) {
        CloseHandle(loop.timer);
        loop.timer = nullptr;
    }
    return status.value_or(0);
}

} // namespace velkrin::win
