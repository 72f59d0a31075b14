#include "picture_file.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace velkrin {
namespace {

// A 32-bit BMP of the largest picture accepted, with room for its headers; no picture the
// program could use is larger. It bounds what is read, whatever the file claims to be.
constexpr qint64 kMaxFileBytes = qint64{kMaxPictureSide} * kMaxPictureSide * 4 + 64 * 1024;

std::string notValid(const std::string& why)
{
    return "not a valid picture: " + why;
}

std::string cutShort(const std::string& why)
{
    return notValid("the file is cut short: " + why);
}

std::string tooLarge(std::int64_t width, std::int64_t height)
{
    if (width <= kMaxPictureSide && height <= kMaxPictureSide)
        return {};
    return "the picture is too large: " + std::to_string(width) + " x " + std::to_string(height)
        + " pixels; Velkrin reads pictures of at most " + std::to_string(kMaxPictureSide) + " pixels on a side";
}

// ---- reading the file ------------------------------------------------------------------

class FileDescriptor {
public:
    explicit FileDescriptor(int fd)
        : fd_(fd)
    {
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    [[nodiscard]] int get() const { return fd_; }

private:
    int fd_;
};

std::string openFailure(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR: return "file not found";
    case ELOOP: return "the file cannot be opened: too many levels of symbolic links";
    case EACCES:
    case EPERM: return "the file cannot be read: permission denied";
    default: return std::string("the file cannot be opened: ") + std::strerror(error);
    }
}

const char* kindOf(mode_t mode)
{
    if (S_ISFIFO(mode))
        return "a named pipe";
    if (S_ISCHR(mode))
        return "a character device";
    if (S_ISBLK(mode))
        return "a block device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "not a regular file";
}

// Reads a regular file whole, and at most kMaxFileBytes of it. A pipe or a device has no end
// to wait for and no size to trust, so it is refused before a byte is read; opening without
// blocking keeps a pipe with no writer from stopping the start.
std::variant<QByteArray, std::string> readPictureFile(const std::filesystem::path& path)
{
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (fd.get() < 0)
        return openFailure(errno);
    struct stat info { };
    if (::fstat(fd.get(), &info) != 0)
        return std::string("the file cannot be read: ") + std::strerror(errno);
    if (S_ISDIR(info.st_mode))
        return std::string("it is a folder, not a picture file");
    if (!S_ISREG(info.st_mode))
        return std::string("it is ") + kindOf(info.st_mode) + ", not a picture file";
    if (info.st_size > kMaxFileBytes)
        return std::string("the file is too large to be one of the program's pictures");

    QByteArray bytes;
    bytes.resize(static_cast<qsizetype>(info.st_size) + 1); // one more, to see a file that grew
    qsizetype filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (bytes.size() > kMaxFileBytes)
                return std::string("the file is too large to be one of the program's pictures");
            bytes.resize(std::min<qsizetype>(bytes.size() * 2, kMaxFileBytes + 1));
        }
        const ssize_t got = ::read(fd.get(), bytes.data() + filled, static_cast<std::size_t>(bytes.size() - filled));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return std::string("the file cannot be read: ") + std::strerror(errno);
        if (got == 0)
            break;
        filled += got;
    }
    bytes.truncate(filled);
    return bytes;
}

// ---- BMP -----------------------------------------------------------------------------------

std::uint32_t readLe(const QByteArray& bytes, qsizetype at, int size)
{
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | static_cast<std::uint8_t>(bytes[at + i]);
    return value;
}

enum BmpCompression : std::uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3 };

struct BmpLayout {
    int width = 0;
    int height = 0; // rows, whichever way they are stored
    bool topDown = false;
    std::uint32_t bits = 0;
    std::uint32_t compression = kRgb;
    qsizetype pixelOffset = 0;
    qsizetype paletteOffset = 0;
    std::uint32_t paletteSize = 0; // entries
};

