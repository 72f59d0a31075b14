#pragma once

// The page's controls: the scene's picture boxes and labels in plain memory, which the page
// shows on canvases and in text.

#include "scene/controls.h"
#include "scene/rect.h"
#include "scene/surface.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velkrin {

// A picture box the page shows on a canvas: its image, what the canvas shows, and the same
// pixels as the canvas takes them (R, G, B, A bytes). Only what changed is converted and put.
class CanvasPictureBox final : public PictureBox {
public:
    Surface& Image() override { return image_; }
    const Surface& Image() const override { return image_; }
    void SetPicture(Surface picture) override
    {
        image_ = std::move(picture);
        presented_ = image_;
        rgba_.assign(static_cast<std::size_t>(image_.width()) * static_cast<std::size_t>(image_.height()) * 4, 0);
        convert(image_.bounds());
        dirty_ = image_.bounds();
    }
    double ScaleWidth() const override { return image_.width(); }
    double ScaleHeight() const override { return image_.height(); }

    void Refresh() override
    {
        const Rect changed = changedSincePresented();
        if (changed.empty())
            return;
        convert(changed);
        for (auto y = changed.y; y < changed.y + changed.height; ++y)
            std::copy_n(image_.row(static_cast<int>(y)).data() + changed.x, changed.width,
                        presented_.row(static_cast<int>(y)).data() + changed.x);
        dirty_ = dirty_.empty() ? changed : united(dirty_, changed);
    }

    [[nodiscard]] const std::uint8_t* rgba() const { return rgba_.data(); }
    // What changed since the page last asked, in pixels, and forgets it.
    Rect takeDirty() { return std::exchange(dirty_, Rect{}); }

private:
    static Rect united(const Rect& a, const Rect& b)
    {
        const auto left = std::min(a.x, b.x);
        const auto top = std::min(a.y, b.y);
        const auto right = std::max(a.x + a.width, b.x + b.width);
        const auto bottom = std::max(a.y + a.height, b.y + b.height);
        return {left, top, right - left, bottom - top};
    }

    void convert(const Rect& area)
    {
        for (auto y = area.y; y < area.y + area.height; ++y) {
            const auto source = image_.row(static_cast<int>(y));
            std::uint8_t* to = rgba_.data() + (y * image_.width() + area.x) * 4;
            for (auto x = area.x; x < area.x + area.width; ++x) {
                const std::uint32_t pixel = source[static_cast<std::size_t>(x)];
                *to++ = static_cast<std::uint8_t>(pixel >> 16);
                *to++ = static_cast<std::uint8_t>(pixel >> 8);
                *to++ = static_cast<std::uint8_t>(pixel);
                *to++ = 0xFF;
            }
        }
    }

    // The smallest rectangle holding every pixel that differs from what the canvas shows.
    Rect changedSincePresented() const
    {
        int top = image_.height();
        int bottom = -1;
        int left = image_.width();
        int right = -1;
        for (int y = 0; y < image_.height(); ++y) {
            const auto now = image_.row(y);
            const auto was = presented_.row(y);
            const auto first = std::mismatch(now.begin(), now.end(), was.begin());
            if (first.first == now.end())
                continue;
            top = std::min(top, y);
            bottom = y;
            left = std::min(left, static_cast<int>(first.first - now.begin()));
            int last = image_.width() - 1;
            while (now[static_cast<std::size_t>(last)] == was[static_cast<std::size_t>(last)])
                --last;
            right = std::max(right, last);
        }
        if (bottom < 0)
            return {};
        return {left, top, right - left + 1, bottom - top + 1};
    }

    Surface image_;
    Surface presented_;
    std::vector<std::uint8_t> rgba_;
    Rect dirty_;
};

class TextLabel final : public Label {
public:
    explicit TextLabel(std::string_view prefix)
        : prefix_(prefix)
    {
    }
    std::string_view Prefix() const override { return prefix_; }
    void SetText(std::string_view text) override
    {
        if (text == text_)
            return;
        text_ = text;
        changed_ = true;
    }
    [[nodiscard]] const std::string& text() const { return text_; }
    bool takeChanged() { return std::exchange(changed_, false); }

private:
    std::string prefix_;
    std::string text_;
    bool changed_ = false;
};

} // namespace velkrin
