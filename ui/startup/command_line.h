// SPDX-License-Identifier: MIT
#pragma once

#include <QStringList>

#include <string>

namespace velkrin {

// What the command line asks of the program, read once, before anything else starts. The
// toolkit's own options are the toolkit's to take; of them only the window system matters here,
// to the display check.
class CommandLine {
public:
    enum class Question { None, Help, HelpAll, Version };

    CommandLine(int argc, char* argv[]);

    [[nodiscard]] Question question() const { return question_; }
    // The window system asked for with -platform; empty where none is.
    [[nodiscard]] const std::string& platform() const { return platform_; }

    // Answers the question on stdout and ends the program. Needs no display.
    [[noreturn]] void Answer() const;

    // Ends the program with a message when -platform is the last argument, with no value.
    void RefuseOptionWithoutValue() const;

    // Ends the program with a message when anything is left of the arguments once the toolkit
    // has taken its own.
    void RefuseLeftovers(const QStringList& arguments) const;
    // The same before any display is tried: an unknown option is said to be one even where
    // there is no display to start on.
    void RefuseUnknown(int argc, char* argv[]) const;

private:
    std::string program_;
    Question question_ = Question::None;
    std::string asked_; // the question as it was written
    std::string platform_;
    std::string valueless_; // -platform as written, where nothing follows it
};

} // namespace velkrin