// Checks everything a BMP's headers claim against the file before any decoder sees it. A
// decoder handed a header it half understands, an offset into the headers or rows the file
// does not hold still reports success, with pixels it never wrote.
std::variant<BmpLayout, std::string> readBmpHeaders(const QByteArray& bytes)
{
    constexpr qsizetype kFileHeader = 14;
    if (bytes.size() < kFileHeader + 4)
        return notValid("the file is too short to hold a BMP header");
    const std::uint32_t infoSize = readLe(bytes, 14, 4);
    constexpr std::uint32_t kKnownSizes[] = {12, 40, 52, 56, 64, 108, 124};
    if (std::find(std::begin(kKnownSizes), std::end(kKnownSizes), infoSize) == std::end(kKnownSizes))
        return notValid("its BMP header has an unknown size (" + std::to_string(infoSize) + " bytes)");
    if (bytes.size() < kFileHeader + infoSize)
        return notValid("the file ends inside its BMP header");

    BmpLayout layout;
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::uint32_t planes = 0;
    std::uint32_t coloursUsed = 0;
    qsizetype paletteEntry = 4;
    if (infoSize == 12) {
        width = readLe(bytes, 18, 2);
        height = readLe(bytes, 20, 2);
        planes = readLe(bytes, 22, 2);
        layout.bits = readLe(bytes, 24, 2);
        paletteEntry = 3;
    } else {
        width = static_cast<std::int32_t>(readLe(bytes, 18, 4));
        height = static_cast<std::int32_t>(readLe(bytes, 22, 4));
        planes = readLe(bytes, 26, 2);
        layout.bits = readLe(bytes, 28, 2);
        layout.compression = readLe(bytes, 30, 4);
        coloursUsed = readLe(bytes, 46, 4);
    }
    if (planes != 1)
        return notValid("its BMP header gives " + std::to_string(planes) + " colour planes instead of 1");
    constexpr std::uint32_t kDepths[] = {1, 4, 8, 16, 24, 32};
    if (std::find(std::begin(kDepths), std::end(kDepths), layout.bits) == std::end(kDepths))
        return notValid("its BMP header gives an unknown colour depth (" + std::to_string(layout.bits) + " bits)");
    if (width <= 0 || height == 0)
        return notValid("its BMP header gives a size of " + std::to_string(width) + " x " + std::to_string(height));
    if (std::string large = tooLarge(width, std::abs(height)); !large.empty())
        return large;
    layout.width = static_cast<int>(width);
    layout.height = static_cast<int>(std::abs(height));
    layout.topDown = height < 0;

    const bool compressionFits = layout.compression == kRgb || (layout.compression == kRle8 && layout.bits == 8)
        || (layout.compression == kRle4 && layout.bits == 4)
        || (layout.compression == kBitFields && (layout.bits == 16 || layout.bits == 32));
    if (!compressionFits) {
        return notValid("it uses a BMP compression Velkrin does not read (method " + std::to_string(layout.compression)
                        + " with " + std::to_string(layout.bits) + " bits a pixel)");
    }
    const bool runLength = layout.compression == kRle8 || layout.compression == kRle4;
    if (runLength && layout.topDown)
        return notValid("it is a top-down BMP with run-length coding, which the format does not allow");

    const std::uint32_t paletteMax = layout.bits <= 8 ? 1U << layout.bits : 256;
    if (coloursUsed > paletteMax) {
        return notValid("its palette claims " + std::to_string(coloursUsed) + " colours, more than the "
                        + std::to_string(paletteMax) + " it can have");
    }
    const std::uint32_t paletteSize = coloursUsed != 0 ? coloursUsed : layout.bits <= 8 ? paletteMax : 0;
    const qsizetype masks = layout.compression == kBitFields && infoSize == 40 ? 12 : 0;
    layout.paletteOffset = kFileHeader + infoSize + masks;
    layout.paletteSize = paletteSize;
    const qsizetype headersEnd = layout.paletteOffset + paletteEntry * paletteSize;
    layout.pixelOffset = readLe(bytes, 10, 4);
    if (layout.pixelOffset < headersEnd) {
        return notValid("its pixel data would start at byte " + std::to_string(layout.pixelOffset)
                        + ", inside its headers, which end at byte " + std::to_string(headersEnd));
    }
    if (!runLength) {
        const std::int64_t stride = (width * layout.bits + 31) / 32 * 4;
        const std::int64_t needed = std::int64_t{layout.pixelOffset} + stride * layout.height;
        if (needed > bytes.size()) {
            return cutShort("its header promises " + std::to_string(needed) + " bytes but it holds only "
                            + std::to_string(bytes.size()));
        }
    } else if (layout.pixelOffset >= bytes.size()) {
        return cutShort("its run-length data is missing");
    }
    return layout;
}

