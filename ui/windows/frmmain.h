// SPDX-License-Identifier: MIT
#pragma once

#include "scene/scene.h"
#include "widgets.h"

#include <QMainWindow>
#include <QTimer>

#include <optional>

namespace velkrin {

// The start-up window: the scene, the eight sprite and mask pictures beside it, the sprite
// information, the redraw timer and the menu. It owns the sprite's state for the whole run.
class frmMain : public QMainWindow {
    Q_OBJECT

public:
    frmMain();

    // The window's Load event, run before it is first shown: loads the pictures from the
    // executable's directory, sets the start state and starts the timer.
    [[nodiscard]] std::optional<LoadError> FormLoad();

    [[nodiscard]] const SpriteState& State() const { return state_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormKeyDown(std::int16_t keyCode, int shift);
    void Timer1Timer();
    void mnuAuthorClick();

    SpriteState state_;
    // The ten picture boxes and the three labels, as the scene reads and writes them; the
    // other controls are the window's children, found by name like these.
    SceneControls controls_;
    QTimer Timer1;
};

} // namespace velkrin
