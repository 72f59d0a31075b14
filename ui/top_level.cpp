#include "top_level.h"

#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace velkrin {
namespace {

constexpr Qt::WindowStates kLarge = Qt::WindowMaximized | Qt::WindowFullScreen;

bool onWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

class SizeKeeper : public QObject {
public:
    SizeKeeper(QWidget& window, QSize size)
        : QObject(&window)
        , window_(window)
        , size_(size)
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != &window_)
            return false;
        if (event->type() == QEvent::WindowStateChange && (window_.windowState() & kLarge)) {
            // Asked back at once; the compositor answers with a configure of the normal state.
            QTimer::singleShot(0, &window_, [w = &window_] { w->setWindowState(w->windowState() & ~kLarge); });
        } else if (event->type() == QEvent::Resize && !(window_.windowState() & kLarge) && window_.size() != size_) {
            // A normal window may always be smaller than the compositor suggests.
            QTimer::singleShot(0, &window_, [this] {
                if (!(window_.windowState() & kLarge))
                    window_.resize(size_);
            });
        }
        return false;
    }

private:
    QWidget& window_;
    QSize size_;
};

// For a window, move() places the top-left corner of its frame.
void placeFrame(QWidget& window, const QRect& area)
{
    const QSize frame = window.frameGeometry().size();
    window.move(area.x() + (area.width() - frame.width()) / 2, area.y() + (area.height() - frame.height()) / 2);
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

void KeepFixedSize(QWidget& window)
{
    const QSize size = window.size();
    if (!onWayland()) {
        window.setFixedSize(size);
        return;
    }
    window.setMinimumSize(size);
    window.installEventFilter(new SizeKeeper(window, size));
}

void CentreFrameOn(QWidget& window, const QRect& area)
{
    if (onWayland())
        return;
    placeFrame(window, area);
    window.installEventFilter(new FramePlacer(window, area));
}

} // namespace velkrin
