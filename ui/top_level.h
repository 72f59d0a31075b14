#pragma once

#include <QObject>
#include <QRect>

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

} // namespace velkrin
