// SPDX-License-Identifier: MIT
#include "picture.h"

#include "bmp.h"

namespace velkrin {

// SniffPicture picks the path by content: a BMP is decoded to a Surface, a JPEG yields only its
// size, and the first step that fails ends the call with its own PictureError.
std::variant<Surface, JpegFrame, PictureError> ReadPicture(std::span<const std::uint8_t> bytes)
{
    const auto format = SniffPicture(bytes);
    if (const auto* error = std::get_if<PictureError>(&format))
        return *error;
    if (std::get<PictureFormat>(format) == PictureFormat::Jpeg) {
        auto frame = ReadJpegFrame(bytes);
        if (auto* error = std::get_if<PictureError>(&frame))
            return std::move(*error);
        return std::get<JpegFrame>(frame);
    }
    auto layout = ReadBmpLayout(bytes);
    if (auto* error = std::get_if<PictureError>(&layout))
        return std::move(*error);
    // Runs only after the error return above, since DecodeBmp relies on a layout checked against
    // these same bytes.
    auto decoded = DecodeBmp(bytes, std::get<BmpLayout>(layout));
    if (auto* error = std::get_if<PictureError>(&decoded))
        return std::move(*error);
    return std::move(std::get<Surface>(decoded));
}

} // namespace velkrin
