// SPDX-License-Identifier: MIT
// The real program, started offscreen with each of its nine pictures broken in turn: every
// start must end quickly in the error report, with a failing exit status and little memory.

#include "bad_files.h"
#include "bmp_files.h"
#include "fakes.h"
#include "jpeg_files.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLibraryInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The nine picture files, as QStrings.
QStringList pictureNames()
{
    QStringList names;
    for (const std::string_view name : velkrin::PictureFiles())
        names.append(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    return names;
}

using velkrin::testing::BesideTest;

// What a run of the program that was let end left behind.
struct Ended {
    bool inTime = false;     // within the deadline; killed after it
    bool normalExit = false; // not by a signal
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// Runs a program to its end, or for at most 20 s.
Ended runToEnd(const QString& program, const QStringList& arguments, const QProcessEnvironment& env,
               const QString& workingDirectory = {})
{
    QProcess run;
    run.setProcessEnvironment(env);
    run.setWorkingDirectory(workingDirectory);
    run.start(program, arguments);
    Ended ended;
    ended.inTime = run.waitForFinished(20000);
    if (!ended.inTime) {
        run.kill();
        run.waitForFinished();
    }
    ended.normalExit = run.exitStatus() == QProcess::NormalExit;
    ended.status = run.exitCode();
    ended.out = run.readAllStandardOutput();
    ended.err = run.readAllStandardError();
    return ended;
}

// The peak resident memory of one run to its end, in megabytes, told by the kernel for that
// run alone; -1 when it could not be started.
[[maybe_unused]] long peakMegabytes(const QString& program, const QProcessEnvironment& env)
{
    const QByteArray path = QFile::encodeName(program);
    std::vector<QByteArray> settings;
    for (const QString& setting : env.toStringList())
        settings.push_back(setting.toLocal8Bit());
    std::vector<char*> envp;
    for (QByteArray& setting : settings)
        envp.push_back(setting.data());
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(path.constData()), nullptr};
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, path.constData(), &quiet, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0)
        return -1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return -1;
    return usage.ru_maxrss / 1024;
}

// Link: a symbolic link to the path in content (itself where content is empty).
enum class Harm { Missing, Directory, Unreadable, Contents, Pipe, Link };

// Qt's log of what it paints, on stderr: enough to see the program's first tick at work.
constexpr const char* kPaintingLog = "qt.widgets.painting=true";

// Waits, until the deadline, for a tick of the running program to have drawn a frame: its first
// label drawn with the text a tick gives it, wider than the empty label the window shows before
// the first tick. Needs kPaintingLog in the environment. What the program wrote to stderr is
// added to err.
bool drewAFrame(QProcess& run, QByteArray& err, int deadlineMs = 20000)
{
    static const QRegularExpression labelDrawn(QStringLiteral(
        "Drawing QRegion\\(\\d+,\\d+ (\\d+)x\\d+\\) of velkrin::LabelWidget\\([^\\n]*name=\"Label1\"\\)"));
    constexpr int kEmptyLabelWidth = 20; // "X Pos = 0" is wider in any face
    const QDeadlineTimer deadline(deadlineMs);
    if (!run.waitForStarted(deadlineMs))
        return false;
    run.setReadChannel(QProcess::StandardError);
    for (;;) {
        err += run.readAllStandardError();
        for (const auto& match : labelDrawn.globalMatch(QString::fromLocal8Bit(err)))
            if (match.captured(1).toInt() > kEmptyLabelWidth)
                return true;
        if (run.state() != QProcess::Running || deadline.hasExpired())
            return false;
        run.waitForReadyRead(static_cast<int>(std::max<qint64>(1, deadline.remainingTime())));
    }
}

// The CPU time a process has used, in clock ticks; -1 when it is gone.
long long cpuTicks(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = stat.readAll().split(' ');
    return fields.size() > 14 ? fields[13].toLongLong() + fields[14].toLongLong() : -1;
}

void stop(QProcess& run)
{
    run.kill();
    run.waitForFinished();
}

} // namespace

class StartupTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(program_.isValid());
        QVERIFY(QFile::copy(BesideTest(QStringLiteral("velkrin")), program_.filePath(QStringLiteral("velkrin"))));
        QFile::setPermissions(program_.filePath(QStringLiteral("velkrin")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void brokenPictureEndsTheStart_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("harm");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        using namespace velkrin::testing;
        const QByteArray png = pngPicture();
        const QByteArray jpeg = readAll(BesideTest(QStringLiteral("back.jpg")));
        for (const QString& file : pictureNames()) {
            const QByteArray whole = readAll(BesideTest(file));
            const bool isJpeg = file.endsWith(QLatin1String(".jpg"));
            auto row = [&](const char* what, Harm harm, const QByteArray& content, const char* reason) {
                QTest::addRow("%s %s", qPrintable(file), what)
                    << file << int(harm) << content << QString::fromLatin1(reason);
            };
            row("missing", Harm::Missing, QByteArray(), "file not found");
            row("a folder", Harm::Directory, QByteArray(), "folder");
            row("unreadable", Harm::Unreadable, whole, "cannot be read");
            row("empty", Harm::Contents, QByteArray(), "empty");
            row("random bytes", Harm::Contents, noise(2048), "neither a BMP nor a JPEG");
            row("text", Harm::Contents, QByteArray("not a picture\n"), "neither a BMP nor a JPEG");
            row("PNG", Harm::Contents, png, "PNG");
            row("cut in half", Harm::Contents, whole.left(whole.size() / 2), "cut short");
            row("enormous", Harm::Contents,
                toQByteArray(isJpeg ? jpegClaiming(toBytes(jpeg), 60000, 60000) : bmpHeader(60000, 60000)),
                "too large");
        }
        // Not files at all: each used to hang the start or fill memory without bound.
        auto row = [](const char* file, Harm harm, const char* target, const char* reason) {
            QTest::addRow("%s %s", file, reason)
                << QString::fromLatin1(file) << int(harm) << QByteArray(target) << QString::fromLatin1(reason);
        };
        row("back.jpg", Harm::Pipe, "", "named pipe");
        row("mup.bmp", Harm::Link, "/dev/zero", "character device");
        row("right.bmp", Harm::Link, "/dev/urandom", "character device");
        row("mdown.bmp", Harm::Link, "", "too many levels of symbolic links");
    }

    void brokenPictureEndsTheStart()
    {
        QFETCH(QString, file);
        QFETCH(int, harm);
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        if (Harm(harm) == Harm::Unreadable && geteuid() == 0)
            QSKIP("root reads every file, whatever its permissions");

        QDir dir(program_.path());
        QVERIFY(freshPictures(dir));
        const QString target = dir.filePath(file);
        QFile::remove(target);
        switch (Harm(harm)) {
        case Harm::Missing: break;
        case Harm::Directory: QVERIFY(dir.mkdir(file)); break;
        case Harm::Unreadable:
        case Harm::Contents: {
            QFile out(target);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(content);
            out.close();
            if (Harm(harm) == Harm::Unreadable)
                QVERIFY(QFile::setPermissions(target, QFileDevice::Permissions()));
            break;
        }
        case Harm::Pipe: QVERIFY(mkfifo(QFile::encodeName(target).constData(), 0600) == 0); break;
        case Harm::Link: QVERIFY(QFile::link(content.isEmpty() ? target : QString::fromLatin1(content), target)); break;
        }

        QTemporaryDir elsewhere;
        const Ended run = runToEnd(velkrin(), {}, offscreen(), elsewhere.path());
        QVERIFY(run.inTime);
        QVERIFY(run.normalExit);
        QCOMPARE(run.status, 1);
        const QString err = QString::fromLocal8Bit(run.err);
        QVERIFY2(err.contains(target + QStringLiteral(" could not be loaded: ")), qPrintable(err));
        QVERIFY2(err.contains(reason), qPrintable(err));
    }

    void noDisplayIsSaidPlainly()
    {
        QVERIFY(freshPictures(QDir(program_.path())));
        const Ended run = runToEnd(velkrin(), {}, withoutDisplay());
        QVERIFY(run.inTime);
        QVERIFY(run.normalExit);
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains("there is no display"), run.err.constData());
    }

    void failedStartsStaySmall()
    {
#if defined(VELKRIN_SANITIZE)
        QSKIP("sanitizers reserve memory of their own");
#else
        // The pictures that claim the most: a background and a mask whose headers say
        // 60000 x 60000, which must be refused before anything of that size is made.
        using namespace velkrin::testing;
        const QDir dir(program_.path());
        const QByteArray jpeg
            = toQByteArray(jpegClaiming(toBytes(readAll(BesideTest(QStringLiteral("back.jpg")))), 60000, 60000));
        const QByteArray bmp = toQByteArray(bmpHeader(60000, 60000));
        for (const auto& [file, content] : {std::pair{"back.jpg", jpeg}, std::pair{"mup.bmp", bmp}}) {
            QVERIFY(freshPictures(dir));
            QFile out(dir.filePath(QLatin1String(file)));
            QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(content);
            out.close();
            const long peak = peakMegabytes(velkrin(), offscreen());
            qInfo("peak resident memory of a start refusing an enormous %s: %ld MB", file, peak);
            QVERIFY(peak > 0);
            QVERIFY(peak < 100);
        }
#endif
    }

    void commandLineIsAnswered_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("out");
        QTest::addColumn<QByteArray>("err");
        const QByteArray version = "velkrin " VELKRIN_VERSION;
        QTest::newRow("--help") << QStringList{"--help"} << 0 << QByteArray("Usage:") << QByteArray();
        QTest::newRow("-h lists the toolkit's options")
            << QStringList{"-h"} << 0 << QByteArray("-platform") << QByteArray();
        QTest::newRow("--version") << QStringList{"--version"} << 0 << version << QByteArray();
        QTest::newRow("-v after a toolkit option")
            << QStringList{"-style", "Fusion", "-v"} << 0 << version << QByteArray();
        QTest::newRow("unknown option") << QStringList{"-platform", "offscreen", "--frobnicate"} << 1 << QByteArray()
                                        << QByteArray("unknown option '--frobnicate'");
        // No display at all: what is wrong with the command line is said first.
        QTest::newRow("unknown option, no display")
            << QStringList{"--frobnicate"} << 1 << QByteArray() << QByteArray("unknown option '--frobnicate'");
        QTest::newRow("unknown option among the toolkit's, no display")
            << QStringList{"-style", "Fusion", "-reverse", "-frobnicate", "-qwindowgeometry", "100x100"} << 1
            << QByteArray() << QByteArray("unknown option '-frobnicate'");
        QTest::newRow("unknown option, X11 asked for, no display")
            << QStringList{"-platform", "xcb", "--frobnicate"} << 1 << QByteArray()
            << QByteArray("unknown option '--frobnicate'");
        QTest::newRow("stray argument, no display")
            << QStringList{"-reverse", "extra"} << 1 << QByteArray() << QByteArray("unexpected argument 'extra'");
        QTest::newRow("toolkit's options alone, no display")
            << QStringList{"-style", "Fusion", "-platform", "xcb"} << 1 << QByteArray()
            << QByteArray("an X11 display (DISPLAY is not set) could not be reached");
        QTest::newRow("stray argument") << QStringList{"-platform", "offscreen", "extra"} << 1 << QByteArray()
                                        << QByteArray("unexpected argument 'extra'");
        // Where the toolkit would drop it and start on whatever display it found.
        QTest::newRow("-platform last, with no value")
            << QStringList{"-style", "Fusion", "-platform"} << 1 << QByteArray()
            << QByteArray("velkrin: -platform needs the name of a window system after it (xcb or wayland)");
    }

    void commandLineIsAnswered()
    {
        // Without any display: help and version must not need one.
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QByteArray, out);
        QFETCH(QByteArray, err);
        QVERIFY(freshPictures(QDir(program_.path())));
        const Ended run = runToEnd(velkrin(), arguments, withoutDisplay());
        QVERIFY(run.inTime);
        QVERIFY(run.normalExit);
        QVERIFY2(run.status == status, run.err.constData());
        QVERIFY2(run.out.contains(out), run.out.constData());
        QVERIFY2(run.err.contains(err), run.err.constData());
        if (status == 0)
            QVERIFY2(run.err.isEmpty(), run.err.constData());
    }

    void helpAllListsTheToolkitsOptionsAndNothingElse()
    {
        // The toolkit's own application, made only to list its options, warns of a missing
        // runtime folder, among other things, that the answer has no use for.
        QVERIFY(freshPictures(QDir(program_.path())));
        QProcessEnvironment env = withoutDisplay();
        env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        const Ended run = runToEnd(velkrin(), {QStringLiteral("--help-all")}, env);
        QVERIFY(run.inTime);
        QVERIFY(run.normalExit);
        QCOMPARE(run.status, 0);
        QVERIFY2(run.out.contains("--qwindowgeometry"), run.out.constData());
        QVERIFY2(run.err.isEmpty(), run.err.constData());
    }

    void platformOnTheCommandLineIsUsed()
    {
        QVERIFY(freshPictures(QDir(program_.path())));
        QProcess run;
        QProcessEnvironment env = withoutDisplay();
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QLatin1String(kPaintingLog));
        run.setProcessEnvironment(env);
        run.start(velkrin(), {"-platform", "offscreen"});
        QByteArray err;
        QVERIFY2(drewAFrame(run, err), err.right(2000).constData());
        stop(run);
    }

    void unreachableDisplayIsSaidPlainly_data()
    {
        QTest::addColumn<QStringList>("settings");
        QTest::addColumn<QString>("said");
        QTest::newRow("X11 display with no server")
            << QStringList{"DISPLAY=:59"} << "the X11 display \":59\" could not be reached";
        QTest::newRow("missing Wayland socket")
            << QStringList{"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=velkrin-nowhere"}
            << "the Wayland display \"velkrin-nowhere\" could not be reached";
        QTest::newRow("Wayland asked for with no display named")
            << QStringList{"QT_QPA_PLATFORM=wayland", "XDG_RUNTIME_DIR=/velkrin-nowhere"}
            << "the Wayland display \"wayland-0\" could not be reached: there is no socket /velkrin-nowhere/wayland-0";
        QTest::newRow("platform that does not exist")
            << QStringList{"QT_QPA_PLATFORM=bogus"}
            << "there is no display platform called \"bogus\" (asked for by QT_QPA_PLATFORM)";
        QTest::newRow("-platform that does not exist")
            << QStringList{"-platform", "bogus"}
            << "there is no display platform called \"bogus\" (asked for by -platform)";
        QTest::newRow("Wayland alone, without a runtime folder")
            << QStringList{"WAYLAND_DISPLAY=wayland-1", "XDG_RUNTIME_DIR="}
            << "the Wayland display \"wayland-1\" could not be reached: XDG_RUNTIME_DIR is not set";
        QTest::newRow("Wayland and X11 both unreachable")
            << QStringList{"WAYLAND_DISPLAY=velkrin-nowhere", "DISPLAY=:59"}
            << "neither the Wayland display \"velkrin-nowhere\" nor the X11 display \":59\" could be reached";
    }

    void unreachableDisplayIsSaidPlainly()
    {
        QFETCH(QStringList, settings);
        QFETCH(QString, said);
        QVERIFY(freshPictures(QDir(program_.path())));
        QTemporaryDir runtime;
        QProcessEnvironment env = withoutDisplay();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        QStringList arguments;
        for (const QString& setting : settings) {
            if (!setting.contains(QLatin1Char('=')))
                arguments.append(setting); // on the command line
            else if (setting.endsWith(QLatin1Char('=')))
                env.remove(setting.chopped(1)); // not set at all
            else
                env.insert(setting.section(QLatin1Char('='), 0, 0), setting.section(QLatin1Char('='), 1));
        }
        const Ended run = runToEnd(velkrin(), arguments, env);
        const QString err = QString::fromLocal8Bit(run.err);
        QVERIFY(run.inTime);
        QVERIFY(run.normalExit); // no abort, no core
        QCOMPARE(run.status, 1);
        QVERIFY2(err.contains(said), qPrintable(err));
        QVERIFY2(!err.contains(QLatin1String("Reinstalling")), qPrintable(err));
    }

    void waylandWithoutTheToolkitsPluginSaysWhatIsMissing()
    {
        // A Wayland-only session on a system without qt6-wayland: the platform plugins are seen
        // through a folder of copies without the Wayland ones, in a mount namespace of its own.
        if (geteuid() != 0)
            QSKIP("hiding the toolkit's Wayland plugin needs a mount namespace, which needs root");
        QVERIFY(freshPictures(QDir(program_.path())));
        const QString installed = QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms");
        QTemporaryDir plugins;
        for (const QString& name : QDir(installed).entryList(QDir::Files)) {
            if (!name.startsWith(QLatin1String("libqwayland")))
                QVERIFY(QFile::copy(installed + QLatin1Char('/') + name, plugins.filePath(name)));
        }
        QTemporaryDir runtime;
        QProcessEnvironment env = withoutDisplay();
        env.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-0"));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        const Ended run = runToEnd(
            QStringLiteral("unshare"),
            {"-m", "sh", "-c", "mount --bind \"$1\" \"$2\" && exec \"$3\"", "sh", plugins.path(), installed, velkrin()},
            env);
        QVERIFY(run.inTime);
        QVERIFY(run.normalExit);
        QCOMPARE(run.status, 1);
        QVERIFY2(run.err.contains("this session offers the Wayland display \"wayland-0\", and the toolkit's Wayland "
                                  "support is not installed (the package qt6-wayland)"),
                 run.err.constData());
        QVERIFY2(!run.err.contains("(null)"), run.err.constData());
    }

    void closedStandardStreamsAreReplaced()
    {
        // A launcher may start the program with stderr closed; a file opened next would take
        // descriptor 2 and receive the toolkit's warnings.
        QVERIFY(freshPictures(QDir(program_.path())));
        QProcess run;
        run.setProcessEnvironment(offscreen());
        run.start(QStringLiteral("/bin/sh"), {"-c", "exec \"$0\" 0<&- 1>&- 2>&-", velkrin()});
        QVERIFY(run.waitForStarted());
        // With all three closed there is no log to watch: the program is at work once its timer
        // has used a tenth of a second of CPU, which a start alone never does.
        const qint64 pid = run.processId();
        QTRY_VERIFY_WITH_TIMEOUT(cpuTicks(pid) > sysconf(_SC_CLK_TCK) / 10 || run.state() != QProcess::Running, 20000);
        QVERIFY2(run.state() == QProcess::Running, "the program ended");
        for (int fd = 0; fd <= 2; ++fd) {
            const QString target = QFile::symLinkTarget(QStringLiteral("/proc/%1/fd/%2").arg(pid).arg(fd));
            QVERIFY2(target == QLatin1String("/dev/null"),
                     qPrintable(QStringLiteral("descriptor %1 is %2").arg(fd).arg(target)));
        }
        stop(run);
    }

    void folderNameThatIsNotUtf8()
    {
        // The pictures are found beside the program whatever bytes its folder's name holds.
        const QByteArray folder = QFile::encodeName(program_.path()) + "/pictures-\xff\xfe";
        QCOMPARE(::mkdir(folder.constData(), 0700), 0);
        const QByteArray copy = folder + "/velkrin";
        QVERIFY(QFile::copy(BesideTest(QStringLiteral("velkrin")),
                            QFile::decodeName(QFile::encodeName(program_.path()) + "/velkrin.tmp")));
        QCOMPARE(::rename((QFile::encodeName(program_.path()) + "/velkrin.tmp").constData(), copy.constData()), 0);
        for (const QString& name : pictureNames()) {
            const QByteArray bytes = velkrin::testing::readAll(BesideTest(name));
            const QByteArray to = folder + '/' + QFile::encodeName(name);
            FILE* out = std::fopen(to.constData(), "wb");
            QVERIFY(out != nullptr);
            QCOMPARE(std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), out),
                     static_cast<std::size_t>(bytes.size()));
            std::fclose(out);
        }
        QTemporaryDir elsewhere;
        QProcess run;
        run.setProcessEnvironment(offscreen(true));
        run.setWorkingDirectory(elsewhere.path());
        const QString start = QStringLiteral("exec \"$(printf '%s' \"$1\")/pictures-$(printf '\\377\\376')/velkrin\"");
        run.start(QStringLiteral("/bin/sh"), {"-c", start, "sh", program_.path()});
        QByteArray err;
        QVERIFY2(drewAFrame(run, err), err.right(2000).constData());
        stop(run);

        // And a picture missing there is looked for there, not in the working directory.
        QCOMPARE(::unlink((folder + "/up.bmp").constData()), 0);
        const Ended missing
            = runToEnd(QStringLiteral("/bin/sh"), {"-c", start, "sh", program_.path()}, offscreen(), elsewhere.path());
        QVERIFY(missing.inTime);
        QCOMPARE(missing.status, 1);
        const QByteArray& report = missing.err;
        QVERIFY2(report.contains(folder + "/up.bmp could not be loaded"), report.constData());
        QVERIFY2(report.contains("beside the program itself, in " + folder + "."), report.constData());

        // The toolkit cannot name these files to remove them.
        for (const QString& name : pictureNames() + QStringList{QStringLiteral("velkrin")})
            ::unlink((folder + '/' + QFile::encodeName(name)).constData());
        QCOMPARE(::rmdir(folder.constData()), 0);
    }

    // A start's need follows the stack limit (each thread reserves a stack that size): about
    // 88 MB and room for 14 threads' stacks, 200 MB under the usual 8 MB.
    void shortAddressSpaceIsRefusedPlainly_data()
    {
        QTest::addColumn<int>("megabytes");
        QTest::addColumn<int>("stackKilobytes");
        QTest::addColumn<int>("needed");
        for (const int megabytes : {80, 100, 120, 150, 199})
            QTest::addRow("%d MB, 8 MB stacks", megabytes) << megabytes << 8192 << 200;
        QTest::newRow("200 MB, 16 MB stacks") << 200 << 16384 << 312;
        QTest::newRow("300 MB, 16 MB stacks") << 300 << 16384 << 312;
        QTest::newRow("100 MB, 1 MB stacks") << 100 << 1024 << 102;
    }

    void shortAddressSpaceIsRefusedPlainly()
    {
        // Below what a start needs, the toolkit would fail wherever it first met the limit, a
        // different way each time; the program says so before it starts, the same every time.
#if defined(VELKRIN_SANITIZE)
        QSKIP("sanitizers reserve more address space than these limits");
#else
        QFETCH(int, megabytes);
        QFETCH(int, stackKilobytes);
        QFETCH(int, needed);
        QVERIFY(freshPictures(QDir(program_.path())));
        const Ended run = runToEnd(QStringLiteral("/bin/sh"), {"-c", limited(megabytes, stackKilobytes), velkrin()},
                                   offscreen(true));
        QVERIFY(run.inTime);
        QVERIFY(run.normalExit);
        QCOMPARE(run.status, 1);
        const QByteArray said = QStringLiteral("Velkrin cannot start: its address space is limited to %1 MB (ulimit -v), "
                                               "and it needs %2 MB. Raise the limit.\n")
                                    .arg(megabytes)
                                    .arg(needed)
                                    .toUtf8();
        QVERIFY2(run.err.endsWith(said), run.err.right(2000).constData());
#endif
    }

    void enoughAddressSpaceRuns_data()
    {
        QTest::addColumn<int>("megabytes");
        QTest::addColumn<int>("stackKilobytes");
        QTest::newRow("200 MB, 8 MB stacks") << 200 << 8192;
        QTest::newRow("312 MB, 16 MB stacks") << 312 << 16384;
        QTest::newRow("102 MB, 1 MB stacks") << 102 << 1024;
        QTest::newRow("1 GB, 8 MB stacks") << 1024 << 8192;
    }

    void enoughAddressSpaceRuns()
    {
        // Where the need fits, the program draws, whatever the limit's size. The allocator's
        // per-thread arenas once took 512 MB of a start for nothing, so 1 GB was the least.
#if defined(VELKRIN_SANITIZE)
        QSKIP("sanitizers reserve more address space than a limit would leave");
#else
        QFETCH(int, megabytes);
        QFETCH(int, stackKilobytes);
        QVERIFY(freshPictures(QDir(program_.path())));
        QProcess run;
        run.setProcessEnvironment(offscreen(true));
        run.start(QStringLiteral("/bin/sh"), {"-c", limited(megabytes, stackKilobytes), velkrin()});
        QByteArray err;
        QVERIFY2(drewAFrame(run, err), err.right(2000).constData());
        stop(run);
#endif
    }

    void questionsAreAnsweredUnderAnyLimit_data()
    {
        QTest::addColumn<int>("megabytes");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QByteArray>("answer");
        const QByteArray version = "velkrin " VELKRIN_VERSION "\n";
        // The loader itself needs some 76 MB for the program's libraries.
        for (const int megabytes : {90, 150}) {
            QTest::addRow("--version in %d MB", megabytes) << megabytes << "--version" << version;
            QTest::addRow("--help in %d MB", megabytes) << megabytes << "--help" << QByteArray("Usage: ");
            QTest::addRow("--help-all in %d MB", megabytes) << megabytes << "--help-all" << QByteArray("Usage: ");
        }
    }

    void questionsAreAnsweredUnderAnyLimit()
    {
        // They need neither a display nor the room a start needs, so no limit short of it
        // refuses them.
#if defined(VELKRIN_SANITIZE)
        QSKIP("sanitizers reserve more address space than these limits");
#else
        QFETCH(int, megabytes);
        QFETCH(QString, question);
        QFETCH(QByteArray, answer);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        const Ended run = runToEnd(QStringLiteral("/bin/sh"),
                                   {"-c", limited(megabytes, 8192) + QStringLiteral(" \"$1\""), velkrin(), question}, env);
        QVERIFY(run.inTime);
        QVERIFY(run.normalExit);
        QVERIFY2(run.status == 0, run.err.constData());
        QVERIFY2(run.out.startsWith(answer), run.out.constData());
        QVERIFY2(run.err.isEmpty(), run.err.constData());
#endif
    }

    void oddlySizedPicturesStillStart_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QSize>("size");
        QTest::newRow("1 x 1 background") << "back.jpg" << QSize(1, 1);
        QTest::newRow("4000 x 3000 background") << "back.jpg" << QSize(4000, 3000);
        QTest::newRow("1 x 1 mask") << "mup.bmp" << QSize(1, 1);
        QTest::newRow("16 x 16 sprite") << "right.bmp" << QSize(16, 16);
        QTest::newRow("64 x 64 sprite beside a 32 x 32 mask") << "right.bmp" << QSize(64, 64);
    }

    void oddlySizedPicturesStillStart()
    {
        // The first frame is drawn on the first tick; a program still running well after it
        // has drawn many frames with these pictures without crashing.
        QFETCH(QString, file);
        QFETCH(QSize, size);
        QDir dir(program_.path());
        QVERIFY(freshPictures(dir));
        QImage picture = QImage(BesideTest(file)).scaled(size);
        QFile::remove(dir.filePath(file));
        QVERIFY(picture.save(dir.filePath(file), file.endsWith(QLatin1String(".jpg")) ? "JPEG" : "BMP"));

        QProcess run;
        run.setProcessEnvironment(offscreen(true));
        run.start(dir.filePath(QStringLiteral("velkrin")), {});
        QByteArray err;
        QVERIFY2(drewAFrame(run, err), err.right(2000).constData());
        stop(run);
    }

