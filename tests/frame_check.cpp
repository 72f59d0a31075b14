// SPDX-License-Identifier: MIT
// Looks for the expected frame in a screenshot of the main window.
//
//   frame_check [--anywhere] [--within N] <screenshot.png> <picture folder> <x> <y> <facing>
//
// The expected frame is worked out from the picture files with the mask formula. The scene
// must appear, pixel for pixel, 4 pixels from the window's left edge as the layout puts it;
// with --anywhere, anywhere in a screenshot of a whole screen. A screenshot with an alpha
// channel must show the scene opaque. --within N lets each channel differ by up to N, for a
// display of fewer than 8 bits a channel.

#include "expected_frame.h"

#include <QCoreApplication>
#include <QImage>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

QImage load(const std::string& path)
{
    QImage image(QString::fromStdString(path));
    if (image.isNull())
        std::fprintf(stderr, "frame_check: cannot read %s\n", path.c_str());
    return image;
}

bool matchesAt(const QImage& shot, const QImage& frame, int ox, int oy, int within)
{
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            const QRgb seen = shot.pixel(ox + x, oy + y);
            const QRgb want = frame.pixel(x, y);
            if (within == 0 ? seen != want
                            : qAlpha(seen) != qAlpha(want) || std::abs(qRed(seen) - qRed(want)) > within
                        || std::abs(qGreen(seen) - qGreen(want)) > within
                        || std::abs(qBlue(seen) - qBlue(want)) > within)
                return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    const bool anywhere = argc > 1 && std::string(argv[1]) == "--anywhere";
    if (anywhere) {
        --argc;
        ++argv;
    }
    int within = 0;
    if (argc > 2 && std::string(argv[1]) == "--within") {
        within = std::stoi(argv[2]);
        argc -= 2;
        argv += 2;
    }
    if (argc != 6) {
        std::fprintf(stderr,
                     "usage: frame_check [--anywhere] [--within N] <screenshot> <picture folder> <x> <y> <facing>\n");
        return 2;
    }
    const std::string dir = argv[2];
    const int x0 = std::stoi(argv[3]);
    const int y0 = std::stoi(argv[4]);
    const std::string facing = argv[5];
    // Where the screenshot has alpha, its pixels are compared with it: a scene that reaches the
    // display transparent shows as wrong.
    const QImage raw = load(argv[1]);
    const QImage shot = raw.convertToFormat(raw.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (shot.isNull())
        return 2;
    const QImage frame
        = velkrin::testing::ExpectedFrame(QString::fromStdString(dir), x0, y0, QString::fromStdString(facing));
    if (frame.isNull()) {
        std::fprintf(stderr, "frame_check: cannot read the pictures in %s\n", dir.c_str());
        return 2;
    }

    // The menu bar's height depends on the font, so the scene's row is searched for.
    constexpr int kSceneLeft = 4;
    const int lastX = anywhere ? shot.width() - frame.width() : kSceneLeft;
    const int lastY = anywhere ? shot.height() - frame.height() : std::min(80, shot.height() - frame.height());
    for (int oy = 0; oy <= lastY; ++oy) {
        for (int ox = anywhere ? 0 : kSceneLeft; ox <= lastX; ++ox) {
            if (matchesAt(shot, frame, ox, oy, within)) {
                std::printf("frame_check: scene found at (%d, %d), sprite %s at (%d, %d)\n", ox, oy, facing.c_str(), x0,
                            y0);
                return 0;
            }
        }
    }
    std::fprintf(stderr, "frame_check: the screenshot does not show the expected frame\n");
    return 1;
}
