#pragma once

#include <QObject>
#include <QRect>

#include <functional>

class QWidget;

namespace velkrin {

// Whether the application is on a Wayland display (it has connected to one).
[[nodiscard]] bool OnWayland();

// Whether the windows are on a Wayland compositor that leaves title bars to its clients, as
// weston and mutter do; KWin, sway and cage offer to draw them. Asked once, after the
// application has connected to its display.
[[nodiscard]] bool LeavesTitleBarsToClients();

// Fixes a top-level window at its present size: its minimum and its maximum, which the window
// system or compositor reads to offer no maximise button and no resizing. A compositor may
// still impose a size (a tile, a kiosk's whole output): the window shows its content at its own
// size there. Where a Wayland compositor leaves title bars to clients the maximum stays open,
// since weston ends a client whose maximised window keeps another size: a maximised or
// full-screen state is taken, and any other size asked for is answered with the window's own.
// Every change of state is answered with a frame, even where the size stays.
void KeepFixedSize(QWidget& window);

// A modal dialog minimised would leave its opener blocked with nothing on screen to answer, and
// some window managers offer to minimise any window, whatever it asks for (openbox, KWin): the
// dialog comes straight back, and takes back the activation its blocked opener is given. While
// the dialog is open its opener refuses to close, whoever asks, and the dialog comes forward.
void KeepOnScreen(QWidget& dialog);

// Centres the window's whole frame, title bar and borders included, on area once the window
// system has framed it. On Wayland a window cannot place itself, and this does nothing.
void CentreFrameOn(QWidget& window, const QRect& area);

// Another X11 client may destroy a window outright (xdotool windowclose, xkill): the toolkit is
// not told, and the program would run on with no window, or wait for ever on a dialog that is
// gone. When that happens to this window, its open dialogs end and close runs, as the window's
// own way of closing would.
void CloseWhenDestroyedElsewhere(QWidget& window, std::function<void()> close);

} // namespace velkrin
