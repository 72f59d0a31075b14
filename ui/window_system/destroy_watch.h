// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

class QWidget;

namespace velkrin {

// Another X11 client may destroy a window outright (xdotool windowclose, xkill): the toolkit is
// not told, and the program would run on with no window, or wait for ever on a dialog that is
// gone. When that happens to this window, its open dialogs end and close runs, as the window's
// own way of closing would.
void CloseWhenDestroyedElsewhere(QWidget& window, std::function<void()> close);

} // namespace velkrin
