#pragma once

#include "scene/scene.h"
#include "widgets.h"

#include <QMainWindow>
#include <QTimer>

#include <array>
#include <optional>

class QAction;
class QPushButton;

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
    void FitFormFont();
    void FormKeyDown(std::int16_t keyCode, int shift);
    void Timer1Timer();
    void mnuAuthorClick();

    SpriteState state_;
    PanelWidget* Command1 = nullptr;
    std::array<PictureBoxWidget*, 2> picBack{};
    std::array<PictureBoxWidget*, 2> picLeft{};
    std::array<PictureBoxWidget*, 2> picRight{};
    std::array<PictureBoxWidget*, 2> picUp{};
    std::array<PictureBoxWidget*, 2> picDown{};
    QGroupBox* Frame1 = nullptr;
    LabelWidget* Label1 = nullptr;
    LabelWidget* Label2 = nullptr;
    LabelWidget* Label3 = nullptr;
    QTimer Timer1;
    QAction* mnuAuthor = nullptr;
    SceneControls controls_;
};

} // namespace velkrin
