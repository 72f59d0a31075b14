// SPDX-License-Identifier: MIT
#pragma once

class QRect;
class QWidget;

namespace velkrin {

// Centres the window's whole frame, title bar and borders included, on area once the window
// system has framed it. On Wayland a window cannot place itself, and this does nothing.
void CentreFrameOn(QWidget& window, const QRect& area);

} // namespace velkrin
