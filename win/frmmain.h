// SPDX-License-Identifier: MIT
#pragma once

#include "form_window.h"
#include "scene/scene.h"

#include <filesystem>
#include <optional>

namespace velkrin::win {

// The start-up window: the scene, the eight pictures beside it, the labels and the timer.
class frmMain {
public:
    frmMain();

    // Load: the pictures from appPath, then the start state; the error if one failed.
    [[nodiscard]] std::optional<LoadError> FormLoad(const std::filesystem::path& appPath);
    void Show();

private:
    void FormKeyDown(std::int16_t keyCode, int shift);
    void Timer1Timer();
    void mnuAuthorClick();

    SpriteState state_;
    FormWindow window_;
    SceneControls controls_;
};

} // namespace velkrin::win
