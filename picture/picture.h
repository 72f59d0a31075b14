// SPDX-License-Identifier: MIT
#pragma once

// A picture file's bytes, taken as far as the core takes them: a BMP decoded whole, a JPEG
// walked to its end with its size known, for the platform's own decoder to finish.

#include "jpeg.h"
#include "picture_format.h"
#include "scene/surface.h"

#include <cstdint>
#include <span>
#include <variant>

namespace velkrin {

// The largest file read: a 32-bit BMP of the largest picture accepted, with room for its
// headers. No picture the program could use is larger, whatever the file claims to be.
inline constexpr std::uint64_t kMaxPictureFileBytes = std::uint64_t{kMaxPictureSide} * kMaxPictureSide * 4 + 64 * 1024;

[[nodiscard]] std::variant<Surface, JpegFrame, PictureError> ReadPicture(std::span<const std::uint8_t> bytes);

} // namespace velkrin
