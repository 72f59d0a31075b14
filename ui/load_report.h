#pragma once

#include "scene/scene.h"

#include <string>

namespace velkrin {

// One line that says which picture failed, where the program looked for it and why.
[[nodiscard]] std::string DescribeLoadError(const LoadError& error);

// Reports a failed start on stderr and, where a screen shows it, in a message box.
// Returns the exit status.
int ReportLoadError(const LoadError& error);

} // namespace velkrin
