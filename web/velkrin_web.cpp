// The page's side of the core. The page shows controls and passes events in; everything the
// program decides (the design, the load order and its report, movement, composition, the
// labels' texts) is the core's, reached through the calls below.

#include "canvas_controls.h"
#include "design_json.h"
#include "picture/picture.h"
#include "scene/forms.h"
#include "scene/scene.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace velkrin {
namespace {

constexpr const forms::Form& kMain = forms::frmMain;
constexpr std::array kBoxNames{"picBack0",  "picBack1", "picLeft0", "picLeft1", "picRight0",
                               "picRight1", "picUp0",   "picUp1",   "picDown0", "picDown1"};

struct Program {
    SpriteState state;
    std::array<CanvasPictureBox, kBoxNames.size()> boxes;
    std::array<TextLabel, 3> labels{TextLabel(kMain["Label1"].caption), TextLabel(kMain["Label2"].caption),
                                    TextLabel(kMain["Label3"].caption)};
    SceneControls controls{
        .picBack = {&boxes[0], &boxes[1]},
        .picUp = {&boxes[6], &boxes[7]},
        .picDown = {&boxes[8], &boxes[9]},
        .picLeft = {&boxes[2], &boxes[3]},
        .picRight = {&boxes[4], &boxes[5]},
        .Label1 = &labels[0],
        .Label2 = &labels[1],
        .Label3 = &labels[2],
    };
    std::vector<std::string> files = [] {
        const std::vector<std::string_view> names = PictureFiles();
        return std::vector<std::string>(names.begin(), names.end());
    }();
    // What became of each file the page fetched: a picture, or why not.
    std::map<std::string, std::variant<Surface, LoadError>, std::less<>> fetched;
    std::vector<std::uint8_t> incoming;
    JpegFrame pendingJpeg;
    bool running = false;
    std::string report;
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

// Both windows' design, and the highlight's two colours, as JSON.
EMSCRIPTEN_KEEPALIVE const char* velkrin_forms()
{
    return velkrin::DesignJson().c_str();
}

// The picture files, in the order the start needs them: the page fetches them in this order
// and stops at the first that fails.
EMSCRIPTEN_KEEPALIVE int velkrin_file_count()
{
    return static_cast<int>(program().files.size());
}

EMSCRIPTEN_KEEPALIVE const char* velkrin_file_name(int index)
{
    return program().files.at(static_cast<std::size_t>(index)).c_str();
}

// The largest file worth fetching whole.
EMSCRIPTEN_KEEPALIVE double velkrin_max_file_bytes()
{
    return static_cast<double>(velkrin::kMaxPictureFileBytes);
}

// Room for a file's bytes, or for a decoded picture's R, G, B, A bytes, that the page writes.
EMSCRIPTEN_KEEPALIVE std::uint8_t* velkrin_incoming(int size)
{
    program().incoming.assign(static_cast<std::size_t>(size), 0);
    return program().incoming.data();
}

// The file could not be fetched; why, in words.
EMSCRIPTEN_KEEPALIVE void velkrin_fetch_failed(int index, const char* folder, const char* why)
{
    const std::string& name = program().files.at(static_cast<std::size_t>(index));
    program().fetched.insert_or_assign(name, velkrin::LoadError{std::filesystem::path(folder) / name, why});
}

// Takes the file's bytes from the incoming room. 0: read whole; 1: a JPEG, walked, whose
// R, G, B, A pixels the page must decode and hand in next; -1: refused.
EMSCRIPTEN_KEEPALIVE int velkrin_offer(int index, const char* folder)
{
    auto& p = program();
    const std::string& name = p.files.at(static_cast<std::size_t>(index));
    auto read = velkrin::ReadPicture(p.incoming);
    std::vector<std::uint8_t>().swap(p.incoming);
    if (auto* error = std::get_if<velkrin::PictureError>(&read)) {
        p.fetched.insert_or_assign(name, velkrin::LoadError{std::filesystem::path(folder) / name, error->reason});
        return -1;
    }
    if (auto* frame = std::get_if<velkrin::JpegFrame>(&read)) {
        p.pendingJpeg = *frame;
        return 1;
    }
    p.fetched.insert_or_assign(name, std::move(std::get<velkrin::Surface>(read)));
    return 0;
}

EMSCRIPTEN_KEEPALIVE int velkrin_jpeg_width()
{
    return program().pendingJpeg.width;
}

EMSCRIPTEN_KEEPALIVE int velkrin_jpeg_height()
{
    return program().pendingJpeg.height;
}

// The browser decoded the JPEG into the incoming room, at the given size; 0 when it is the
// size the file's frame gives, -1 otherwise.
EMSCRIPTEN_KEEPALIVE int velkrin_decoded(int index, const char* folder, int width, int height)
{
    auto& p = program();
    const std::string& name = p.files.at(static_cast<std::size_t>(index));
    const auto want = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    if (width != p.pendingJpeg.width || height != p.pendingJpeg.height || p.incoming.size() != want) {
        p.fetched.insert_or_assign(name,
                                   velkrin::LoadError{std::filesystem::path(folder) / name,
                                                      "not a valid picture: its picture data cannot be decoded"});
        return -1;
    }
    velkrin::Surface surface(width, height);
    const std::uint8_t* from = p.incoming.data();
    for (int y = 0; y < height; ++y) {
        for (std::uint32_t& pixel : surface.row(y)) {
            pixel = 0xFF000000u | std::uint32_t{from[0]} << 16 | std::uint32_t{from[1]} << 8 | from[2];
            from += 4;
        }
    }
    std::vector<std::uint8_t>().swap(p.incoming);
    p.fetched.insert_or_assign(name, std::move(surface));
    return 0;
}

// Loads the pictures fetched from folder into the boxes, in the design's order, and sets the
// start state: 0 when the program runs, -1 with the report otherwise.
EMSCRIPTEN_KEEPALIVE int velkrin_start(const char* folder)
{
    auto& p = program();
    const velkrin::PictureLoader load
        = [&p](const std::filesystem::path& path) -> std::variant<velkrin::Surface, velkrin::LoadError> {
        const auto found = p.fetched.find(path.filename().string());
        if (found == p.fetched.end())
            return velkrin::LoadError{path, "file not found"};
        return found->second;
    };
    if (const auto error = velkrin::StartScene(p.state, p.controls, folder, load)) {
        p.report = velkrin::DescribeLoadError(*error);
        return -1;
    }
    p.fetched.clear();
    p.running = true;
    return 0;
}

EMSCRIPTEN_KEEPALIVE const char* velkrin_report()
{
    return program().report.c_str();
}

EMSCRIPTEN_KEEPALIVE void velkrin_key_down(int keyCode, int shift)
{
    if (program().running)
        velkrin::MoveSprite(program().state, static_cast<std::int16_t>(keyCode), shift);
}

// One tick of Timer1: the whole frame composed, what changed refreshed. Returns what the page
// must show again: 1 the scene, 2, 4 and 8 the three labels.
EMSCRIPTEN_KEEPALIVE int velkrin_tick()
{
    auto& p = program();
    if (!p.running)
        return 0;
    velkrin::DrawScene(p.state, p.controls);
    int changed = 0;
    for (std::size_t i = 0; i < p.labels.size(); ++i)
        changed |= p.labels[i].takeChanged() ? 2 << i : 0;
    return changed;
}

EMSCRIPTEN_KEEPALIVE int velkrin_box_index(const char* name)
{
    const auto found = std::find(velkrin::kBoxNames.begin(), velkrin::kBoxNames.end(), std::string_view(name));
    return found == velkrin::kBoxNames.end() ? -1 : static_cast<int>(found - velkrin::kBoxNames.begin());
}

EMSCRIPTEN_KEEPALIVE int velkrin_box_width(int box)
{
    return program().boxes.at(static_cast<std::size_t>(box)).Image().width();
}

EMSCRIPTEN_KEEPALIVE int velkrin_box_height(int box)
{
    return program().boxes.at(static_cast<std::size_t>(box)).Image().height();
}

EMSCRIPTEN_KEEPALIVE const std::uint8_t* velkrin_box_rgba(int box)
{
    return program().boxes.at(static_cast<std::size_t>(box)).rgba();
}

// What of the box changed since the page last asked, as x, y, width and height; empty when
// nothing did.
EMSCRIPTEN_KEEPALIVE const std::int32_t* velkrin_box_dirty(int box)
{
    static std::array<std::int32_t, 4> rect{};
    const velkrin::Rect dirty = program().boxes.at(static_cast<std::size_t>(box)).takeDirty();
    rect = {static_cast<std::int32_t>(dirty.x), static_cast<std::int32_t>(dirty.y),
            static_cast<std::int32_t>(dirty.width), static_cast<std::int32_t>(dirty.height)};
    return rect.data();
}

EMSCRIPTEN_KEEPALIVE const char* velkrin_label_text(int label)
{
    return program().labels.at(static_cast<std::size_t>(label)).text().c_str();
}

} // extern "C"
