// SPDX-License-Identifier: MIT
#pragma once

#include "controls.h"
#include "sprite_state.h"
#include "surface.h"

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace velkrin {

// The picture boxes and labels of the main window that the scene reads and writes.
// Element 0 of picBack is the visible scene, element 1 the untouched background; element 0
// of each facing is its mask, element 1 its sprite.
struct SceneControls {
    std::array<PictureBox*, 2> picBack{};
    std::array<PictureBox*, 2> picUp{};
    std::array<PictureBox*, 2> picDown{};
    std::array<PictureBox*, 2> picLeft{};
    std::array<PictureBox*, 2> picRight{};
    Label* Label1 = nullptr;
    Label* Label2 = nullptr;
    Label* Label3 = nullptr;
};

struct LoadError {
    std::filesystem::path path;
    std::string reason; // "file not found", "not a valid picture: ...", ...

    bool operator==(const LoadError&) const = default;
};

// One line that says which picture failed, where the program looked for it and why; `beside`
// names what the pictures lie beside (the program, or a page that loads them).
[[nodiscard]] std::string DescribeLoadError(const LoadError& error, std::string_view beside = "the program itself");

// Reads one picture file; the window layer supplies the decoder.
using PictureLoader = std::function<std::variant<Surface, LoadError>(const std::filesystem::path&)>;

// One step of loading: a file beside the executable and the box it goes into, element
// `element` of the control array `pair`.
struct LoadStep {
    std::string_view file;
    std::array<PictureBox*, 2> SceneControls::*pair;
    std::size_t element;
};

// The ten steps of LoadSprites, in order. Masks carry a leading "m"; the background is read
// twice, so that the visible scene and the pristine copy are independent pictures.
inline constexpr std::array<LoadStep, 10> kLoadSteps{{
    {"mup.bmp", &SceneControls::picUp, 0},
    {"up.bmp", &SceneControls::picUp, 1},
    {"mright.bmp", &SceneControls::picRight, 0},
    {"right.bmp", &SceneControls::picRight, 1},
    {"mleft.bmp", &SceneControls::picLeft, 0},
    {"left.bmp", &SceneControls::picLeft, 1},
    {"mdown.bmp", &SceneControls::picDown, 0},
    {"down.bmp", &SceneControls::picDown, 1},
    {"back.jpg", &SceneControls::picBack, 0},
    {"back.jpg", &SceneControls::picBack, 1},
}};

// The nine picture files, each once, in the order LoadSprites first reads them: the order in
// which a front end that must fetch them first does so.
[[nodiscard]] std::vector<std::string_view> PictureFiles();

// Loads the nine image files from appPath (the executable's directory) into the ten boxes,
// stopping at the first that fails and returning why.
[[nodiscard]] std::optional<LoadError> LoadSprites(const SceneControls& controls, const std::filesystem::path& appPath,
                                                   const PictureLoader& load);

// Loads the pictures, then sets the start state. On failure the state is left as it was.
[[nodiscard]] std::optional<LoadError> StartScene(SpriteState& state, const SceneControls& controls,
                                                  const std::filesystem::path& appPath, const PictureLoader& load);

// Rebuilds the whole frame in the visible scene's image from the pristine background, with
// the sprite of the current facing over it. Shows nothing.
void ComposeFrame(const SpriteState& state, const SceneControls& controls);

// Composes the frame, shows it, and rewrites the labels.
//
// A requirement, guarded by allocation_test: once the labels are steady, a tick allocates
// nothing. It runs up to a thousand times a second and composes in about 4 µs; a frame-sized
// buffer made and freed on each tick costs about 16 µs more (a fresh mapping from the system
// each time), four times the work itself, and the page faults that come with it.
void DrawScene(const SpriteState& state, const SceneControls& controls);

} // namespace velkrin
