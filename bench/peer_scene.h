// SPDX-License-Identifier: MIT
#pragma once

// The scene of the benchmark peers: the program's own pictures, composed the program's way
// (restore the whole scene, merge the mask with (NOT s) OR d, the sprite with s AND d), in
// plain loops. The arrow keys move the sprite 16 pixels within the program's bounds.

#include <QCoreApplication>
#include <QImage>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

class PeerScene {
public:
    static constexpr int kWidth = 240;
    static constexpr int kHeight = 180;
    static constexpr int kSprite = 32;

    enum Key { kLeft, kRight, kUp, kDown };

    // Pictures come from the folder of the running program, as the program's own do.
    explicit PeerScene(const char* folder)
    {
        background_ = load(folder, "back.jpg");
        const char* names[4][2] = {
            {"mleft.bmp", "left.bmp"}, {"mright.bmp", "right.bmp"}, {"mup.bmp", "up.bmp"}, {"mdown.bmp", "down.bmp"}};
        for (int i = 0; i < 4; ++i) {
            masks_[i] = load(folder, names[i][0]);
            sprites_[i] = load(folder, names[i][1]);
        }
    }

    [[nodiscard]] bool valid() const { return background_.size() == std::size_t{kWidth * kHeight}; }

    void press(Key key)
    {
        facing_ = key;
        if (key == kLeft)
            x_ = std::max(0, x_ - 16);
        else if (key == kRight)
            x_ = std::min(208, x_ + 16);
        else if (key == kUp)
            y_ = std::max(0, y_ - 16);
        else
            y_ = std::min(144, y_ + 16);
    }

    // Composes the frame into `frame`, whose rows are `stride` pixels apart.
    void compose(std::uint32_t* frame, int stride) const
    {
        for (int y = 0; y < kHeight; ++y)
            std::memcpy(frame + y * stride, background_.data() + y * kWidth, kWidth * 4);
        const auto& mask = masks_[facing_];
        const auto& sprite = sprites_[facing_];
        for (int j = 0; j < kSprite; ++j) {
            std::uint32_t* row = frame + (y_ + j) * stride + x_;
            for (int i = 0; i < kSprite; ++i)
                row[i] = (~mask[static_cast<std::size_t>(j * kSprite + i)] | row[i])
                    & sprite[static_cast<std::size_t>(j * kSprite + i)];
        }
    }

private:
    static std::vector<std::uint32_t> load(const char* folder, const char* name)
    {
        const QImage image = QImage(QString::fromLocal8Bit(folder) + QLatin1Char('/') + QLatin1String(name))
                                 .convertToFormat(QImage::Format_RGB32);
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(image.width() * image.height()));
        for (int y = 0; y < image.height(); ++y)
            std::memcpy(pixels.data() + y * image.width(), image.constScanLine(y),
                        static_cast<std::size_t>(image.width()) * 4);
        return pixels;
    }

    std::vector<std::uint32_t> background_;
    std::vector<std::uint32_t> masks_[4];
    std::vector<std::uint32_t> sprites_[4];
    int x_ = 0;
    int y_ = 0;
    Key facing_ = kRight;
};
