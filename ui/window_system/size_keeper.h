// SPDX-License-Identifier: MIT
#pragma once

class QWidget;

namespace velkrin {

// Fixes a top-level window at its present size: its minimum and its maximum, which the window
// system or compositor reads to offer no maximise button and no resizing. A compositor may
// still impose a size (a tile, a kiosk's whole output): the window shows its content at its own
// size there. Where the windows draw their own title bars the maximum stays open, since weston
// ends a client whose maximised window keeps another size: a maximised or full-screen state is
// taken, and any other size asked for is answered with the window's own.
void KeepFixedSize(QWidget& window);

} // namespace velkrin
