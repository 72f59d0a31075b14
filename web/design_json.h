// SPDX-License-Identifier: MIT
#pragma once

#include "scene/forms.h"

#include <string>

namespace velkrin {

// Both windows' design as the page reads it: JSON made from the core's table, once.
[[nodiscard]] const std::string& DesignJson();

// A kind of control as the page names it, in the design and in its markup's classes.
[[nodiscard]] const char* KindName(forms::Kind kind);

} // namespace velkrin
