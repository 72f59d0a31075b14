#pragma once

// Picture files made here, byte by byte: every BMP header version and depth the loader must
// read, and files that are broken in the ways decoders mishandle. Shared by the loader's tests,
// the memory-checker run and the fuzzer's seed corpus.

#include "bad_files.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace velkrin::testing {

// Sixteen colours whose 8-bit values survive any of the depths written below.
inline constexpr std::array<std::uint32_t, 16> kPatternColours = {
    0xFF000000, 0xFFFFFFFF, 0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0xFFFF00FF, 0xFF00FFFF,
    0xFF848484, 0xFF840000, 0xFF008400, 0xFF000084, 0xFF848400, 0xFF840084, 0xFF008484, 0xFFFF8484,
};

// Runs of three, shifted a step on each row, so run-length coding has runs to find and the
// picture is not the same upside down.
inline int patternIndex(int x, int y, int colours)
{
    return (x / 3 + y * 2 + y / 3) % colours;
}

inline QImage patternImage(int width, int height, int colours)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, kPatternColours[static_cast<std::size_t>(patternIndex(x, y, colours))]);
    return image;
}

struct BmpFormat {
    int header = 40;      // 12, 40, 52, 56, 64, 108 or 124 bytes
    int bits = 24;        // 1, 4, 8, 16, 24 or 32
    int compression = 0;  // 0 none, 1 RLE8, 2 RLE4, 3 bit fields
    bool topDown = false; // a negative height: the first row stored is the top one
    int rleRows = -1;     // run-length data for only this many rows, then the end of the bitmap
};

