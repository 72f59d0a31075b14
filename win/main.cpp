// SPDX-License-Identifier: MIT
// Velkrin on Windows: the command line, the pictures, then the window and its loop.

#include "frmmain.h"
#include "platform.h"

#include <cstdlib>
#include <string>

namespace {

constexpr std::string_view kProgram = "Velkrin";

// A Windows program answers its command line in a message box: it has no console to print to.
// Returns the exit status when the command line has answered, and nothing when the program runs.
std::optional<int> commandLine()
{
    using namespace velkrin::win;
    const std::vector<std::string> arguments = Arguments();
    if (arguments.empty())
        return std::nullopt;
    const std::string& argument = arguments.front();
    if (arguments.size() == 1 && (argument == "--help" || argument == "-h" || argument == "/?")) {
        ShowMessage(kProgram,
                    "Usage: velkrin.exe [--help] [--version]\n\n"
                    "Velkrin moves a sprite over a scene with the arrow keys, drawn with a mask.\n"
                    "It reads its nine pictures from the folder that holds the program.\n\n"
                    "  --help, -h, /?   shows this help\n"
                    "  --version, -v    shows the program's version",
                    MessageKind::Information);
        return EXIT_SUCCESS;
    }
    if (arguments.size() == 1 && (argument == "--version" || argument == "-v")) {
        ShowMessage(kProgram, std::string(kProgram) + " " + VELKRIN_VERSION, MessageKind::Information);
        return EXIT_SUCCESS;
    }
    ShowMessage(kProgram, "velkrin: unexpected argument '" + argument + "'; see velkrin --help", MessageKind::Error);
    return EXIT_FAILURE;
}

int cannotStart(const std::string& text)
{
    velkrin::win::ShowMessage("Velkrin cannot start", text, velkrin::win::MessageKind::Error);
    return EXIT_FAILURE;
}

} // namespace

int wmain()
{
    using namespace velkrin;
    if (auto answered = commandLine())
        return *answered;
    if (!win::StartImaging())
        return cannotStart(DescribeLoadError({{}, "the system's picture decoder cannot be started"}));
    const auto appPath = win::ExecutableDirectory();
    if (!appPath)
        return cannotStart(DescribeLoadError({{}, "the folder that holds the program cannot be found"}));
    win::frmMain window;
    if (auto error = window.FormLoad(*appPath))
        return cannotStart(DescribeLoadError(*error));
    window.Show();
    return win::FormWindow::RunMessageLoop();
}
