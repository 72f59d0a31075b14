// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace velkrin {

// The displays the environment names, X11's and Wayland's, for the start-up to speak of before
// the toolkit has reached one.

// Whether DISPLAY or WAYLAND_DISPLAY names a display to try.
[[nodiscard]] bool AnyDisplayNamed();
[[nodiscard]] bool WaylandDisplayNamed();

// The Wayland display a Wayland client would try, in words: the Wayland display "wayland-0".
[[nodiscard]] std::string WaylandDisplay();

// The display the user meant with the window system asked for (empty: the toolkit's own
// choice), and why it could not be reached where that can be told. The toolkit's own choice
// tries Wayland first where WAYLAND_DISPLAY is set, then X11.
[[nodiscard]] std::string UnreachableDisplay(const std::string& platform);

} // namespace velkrin
