// SPDX-License-Identifier: MIT
#include "command_line.h"

#include "application.h"
#include "messages.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace velkrin {
namespace {

void describe(QCommandLineParser& parser)
{
    parser.setApplicationDescription(
        QStringLiteral("Velkrin moves a sprite over a scene with the arrow keys, drawn with a mask.\n"
                       "It reads its nine pictures from the folder that holds the program.\n\n"
                       "The toolkit's own options work as well, among them:\n"
                       "  -platform <name>     the window system: xcb (X11) or wayland\n"
                       "  -display <display>   the X11 display to use\n"
                       "  -style <style>       the look of the controls, such as Fusion\n"
                       "  -reverse             lays the controls out right to left\n"
                       "--help-all adds the toolkit's general options to the list below."));
    parser.addHelpOption();
    parser.addVersionOption();
}

} // namespace

CommandLine::CommandLine(int argc, char* argv[])
    : program_(argc > 0 ? argv[0] : "velkrin")
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (question_ == Question::None) {
            if (arg == "--help" || arg == "-h")
                question_ = Question::Help;
            else if (arg == "--help-all")
                question_ = Question::HelpAll;
            else if (arg == "--version" || arg == "-v")
                question_ = Question::Version;
            if (question_ != Question::None)
                asked_ = arg;
        }
        if (platform_.empty()) {
            if ((arg == "-platform" || arg == "--platform") && i + 1 < argc)
                platform_ = argv[i + 1];
            else if (arg == "-platform" || arg == "--platform")
                valueless_ = arg;
            for (const std::string_view prefix : {"-platform=", "--platform="}) {
                if (arg.starts_with(prefix))
                    platform_ = arg.substr(prefix.size());
            }
        }
    }
}

void CommandLine::Answer() const
{
    NameApplication();
    // Only the question itself: the toolkit's options around it ("-style Fusion") are not ours
    // to answer, and without a display there is nothing to take them off first.
    std::string program = program_;
    int count = 1;
    char* args[] = {program.data(), nullptr};
    auto answer = [this] {
        QCommandLineParser parser;
        describe(parser);
        parser.process(QStringList{QCoreApplication::arguments().value(0), QString::fromStdString(asked_)});
    };
    if (question_ == Question::HelpAll) {
        // Only an application of the widget toolkit knows all of the toolkit's options; the
        // offscreen platform lets it list them with no display at all, and nothing it might say
        // on the way belongs in the answer.
        SilenceToolkitMessages();
        char platform[] = "-platform";
        char offscreen[] = "offscreen";
        char* widgetArgs[] = {program.data(), platform, offscreen, nullptr};
        int widgetCount = 3;
        const QApplication app(widgetCount, widgetArgs);
        answer();
    } else {
        const QCoreApplication app(count, args);
        answer();
    }
    std::exit(EXIT_SUCCESS); // the parser has ended the program already; this is never reached
}

void CommandLine::RefuseOptionWithoutValue() const
{
    // The toolkit drops a -platform that has nothing after it and starts on whatever display it
    // finds, which may not be the one that was meant.
    if (valueless_.empty())
        return;
    std::fprintf(stderr, "velkrin: %s needs the name of a window system after it (xcb or wayland); see velkrin --help\n",
                 valueless_.c_str());
    std::exit(EXIT_FAILURE);
}

void CommandLine::RefuseUnknown(int argc, char* argv[]) const
{
    if (argc <= 1)
        return;
    // Which arguments are the toolkit's only an application of the toolkit can tell, and
    // without a display the real one never gets that far: a display-free one, on the offscreen
    // platform in place of any asked for, takes its options off first, so that an option
    // nobody knows is reported as unknown, not as a missing display.
    std::vector<std::string> copies{program_};
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "-platform" || arg == "--platform")
            ++i; // and its name
        else
            copies.emplace_back(arg);
    }
    copies.emplace_back("-platform");
    copies.emplace_back("offscreen");
    std::vector<char*> args;
    for (std::string& copy : copies)
        args.push_back(copy.data());
    args.push_back(nullptr);
    int count = static_cast<int>(copies.size());
    const QtMessageHandler previous
        = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    QStringList left;
    {
        const QApplication probe(count, args.data());
        left = QCoreApplication::arguments();
    }
    qInstallMessageHandler(previous);
    RefuseLeftovers(left);
}

void CommandLine::RefuseLeftovers(const QStringList& arguments) const
{
    if (arguments.size() <= 1)
        return;
    const QString& first = arguments.at(1);
    std::fprintf(stderr, "velkrin: %s '%s'; see velkrin --help\n",
                 first.startsWith(QLatin1Char('-')) ? "unknown option" : "unexpected argument", qPrintable(first));
    std::exit(EXIT_FAILURE);
}

} // namespace velkrin
