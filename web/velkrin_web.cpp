// SPDX-License-Identifier: MIT
// The page's side of the core. The page shows controls and passes events in; everything the
// program decides (the load order and its report, movement, composition, the labels' texts) is
// the core's, reached through the calls below, and its design the build wrote into the page from
// the core's table (make_page.cpp). Strings cross as the runtime's cwrap passes them; a file's
// bytes, or a picture's pixels, are written into the room the core gives.

#include "canvas_controls.h"
#include "picture/picture.h"
#include "scene/forms.h"
#include "scene/scene.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace velkrin {
namespace {

constexpr const forms::Form& kMain = forms::frmMain;

// The ten picture boxes by their names in the design, and where each stands in the scene's controls.
struct BoxSlot {
    std::string_view name;
    std::array<PictureBox*, 2> SceneControls::*pair;
    std::size_t element;
};

constexpr std::array<BoxSlot, 10> kBoxes{{
    {"picBack0", &SceneControls::picBack, 0},
    {"picBack1", &SceneControls::picBack, 1},
    {"picLeft0", &SceneControls::picLeft, 0},
    {"picLeft1", &SceneControls::picLeft, 1},
    {"picRight0", &SceneControls::picRight, 0},
    {"picRight1", &SceneControls::picRight, 1},
    {"picUp0", &SceneControls::picUp, 0},
    {"picUp1", &SceneControls::picUp, 1},
    {"picDown0", &SceneControls::picDown, 0},
    {"picDown1", &SceneControls::picDown, 1},
}};

// Each is a picture box of the design, so a misspelt name does not build.
static_assert([] {
    for (const BoxSlot& slot : kBoxes) {
        if (std::find_if(kMain.controls.begin(), kMain.controls.end(), [&slot](const forms::Control& c) {
                return c.name == slot.name && c.kind == forms::Kind::PictureBox;
            }) == kMain.controls.end())
            return false;
    }
    return true;
}());

// A page the server sent in place of a picture: markup, where a picture's first byte never is.
bool looksLikeWebPage(std::span<const std::uint8_t> bytes)
{
    const auto first = std::find_if(bytes.begin(), bytes.end(), [](std::uint8_t c) {
        return c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != 0xEF && c != 0xBB && c != 0xBF;
    });
    return first != bytes.end() && *first == '<';
}

struct Program {
    SpriteState state;
    std::array<CanvasPictureBox, kBoxes.size()> boxes;
    std::array<TextLabel, 3> labels{TextLabel(kMain["Label1"].caption), TextLabel(kMain["Label2"].caption),
                                    TextLabel(kMain["Label3"].caption)};
    SceneControls controls = [this] {
        SceneControls c{.Label1 = &labels[0], .Label2 = &labels[1], .Label3 = &labels[2]};
        for (std::size_t i = 0; i < kBoxes.size(); ++i)
            (c.*kBoxes[i].pair)[kBoxes[i].element] = &boxes[i];
        return c;
    }();
    std::vector<std::string_view> files = PictureFiles();
    // The page's folder as a person reads it, which every report names.
    std::string folder;
    // What became of each file the page offered: a picture, or why not.
    std::vector<std::variant<std::monostate, Surface, LoadError>> offered
        = std::vector<std::variant<std::monostate, Surface, LoadError>>(files.size());
    std::vector<std::uint8_t> room;
    JpegFrame pendingJpeg;
    bool running = false;
    std::string report;

    LoadError error(std::size_t file, std::string reason) const
    {
        return LoadError{std::filesystem::path(folder) / files[file], std::move(reason)};
    }
};

Program& program()
{
    static Program p;
    return p;
}

} // namespace
} // namespace velkrin

using velkrin::program;

