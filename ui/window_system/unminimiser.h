// SPDX-License-Identifier: MIT
#pragma once

class QWidget;

namespace velkrin {

// A modal dialog minimised would leave its opener blocked with nothing on screen to answer, and
// some window managers offer to minimise any window, whatever it asks for (openbox, KWin): the
// dialog comes straight back, and takes back the activation its blocked opener is given. While
// the dialog is open its opener refuses to close, whoever asks, and the dialog comes forward.
void KeepOnScreen(QWidget& dialog);

} // namespace velkrin
