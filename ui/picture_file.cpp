#include "picture_file.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace velkrin {
namespace {

// No picture the program could use comes near this; it bounds what is read into memory.
constexpr qint64 kMaxFileBytes = 256LL * 1024 * 1024;

std::uint32_t readLe(const QByteArray& bytes, qsizetype at, int size)
{
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | static_cast<std::uint8_t>(bytes[at + i]);
    return value;
}

bool startsWith(const QByteArray& bytes, std::string_view magic)
{
    return bytes.startsWith(QByteArrayView(magic.data(), static_cast<qsizetype>(magic.size())));
}

std::string tooLarge(std::int64_t width, std::int64_t height)
{
    if (width <= kMaxPictureSide && height <= kMaxPictureSide)
        return {};
    return "the picture is too large: " + std::to_string(width) + " x " + std::to_string(height) + " pixels, at most "
        + std::to_string(kMaxPictureSide) + " on a side";
}

// Reads what a BMP header promises before any decoder does. A decoder fills the part of a
// picture missing from a cut file with something and still reports success, so a cut file is
// caught here; and a header claiming an enormous picture gets a plain reason.
std::string bmpProblem(const QByteArray& bytes)
{
    constexpr qsizetype kFileHeader = 14;
    if (bytes.size() < kFileHeader + 12)
        return "not a valid picture: the file is too short to hold a BMP header";
    const std::uint32_t pixelOffset = readLe(bytes, 10, 4);
    const std::uint32_t infoSize = readLe(bytes, 14, 4);
    if (bytes.size() < kFileHeader + static_cast<qsizetype>(std::min<std::uint32_t>(infoSize, 124)))
        return "not a valid picture: the file ends inside its BMP header";

    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint32_t bits = 0;
    std::uint32_t compression = 0;
    if (infoSize == 12) {
        width = readLe(bytes, 18, 2);
        height = readLe(bytes, 20, 2);
        bits = readLe(bytes, 24, 2);
    } else if (infoSize >= 40) {
        width = static_cast<std::int32_t>(readLe(bytes, 18, 4));
        height = static_cast<std::int32_t>(readLe(bytes, 22, 4));
        bits = readLe(bytes, 28, 2);
        compression = readLe(bytes, 30, 4);
    } else {
        return {}; // let the decoder name what is wrong
    }
    if (std::string large = tooLarge(std::abs(width), std::abs(height)); !large.empty())
        return large;
    constexpr std::uint32_t kUncompressed = 0;
    constexpr std::uint32_t kBitFields = 3;
    if (compression != kUncompressed && compression != kBitFields)
        return {}; // run-length data has no size to check it against
    const std::int64_t stride = (std::abs(width) * bits + 31) / 32 * 4;
    const std::int64_t needed = std::int64_t{pixelOffset} + stride * std::abs(height);
    if (needed > bytes.size()) {
        return "not a valid picture: the file is cut short: its header promises " + std::to_string(needed)
            + " bytes but it holds only " + std::to_string(bytes.size());
    }
    return {};
}

std::string jpegProblem(const QByteArray& bytes)
{
    // Inside the compressed data a 0xFF byte is always followed by 0x00 or a restart marker,
    // so the end-of-image marker after the first start-of-scan is the real end of the picture.
    const qsizetype scan = bytes.indexOf(QByteArrayView("\xFF\xDA", 2));
    if (scan < 0 || bytes.indexOf(QByteArrayView("\xFF\xD9", 2), scan + 2) < 0)
        return "not a valid picture: the file is cut short: the JPEG data stops before the end of the picture";
    return {};
}

std::string decoderReason(const QImageReader& reader)
{
    if (reader.error() == QImageReader::UnknownError)
        return "its picture data cannot be decoded";
    return reader.errorString().toStdString();
}

std::variant<Surface, LoadError> fail(const std::filesystem::path& path, std::string reason)
{
    return LoadError{path, std::move(reason)};
}

} // namespace

std::variant<Surface, LoadError> LoadPicture(const std::filesystem::path& path)
{
    const QString name = QFile::decodeName(QByteArray::fromStdString(path.native()));
    const QFileInfo info(name);
    if (!info.exists())
        return fail(path, "file not found");
    if (info.isDir())
        return fail(path, "it is a folder, not a picture file");
    if (info.size() > kMaxFileBytes)
        return fail(path, "the file is too large to be one of the program's pictures");

    QFile file(name);
    if (!file.open(QIODevice::ReadOnly))
        return fail(path, "the file cannot be read: " + file.errorString().toStdString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return fail(path, "the file cannot be read: " + file.errorString().toStdString());

    QByteArray format;
    if (startsWith(bytes, "BM"))
        format = "bmp";
    else if (startsWith(bytes, "\xFF\xD8\xFF"))
        format = "jpeg";
    else if (bytes.isEmpty())
        return fail(path, "not a valid picture: the file is empty");
    else if (startsWith(bytes, "\x89PNG"))
        return fail(path, "not a valid picture: it holds PNG data, and only BMP and JPEG pictures are read");
    else
        return fail(path, "not a valid picture: it is neither a BMP nor a JPEG file");

    if (const std::string problem = format == "bmp" ? bmpProblem(bytes) : ""; !problem.empty())
        return fail(path, problem);

    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return fail(path, "not a valid picture: " + decoderReason(reader));
    if (std::string large = tooLarge(size.width(), size.height()); !large.empty())
        return fail(path, large);
    if (const std::string problem = format == "jpeg" ? jpegProblem(bytes) : ""; !problem.empty())
        return fail(path, problem);

    const QImage image = reader.read().convertToFormat(QImage::Format_RGB32);
    if (image.isNull())
        return fail(path, "not a valid picture: " + decoderReason(reader));

    // The toolkit's opaque format is the surface's own: 0xFFRRGGBB.
    Surface surface(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y) {
        const auto* from = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        auto to = surface.row(y);
        std::copy_n(from, to.size(), to.data());
    }
    return surface;
}

} // namespace velkrin
