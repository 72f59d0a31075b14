// SPDX-License-Identifier: MIT
#pragma once

class QWidget;

namespace velkrin {

// A compositor that imposes a state (KWin's full screen) or lifts it waits for the window's next
// frame to show the change; a window kept at its size has nothing new to draw, and with a still
// scene none would come until the sprite moved. Every change of state of this window is
// answered with a frame at once.
void RedrawOnStateChange(QWidget& window);

} // namespace velkrin
