// SPDX-License-Identifier: MIT
#include "frmmain.h"

#include "frmauthor.h"
#include "picture_file.h"

namespace velkrin::win {

// Joins the scene to its window through state_, which keys and timer share. A key only changes the
// state through MoveSprite; the next tick passes it to DrawScene, which gets the controls too.
// FormLoad has to succeed before ticks begin.
frmMain::frmMain()
    : window_(forms::frmMain, FormEvents{.keyDown = [this](std::int16_t key, int shift) { FormKeyDown(key, shift); },
                                         .click =
                                             [this](std::string_view control) {
                                                 if (control == "mnuAuthor")
                                                     mnuAuthorClick();
                                             },
                                         .mouseMove = {},
                                         .timer = [this] { Timer1Timer(); }})
{
    // These pointers refer to controls obtained from window_, so they can be filled only once it
    // is built.
    controls_.picBack = {&window_.Picture("picBack0"), &window_.Picture("picBack1")};
    controls_.picUp = {&window_.Picture("picUp0"), &window_.Picture("picUp1")};
    controls_.picDown = {&window_.Picture("picDown0"), &window_.Picture("picDown1")};
    controls_.picLeft = {&window_.Picture("picLeft0"), &window_.Picture("picLeft1")};
    controls_.picRight = {&window_.Picture("picRight0"), &window_.Picture("picRight1")};
    controls_.Label1 = &window_.LabelNamed("Label1");
    controls_.Label2 = &window_.LabelNamed("Label2");
    controls_.Label3 = &window_.LabelNamed("Label3");
}

std::optional<LoadError> frmMain::FormLoad(const std::filesystem::path& appPath)
{
    if (auto error = StartScene(state_, controls_, appPath, LoadPicture))
        return error;
    // Started last, so a failed load returns its error with no tick set to draw an unprepared
    // scene.
    window_.StartTimer(forms::kTimer1Interval);
    return std::nullopt;
}

void frmMain::Show() { window_.Show(); }

void frmMain::FormKeyDown(std::int16_t keyCode, int shift) { MoveSprite(state_, keyCode, shift); }

void frmMain::Timer1Timer() { DrawScene(state_, controls_); }

void frmMain::mnuAuthorClick()
{
    // A local object, so each opening builds a new dialog and destroys it once ShowModal returns.
    frmAuthor dialog(window_);
    dialog.ShowModal();
}

} // namespace velkrin::win
