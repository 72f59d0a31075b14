// SPDX-License-Identifier: MIT
#include "state_redrawer.h"

#include <QEvent>
#include <QWidget>

namespace velkrin {
namespace {

// Filters one window's events and schedules a repaint whenever its state changes, letting the
// event itself through.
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

} // namespace

void RedrawOnStateChange(QWidget& window)
{
    // The window is the filter's QObject parent and deletes it, so no pointer is kept.
    new StateRedrawer(window);
}

} // namespace velkrin
