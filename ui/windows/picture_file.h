// SPDX-License-Identifier: MIT
#pragma once

#include "picture/picture_format.h"
#include "scene/scene.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <variant>

namespace velkrin {

// Decodes a picture file's contents. Every pixel of the result is one the file defines, or
// black where the format itself leaves pixels untouched.
[[nodiscard]] std::variant<Surface, PictureError> DecodePicture(std::span<const std::uint8_t> bytes);

// Reads a BMP or JPEG file into a surface; fails with the path and a reason a person can act on.
[[nodiscard]] std::variant<Surface, LoadError> LoadPicture(const std::filesystem::path& path);

} // namespace velkrin
