// SPDX-License-Identifier: MIT
#pragma once

#include "picture_format.h"

#include <cstdint>
#include <span>
#include <variant>

namespace velkrin {

// The size a JPEG's frame header gives.
struct JpegFrame {
    int width = 0;
    int height = 0;

    bool operator==(const JpegFrame&) const = default;
};

// Follows a JPEG's segments by their lengths to its end-of-image marker, and returns the size
// of its frame. Searching the raw bytes for that marker would find the one of an embedded
// thumbnail, or of a comment, and take a picture cut short for a whole one.
[[nodiscard]] std::variant<JpegFrame, PictureError> ReadJpegFrame(std::span<const std::uint8_t> bytes);

} // namespace velkrin
