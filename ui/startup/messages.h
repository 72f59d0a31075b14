// SPDX-License-Identifier: MIT
#pragma once

namespace velkrin {

// The toolkit reports through one plain function, with nothing of ours passed along, so the
// program has one handler for the whole run, installed first of all, and each part of the
// start-up that needs to hear what the toolkit says listens here. A thread the toolkit cannot
// start (memory is short) is only a warning to it, after which the work handed to that thread
// never ends and the window freezes: the handler ends the program instead, with a plain message
// and exit status 1. Everything else goes on to the toolkit's own handler.
void HandleToolkitMessages();

// What the display check hears while the application reaches its display.
class DisplayListener {
public:
    // The plugin loader warns of a platform it cannot find, and only informs of one it found
    // but could not connect with.
    virtual void PlatformMissing() = 0;
    // The toolkit has given up on the display; the listener ends the start.
    [[noreturn]] virtual void Unreachable() const = 0;

protected:
    virtual ~DisplayListener() = default;
};

// Starts, and with nullptr ends, the display check's listening.
void ListenForDisplay(DisplayListener* listener);

// Nothing the toolkit says reaches the user from now on, while it answers --help-all.
void SilenceToolkitMessages();

} // namespace velkrin
