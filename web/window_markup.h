// SPDX-License-Identifier: MIT
#pragma once

#include "scene/forms.h"

#include <string>

namespace velkrin {

// A window of the design as the page's markup: its title bar, a menu bar where it has a command
// there, and the client area at the design's size holding each control, built by its kind. The
// build writes it into index.html, so that the page builds no control of its own at start.
[[nodiscard]] std::string WindowMarkup(const forms::Form& form);

} // namespace velkrin
