#pragma once

#include <QObject>
#include <QRect>

#include <functional>

class QWidget;

namespace velkrin {

// Fixes a top-level window at its present size, asked once: its minimum and, where the window
// system leaves a client free to refuse a size (X11), its maximum. A Wayland compositor may still
// impose a size (a kiosk maximises its one window, a tiling layout gives each its tile): the
// window takes it, shows its content at its own size, and asks for nothing in return.
void KeepFixedSize(QWidget& window);

// Centres the window's whole frame, title bar and borders included, on area once the window
// system has framed it. On Wayland a window cannot place itself, and this does nothing.
void CentreFrameOn(QWidget& window, const QRect& area);

// Another X11 client may destroy a window outright (xdotool windowclose, xkill): the toolkit is
// not told, and the program would run on with no window, or wait for ever on a dialog that is
// gone. When that happens to this window, close runs, as the window's own way of closing would.
void CloseWhenDestroyedElsewhere(QWidget& window, std::function<void()> close);

} // namespace velkrin
