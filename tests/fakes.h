// SPDX-License-Identifier: MIT
#pragma once

#include "scene/controls.h"
#include "scene/scene.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace velkrin::testing {

// A picture box in plain memory that counts its refreshes and keeps what the last one showed.
class MemoryPictureBox final : public PictureBox {
public:
    Surface& Image() override { return image; }
    const Surface& Image() const override { return image; }
    void SetPicture(Surface picture) override
    {
        image = std::move(picture);
        ++pictures;
    }
    double ScaleWidth() const override { return image.width(); }
    double ScaleHeight() const override { return image.height(); }
    void Refresh() override
    {
        ++refreshes;
        shown = image;
    }

    Surface image;
    Surface shown; // the image as the last refresh put it on the screen
    int pictures = 0;
    int refreshes = 0;
};

class MemoryLabel final : public Label {
public:
    explicit MemoryLabel(std::string prefix)
        : prefix_(std::move(prefix))
    {
    }
    std::string_view Prefix() const override { return prefix_; }
    void SetText(std::string_view value) override { text = value; }

    std::string text;

private:
    std::string prefix_;
};

// The main window's ten boxes and three labels, without a window.
struct MemoryControls {
    std::array<MemoryPictureBox, 2> back, up, down, left, right;
    MemoryLabel label1{"X Pos = "};
    MemoryLabel label2{"Y Pos = "};
    MemoryLabel label3{"Direction = "};

    SceneControls controls()
    {
        return {{&back[0], &back[1]},
                {&up[0], &up[1]},
                {&down[0], &down[1]},
                {&left[0], &left[1]},
                {&right[0], &right[1]},
                &label1,
                &label2,
                &label3};
    }
};

} // namespace velkrin::testing
