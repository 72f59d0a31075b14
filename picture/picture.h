// SPDX-License-Identifier: MIT
#pragma once

// A picture file's bytes, taken as far as the core takes them: a BMP decoded whole, a JPEG
// walked to its end with its size known, for the platform's own decoder to finish.

#include "jpeg.h"
#include "picture_format.h"
#include "scene/surface.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <variant>

namespace velkrin {

// The largest file read: a 32-bit BMP of the largest picture accepted, with room for its
// headers. No picture the program could use is larger, whatever the file claims to be.
inline constexpr std::uint64_t kMaxPictureFileBytes = std::uint64_t{kMaxPictureSide} * kMaxPictureSide * 4 + 64 * 1024;
// Why a file larger than that is not read, in every front end's words.
inline constexpr std::string_view kPictureFileTooLarge = "the file is too large to be one of the program's pictures";

[[nodiscard]] std::variant<Surface, JpegFrame, PictureError> ReadPicture(std::span<const std::uint8_t> bytes);

} // namespace velkrin
