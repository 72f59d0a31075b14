// SPDX-License-Identifier: MIT
#include "long_path.h"

#include <vector>

namespace velkrin::win {
namespace {

// The old limit counts the terminating null, so 259 characters are the longest plain name.
constexpr std::size_t kPlainLimit = 260;
constexpr std::wstring_view kPrefix = L"\\\\?\\";
constexpr std::wstring_view kSharePrefix = L"\\\\?\\UNC\\";

bool separator(wchar_t c) { return c == L'\\' || c == L'/'; }
bool letter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }

// The folders and file after a root, joined by `\`, with `.` and `..` worked out.
std::wstring cleanTail(std::wstring_view tail)
{
    std::vector<std::wstring_view> parts;
    std::size_t start = 0;
    while (start <= tail.size()) {
        std::size_t end = start;
        while (end < tail.size() && !separator(tail[end]))
            ++end;
        const std::wstring_view part = tail.substr(start, end - start);
        if (part == L"..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != L".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::wstring joined;
    for (const std::wstring_view part : parts) {
        if (!joined.empty())
            joined += L'\\';
        joined += part;
    }
    // A folder's name keeps its closing separator.
    if (!tail.empty() && separator(tail.back()) && !joined.empty())
        joined += L'\\';
    return joined;
}

} // namespace

std::wstring LongPathName(std::wstring_view name)
{
    if (name.size() < kPlainLimit)
        return std::wstring(name);
    // `C:\...`, the common case.
    if (name.size() >= 3 && letter(name[0]) && name[1] == L':' && separator(name[2]))
        return std::wstring(kPrefix) + std::wstring(name.substr(0, 2)) + L'\\' + cleanTail(name.substr(3));
    if (name.size() >= 3 && separator(name[0]) && separator(name[1])) {
        // `\\?\...`, `\\.\...` and their forward-slashed forms are the system's own already.
        if ((name[2] == L'?' || name[2] == L'.') && (name.size() == 3 || separator(name[3])))
            return std::wstring(name);
        // A share: its server and its name are the root, which `..` does not climb above.
        std::size_t server = 2;
        while (server < name.size() && !separator(name[server]))
            ++server;
        if (server == 2 || server == name.size())
            return std::wstring(name);
        std::size_t share = server + 1;
        while (share < name.size() && !separator(name[share]))
            ++share;
        if (share == server + 1)
            return std::wstring(name);
        std::wstring result = std::wstring(kSharePrefix) + std::wstring(name.substr(2, server - 2)) + L'\\'
            + std::wstring(name.substr(server + 1, share - server - 1));
        if (share < name.size()) {
            const std::wstring tail = cleanTail(name.substr(share + 1));
            result += L'\\';
            result += tail;
        }
        return result;
    }
    return std::wstring(name); // relative to the working folder or drive: not the system's to lengthen
}

std::wstring PlainPathName(std::wstring_view name)
{
    if (name.starts_with(kSharePrefix))
        return L"\\\\" + std::wstring(name.substr(kSharePrefix.size()));
    if (name.starts_with(kPrefix) && name.size() >= kPrefix.size() + 3 && letter(name[kPrefix.size()])
        && name[kPrefix.size() + 1] == L':' && name[kPrefix.size() + 2] == L'\\')
        return std::wstring(name.substr(kPrefix.size()));
    return std::wstring(name);
}

} // namespace velkrin::win
