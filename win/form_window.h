// SPDX-License-Identifier: MIT
#pragma once

// The door to the window system: a top-level window built from a form of the design, its
// controls made by kind, and the one message loop. Nothing else in the program includes the
// system's window headers.

#include "scene/controls.h"
#include "scene/forms.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

namespace velkrin::win {

struct FormEvents {
    // Every key that goes down in the window, whichever control has the focus, before it.
    std::function<void(std::int16_t keyCode, int shift)> keyDown;
    // A menu item or a button, by its name in the design.
    std::function<void(std::string_view control)> click;
    // The pointer over a frame's own area, not over the controls inside it.
    std::function<void(std::string_view frame)> mouseMove;
    // Each tick of the window's timer.
    std::function<void()> timer;
};

class FormWindow {
public:
    // An owned window is a dialog: no control box, centred on its owner.
    FormWindow(const forms::Form& form, FormEvents events, FormWindow* owner = nullptr);
    ~FormWindow();
    FormWindow(const FormWindow&) = delete;
    FormWindow& operator=(const FormWindow&) = delete;

    [[nodiscard]] PictureBox& Picture(std::string_view control);
    [[nodiscard]] Label& LabelNamed(std::string_view control);
    // Redraws the text box's text in that colour, if it is another.
    void SetTextColour(std::string_view control, forms::Colour colour);

    // Shown centred on the screen.
    void Show();
    // Shown centred on its owner, which takes no input until the window is unloaded; returns then.
    void ShowModal();
    void Unload();
    // Ticks as often as the system delivers, up to one each interval.
    void StartTimer(int milliseconds);

    // Runs until the start-up window is closed; returns the program's exit status.
    static int RunMessageLoop();

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

} // namespace velkrin::win