// The version 2 and 3 info headers (52 and 56 bytes) are the version 4 header (108 bytes) cut
// short after its colour masks. The toolkit's reader knows only the longer one, so the header
// is padded out to it with the fields it lacks left zero, which is what they mean when absent.
QByteArray widenedBmp(const QByteArray& bytes)
{
    constexpr qsizetype kFileHeader = 14;
    constexpr std::uint32_t kVersion4 = 108;
    const std::uint32_t infoSize = readLe(bytes, 14, 4);
    if (infoSize != 52 && infoSize != 56)
        return bytes;
    const std::uint32_t added = kVersion4 - infoSize;
    QByteArray widened
        = bytes.left(kFileHeader + infoSize) + QByteArray(added, '\0') + bytes.mid(kFileHeader + infoSize);
    auto put = [&widened](qsizetype at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            widened[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    };
    put(2, static_cast<std::uint32_t>(widened.size()));
    put(10, readLe(bytes, 10, 4) + added);
    put(14, kVersion4);
    return widened;
}

// Decodes run-length coded pixel data. The format leaves pixels untouched where a line or the
// bitmap ends early or a jump skips them, and the toolkit's reader leaves them unwritten; here
// they stay the surface's black. Data that stops before its end-of-bitmap marker is cut.
std::variant<Surface, std::string> decodeRunLength(const QByteArray& bytes, const BmpLayout& layout)
{
    std::vector<std::uint32_t> palette(layout.paletteSize);
    for (std::size_t i = 0; i < palette.size(); ++i)
        palette[i] = 0xFF000000 | (readLe(bytes, layout.paletteOffset + static_cast<qsizetype>(i) * 4, 4) & 0xFFFFFF);

    Surface surface(layout.width, layout.height);
    const bool rle8 = layout.compression == kRle8;
    qsizetype at = layout.pixelOffset;
    std::int64_t x = 0;
    std::int64_t row = 0; // counted from the bottom, as stored
    std::string badIndex;
    auto put = [&](std::uint32_t index) {
        if (index >= palette.size() && badIndex.empty())
            badIndex = notValid("its run-length data uses colour " + std::to_string(index) + " of a palette of "
                                + std::to_string(palette.size()));
        if (x < layout.width && row < layout.height && index < palette.size())
            surface.setPixel(static_cast<int>(x), static_cast<int>(layout.height - 1 - row), palette[index]);
        ++x;
    };
    auto byteAt = [&](qsizetype i) { return static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[i])); };
    const std::string cut = cutShort("its run-length data stops before the end-of-bitmap marker");
    for (;;) {
        if (!badIndex.empty())
            return badIndex;
        if (at + 2 > bytes.size())
            return cut;
        const std::uint32_t count = byteAt(at);
        const std::uint32_t code = byteAt(at + 1);
        at += 2;
        if (count > 0) { // a run of one index, or of two alternating ones
            for (std::uint32_t i = 0; i < count; ++i)
                put(rle8 ? code : (i % 2 == 0 ? code >> 4 : code & 0xF));
        } else if (code == 0) { // end of line
            x = 0;
            ++row;
        } else if (code == 1) { // end of bitmap
            return surface;
        } else if (code == 2) { // jump right and up
            if (at + 2 > bytes.size())
                return cut;
            x += byteAt(at);
            row += byteAt(at + 1);
            at += 2;
        } else { // literal pixels, padded to a whole 16-bit word
            const qsizetype dataBytes = rle8 ? code : (code + 1) / 2;
            if (at + dataBytes > bytes.size())
                return cut;
            for (std::uint32_t i = 0; i < code; ++i) {
                const std::uint32_t b = byteAt(at + (rle8 ? i : i / 2));
                put(rle8 ? b : (i % 2 == 0 ? b >> 4 : b & 0xF));
            }
            at += (dataBytes + 1) / 2 * 2;
        }
    }
}

// ---- JPEG ----------------------------------------------------------------------------------

