#include "top_level.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <wayland-client.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <utility>

namespace velkrin {
namespace {

// Whether the compositor offers to draw title bars itself (the toolkit asks for that wherever
// it is offered), asked on a connection of its own, which the toolkit's never sees.
bool compositorOffersTitleBars()
{
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr)
        return true; // unknown: the toolkit's own ways, as they would be without this
    bool offered = false;
    wl_registry* registry = wl_display_get_registry(display);
    static constexpr wl_registry_listener kListener{
        [](void* data, wl_registry*, std::uint32_t, const char* interface, std::uint32_t) {
            if (std::strcmp(interface, "zxdg_decoration_manager_v1") == 0)
                *static_cast<bool*>(data) = true;
        },
        [](void*, wl_registry*, std::uint32_t) {},
    };
    wl_registry_add_listener(registry, &kListener, &offered);
    const bool answered = wl_display_roundtrip(display) >= 0;
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return offered || !answered;
}

// For a window, move() places the top-left corner of its frame. On a screen smaller than the
// frame, that corner stays on the screen, so that the title bar can still be reached.
void placeFrame(QWidget& window, const QRect& area)
{
    const QSize frame = window.frameGeometry().size();
    QPoint corner(area.x() + (area.width() - frame.width()) / 2, area.y() + (area.height() - frame.height()) / 2);
    if (const QScreen* screen = window.screen()) {
        const QRect available = screen->availableGeometry();
        corner.setX(std::max(available.x(), std::min(corner.x(), available.right() + 1 - frame.width())));
        corner.setY(std::max(available.y(), std::min(corner.y(), available.bottom() + 1 - frame.height())));
    }
    window.move(corner);
}

// Until a window manager has framed the window its frame is the window itself, so the first
// placing leaves it low and to the right by the frame's size; once the frame is known the
// window is placed again, once.
class FramePlacer : public QObject {
public:
    FramePlacer(QWidget& window, QRect area)
        : QObject(&window)
        , window_(window)
        , area_(area)
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (watched == &window_ && (type == QEvent::Move || type == QEvent::Show || type == QEvent::Paint)
            && window_.frameGeometry().size() != window_.size()) {
            placeFrame(window_, area_);
            deleteLater();
            window_.removeEventFilter(this);
        }
        return false;
    }

private:
    QWidget& window_;
    QRect area_;
};

// Sees the window system's events before the toolkit does; only X11's come this way.
class DestroyWatch : public QObject, public QAbstractNativeEventFilter {
public:
    DestroyWatch(QWidget& window, std::function<void()> close)
        : QObject(&window)
        , window_(window)
        , close_(std::move(close))
    {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~DestroyWatch() override { QCoreApplication::instance()->removeNativeEventFilter(this); }
    DestroyWatch(const DestroyWatch&) = delete;
    DestroyWatch& operator=(const DestroyWatch&) = delete;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7F) != XCB_DESTROY_NOTIFY)
            return false;
        // The toolkit forgets a window it destroys itself before the news comes back, so a
        // match is another client's doing.
        const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
        if (window_.internalWinId() != 0 && destroyed->window == window_.internalWinId())
            QMetaObject::invokeMethod(this, [this] { endDialogsThenClose(); }, Qt::QueuedConnection);
        return false;
    }

private:
    // A window blocked by its modal dialog refuses to close, but once it is gone from the
    // screen the dialog can only leave it running with no window: the dialog ends first, as
    // its own answer would end it.
    void endDialogsThenClose()
    {
        for (QDialog* dialog : window_.findChildren<QDialog*>()) {
            if (dialog->isVisible())
                dialog->done(QDialog::Accepted);
        }
        close_();
    }

    QWidget& window_;
    std::function<void()> close_;
};

// The toolkit holds a window to its maximum even against a size the compositor imposes, and
// weston ends a client whose maximised window keeps another size. So where the compositor
// leaves title bars to clients (weston, mutter), and with them the size hints' only reader, the
// maximum stays open, and this puts the window back at its own size after any other the
// compositor asks for outside a maximised or full-screen state (a drag, a resize command). An
// imposed state is taken as given; once it is lifted the size comes back.
class SizeKeeper : public QObject {
public:
    explicit SizeKeeper(QWidget& window)
        : QObject(&window)
        , window_(window)
        , size_(window.size())
    {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (watched == &window_ && (type == QEvent::Resize || type == QEvent::WindowStateChange)
            && !(window_.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) && window_.size() != size_)
            window_.resize(size_);
        return false;
    }

private:
    QWidget& window_;
    QSize size_;
};

