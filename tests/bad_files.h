// SPDX-License-Identifier: MIT
#pragma once

// Contents of broken picture files, shared by the tests of the loader and of the program.

#include "files.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstdint>

namespace velkrin::testing {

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

} // namespace velkrin::testing
