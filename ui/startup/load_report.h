// SPDX-License-Identifier: MIT
#pragma once

#include "scene/scene.h"

namespace velkrin {

// Reports a failed start on stderr and, where a screen shows it, in a message box.
// Returns the exit status.
int ReportLoadError(const LoadError& error);

} // namespace velkrin
