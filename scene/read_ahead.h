#pragma once

#include "scene.h"

#include <filesystem>
#include <optional>
#include <thread>
#include <variant>
#include <vector>

namespace velkrin {

// Reads pictures before they are asked for, on a thread of its own, so that decoding them
// overlaps the rest of starting. The paths are read in order, a path given twice only once,
// and the reading stops at the first that fails, as loading the boxes would.
class PictureReadAhead {
public:
    PictureReadAhead(std::vector<std::filesystem::path> paths, PictureLoader load);
    PictureReadAhead(const PictureReadAhead&) = delete;
    PictureReadAhead& operator=(const PictureReadAhead&) = delete;

    // Waits for the reading to end, then hands out what was read for the path, once for each
    // time it was given. A path not read ahead is read now, on the caller's thread.
    std::variant<Surface, LoadError> Take(const std::filesystem::path& path);

    // A loader that takes from this read-ahead, for as long as it lives.
    PictureLoader Loader();

private:
    struct Read {
        std::filesystem::path path;
        std::optional<std::variant<Surface, LoadError>> result;
    };

    void readAll();

    PictureLoader load_;
    std::vector<Read> reads_; // written only by the reader until it has been joined
    std::jthread reader_;     // last, so that it starts once the rest is built
};

} // namespace velkrin
