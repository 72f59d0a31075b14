#pragma once

// Contents of broken picture files, shared by the tests of the loader and of the program.

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QString>

#include <cstdint>

namespace velkrin::testing {

inline QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Bytes from a fixed seed, so a failure can be repeated.
inline QByteArray noise(int size)
{
    QByteArray bytes(size, '\0');
    std::uint32_t v = 7;
    for (char& c : bytes) {
        v = v * 1103515245U + 12345U;
        c = static_cast<char>(v >> 24);
    }
    return bytes;
}

inline QByteArray pngPicture()
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImage(32, 32, QImage::Format_RGB32).save(&buffer, "PNG");
    return png;
}

// A 24-bit BMP header that claims a picture of the given size but carries no pixels.
inline QByteArray bmpHeader(std::int32_t width, std::int32_t height)
{
    QByteArray b(54, '\0');
    auto put = [&b](int at, std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    b[0] = 'B';
    b[1] = 'M';
    put(2, 54, 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, static_cast<std::uint32_t>(width), 4);
    put(22, static_cast<std::uint32_t>(height), 4);
    put(26, 1, 2);
    put(28, 24, 2);
    return b;
}

// A baseline JPEG with its frame header rewritten to claim another size.
inline QByteArray jpegClaiming(QByteArray jpeg, int width, int height)
{
    const qsizetype sof = jpeg.indexOf(QByteArrayView("\xFF\xC0", 2));
    if (sof < 0)
        qFatal("the JPEG has no baseline frame header");
    jpeg[sof + 5] = static_cast<char>(height >> 8);
    jpeg[sof + 6] = static_cast<char>(height & 0xFF);
    jpeg[sof + 7] = static_cast<char>(width >> 8);
    jpeg[sof + 8] = static_cast<char>(width & 0xFF);
    return jpeg;
}

} // namespace velkrin::testing
