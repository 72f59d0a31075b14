// SPDX-License-Identifier: MIT
#pragma once

// Picture files, good and hostile, as the loader meets them on disk: the BMPs written byte by
// byte, JPEGs from the toolkit's writer and by hand. Shared by the loader's tests, the memory
// checker's run and the fuzzer's seed corpus.

#include "bad_files.h"
#include "bmp_files.h"
#include "jpeg_files.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QString>

#include <vector>

namespace velkrin::testing {

inline QImage patternImage(int width, int height, int colours)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, kPatternColours[static_cast<std::size_t>(patternIndex(x, y, colours))]);
    return image;
}

inline QImage toImage(const Surface& surface)
{
    QImage image(surface.width(), surface.height(), QImage::Format_RGB32);
    for (int y = 0; y < surface.height(); ++y)
        for (int x = 0; x < surface.width(); ++x)
            image.setPixel(x, y, surface.pixel(x, y));
    return image;
}

inline Bytes jpegOf(const QImage& image, bool progressive, bool grey)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(90);
    writer.setProgressiveScanWrite(progressive);
    writer.write(grey ? image.convertToFormat(QImage::Format_Grayscale8) : image);
    return toBytes(bytes);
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
    auto bmp = [&](const QString& name, BmpFormat format) {
        files.push_back({name, toQByteArray(patternBmp(w, h, format)), toImage(patternSurface(w, h, format)), {}});
    };
    for (const int bits : {1, 4, 8, 24})
        for (const int header : {12, 40, 52, 56, 108, 124})
            bmp(QStringLiteral("bmp-%1bit-header%2.bmp").arg(bits).arg(header), {header, bits});
    bmp(QStringLiteral("bmp-32bit.bmp"), {40, 32});
    bmp(QStringLiteral("bmp-32bit-bitfields.bmp"), {40, 32, 3});
    bmp(QStringLiteral("bmp-32bit-bitfields-v2.bmp"), {52, 32, 3});
    bmp(QStringLiteral("bmp-32bit-bitfields-v5.bmp"), {124, 32, 3});
    bmp(QStringLiteral("bmp-16bit-555.bmp"), {40, 16});
    bmp(QStringLiteral("bmp-16bit-565-bitfields.bmp"), {40, 16, 3});
    bmp(QStringLiteral("bmp-32bit-bitfields-v3.bmp"), {56, 32, 3});
    bmp(QStringLiteral("bmp-os2-v2-header64.bmp"), {64, 24});
    bmp(QStringLiteral("bmp-top-down-24bit.bmp"), {40, 24, 0, true});
    bmp(QStringLiteral("bmp-top-down-8bit.bmp"), {40, 8, 0, true});
    bmp(QStringLiteral("bmp-top-down-v5-32bit.bmp"), {124, 32, 0, true});
    bmp(QStringLiteral("bmp-rle8.bmp"), {40, 8, 1});
    bmp(QStringLiteral("bmp-rle4.bmp"), {40, 4, 2});
    // The format says an early end of the bitmap leaves the rest untouched; untouched is black.
    bmp(QStringLiteral("bmp-rle8-early-end.bmp"), {40, 8, 1, false, 3});
    bmp(QStringLiteral("bmp-rle4-early-end.bmp"), {40, 4, 2, false, 2});
    files.push_back({QStringLiteral("bmp-4096-wide.bmp"),
                     toQByteArray(patternBmp(4096, 1, {40, 8})),
                     toImage(patternSurface(4096, 1, {40, 8})),
                     {}});

    const QImage scene = patternImage(48, 40, 16);
    auto jpeg = [&](const char* name, const Bytes& bytes, QImage expected = {}) {
        files.push_back({QString::fromLatin1(name), toQByteArray(bytes), expected, {}});
    };
    QImage grey(80, 8, QImage::Format_RGB32);
    grey.fill(kRestartJpegPixel);
    const Bytes baseline = jpegOf(scene, false, false);
    jpeg("jpeg-baseline.jpg", baseline);
    jpeg("jpeg-progressive.jpg", jpegOf(scene, true, false));
    jpeg("jpeg-greyscale.jpg", jpegOf(scene, false, true));
    jpeg("jpeg-restart-markers.jpg", restartJpeg(10), grey);
    jpeg("jpeg-with-thumbnail.jpg", withThumbnail(baseline, jpegOf(patternImage(8, 8, 16), false, false)));
    jpeg("jpeg-comment-holding-an-end-marker.jpg", withSegment(baseline, 0xFE, {0xFF, 0xD9, ' '}));
    return files;
}

// Files that must be refused, with a part of the reason each must give.
inline std::vector<CorpusFile> hostilePictures()
{
    std::vector<CorpusFile> files;
    auto add = [&](const QString& name, const Bytes& bytes, const QString& reason) {
        files.push_back({name, toQByteArray(bytes), {}, reason});
    };
    for (const BrokenFile& file : brokenBmps())
        add(QString::fromStdString(file.name), file.bytes, QString::fromStdString(file.reason));

    const Bytes jpeg = jpegOf(patternImage(48, 40, 16), false, false);
    const Bytes thumbnailed = withThumbnail(jpeg, jpegOf(patternImage(8, 8, 16), false, false));
    add(QStringLiteral("jpeg-cut.jpg"), firstBytes(jpeg, jpeg.size() / 2), QStringLiteral("cut short"));
    add(QStringLiteral("jpeg-with-thumbnail-cut.jpg"), firstBytes(thumbnailed, thumbnailed.size() - jpeg.size() / 2),
        QStringLiteral("cut short"));
    const Bytes commented = withSegment(jpeg, 0xFE, {0xFF, 0xD9, ' '});
    add(QStringLiteral("jpeg-with-end-marker-in-comment-cut.jpg"),
        firstBytes(commented, commented.size() - jpeg.size() / 2), QStringLiteral("cut short"));
    const Bytes progressive = jpegOf(patternImage(48, 40, 16), true, false);
    add(QStringLiteral("jpeg-progressive-cut.jpg"), firstBytes(progressive, progressive.size() * 2 / 3),
        QStringLiteral("cut short"));
    add(QStringLiteral("jpeg-segment-past-the-end.jpg"), {0xFF, 0xD8, 0xFF, 0xE0, 0xFF, 0xFF},
        QStringLiteral("cut short"));
    add(QStringLiteral("jpeg-no-scan.jpg"), {0xFF, 0xD8, 0xFF, 0xD9}, QStringLiteral("not a valid picture"));
    add(QStringLiteral("jpeg-4097-wide.jpg"), jpegClaiming(jpeg, 4097, 40), QStringLiteral("too large: 4097 x 40"));
    add(QStringLiteral("jpeg-0-high.jpg"), jpegClaiming(jpeg, 48, 0), QStringLiteral("size of 48 x 0"));
    return files;
}

} // namespace velkrin::testing
