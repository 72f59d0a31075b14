#pragma once

#include "scene/scene.h"

#include <filesystem>
#include <string>

class QApplication;

namespace velkrin {

// What the program says of itself before it shows anything: its name, version, window icon
// and, on Wayland, the desktop file that matches its windows to the menu entry.
void SetUpApplication(QApplication& app);

// Answers --help and --version on stdout without a display, and exits; returns otherwise.
// Call before the application object exists: a display is needed for that.
void AnswerCommandLine(int argc, char* argv[]);
// Refuses, with a message and exit status 1, any argument the toolkit did not take.
void RefuseUnknownArguments(const QApplication& app);

// The directory that holds the running executable, with symbolic links resolved; never the
// working directory.
std::filesystem::path ExecutableDirectory();

// Whether there is any screen to show a window on. Without one Qt aborts and blames its own
// installation; checking first lets the program say what is really missing. A platform named
// on the command line counts: the toolkit is asked to use it.
bool ScreenExpected(int argc, char* argv[]);
// Reports that there is no screen. Returns the exit status.
int ReportNoScreen();

// One line that says which picture failed, where it was looked for and why.
std::string DescribeLoadError(const LoadError& error);
// Reports a failed start on stderr and, where a screen shows it, in a message box.
// Returns the exit status.
int ReportLoadError(const LoadError& error);

} // namespace velkrin