// Follows the JPEG's segments by their lengths to the end-of-image marker. Searching the raw
// bytes for that marker finds the one of an embedded thumbnail, or a comment's. Inside the
// coded data after a start-of-scan, a 0xFF is followed by 0x00 or a restart marker, so the next
// other marker ends the scan.
std::string jpegProblem(const QByteArray& bytes)
{
    const std::string cut = cutShort("the JPEG data stops before the end of the picture");
    auto at = [&](qsizetype i) { return static_cast<std::uint8_t>(bytes[i]); };
    qsizetype i = 2; // past the start-of-image marker
    bool scanned = false;
    for (;;) {
        if (i >= bytes.size())
            return cut;
        if (at(i) != 0xFF)
            return notValid("its JPEG data is garbled: a segment does not start where the one before ends");
        while (i < bytes.size() && at(i) == 0xFF)
            ++i; // fill bytes
        if (i >= bytes.size())
            return cut;
        const int marker = at(i++);
        if (marker == 0xD9)
            return scanned ? std::string() : notValid("its JPEG data ends before any picture data");
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue; // markers without a length
        if (i + 2 > bytes.size())
            return cut;
        const qsizetype length = (qsizetype{at(i)} << 8) | at(i + 1);
        if (length < 2)
            return notValid("its JPEG data is garbled: a segment gives a length of " + std::to_string(length));
        i += length;
        if (i > bytes.size())
            return cut;
        if (marker != 0xDA)
            continue;
        scanned = true;
        for (;; ++i) {
            if (i + 1 >= bytes.size())
                return cut;
            if (at(i) == 0xFF && at(i + 1) != 0x00 && !(at(i + 1) >= 0xD0 && at(i + 1) <= 0xD7) && at(i + 1) != 0xFF)
                break;
        }
    }
}

// ---- decoding ------------------------------------------------------------------------------

std::string decoderReason(const QImageReader& reader)
{
    if (reader.error() == QImageReader::UnknownError)
        return "its picture data cannot be decoded";
    return reader.errorString().toStdString();
}

// Decodes with the toolkit's reader, whose opaque format is the surface's own: 0xFFRRGGBB.
std::variant<Surface, std::string> decodeWithReader(const QByteArray& bytes, const QByteArray& format,
                                                    const std::optional<BmpLayout>& bmp)
{
    QBuffer buffer;
    buffer.setData(bmp ? widenedBmp(bytes) : bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    // The BMP reader reports a top-down picture's height as negative; the checked header says.
    const QSize size = bmp ? QSize(bmp->width, bmp->height) : reader.size();
    if (!size.isValid() || size.isEmpty())
        return notValid(decoderReason(reader));
    if (std::string large = tooLarge(size.width(), size.height()); !large.empty())
        return large;

    const QImage image = reader.read().convertToFormat(QImage::Format_RGB32);
    if (image.isNull())
        return notValid(decoderReason(reader));
    if (image.size() != size)
        return notValid("its picture data cannot be decoded");
    Surface surface(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y) {
        const auto* from = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        auto to = surface.row(y);
        std::copy_n(from, to.size(), to.data());
    }
    return surface;
}

bool startsWith(const QByteArray& bytes, std::string_view magic)
{
    return bytes.startsWith(QByteArrayView(magic.data(), static_cast<qsizetype>(magic.size())));
}

} // namespace

std::variant<Surface, std::string> DecodePicture(const QByteArray& bytes)
{
    QByteArray format;
    if (startsWith(bytes, "BM"))
        format = "bmp";
    else if (startsWith(bytes, "\xFF\xD8\xFF"))
        format = "jpeg";
    else if (bytes.isEmpty())
        return notValid("the file is empty");
    else if (startsWith(bytes, "\x89PNG"))
        return notValid("it holds PNG data, and only BMP and JPEG pictures are read");
    else
        return notValid("it is neither a BMP nor a JPEG file");

    std::optional<BmpLayout> bmp;
    if (format == "bmp") {
        auto layout = readBmpHeaders(bytes);
        if (auto* problem = std::get_if<std::string>(&layout))
            return std::move(*problem);
        bmp = std::get<BmpLayout>(layout);
    } else if (std::string problem = jpegProblem(bytes); !problem.empty()) {
        return problem;
    }

    if (bmp && (bmp->compression == kRle8 || bmp->compression == kRle4))
        return decodeRunLength(bytes, *bmp);
    return decodeWithReader(bytes, format, bmp);
}

std::variant<Surface, LoadError> LoadPicture(const std::filesystem::path& path)
{
    auto bytes = readPictureFile(path);
    if (auto* problem = std::get_if<std::string>(&bytes))
        return LoadError{path, std::move(*problem)};
    auto decoded = DecodePicture(std::get<QByteArray>(bytes));
    if (auto* problem = std::get_if<std::string>(&decoded))
        return LoadError{path, std::move(*problem)};
    return std::move(std::get<Surface>(decoded));
}

} // namespace velkrin
