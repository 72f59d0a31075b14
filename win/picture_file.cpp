// SPDX-License-Identifier: MIT
#include "picture_file.h"

#include "picture/picture.h"
#include "platform.h"

namespace velkrin::win {

// Every failure comes back with the path and the reason given by the step that stopped: reading,
// checking or the system's decoder.
std::variant<Surface, LoadError> LoadPicture(const std::filesystem::path& path)
{
    auto read = ReadPictureFile(path, kMaxPictureFileBytes);
    if (auto* error = std::get_if<PictureError>(&read))
        return LoadError{path, std::move(error->reason)};
    // A reference into `read`, so `read` has to stay alive and unmoved until DecodeJpeg is done
    // with the bytes.
    const auto& bytes = std::get<std::vector<std::uint8_t>>(read);
    auto picture = ReadPicture(bytes);
    if (auto* error = std::get_if<PictureError>(&picture))
        return LoadError{path, std::move(error->reason)};
    // A JPEG leaves ReadPicture as a frame without pixels, so the same bytes are decoded here.
    if (const auto* frame = std::get_if<JpegFrame>(&picture)) {
        auto decoded = DecodeJpeg(bytes, *frame);
        if (auto* error = std::get_if<PictureError>(&decoded))
            return LoadError{path, std::move(error->reason)};
        return std::move(std::get<Surface>(decoded));
    }
    return std::move(std::get<Surface>(picture));
}

} // namespace velkrin::win
