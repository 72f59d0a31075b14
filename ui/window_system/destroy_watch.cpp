// SPDX-License-Identifier: MIT
#include "destroy_watch.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QDialog>
#include <QMetaObject>
#include <QWidget>

#include <xcb/xcb.h>

#include <utility>

namespace velkrin {
namespace {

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
            QMetaObject::invokeMethod(
                this, [this] { endDialogsThenClose(); }, Qt::QueuedConnection);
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

} // namespace

void CloseWhenDestroyedElsewhere(QWidget& window, std::function<void()> close)
{
    new DestroyWatch(window, std::move(close));
}

} // namespace velkrin
