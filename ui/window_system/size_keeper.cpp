// SPDX-License-Identifier: MIT
#include "size_keeper.h"

#include "title_bars.h"

#include <QEvent>
#include <QWidget>

namespace velkrin {
namespace {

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

} // namespace

void KeepFixedSize(QWidget& window)
{
    const QSize size = window.size();
    window.setMinimumSize(size);
    if (WindowsDrawTitleBars())
        new SizeKeeper(window);
    else
        window.setMaximumSize(size);
}

} // namespace velkrin
