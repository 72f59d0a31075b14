// SPDX-License-Identifier: MIT
#pragma once

// Where the tests find the pictures, and the frame the scene must show, worked out from the
// picture files with the mask formula rather than by the program's own composition.

#include "files.h"
#include "mask_formula.h"

#include <QImage>
#include <QString>

namespace velkrin::testing {

// The scene with the sprite facing `facing` at (x, y); a null image where a picture is unreadable.
inline QImage ExpectedFrame(const QString& folder, int x, int y, const QString& facing)
{
    auto load = [&folder](const QString& name) {
        return QImage(folder + QLatin1Char('/') + name).convertToFormat(QImage::Format_RGB32);
    };
    QImage frame = load(QStringLiteral("back.jpg"));
    const QImage mask = load(QLatin1Char('m') + facing + QStringLiteral(".bmp"));
    const QImage sprite = load(facing + QStringLiteral(".bmp"));
    if (frame.isNull() || mask.isNull() || sprite.isNull())
        return {};
    // A background smaller than the sprite's reach cuts the sprite off at its edges.
    for (int j = 0; j < sprite.height() && y + j < frame.height(); ++j)
        for (int i = 0; i < sprite.width() && x + i < frame.width(); ++i)
            frame.setPixel(x + i, y + j, Masked(frame.pixel(x + i, y + j), mask.pixel(i, j), sprite.pixel(i, j)));
    return frame;
}

// The same with the pictures the build made for the tests.
inline QImage ExpectedFrame(int x, int y, const char* facing)
{
    return ExpectedFrame(QCoreApplication::applicationDirPath(), x, y, QLatin1String(facing));
}

} // namespace velkrin::testing
