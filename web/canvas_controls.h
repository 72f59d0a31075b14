// SPDX-License-Identifier: MIT
#pragma once

// The page's controls: the scene's picture boxes and labels in plain memory, which the page
// shows on canvases and in text.

#include "scene/controls.h"
#include "scene/rect.h"
#include "scene/surface.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velkrin {

// The surface's 0xAARRGGBB and the canvas's R, G, B, A bytes read as one word (0xAABBGGRR) differ
// only in where red and blue lie: the same swap goes either way, opaque.
constexpr std::uint32_t OpaqueWithRedAndBlueSwapped(std::uint32_t word)
{
    static_assert(std::endian::native == std::endian::little, "R, G, B, A bytes are read as one word");
    return 0xFF000000u | (word & 0x0000FF00u) | (word >> 16 & 0xFFu) | (word & 0xFFu) << 16;
}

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
        rgba_.clear();
        dirty_ = image_.bounds();
    }
    double ScaleWidth() const override { return image_.width(); }
    double ScaleHeight() const override { return image_.height(); }

    void Refresh() override
    {
        const Rect changed = ChangedArea(image_, presented_, image_.bounds());
        if (changed.empty())
            return;
        for (auto y = changed.y; y < changed.y + changed.height; ++y)
            std::copy_n(image_.row(static_cast<int>(y)).data() + changed.x, changed.width,
                        presented_.row(static_cast<int>(y)).data() + changed.x);
        dirty_ = dirty_.united(changed);
    }

    [[nodiscard]] const std::uint8_t* rgba() const { return rgba_.data(); }
    // What changed since the page last asked, in pixels, converted for the canvas, and forgets
    // it. Only what the page asks for is converted: a box it never shows costs no copy.
    Rect takeDirty()
    {
        if (dirty_.empty())
            return {};
        rgba_.resize(static_cast<std::size_t>(image_.width()) * static_cast<std::size_t>(image_.height()) * 4);
        convert(dirty_);
        return std::exchange(dirty_, Rect{});
    }

private:
    // A word at a time: each picture is converted whole at its first showing, before the code is
    // optimised.
    void convert(const Rect& area)
    {
        for (auto y = area.y; y < area.y + area.height; ++y) {
            const auto source = presented_.row(static_cast<int>(y));
            std::uint8_t* to = rgba_.data() + (y * image_.width() + area.x) * 4;
            for (auto x = area.x; x < area.x + area.width; ++x) {
                const std::uint32_t rgba = OpaqueWithRedAndBlueSwapped(source[static_cast<std::size_t>(x)]);
                std::memcpy(to, &rgba, sizeof rgba);
                to += sizeof rgba;
            }
        }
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