class ByteWriter {
public:
    void le(std::uint32_t value, int size)
    {
        for (int i = 0; i < size; ++i)
            bytes.append(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
    void byte(int value) { bytes.append(static_cast<char>(value)); }
    void putLe(qsizetype at, std::uint32_t value, int size)
    {
        for (int i = 0; i < size; ++i)
            bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
    QByteArray bytes;
};

// A BMP of the pattern in `width` x `height`, written in `format`.
inline QByteArray patternBmp(int width, int height, BmpFormat format)
{
    const int colours = format.bits <= 8 ? std::min(16, 1 << format.bits) : 16;
    const bool indexed = format.bits <= 8;
    ByteWriter w;
    w.byte('B');
    w.byte('M');
    w.le(0, 4); // file size, filled in below
    w.le(0, 4);
    w.le(0, 4); // pixel offset, filled in below
    w.le(static_cast<std::uint32_t>(format.header), 4);
    const std::uint32_t rowsSigned = static_cast<std::uint32_t>(format.topDown ? -height : height);
    if (format.header == 12) {
        w.le(static_cast<std::uint32_t>(width), 2);
        w.le(rowsSigned, 2);
        w.le(1, 2);
        w.le(static_cast<std::uint32_t>(format.bits), 2);
    } else {
        w.le(static_cast<std::uint32_t>(width), 4);
        w.le(rowsSigned, 4);
        w.le(1, 2);
        w.le(static_cast<std::uint32_t>(format.bits), 2);
        w.le(static_cast<std::uint32_t>(format.compression), 4);
        w.le(0, 4);    // image size: may be 0 when not compressed
        w.le(2835, 4); // 72 dots per inch
        w.le(2835, 4);
        w.le(indexed ? static_cast<std::uint32_t>(colours) : 0, 4); // colours used
        w.le(0, 4);
        const bool fields = format.compression == 3;
        const std::uint32_t red = format.bits == 16 ? 0xF800 : 0xFF0000;
        const std::uint32_t green = format.bits == 16 ? 0x07E0 : 0xFF00;
        const std::uint32_t blue = format.bits == 16 ? 0x001F : 0xFF;
        if (format.header >= 52 && format.header != 64) {
            w.le(fields ? red : 0, 4);
            w.le(fields ? green : 0, 4);
            w.le(fields ? blue : 0, 4);
        }
        if (format.header >= 56 && format.header != 64)
            w.le(0, 4); // alpha mask
        while (w.bytes.size() < 14 + format.header)
            w.byte(0); // colour space, end points, gamma, intent, profile: all unused
        if (fields && format.header == 40) {
            w.le(red, 4);
            w.le(green, 4);
            w.le(blue, 4);
        }
    }
    if (indexed) {
        // The oldest header cannot say how many colours are used: its palette is always full.
        const int entries = format.header == 12 ? 1 << format.bits : colours;
        for (int i = 0; i < entries; ++i) {
            const std::uint32_t c = i < colours ? kPatternColours[static_cast<std::size_t>(i)] : 0;
            w.le(c & 0xFFFFFF, 3);
            if (format.header != 12)
                w.byte(0);
        }
    }
    w.putLe(10, static_cast<std::uint32_t>(w.bytes.size()), 4);

    auto fileRow = [&](int r) { return format.topDown ? r : height - 1 - r; };
    if (format.compression == 1 || format.compression == 2) {
        const int rows = format.rleRows < 0 ? height : format.rleRows;
        for (int r = 0; r < rows; ++r) {
            const int y = fileRow(r);
            for (int x = 0; x < width;) {
                const int index = patternIndex(x, y, colours);
                int run = 1;
                while (x + run < width && run < 255 && patternIndex(x + run, y, colours) == index)
                    ++run;
                w.byte(run);
                w.byte(format.compression == 1 ? index : (index << 4) | index);
                x += run;
            }
            if (r + 1 < rows) {
                w.byte(0);
                w.byte(0);
            }
        }
        w.byte(0);
        w.byte(1);
    } else {
        for (int r = 0; r < height; ++r) {
            const int y = fileRow(r);
            const qsizetype start = w.bytes.size();
            int acc = 0;
            int filled = 0;
            for (int x = 0; x < width; ++x) {
                const int index = patternIndex(x, y, colours);
                const std::uint32_t c = kPatternColours[static_cast<std::size_t>(index)];
                const std::uint32_t r8 = (c >> 16) & 0xFF, g8 = (c >> 8) & 0xFF, b8 = c & 0xFF;
                if (indexed) {
                    acc = (acc << format.bits) | index;
                    filled += format.bits;
                    if (filled == 8) {
                        w.byte(acc);
                        acc = filled = 0;
                    }
                } else if (format.bits == 16) {
                    w.le(format.compression == 3 ? ((r8 >> 3) << 11) | ((g8 >> 2) << 5) | (b8 >> 3)
                                                 : ((r8 >> 3) << 10) | ((g8 >> 3) << 5) | (b8 >> 3),
                         2);
                } else {
                    w.le(c & 0xFFFFFF, 3);
                    if (format.bits == 32)
                        w.byte(0);
                }
            }
            if (filled > 0)
                w.byte(acc << (8 - filled));
            while ((w.bytes.size() - start) % 4 != 0)
                w.byte(0);
        }
    }
    w.putLe(2, static_cast<std::uint32_t>(w.bytes.size()), 4);
    return w.bytes;
}

// The picture a pattern BMP of this format must load as; rows the run-length data leaves out are
// black.
inline QImage patternExpected(int width, int height, BmpFormat format)
{
    QImage image = patternImage(width, height, format.bits <= 8 ? std::min(16, 1 << format.bits) : 16);
    if (format.rleRows >= 0)
        for (int r = format.rleRows; r < height; ++r)
            for (int x = 0; x < width; ++x)
                image.setPixel(x, format.topDown ? r : height - 1 - r, 0xFF000000);
    return image;
}

inline QByteArray jpegOf(const QImage& image, bool progressive, bool grey)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(90);
    writer.setProgressiveScanWrite(progressive);
    writer.write(grey ? image.convertToFormat(QImage::Format_Grayscale8) : image);
    return bytes;
}

// The JPEG with a segment inserted after its start-of-image marker.
inline QByteArray withSegment(const QByteArray& jpeg, int marker, const QByteArray& payload)
{
    ByteWriter w;
    w.byte(0xFF);
    w.byte(marker);
    const int length = static_cast<int>(payload.size()) + 2;
    w.byte(length >> 8);
    w.byte(length & 0xFF);
    return jpeg.left(2) + w.bytes + payload + jpeg.mid(2);
}

// The JPEG as a camera writes it: an EXIF block holding a small JPEG thumbnail, whose own end
// marker comes long before the picture's.
inline QByteArray withThumbnail(const QByteArray& jpeg)
{
    return withSegment(jpeg, 0xE1, QByteArray("Exif\0\0", 6) + jpegOf(patternImage(8, 8, 16), false, false));
}

struct CorpusFile {
    QString name;
    QByteArray bytes;
    QImage expected; // for a picture that must load: its pixels, or null to take Qt's own reading
    QString reason;  // for a file that must be refused: a part of the reason given
};

// Pictures that must load, with the pixels they must load as.
inline std::vector<CorpusFile> goodPictures()
{
    std::vector<CorpusFile> files;
    const int w = 13, h = 7; // odd, so every row needs padding
    auto bmp = [&](const char* name, BmpFormat format, bool exact = true) {
        files.push_back({QString::fromLatin1(name),
                         patternBmp(w, h, format),
                         exact ? patternExpected(w, h, format) : QImage(),
                         {}});
    };
    for (const int bits : {1, 4, 8, 24})
        for (const int header : {12, 40, 52, 56, 108, 124})
            bmp(qPrintable(QStringLiteral("bmp-%1bit-header%2.bmp").arg(bits).arg(header)), {header, bits});
    bmp("bmp-32bit.bmp", {40, 32});
    bmp("bmp-32bit-bitfields.bmp", {40, 32, 3});
    bmp("bmp-32bit-bitfields-v5.bmp", {124, 32, 3});
    bmp("bmp-16bit-555.bmp", {40, 16}, false);
    bmp("bmp-16bit-565-bitfields.bmp", {40, 16, 3}, false);
    bmp("bmp-os2-v2-header64.bmp", {64, 24});
    bmp("bmp-top-down-24bit.bmp", {40, 24, 0, true});
    bmp("bmp-top-down-8bit.bmp", {40, 8, 0, true});
    bmp("bmp-top-down-v5-32bit.bmp", {124, 32, 0, true});
    bmp("bmp-rle8.bmp", {40, 8, 1});
    bmp("bmp-rle4.bmp", {40, 4, 2});
    // The format says an early end of the bitmap leaves the rest untouched; untouched is black.
    bmp("bmp-rle8-early-end.bmp", {40, 8, 1, false, 3});
    bmp("bmp-rle4-early-end.bmp", {40, 4, 2, false, 2});

    const QImage scene = patternImage(48, 40, 16);
    auto jpeg = [&](const char* name, const QByteArray& bytes) {
        files.push_back({QString::fromLatin1(name), bytes, {}, {}});
    };
    jpeg("jpeg-baseline.jpg", jpegOf(scene, false, false));
    jpeg("jpeg-progressive.jpg", jpegOf(scene, true, false));
    jpeg("jpeg-greyscale.jpg", jpegOf(scene, false, true));
    jpeg("jpeg-with-thumbnail.jpg", withThumbnail(jpegOf(scene, false, false)));
    jpeg("jpeg-comment-holding-an-end-marker.jpg",
         withSegment(jpegOf(scene, false, false), 0xFE, QByteArray("\xFF\xD9 ", 3)));
    return files;
}

// Files that must be refused, with a part of the reason each must give.
inline std::vector<CorpusFile> hostilePictures()
{
    std::vector<CorpusFile> files;
    auto add = [&](const char* name, const QByteArray& bytes, const char* reason) {
        files.push_back({QString::fromLatin1(name), bytes, {}, QString::fromLatin1(reason)});
    };
    const QByteArray good = patternBmp(13, 7, {});
    auto patched = [](QByteArray bytes, int at, std::uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
        return bytes;
    };
    add("bmp-header-size-0.bmp", patched(good, 14, 0, 4), "unknown size");
    add("bmp-header-size-20.bmp", patched(good, 14, 20, 4), "unknown size");
    add("bmp-header-size-huge.bmp", patched(good, 14, 0x7FFFFFFF, 4), "unknown size");
    add("bmp-27-bytes.bmp", QByteArray("BM\x1b\0\0\0\0\0\0\0\x1a\0\0\0\x0c\0\0\0\x1b\x0a\x26\x0a\x01\0\x18\0\0", 27),
        "cut short");
    add("bmp-pixels-inside-headers.bmp", patched(good, 10, 20, 4), "inside its headers");
    add("bmp-pixels-past-the-end.bmp", patched(good, 10, 100000, 4), "cut short");
    add("bmp-planes-2.bmp", patched(good, 26, 2, 2), "planes");
    add("bmp-7-bits.bmp", patched(good, 28, 7, 2), "colour depth");
    add("bmp-width-0.bmp", patched(good, 18, 0, 4), "size of 0 x 7");
    add("bmp-height-0.bmp", patched(good, 22, 0, 4), "size of 13 x 0");
    add("bmp-negative-width.bmp", patched(good, 18, static_cast<std::uint32_t>(-13), 4), "size of -13 x 7");
    add("bmp-jpeg-inside.bmp", patched(good, 30, 4, 4), "compression");
    add("bmp-rle8-in-24-bits.bmp", patched(good, 30, 1, 4), "compression");
    const QByteArray indexed = patternBmp(13, 7, {40, 8});
    add("bmp-palette-of-4000-colours.bmp", patched(indexed, 46, 4000, 4), "palette");
    const QByteArray rle8 = patternBmp(13, 7, {40, 8, 1});
    add("bmp-rle8-cut.bmp", rle8.left(rle8.size() - 9), "cut short");
    add("bmp-rle8-no-end-marker.bmp", rle8.left(rle8.size() - 2), "cut short");
    add("bmp-rle8-colour-outside-the-palette.bmp", patched(rle8, 46, 2, 4), "of a palette of 2");
    const QByteArray rle4 = patternBmp(13, 7, {40, 4, 2});
    add("bmp-rle4-cut.bmp", rle4.left(rle4.size() - 5), "cut short");
    add("bmp-rle8-top-down.bmp", patched(rle8, 22, static_cast<std::uint32_t>(-7), 4), "top-down");
    const QByteArray v5 = patternBmp(13, 7, {124, 24});
    add("bmp-v5-cut-in-header.bmp", v5.left(60), "inside its BMP header");

    const QByteArray jpeg = jpegOf(patternImage(48, 40, 16), false, false);
    const QByteArray thumbnailed = withThumbnail(jpeg);
    add("jpeg-cut.jpg", jpeg.left(jpeg.size() / 2), "cut short");
    add("jpeg-with-thumbnail-cut.jpg", thumbnailed.left(thumbnailed.size() - jpeg.size() / 2), "cut short");
    const QByteArray commented = withSegment(jpeg, 0xFE, QByteArray("\xFF\xD9 ", 3));
    add("jpeg-with-end-marker-in-comment-cut.jpg", commented.left(commented.size() - jpeg.size() / 2), "cut short");
    const QByteArray progressive = jpegOf(patternImage(48, 40, 16), true, false);
    add("jpeg-progressive-cut.jpg", progressive.left(progressive.size() * 2 / 3), "cut short");
    add("jpeg-segment-past-the-end.jpg", jpeg.left(4) + QByteArray("\xFF\xFF", 2), "cut short");
    add("jpeg-no-scan.jpg", QByteArray("\xFF\xD8\xFF\xD9", 4), "not a valid picture");
    return files;
}

} // namespace velkrin::testing
