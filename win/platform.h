// SPDX-License-Identifier: MIT
#pragma once

// What the program asks of Windows outside its windows: its own folder, files, the system's
// JPEG decoder and message boxes. Only platform_windows.cpp and form_window.cpp include the
// system's headers.

#include "picture/jpeg.h"
#include "picture/picture_format.h"
#include "scene/surface.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace velkrin::win {

// The folder that holds the running executable, however long its name.
[[nodiscard]] std::optional<std::filesystem::path> ExecutableDirectory();

// A whole regular file of at most maxBytes, or why not, in the desktop's words.
[[nodiscard]] std::variant<std::vector<std::uint8_t>, PictureError> ReadPictureFile(const std::filesystem::path& path,
                                                                                      std::uint64_t maxBytes);

// A JPEG the core has walked, decoded by the Windows Imaging Component; a decode of another
// size than the walk found is refused.
[[nodiscard]] std::variant<Surface, PictureError> DecodeJpeg(std::span<const std::uint8_t> bytes, JpegFrame frame);

// Makes the system's decoder usable on this thread; false when it cannot be.
[[nodiscard]] bool StartImaging();

enum class MessageKind { Information, Error };
void ShowMessage(std::string_view caption, std::string_view text, MessageKind kind);

// The command line's arguments after the program's name, in UTF-8 (a program entered at wmain).
[[nodiscard]] std::vector<std::string> Arguments();

[[nodiscard]] std::wstring Wide(std::string_view utf8);
[[nodiscard]] std::string Utf8(std::wstring_view wide);

} // namespace velkrin::win
