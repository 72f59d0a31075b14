// SPDX-License-Identifier: MIT
#include "scene.h"

#include "bitblt.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cmath>
#include <iterator>
#include <string_view>

namespace velkrin {

std::string DescribeLoadError(const LoadError& error, std::string_view beside)
{
    // Without a path there is no file or folder to name, so the reason stands alone.
    if (error.path.empty())
        return "Velkrin cannot start: " + error.reason + ".";
    return "Velkrin cannot start: the picture file " + error.path.string() + " could not be loaded: " + error.reason
        + ". Velkrin looks for its nine pictures beside " + std::string(beside) + ", in "
        + error.path.parent_path().string() + ".";
}

// Of the ten steps only the second back.jpg is dropped, which leaves nine names. The views point
// at string literals in kLoadSteps, so they stay valid after the return.
std::vector<std::string_view> PictureFiles()
{
    std::vector<std::string_view> files;
    for (const LoadStep& step : kLoadSteps) {
        if (std::find(files.begin(), files.end(), step.file) == files.end())
            files.push_back(step.file);
    }
    return files;
}

// Boxes filled before a failure keep their new pictures: if left.bmp, the sixth step, fails, the
// first five have already been replaced.
std::optional<LoadError> LoadSprites(const SceneControls& c, const std::filesystem::path& appPath,
                                     const PictureLoader& load)
{
    for (const LoadStep& step : kLoadSteps) {
        // The member pointer picks the array and the element picks the box: the mup.bmp step
        // resolves to c.picUp[0].
        PictureBox* box = (c.*step.pair)[step.element];
        assert(box != nullptr);
        auto picture = load(appPath / step.file);
        if (auto* error = std::get_if<LoadError>(&picture))
            return std::move(*error);
        box->SetPicture(std::get<Surface>(std::move(picture)));
    }
    return std::nullopt;
}

std::optional<LoadError> StartScene(SpriteState& state, const SceneControls& controls,
                                    const std::filesystem::path& appPath, const PictureLoader& load)
{
    if (auto error = LoadSprites(controls, appPath, load))
        return error;
    state.XPos = 0;
    state.YPos = 0;
    state.Direction = "right";
    return std::nullopt;
}

namespace {

// Matches the exact lower-case word and gives null for anything else. The result points into `c`,
// so it must not outlive it.
const std::array<PictureBox*, 2>* pairFacing(const SceneControls& c, std::string_view direction)
{
    if (direction == "up")
        return &c.picUp;
    if (direction == "down")
        return &c.picDown;
    if (direction == "right")
        return &c.picRight;
    if (direction == "left")
        return &c.picLeft;
    return nullptr;
}

// Label texts are short, so they are built on the stack: a tick allocates nothing. The longest
// is "Direction = right".
void setLabel(Label& label, std::string_view value)
{
    const std::string_view prefix = label.Prefix();
    std::array<char, 32> text{};
    assert(prefix.size() + value.size() <= text.size());
    // Where asserts are compiled out, these limits cut an overlong text at 32 characters instead
    // of writing past the array.
    char* end = std::copy_n(prefix.begin(), std::min(prefix.size(), text.size()), text.data());
    end = std::copy_n(value.begin(), std::min(value.size(), static_cast<std::size_t>(text.end() - end)), end);
    label.SetText({text.data(), static_cast<std::size_t>(end - text.data())});
}

void setLabel(Label& label, std::int16_t value)
{
    std::array<char, 8> digits{}; // "-32768" at the most
    // Six characters always fit in eight, so the conversion cannot fail. No terminator is written;
    // the length comes from the returned end.
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    setLabel(label, std::string_view(digits.data(), static_cast<std::size_t>(end - digits.data())));
}

} // namespace

void ComposeFrame(const SpriteState& state, const SceneControls& c)
{
    Surface& scene = c.picBack[0]->Image();
    const int width = static_cast<int>(std::lround(c.picBack[0]->ScaleWidth()));
    const int height = static_cast<int>(std::lround(c.picBack[0]->ScaleHeight()));
    // Copying the whole background also erases the sprite from its previous position, so no old
    // position needs to be remembered.
    BitBlt(scene, 0, 0, width, height, c.picBack[1]->Image(), 0, 0, SRCCOPY);

    const auto* pair = pairFacing(c, state.Direction);
    assert(pair != nullptr && "Direction holds one of the four words");
    if (pair != nullptr) {
        // A black mask pixel turns the scene white, which the sprite's own colour then
        // replaces; a white one keeps the scene, and the white sprite pixel over it keeps it too.
        BitBlt(scene, state.XPos, state.YPos, kSpriteSize, kSpriteSize, (*pair)[0]->Image(), 0, 0, MERGEPAINT);
        // This must come second: with the AND first, the merge would then turn the sprite's pixels
        // white and lose its colours.
        BitBlt(scene, state.XPos, state.YPos, kSpriteSize, kSpriteSize, (*pair)[1]->Image(), 0, 0, SRCAND);
    }
}

void DrawScene(const SpriteState& state, const SceneControls& c)
{
    ComposeFrame(state, c);
    // Refreshing only after both sprite passes keeps the half-built frame, with its white
    // silhouette, from being the one shown.
    c.picBack[0]->Refresh();

    setLabel(*c.Label1, state.XPos);
    setLabel(*c.Label2, state.YPos);
    setLabel(*c.Label3, std::string_view(state.Direction));
}

} // namespace velkrin
