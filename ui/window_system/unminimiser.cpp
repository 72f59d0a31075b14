#include "unminimiser.h"

#include <QEvent>
#include <QMetaObject>
#include <QWidget>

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
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &dialog_) {
            if (event->type() == QEvent::WindowStateChange && dialog_.isMinimized())
                bringBack();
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
            },
            Qt::QueuedConnection);
    }

    QWidget& dialog_;
};

} // namespace

void KeepOnScreen(QWidget& dialog)
{
    new Unminimiser(dialog);
}

} // namespace velkrin
