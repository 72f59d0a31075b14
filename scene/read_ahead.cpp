/*
 * Loads a list of pictures on a background thread and hands the results out by path. The
 * constructor fills the list before starting the thread; the first Take joins it, and from then on
 * the list is touched only by callers of Take.
 */
#include "read_ahead.h"

#include <algorithm>
#include <utility>

namespace velkrin {

PictureReadAhead::PictureReadAhead(std::vector<std::filesystem::path> paths, PictureLoader load)
    : load_(std::move(load))
{
    reads_.reserve(paths.size());
    for (auto& path : paths)
        reads_.push_back({std::move(path), std::nullopt});
    reader_ = std::jthread([this] { readAll(); });
}

void PictureReadAhead::readAll()
{
    for (auto read = reads_.begin(); read != reads_.end(); ++read) {
        const auto same = std::find_if(reads_.begin(), read, [&](const Read& r) { return r.path == read->path; });
        // An earlier entry has its result by now, since the loop ends at the first failure.
        // Copying gives each repeat its own picture to move out.
        read->result = same != read ? *same->result : load_(read->path);
        if (std::holds_alternative<LoadError>(*read->result))
            return;
    }
}

std::variant<Surface, LoadError> PictureReadAhead::Take(const std::filesystem::path& path)
{
    if (reader_.joinable())
        reader_.join();
    const auto read
        = std::find_if(reads_.begin(), reads_.end(), [&](const Read& r) { return r.result && r.path == path; });
    if (read == reads_.end())
        return load_(path);
    auto result = std::move(*read->result);
    // A moved-from optional still counts as filled; clearing it lets the next Take reach a
    // repeat's copy.
    read->result.reset();
    return result;
}

PictureLoader PictureReadAhead::Loader()
{
    return [this](const std::filesystem::path& path) { return Take(path); };
}

} // namespace velkrin