// A compositor that imposes a state (KWin's fullscreen) or lifts it waits for the window's next
// frame to show the change; a window kept at its size has nothing new to draw, and with a
// still scene none would come until the sprite moved. Each change of state is answered with a
// frame at once.
class StateRedrawer : public QObject {
public:
    explicit StateRedrawer(QWidget& window)
        : QObject(&window)
        , window_(window)
    {
        window.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &window_ && event->type() == QEvent::WindowStateChange)
            window_.update();
        return false;
    }

private:
    QWidget& window_;
};

class Unminimiser : public QObject {
public:
    explicit Unminimiser(QWidget& dialog)
        : QObject(&dialog)
        , dialog_(dialog)
    {
        dialog.installEventFilter(this);
        if (QWidget* opener = dialog.parentWidget())
            opener->window()->installEventFilter(this);
        retry_.setSingleShot(true);
        retry_.setInterval(kActivationWait);
        connect(&retry_, &QTimer::timeout, this, &Unminimiser::showAfresh);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &dialog_) {
            if (event->type() == QEvent::WindowStateChange && dialog_.isMinimized())
                bringBack();
            else if (event->type() == QEvent::ActivationChange && dialog_.isActiveWindow()) {
                shownAfresh_ = false;
                answering_ = true;
            }
        } else if (event->type() == QEvent::Close && dialog_.isVisible()) {
            // The toolkit refuses an X11 window manager's close request to a window its modal
            // dialog blocks, but not a Wayland compositor's (KWin's close button on it, sway's
            // kill): that one would end the program with the dialog unanswered. It is refused
            // here, and the dialog comes forward to be answered.
            event->ignore();
            bringBack();
            return true;
        } else if (event->type() == QEvent::ActivationChange && dialog_.isVisible()
                   && static_cast<QWidget*>(watched)->isActiveWindow()) {
            // A Wayland compositor tells a client nothing when it minimises one of its windows
            // (KWin offers that on a dialog too): it activates the next window instead, here
            // the opener the dialog blocks. The dialog takes the activation back, as it would
            // from a click on its blocked opener, and the compositor shows it again.
            bringBack();
        }
        return false;
    }

private:
    void bringBack()
    {
        // Straight away the window manager may still be taking the window down. By then the
        // dialog may have been answered, and it stays closed.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!dialog_.isVisible())
                    return;
                dialog_.showNormal();
                dialog_.raise();
                dialog_.activateWindow();
                if (answering_ && !shownAfresh_)
                    retry_.start();
            },
            Qt::QueuedConnection);
    }

    // Some compositors leave a client's request to activate its own window unanswered (mutter,
    // after its key hides the dialog or a click gives the blocked opener the keyboard), or cannot
    // show the window it names (sway, from its scratchpad). If the user is still on the blocked
    // opener a moment later, the dialog is shown afresh: every compositor puts a newly shown
    // window on screen and gives it the keyboard. Once only until the dialog is active again, so
    // a compositor that will not activate even that is not asked for ever; and only once the
    // dialog has had the keyboard, not while a slow compositor is still showing it the first time.
    void showAfresh()
    {
        if (!dialog_.isVisible() || dialog_.isActiveWindow() || QGuiApplication::focusWindow() == nullptr)
            return;
        shownAfresh_ = true;
        dialog_.hide();
        dialog_.show();
        dialog_.activateWindow();
    }

    static constexpr std::chrono::milliseconds kActivationWait{400};

    QWidget& dialog_;
    QTimer retry_;
    bool shownAfresh_ = false;
    bool answering_ = false; // the dialog has had the keyboard
};

} // namespace

bool OnWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void KeepOnScreen(QWidget& dialog)
{
    new Unminimiser(dialog);
}

void CloseWhenDestroyedElsewhere(QWidget& window, std::function<void()> close)
{
    new DestroyWatch(window, std::move(close));
}

bool LeavesTitleBarsToClients()
{
    static const bool leaves = OnWayland() && !compositorOffersTitleBars();
    return leaves;
}

void KeepFixedSize(QWidget& window)
{
    const QSize size = window.size();
    window.setMinimumSize(size);
    if (LeavesTitleBarsToClients())
        new SizeKeeper(window);
    else
        window.setMaximumSize(size);
    new StateRedrawer(window);
}

void CentreFrameOn(QWidget& window, const QRect& area)
{
    if (OnWayland())
        return;
    placeFrame(window, area);
    window.installEventFilter(new FramePlacer(window, area));
}

} // namespace velkrin
