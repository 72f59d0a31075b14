// SPDX-License-Identifier: MIT
#include "unminimiser.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMetaObject>
#include <QTimer>
#include <QWidget>

#include <chrono>

namespace velkrin {
namespace {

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

void KeepOnScreen(QWidget& dialog)
{
    new Unminimiser(dialog);
}

} // namespace velkrin
