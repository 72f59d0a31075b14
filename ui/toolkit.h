#pragma once

#include "scene/scene.h"

#include <QFont>
#include <QKeyEvent>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>

namespace velkrin {

// The font the forms are designed in. Where the family is missing, a face of similar width
// stands in, so that texts fit the places the layout gives them.
QFont FormFont(double pointSize = 8.0);
// The design family first, then its stand-ins, most alike first.
const std::array<QString, 4>& FormFontFamilies();

// Starts reading the system's font configuration on a thread of its own, the longest single
// step of starting, which needs nothing from the toolkit and so can run while it connects to
// the display. The toolkit reads the same configuration when it first needs a font, and finds
// it done; join the thread before that, so the work is not done twice.
std::jthread ReadFontConfiguration();

// The directory that holds the running executable, with symbolic links resolved; never the
// working directory.
std::filesystem::path ExecutableDirectory();

// The Windows virtual-key code of a key, the numbering the movement rules are written in;
// 0 for a key that has none here.
std::int16_t VirtualKeyCode(const QKeyEvent& event);
// Shift 1, Ctrl 2, Alt 4, added together.
int ShiftState(Qt::KeyboardModifiers modifiers);

// Whether there is any screen to show a window on. Without one Qt aborts and blames its own
// installation; checking first lets the program say what is really missing.
bool ScreenExpected();
// Reports that there is no screen. Returns the exit status.
int ReportNoScreen();

// One line that says which picture failed, where it was looked for and why.
std::string DescribeLoadError(const LoadError& error);
// Reports a failed start on stderr and, where a screen shows it, in a message box.
// Returns the exit status.
int ReportLoadError(const LoadError& error);

} // namespace velkrin
