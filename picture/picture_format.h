// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <variant>

namespace velkrin {

// The largest picture accepted on either side. The check runs on the header, before any pixel
// buffer exists, so a file that merely claims to be enormous costs nothing. Such a picture stays
// well inside what the toolkit's decoders agree to allocate, so the reason a person reads for a
// large picture is always this one.
inline constexpr int kMaxPictureSide = 4096;

// Why a file's bytes are not a picture the program can show: a sentence a person can act on.
struct PictureError {
    std::string reason;

    bool operator==(const PictureError&) const = default;
};

enum class PictureFormat { Bmp, Jpeg };

// Tells the format by the content, never by the file's name; refuses what is neither.
[[nodiscard]] std::variant<PictureFormat, PictureError> SniffPicture(std::span<const std::uint8_t> bytes);

// "not a valid picture: " and why.
[[nodiscard]] PictureError NotValid(const std::string& why);
[[nodiscard]] PictureError CutShort(const std::string& why);
// Whether a picture of this size is within the limit, and why not.
[[nodiscard]] bool WithinSizeLimit(std::int64_t width, std::int64_t height);
[[nodiscard]] PictureError TooLarge(std::int64_t width, std::int64_t height);

} // namespace velkrin
