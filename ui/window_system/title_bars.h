// SPDX-License-Identifier: MIT
#pragma once

namespace velkrin {

// Where a Wayland compositor leaves title bars to its clients (weston, mutter), the toolkit's
// own title bar offers minimise, maximise and close whatever a window allows, so a click could
// take a modal dialog off the screen for good or maximise a window of fixed size. There the
// windows draw their own instead (`TitleBar`). On compositors that offer to draw title bars
// (KWin, sway) they draw them; cage offers and draws none, as a kiosk needs none. On X11 the
// window manager draws them.
//
// Decided once, after the application has connected to its display and before any window is
// made.
void ChooseTitleBars();

// Whether the windows draw their own title bars: the decision, asked of the compositor the first
// time and the same ever after.
[[nodiscard]] bool WindowsDrawTitleBars();

} // namespace velkrin
