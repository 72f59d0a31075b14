// SPDX-License-Identifier: MIT
#include "frmauthor.h"

namespace velkrin::win {

// Builds the dialog from its form and routes window events by control name: the pointer over a
// frame highlights that frame's text and returns the other to plain, while cmdOk unloads the
// window, which lets ShowModal return.
frmAuthor::frmAuthor(FormWindow& opener)
    : window_(forms::frmAuthor,
              FormEvents{.keyDown = {},
                         .click =
                             [this](std::string_view control) {
                                 if (control == "cmdOk")
                                     cmdOkClick();
                             },
                         .mouseMove =
                             [this](std::string_view frame) {
                                 if (frame == "Frame1")
                                     Frame1MouseMove();
                                 else if (frame == "Frame2")
                                     Frame2MouseMove();
                             },
                         .timer = {}},
              &opener)
{
}

void frmAuthor::ShowModal() { window_.ShowModal(); }

void frmAuthor::Frame1MouseMove()
{
    window_.SetTextColour("Text1", forms::kHighlight);
    // No event reports the pointer leaving a frame, so a highlight stays until the pointer reaches
    // the other frame.
    window_.SetTextColour("Text2", forms::kPlain);
}

void frmAuthor::Frame2MouseMove()
{
    window_.SetTextColour("Text2", forms::kHighlight);
    window_.SetTextColour("Text1", forms::kPlain);
}

void frmAuthor::cmdOkClick() { window_.Unload(); }

} // namespace velkrin::win
