// SPDX-License-Identifier: MIT
#include "picture_file.h"

#include "picture/picture.h"
#include "ui/os/platform.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <vector>

namespace velkrin {
namespace {

// Hands a JPEG's checked bytes to the toolkit's reader, whose opaque format is the surface's
// own: 0xFFRRGGBB.
std::variant<Surface, PictureError> decodeWithReader(std::span<const std::uint8_t> bytes)
{
    // The array wraps the caller's bytes without copying them, so they must outlive it, the buffer
    // and the reader. All three end with this call, and the image that comes out holds pixels of
    // its own.
    const QByteArray data
        = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    // A failed read gives a null image, and converting a null image gives null again, so the one
    // test below catches a failure of either step.
    const QImage image = reader.read().convertToFormat(QImage::Format_RGB32);
    if (image.isNull()) {
        // With no specific error set, the reader's own text would tell a person nothing, so a
        // fixed phrase takes its place.
        return NotValid(reader.error() == QImageReader::UnknownError ? std::string("its picture data cannot be decoded")
                                                                     : reader.errorString().toStdString());
    }
    Surface surface(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y) {
        const auto* from = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        auto to = surface.row(y);
        std::copy_n(from, to.size(), to.data());
    }
    return surface;
}

} // namespace

std::variant<Surface, PictureError> DecodePicture(std::span<const std::uint8_t> bytes)
{
    auto read = ReadPicture(bytes);
    if (auto* error = std::get_if<PictureError>(&read))
        return std::move(*error);
    // For a JPEG, ReadPicture returns only its frame, not pixels, so the same bytes go on to the
    // toolkit's reader.
    if (std::holds_alternative<JpegFrame>(read))
        return decodeWithReader(bytes);
    return std::move(std::get<Surface>(read));
}

std::variant<Surface, LoadError> LoadPicture(const std::filesystem::path& path)
{
    auto read = ReadPictureFile(path, kMaxPictureFileBytes);
    if (auto* error = std::get_if<PictureError>(&read))
        return LoadError{path, std::move(error->reason)};
    // The file's bytes stay in `read` until decoding is done.
    auto decoded = DecodePicture(std::get<std::vector<std::uint8_t>>(read));
    if (auto* error = std::get_if<PictureError>(&decoded))
        return LoadError{path, std::move(error->reason)};
    return std::move(std::get<Surface>(decoded));
}

} // namespace velkrin
