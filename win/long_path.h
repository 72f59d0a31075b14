// SPDX-License-Identifier: MIT
#pragma once

// File names as the system's file functions take them and as a user reads them. No system
// header: these are rules about text alone.

#include <string>
#include <string_view>

namespace velkrin::win {

// An absolute name as the system's file functions take it: as it is while it is short enough
// for every program (under 260 characters), longer ones with the prefix that lifts that limit:
// `\\?\C:\...` for a drive, `\\?\UNC\server\share\...` for a share. The prefix also turns off
// the system's own clean-up of the name, so that is done here: `/` becomes `\`, doubled
// separators and `.` go, and `..` takes the folder before it, never the drive or the share.
// Relative names, names on a device and names that carry the prefix already stay as they are.
[[nodiscard]] std::wstring LongPathName(std::wstring_view name);

// A name as a user reads it: without that prefix where it names a drive's or a share's path.
[[nodiscard]] std::wstring PlainPathName(std::wstring_view name);

} // namespace velkrin::win
