#pragma once

#include "scene/scene.h"

#include <QApplication>

#include <string>

namespace velkrin {

// Safe standard descriptors, and a plain message with exit status 1 when memory runs out,
// wherever that is. Call first of all, before anything opens a file.
void MakeProcessSafe();

// Names the program and its version, then answers --help and --version on stdout and exits
// when asked; returns otherwise. Needs no display.
void AnswerCommandLine(int argc, char* argv[]);

// Ends the start with a message and exit status 1 when the toolkit cannot reach its display,
// until Connected() is called; for the whole run, when it cannot start a thread.
class DisplayWatch {
public:
    DisplayWatch(int argc, char* argv[]);
    ~DisplayWatch();
    DisplayWatch(const DisplayWatch&) = delete;
    DisplayWatch& operator=(const DisplayWatch&) = delete;

    void Connected();
};

// The application: connected to its display, or the start ends with a plain message. It refuses
// arguments the toolkit did not take, and displays of fewer than 15 bits a pixel, which the
// toolkit's drawing of the controls does not survive.
class Application : private DisplayWatch, public QApplication {
public:
    Application(int& argc, char* argv[]);
};

// The toolkit's own texts, such as a text box's context menu, in the user's language where its
// translations are installed; the program's own texts are the design's in any language.
void InstallToolkitTranslations(QCoreApplication& app);

// One line that says which picture failed, where the program looked for it and why.
[[nodiscard]] std::string DescribeLoadError(const LoadError& error);
// Reports a failed start on stderr and, where a screen shows it, in a message box.
// Returns the exit status.
int ReportLoadError(const LoadError& error);

} // namespace velkrin
