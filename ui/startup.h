#pragma once

#include "scene/scene.h"

#include <filesystem>
#include <optional>
#include <string>

class QApplication;

namespace velkrin {

// Gives any of stdin, stdout and stderr that the program was started without /dev/null in
// its place. Call first of all, before anything opens a file.
void MakeStandardDescriptorsSafe();
// Ends the program with a message and exit status 1 when memory runs out, wherever that is.
void EndOnMemoryExhaustion();
// Call before the application object exists. Until DisplayConnected(), a display that cannot
// be reached or a platform that does not exist ends the start with a plain message and exit
// status 1; for the whole run, so does a thread the toolkit cannot start.
void WatchToolkitFailures(int argc, char* argv[]);
void DisplayConnected();

// What the program says of itself before it shows anything: its name, version, window icon
// and, on Wayland, the desktop file that matches its windows to the menu entry.
void SetUpApplication(QApplication& app);

// Answers --help and --version on stdout without a display, and exits; returns otherwise.
// Call before the application object exists: a display is needed for that.
void AnswerCommandLine(int argc, char* argv[]);
// Refuses, with a message and exit status 1, any argument the toolkit did not take.
void RefuseUnknownArguments(const QApplication& app);

// The directory that holds the running executable, with symbolic links resolved and its name
// byte for byte; never the working directory. Empty when the system cannot say.
std::optional<std::filesystem::path> ExecutableDirectory();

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
