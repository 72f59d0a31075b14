#pragma once

#include "scene/scene.h"

#include <filesystem>
#include <variant>

namespace velkrin {

// The largest picture accepted on either side. The check runs on the header, before any pixel
// buffer exists, so a file that merely claims to be enormous costs nothing.
inline constexpr int kMaxPictureSide = 8000;

// Reads a BMP or JPEG file into a surface. The content decides the format, not the file's
// name. Fails with the path and a reason a person can act on.
std::variant<Surface, LoadError> LoadPicture(const std::filesystem::path& path);

} // namespace velkrin
