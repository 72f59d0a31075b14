// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace velkrin {

// Both windows' design as the page reads it: JSON made from the core's table, once.
[[nodiscard]] const std::string& DesignJson();

} // namespace velkrin
