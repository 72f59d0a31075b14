// SPDX-License-Identifier: MIT
#pragma once

#include "command_line.h"
#include "messages.h"

#include <QGuiApplication>

#include <string>

namespace velkrin {

// The toolkit ends a start whose display it cannot reach with an abort, a core dump and advice
// to reinstall. Made before the application, this check ends it instead with a plain message
// and exit status 1 that says which display the user meant and, where it can be told, why it
// could not be reached. There is no display to try at all: it ends the start at once.
class DisplayCheck : private DisplayListener {
public:
    explicit DisplayCheck(const CommandLine& commandLine);
    ~DisplayCheck() override;
    DisplayCheck(const DisplayCheck&) = delete;
    DisplayCheck& operator=(const DisplayCheck&) = delete;

    // The application has reached its display: the watch ends, and so does the start where the
    // display has fewer than 15 bits a pixel, which the toolkit's drawing of the controls does
    // not survive.
    void Connected(const QGuiApplication& app);

private:
    void PlatformMissing() override { platformMissing_ = true; }
    [[noreturn]] void Unreachable() const override;

    std::string platform_;
    const char* askedBy_ = nullptr;
    bool platformMissing_ = false;
    bool listening_ = false;
};

} // namespace velkrin