private:
    // A shell command that starts "$0" under an address-space and a stack limit.
    static QString limited(int megabytes, int stackKilobytes)
    {
        return QStringLiteral("ulimit -s %1 && ulimit -v %2 && exec \"$0\"").arg(stackKilobytes).arg(megabytes * 1024);
    }

    static QProcessEnvironment offscreen(bool paintingLog = false)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        if (paintingLog)
            env.insert(QStringLiteral("QT_LOGGING_RULES"), QLatin1String(kPaintingLog));
        return env;
    }

    static QProcessEnvironment withoutDisplay()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QLatin1String(name));
        return env;
    }

    // The program's own copy, beside which the cases put their pictures.
    QString velkrin() const
    {
        return QDir(program_.path()).filePath(QStringLiteral("velkrin"));
    }

    // Puts the nine good pictures beside the program's copy, whatever the last case left.
    static bool freshPictures(const QDir& dir)
    {
        for (const QString& name : pictureNames()) {
            const QString path = dir.filePath(name);
            // Removed, never chmod-ed: a link left by the last case may point at a device.
            dir.rmdir(name);
            QFile::remove(path);
            if (!QFile::copy(BesideTest(name), path))
                return false;
        }
        return true;
    }

    QTemporaryDir program_;
};

QTEST_GUILESS_MAIN(StartupTest)
#include "startup_test.moc"
