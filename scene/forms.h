// SPDX-License-Identifier: MIT
#pragma once

// The two windows as designed: every control's kind, parent, place, size, caption, font and
// colours, written once for every front end. A front end builds its windows from these and
// decides only how each kind of control looks.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace velkrin::forms {

enum class Kind : std::uint8_t {
    Panel,      // a disabled push button with no caption, drawn raised beneath other controls
    PictureBox, // black, borderless, sized to its picture
    Frame,      // a captioned group box
    Label,      // transparent, sized to its text; its caption is its fixed prefix
    TextBox,    // multi-line, read-only, vertical scroll bar always shown; its caption is its text
    Button,     // a push button
    Container,  // a plain box that holds other controls
    MenuItem,   // a command on the menu bar itself, with no menu under it
};

struct Colour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    bool operator==(const Colour&) const = default;
};

inline constexpr Colour kBlack{0, 0, 0};
inline constexpr Colour kBlue{0, 0, 255};

// In pixels, from the top left of the parent's interior.
struct Box {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool operator==(const Box&) const = default;
};

struct Control {
    std::string_view name{};
    Kind kind{};
    std::string_view parent{}; // empty: the window's client area
    Box box{};                 // a label's size is its text's, so 0 × 0 here
    std::string_view caption{};
    std::string_view accessibleName{};     // where the caption does not already name it
    double points = 0;                     // the font; 0 takes the window's
    std::optional<Colour> captionColour{}; // a frame's caption; none takes the style's
    bool visible = true;
};

struct Form {
    std::string_view name{};
    std::string_view caption{};
    int clientWidth = 0;
    int clientHeight = 0;
    double points = 0;
    std::span<const Control> controls{};

    // Found while compiling, so a misspelt name does not build.
    [[nodiscard]] consteval const Control& operator[](std::string_view controlName) const
    {
        for (const Control& control : controls) {
            if (control.name == controlName)
                return control;
        }
        throw "no control of that name";
    }
};

inline constexpr double kFormPoints = 8.0;
inline constexpr int kTimer1Interval = 1; // milliseconds

inline constexpr std::array kMainControls{
    // First, so that it lies beneath the scene, as a raised panel around it.
    Control{.name = "Command1", .kind = Kind::Panel, .box = {1, 0, 248, 187}},
    Control{.name = "picBack0", .kind = Kind::PictureBox, .box = {4, 3, 240, 180}, .accessibleName = "Scene"},
    Control{.name = "picBack1",
            .kind = Kind::PictureBox,
            .parent = "picBack0",
            .box = {0, 0, 240, 180},
            .accessibleName = "Pristine background",
            .visible = false},
    Control{.name = "picLeft0", .kind = Kind::PictureBox, .box = {254, 7, 32, 32}, .accessibleName = "Left mask"},
    Control{.name = "picLeft1", .kind = Kind::PictureBox, .box = {254, 39, 32, 32}, .accessibleName = "Left sprite"},
    Control{.name = "picRight0", .kind = Kind::PictureBox, .box = {254, 71, 32, 32}, .accessibleName = "Right mask"},
    Control{.name = "picRight1", .kind = Kind::PictureBox, .box = {254, 103, 32, 32}, .accessibleName = "Right sprite"},
    Control{.name = "picUp0", .kind = Kind::PictureBox, .box = {254, 135, 32, 32}, .accessibleName = "Up mask"},
    Control{.name = "picUp1", .kind = Kind::PictureBox, .box = {254, 167, 32, 32}, .accessibleName = "Up sprite"},
    Control{.name = "picDown0", .kind = Kind::PictureBox, .box = {286, 7, 32, 32}, .accessibleName = "Down mask"},
    Control{.name = "picDown1", .kind = Kind::PictureBox, .box = {286, 39, 32, 32}, .accessibleName = "Down sprite"},
    Control{.name = "Frame1", .kind = Kind::Frame, .box = {8, 195, 241, 41}, .caption = "Sprite Information"},
    Control{.name = "Label1", .kind = Kind::Label, .parent = "Frame1", .box = {10, 17}, .caption = "X Pos = "},
    Control{.name = "Label2", .kind = Kind::Label, .parent = "Frame1", .box = {74, 17}, .caption = "Y Pos = "},
    Control{.name = "Label3", .kind = Kind::Label, .parent = "Frame1", .box = {139, 17}, .caption = "Direction = "},
    Control{.name = "mnuAuthor", .kind = Kind::MenuItem, .caption = "About The Author"},
};

inline constexpr Form frmMain{.name = "frmMain",
                              .caption = "Velkrin",
                              .clientWidth = 323,
                              .clientHeight = 245,
                              .points = kFormPoints,
                              .controls = kMainControls};

inline constexpr std::string_view kAuthorText
    = "Velkrin was made by the Velkrin developers, as a small demonstration of drawing a sprite "
      "over a scene with a mask.\n\n"
      "It is free software under the MIT licence: you may use, copy, change and pass it on, "
      "free of charge or not, as long as the copyright notice and the licence go with it. "
      "It comes with no warranty of any kind.";

// Where an installed copy keeps its notes differs by front end, which adds its own line.
inline constexpr std::string_view kContactsText = "Source and notes: the project's repository, README.md and LICENSE.";

inline constexpr double kFramePoints = 9.75;

inline constexpr std::array kAuthorControls{
    Control{.name = "Picture1", .kind = Kind::Container, .box = {1, 2, 326, 258}},
    // First among the container's children, so that it lies beneath them, as a raised panel.
    Control{.name = "Command1", .kind = Kind::Panel, .parent = "Picture1", .box = {0, 0, 322, 254}},
    Control{.name = "Frame1",
            .kind = Kind::Frame,
            .parent = "Picture1",
            .box = {7, 4, 306, 134},
            .caption = "About the author",
            .points = kFramePoints,
            .captionColour = kBlue},
    Control{.name = "Text1",
            .kind = Kind::TextBox,
            .parent = "Frame1",
            .box = {11, 19, 283, 105},
            .caption = kAuthorText,
            .accessibleName = "About the author"},
    Control{.name = "Frame2",
            .kind = Kind::Frame,
            .parent = "Picture1",
            .box = {8, 141, 306, 80},
            .caption = "Contacts",
            .points = kFramePoints,
            .captionColour = kBlue},
    Control{.name = "Text2",
            .kind = Kind::TextBox,
            .parent = "Frame2",
            .box = {10, 19, 283, 50},
            .caption = kContactsText,
            .accessibleName = "Contacts"},
    Control{.name = "cmdOk", .kind = Kind::Button, .parent = "Picture1", .box = {95, 226, 137, 22}, .caption = "Bye "},
};

inline constexpr Form frmAuthor{.name = "frmAuthor",
                                .caption = "About The Author",
                                .clientWidth = 327,
                                .clientHeight = 262,
                                .points = kFormPoints,
                                .controls = kAuthorControls};

// The highlight: passing over a frame's own area turns its text blue and the other's black.
inline constexpr Colour kHighlight = kBlue;
inline constexpr Colour kPlain = kBlack;

} // namespace velkrin::forms
