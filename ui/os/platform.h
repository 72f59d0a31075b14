// SPDX-License-Identifier: MIT
#pragma once

// What the program asks of the operating system itself. Everything here is Linux's own, as the
// window system's ways (X11 and Wayland) are ui/window_system's and no other folder's: another
// system means another implementation of this header and of that folder, and nothing above
// them changes.

#include "picture/picture_format.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <variant>
#include <vector>

namespace velkrin {

// Gives any of stdin, stdout and stderr that the program was started without /dev/null in
// its place. Call first of all, before anything opens a file.
void MakeStandardDescriptorsSafe();

// Keeps every thread's allocations in the one allocation arena the program's own thread uses.
// Call before the toolkit starts a thread.
void ShareOneAllocationArena();

// The most address space the process may take (ulimit -v), in bytes; none when unlimited.
[[nodiscard]] std::optional<std::uint64_t> AddressSpaceLimit();

// The address space each thread the toolkit starts reserves for its stack, in bytes.
[[nodiscard]] std::uint64_t ThreadStackSize();

// The directory that holds the running executable, with symbolic links resolved and its name
// byte for byte; never the working directory. Empty when the system cannot say.
[[nodiscard]] std::optional<std::filesystem::path> ExecutableDirectory();

// Reads a regular file whole, refusing one larger than maxBytes. A named pipe or a device has
// no end to wait for and no size to trust, so it is refused before a byte is read, and a pipe
// with no writer cannot stop the start.
[[nodiscard]] std::variant<std::vector<std::uint8_t>, PictureError> ReadPictureFile(const std::filesystem::path& path,
                                                                                    std::uint64_t maxBytes);

} // namespace velkrin
