// SPDX-License-Identifier: MIT
#pragma once

#include "surface.h"

#include <string_view>

namespace velkrin {

// The two kinds of control the scene draws into. The window layer implements them over real
// widgets; the scene never sees a widget.

class PictureBox {
public:
    // The persistent off-screen image: block transfers read and write it, refreshes show it.
    [[nodiscard]] virtual Surface& Image() = 0;
    [[nodiscard]] virtual const Surface& Image() const = 0;
    // Puts a loaded picture into the box, which takes the picture's size.
    virtual void SetPicture(Surface picture) = 0;
    // The interior size in pixels, as the toolkit reports it.
    [[nodiscard]] virtual double ScaleWidth() const = 0;
    [[nodiscard]] virtual double ScaleHeight() const = 0;
    // Puts the persistent image on the screen now, not at some later repaint.
    virtual void Refresh() = 0;

protected:
    ~PictureBox() = default;
};

class Label {
public:
    // Fixed text the label was designed with, such as "X Pos = ".
    [[nodiscard]] virtual std::string_view Prefix() const = 0;
    // Shows the text; the label resizes to fit it.
    virtual void SetText(std::string_view text) = 0;

protected:
    ~Label() = default;
};

} // namespace velkrin
