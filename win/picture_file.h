// SPDX-License-Identifier: MIT
#pragma once

#include "scene/scene.h"

#include <filesystem>
#include <variant>

namespace velkrin::win {

// One picture file into a Surface: read whole and bounded, checked by the core, a BMP decoded
// by the core and a JPEG by the system's decoder after the core's walk.
[[nodiscard]] std::variant<Surface, LoadError> LoadPicture(const std::filesystem::path& path);

} // namespace velkrin::win
