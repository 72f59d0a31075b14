// SPDX-License-Identifier: MIT
#include "picture_format.h"

#include <algorithm>
#include <string_view>

namespace velkrin {
namespace {

bool startsWith(std::span<const std::uint8_t> bytes, std::string_view magic)
{
    // The size test comes first so that a short file is never read past its end. Where char is
    // signed, '\xFF' is -1 and would not equal the byte 255 without the cast.
    return bytes.size() >= magic.size()
        && std::equal(magic.begin(), magic.end(), bytes.begin(),
                      [](char m, std::uint8_t b) { return static_cast<std::uint8_t>(m) == b; });
}

} // namespace

std::variant<PictureFormat, PictureError> SniffPicture(std::span<const std::uint8_t> bytes)
{
    if (startsWith(bytes, "BM"))
        return PictureFormat::Bmp;
    // The third byte opens the first segment, at offset 2, where ReadJpegFrame starts.
    if (startsWith(bytes, "\xFF\xD8\xFF"))
        return PictureFormat::Jpeg;
    if (bytes.empty())
        return NotValid("the file is empty");
    if (startsWith(bytes, "\x89PNG"))
        return NotValid("it holds PNG data, and only BMP and JPEG pictures are read");
    return NotValid("it is neither a BMP nor a JPEG file");
}

PictureError NotValid(const std::string& why)
{
    return {"not a valid picture: " + why};
}

PictureError CutShort(const std::string& why)
{
    return NotValid("the file is cut short: " + why);
}

bool WithinSizeLimit(std::int64_t width, std::int64_t height)
{
    // Tests only the upper bound, inclusive: 4096 x 4096 passes, 4097 x 1 does not. Zero passes
    // too, so ReadJpegFrame refuses it beforehand.
    return width <= kMaxPictureSide && height <= kMaxPictureSide;
}

PictureError TooLarge(std::int64_t width, std::int64_t height)
{
    return {"the picture is too large: " + std::to_string(width) + " x " + std::to_string(height)
            + " pixels; Velkrin reads pictures of at most " + std::to_string(kMaxPictureSide) + " pixels on a side"};
}

} // namespace velkrin
