// SPDX-License-Identifier: MIT
// Writes the page's index.html from its template, at build time: its style, the two windows'
// markup, the design the page reads and the pictures it asks for first, all but the style from the
// core's table. The page then waits for no style, shows its window while its program is still on
// the way, and builds no control itself.
//
//   node make_page.js <template> <style> <page>

#include "design_json.h"
#include "scene/forms.h"
#include "scene/scene.h"
#include "window_markup.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Puts `value` where `mark` stands, which it must, once.
bool fill(std::string& page, std::string_view mark, std::string_view value)
{
    const auto at = page.find(mark);
    if (at == std::string::npos || page.find(mark, at + mark.size()) != std::string::npos) {
        std::cerr << "make_page: the template must hold " << mark << " once\n";
        return false;
    }
    page.replace(at, mark.size(), value);
    return true;
}

// The whole of a file, or false where it cannot be read.
bool readFile(const char* path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!in) {
        std::cerr << "make_page: cannot read " << path << "\n";
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::cerr << "usage: make_page <template> <style> <page>\n";
        return 2;
    }
    std::string page;
    std::string style;
    if (!readFile(argv[1], page) || !readFile(argv[2], style))
        return 1;
    // Inside <style>, the first "</style" ends it, in any case of letters.
    std::string lower = style;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower.find("</style") != std::string::npos) {
        std::cerr << "make_page: " << argv[2] << " must not hold </style\n";
        return 1;
    }
    // A JPEG is asked for first: its decoding, by the browser, takes longest, and runs while the
    // others come and are checked. The core still takes them in its own order.
    std::vector<std::string_view> files = velkrin::PictureFiles();
    std::stable_partition(files.begin(), files.end(),
                          [](std::string_view name) { return name.ends_with(".jpg") || name.ends_with(".jpeg"); });
    std::string pictures;
    for (const std::string_view name : files)
        pictures.append(pictures.empty() ? "'" : ", '").append(name).append("'");
    if (!fill(page, "@VELKRIN_DESIGN@", velkrin::DesignJson()) || !fill(page, "@VELKRIN_PAGE_PICTURES@", pictures)
        || !fill(page, "@VELKRIN_MAIN_WINDOW@", velkrin::WindowMarkup(velkrin::forms::frmMain))
        || !fill(page, "@VELKRIN_AUTHOR_WINDOW@", velkrin::WindowMarkup(velkrin::forms::frmAuthor))
        || !fill(page, "@VELKRIN_STYLE@", style))
        return 1;
    std::ofstream out(argv[3], std::ios::binary);
    out << page;
    out.close();
    if (!out) {
        std::cerr << "make_page: cannot write " << argv[3] << "\n";
        return 1;
    }
    return 0;
}
