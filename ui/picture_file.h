#pragma once

#include "scene/scene.h"

#include <QByteArray>

#include <filesystem>
#include <string>
#include <variant>

namespace velkrin {

// The largest picture accepted on either side. The check runs on the header, before any pixel
// buffer exists, so a file that merely claims to be enormous costs nothing. At 64 MiB such a
// picture stays well inside what the toolkit's decoders agree to allocate (128 MiB), so the
// reason a person reads for a large picture is always this one.
inline constexpr int kMaxPictureSide = 4096;

// Reads a BMP or JPEG file into a surface. The content decides the format, not the file's
// name. Fails with the path and a reason a person can act on.
// Reads regular files only, and no more of them than the largest picture can take.
std::variant<Surface, LoadError> LoadPicture(const std::filesystem::path& path);

// Decodes a picture file's contents; fails with the reason alone. Every pixel of the result is
// one the file defines, or black where the format itself leaves pixels untouched.
std::variant<Surface, std::string> DecodePicture(const QByteArray& bytes);

} // namespace velkrin
