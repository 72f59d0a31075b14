// SPDX-License-Identifier: MIT
// The names the Windows program gives the system's file functions, past the old limit and short of it.

#include "win/long_path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using velkrin::win::LongPathName;
using velkrin::win::PlainPathName;

// `count` characters of folders named `part`, each followed by a separator.
std::wstring folders(std::wstring_view part, std::size_t count)
{
    std::wstring out;
    while (out.size() + part.size() + 1 <= count) {
        out += part;
        out += L'\\';
    }
    return out;
}

// A name of exactly `length` UTF-16 units: `head`, folders, and a file name padded to fit.
std::wstring nameOfLength(std::wstring_view head, std::wstring_view part, std::size_t length)
{
    std::wstring name(head);
    name += folders(part, length - name.size() - 6);
    name += std::wstring(length - name.size() - 4, L'x') + L".bmp";
    return name;
}

TEST(LongPathName, ShortNamesStayAsTheyAre)
{
    for (const std::wstring& name : std::vector<std::wstring>{L"C:\\Program Files\\Velkrin\\up.bmp", L"\\\\server\\share\\Velkrin\\up.bmp",
                                    L"C:/Velkrin/./up.bmp", L"up.bmp", nameOfLength(L"C:\\", L"folder", 259)}) {
        EXPECT_EQ(LongPathName(name), name) << name.size();
    }
}

TEST(LongPathName, LongDrivePathsArePrefixedAndCleaned)
{
    const std::wstring at260 = nameOfLength(L"C:\\", L"folder", 260);
    ASSERT_EQ(at260.size(), 260u);
    EXPECT_EQ(LongPathName(at260), L"\\\\?\\" + at260);

    const std::wstring deep = L"D:\\" + folders(L"a-rather-long-folder-name", 300) + L"velkrin\\up.bmp";
    EXPECT_EQ(LongPathName(deep), L"\\\\?\\" + deep);

    // The prefix turns the system's own clean-up off: what it would have done is done here.
    const std::wstring tail = folders(L"pictures", 280) + L"up.bmp";
    const std::wstring clean = L"\\\\?\\C:\\" + tail;
    struct Case {
        std::wstring given;
        std::wstring wanted;
    };
    std::wstring slashed = L"C:\\" + tail;
    std::replace(slashed.begin(), slashed.end(), L'\\', L'/');
    for (const Case& c : {Case{slashed, clean}, Case{L"C:\\\\" + tail, clean},
                          Case{L"C:\\.\\spare\\..\\" + tail, clean}, Case{L"C:\\..\\..\\" + tail, clean},
                          Case{L"c:\\" + tail, L"\\\\?\\c:\\" + tail}}) {
        EXPECT_EQ(LongPathName(c.given), c.wanted) << c.given.substr(0, 24);
    }
    // A folder keeps its closing separator.
    EXPECT_EQ(LongPathName(L"C:\\" + folders(L"pictures", 280)), L"\\\\?\\C:\\" + folders(L"pictures", 280));
}

TEST(LongPathName, LongSharePathsTakeTheSharePrefix)
{
    const std::wstring tail = folders(L"pictures", 280) + L"up.bmp";
    EXPECT_EQ(LongPathName(L"\\\\server\\share\\" + tail), L"\\\\?\\UNC\\server\\share\\" + tail);
    EXPECT_EQ(LongPathName(L"//server/share/" + tail), L"\\\\?\\UNC\\server\\share\\" + tail);
    // The server and the share are the root: `..` stops at them.
    EXPECT_EQ(LongPathName(L"\\\\server\\share\\..\\..\\" + tail), L"\\\\?\\UNC\\server\\share\\" + tail);
}

TEST(LongPathName, NamesTheSystemTakesAsTheyAreStayUntouched)
{
    const std::wstring tail = folders(L"pictures", 280) + L"up.bmp";
    for (const std::wstring& name : std::vector<std::wstring>{L"\\\\?\\C:\\" + tail, L"\\\\?\\UNC\\server\\share\\" + tail,
                                    L"\\\\?\\Volume{0d1e2f3a-0000-0000-0000-100000000000}\\" + tail,
                                    L"\\\\.\\C:\\" + tail, L"relative\\" + tail, L"C:" + tail, L"\\" + tail,
                                    L"\\\\server-without-a-share" + std::wstring(280, L'x')}) {
        EXPECT_EQ(LongPathName(name), name) << name.substr(0, 24);
    }
}

TEST(LongPathName, CountsAndKeepsOtherLettersInUtf16Units)
{
    // 'Ä' and '画' are one unit each, the emoji two; the limit is in units, not in letters or bytes.
    for (const std::wstring_view part : {L"Bilder Äpfel ñandú 画像", L"\U0001F5BC\U0001F5BC pictures"}) {
        const std::wstring at259 = nameOfLength(L"C:\\", part, 259);
        const std::wstring at260 = nameOfLength(L"C:\\", part, 260);
        ASSERT_EQ(at259.size(), 259u);
        EXPECT_EQ(LongPathName(at259), at259);
        EXPECT_EQ(LongPathName(at260), L"\\\\?\\" + at260);
        EXPECT_EQ(LongPathName(L"\\\\сервер\\共有\\" + at260.substr(3)), L"\\\\?\\UNC\\сервер\\共有\\" + at260.substr(3));
    }
}

TEST(PlainPathName, ShowsPrefixedNamesAsAUserWritesThem)
{
    struct Case {
        std::wstring given;
        std::wstring wanted;
    };
    for (const Case& c : {Case{L"\\\\?\\C:\\Velkrin\\velkrin.exe", L"C:\\Velkrin\\velkrin.exe"},
                          Case{L"\\\\?\\UNC\\server\\share\\velkrin.exe", L"\\\\server\\share\\velkrin.exe"},
                          Case{L"C:\\Velkrin\\velkrin.exe", L"C:\\Velkrin\\velkrin.exe"},
                          Case{L"\\\\server\\share\\velkrin.exe", L"\\\\server\\share\\velkrin.exe"},
                          Case{L"\\\\?\\Volume{0d1e2f3a}\\velkrin.exe", L"\\\\?\\Volume{0d1e2f3a}\\velkrin.exe"}}) {
        EXPECT_EQ(PlainPathName(c.given), c.wanted);
    }
    // Both ways: a long name the program lengthens reads as it was.
    for (const std::wstring& name : std::vector<std::wstring>{L"C:\\" + folders(L"Äpfel", 300) + L"up.bmp",
                                    L"\\\\server\\share\\" + folders(L"画像", 300) + L"up.bmp"}) {
        EXPECT_EQ(PlainPathName(LongPathName(name)), name);
    }
}

} // namespace