extern "C" {

// The folder the page and its pictures came from, as the reports name it.
EMSCRIPTEN_KEEPALIVE void velkrin_folder(const char* folder)
{
    program().folder = folder;
}

// Room for what the page offers next: a file's bytes, or a decoded picture's R, G, B, A bytes.
EMSCRIPTEN_KEEPALIVE std::uint8_t* velkrin_room(int size)
{
    program().room.assign(static_cast<std::size_t>(size), 0);
    return program().room.data();
}

// The page offers picture file `index`: with `why` empty, its bytes in the room (width and
// height 0), or the browser's decoding of the JPEG last offered, width × height R, G, B, A
// bytes; otherwise why it could not be fetched. 1: a JPEG, walked, whose decoding the page must
// offer next; 0: taken; -1: refused.
EMSCRIPTEN_KEEPALIVE int velkrin_offer(int index, const char* why, int width, int height)
{
    auto& p = program();
    const auto file = static_cast<std::size_t>(index);
    auto& offered = p.offered.at(file);
    std::vector<std::uint8_t> bytes;
    bytes.swap(p.room);
    if (*why != '\0') {
        offered = p.error(file, why);
        return -1;
    }
    if (width > 0 || height > 0) {
        const auto want = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
        if (width != p.pendingJpeg.width || height != p.pendingJpeg.height || bytes.size() != want) {
            offered = p.error(file, "not a valid picture: its picture data cannot be decoded");
            return -1;
        }
        // A word at a time, R, G, B, A bytes in, 0xFFRRGGBB out: this runs once, before the code
        // is optimised.
        velkrin::Surface surface(width, height);
        const std::uint8_t* from = bytes.data();
        for (int y = 0; y < height; ++y) {
            for (std::uint32_t& pixel : surface.row(y)) {
                std::uint32_t rgba = 0;
                std::memcpy(&rgba, from, sizeof rgba);
                pixel = velkrin::OpaqueWithRedAndBlueSwapped(rgba);
                from += sizeof rgba;
            }
        }
        offered = std::move(surface);
        return 0;
    }
    auto read = velkrin::ReadPicture(bytes);
    if (auto* error = std::get_if<velkrin::PictureError>(&read)) {
        offered = p.error(file, velkrin::looksLikeWebPage(bytes)
                                    ? "not a valid picture: it is a web page, not a BMP or a JPEG file; the server "
                                      "probably sent a page (its \"not found\" page, say) in place of the picture"
                                    : error->reason);
        return -1;
    }
    if (auto* frame = std::get_if<velkrin::JpegFrame>(&read)) {
        p.pendingJpeg = *frame;
        return 1;
    }
    offered = std::move(std::get<velkrin::Surface>(read));
    return 0;
}

// Loads the pictures offered into the boxes, in the design's order, and sets the start state:
// empty when the program runs, the report otherwise. A file never offered was not found.
EMSCRIPTEN_KEEPALIVE const char* velkrin_start()
{
    auto& p = program();
    const velkrin::PictureLoader load
        = [&p](const std::filesystem::path& path) -> std::variant<velkrin::Surface, velkrin::LoadError> {
        const auto name = path.filename().string();
        const auto file = static_cast<std::size_t>(std::find(p.files.begin(), p.files.end(), name) - p.files.begin());
        if (file < p.files.size()) {
            if (const auto* picture = std::get_if<velkrin::Surface>(&p.offered[file]))
                return *picture;
            if (const auto* error = std::get_if<velkrin::LoadError>(&p.offered[file]))
                return *error;
        }
        return velkrin::LoadError{path, "file not found"};
    };
    if (const auto error = velkrin::StartScene(p.state, p.controls, p.folder, load)) {
        p.report = velkrin::DescribeLoadError(*error, "the page");
        return p.report.c_str();
    }
    p.offered.assign(p.files.size(), std::monostate{});
    p.running = true;
    p.report.clear();
    return p.report.c_str();
}

EMSCRIPTEN_KEEPALIVE void velkrin_key_down(int keyCode, int shift)
{
    if (program().running)
        velkrin::MoveSprite(program().state, static_cast<std::int16_t>(keyCode), shift);
}

// One tick of Timer1: the whole frame composed, what changed refreshed. Returns which labels
// the page must show again, 1, 2 and 4 for the three; the scene's change the page reads from
// its box.
EMSCRIPTEN_KEEPALIVE int velkrin_tick()
{
    auto& p = program();
    if (!p.running)
        return 0;
    velkrin::DrawScene(p.state, p.controls);
    int changed = 0;
    for (std::size_t i = 0; i < p.labels.size(); ++i)
        changed |= p.labels[i].takeChanged() ? 1 << i : 0;
    return changed;
}

// The box of that name in the design, or -1.
EMSCRIPTEN_KEEPALIVE int velkrin_box_index(const char* name)
{
    const auto found = std::find_if(velkrin::kBoxes.begin(), velkrin::kBoxes.end(),
                                    [name](const velkrin::BoxSlot& slot) { return slot.name == name; });
    return found == velkrin::kBoxes.end() ? -1 : static_cast<int>(found - velkrin::kBoxes.begin());
}

// A box as the page shows it: width, height, where its R, G, B, A bytes are, and what changed
// since the page last asked (x, y, width, height; empty when nothing did), which it forgets.
EMSCRIPTEN_KEEPALIVE const std::int32_t* velkrin_box(int index)
{
    static std::array<std::int32_t, 7> shown{};
    auto& box = program().boxes.at(static_cast<std::size_t>(index));
    const velkrin::Rect dirty = box.takeDirty();
    shown = {box.Image().width(),
             box.Image().height(),
             static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(box.rgba())),
             static_cast<std::int32_t>(dirty.x),
             static_cast<std::int32_t>(dirty.y),
             static_cast<std::int32_t>(dirty.width),
             static_cast<std::int32_t>(dirty.height)};
    return shown.data();
}

EMSCRIPTEN_KEEPALIVE const char* velkrin_label_text(int label)
{
    return program().labels.at(static_cast<std::size_t>(label)).text().c_str();
}

} // extern "C"
