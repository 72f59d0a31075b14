#pragma once

#include <QObject>
#include <QRect>

class QWidget;

namespace velkrin {

// Holds a top-level window at its present size: not resizable, no maximise. Where the window
// system can still make it maximised or fullscreen (a Wayland compositor may, and ends a
// client whose window then keeps its own size), the window takes the size it is given, with
// its content as laid out, and goes straight back to its own size.
void KeepFixedSize(QWidget& window);

// Centres the window's whole frame, title bar and borders included, on area once the window
// system has framed it. On Wayland a window cannot place itself, and this does nothing.
void CentreFrameOn(QWidget& window, const QRect& area);

} // namespace velkrin
