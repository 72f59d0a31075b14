// SPDX-License-Identifier: MIT
#include "frame_placer.h"

#include "compositor_probe.h"

#include <QEvent>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace velkrin {
namespace {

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

} // namespace

void CentreFrameOn(QWidget& window, const QRect& area)
{
    if (OnWayland())
        return;
    placeFrame(window, area);
    window.installEventFilter(new FramePlacer(window, area));
}

} // namespace velkrin
