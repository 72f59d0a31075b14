// SPDX-License-Identifier: MIT
// The picture loader on real files, the nine generated pictures, and finding them at start-up.

#include "bad_files.h"
#include "fakes.h"
#include "picture_corpus.h"
#include "scene/scene.h"
#include "ui/startup/load_report.h"
#include "ui/windows/picture_file.h"
#include "ui/os/platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>

using namespace velkrin;

namespace {

// Goes through the same ExecutableDirectory call that the start-up test passes to StartScene, so
// these tests read the pictures lying beside the test executable.
std::filesystem::path imageDir()
{
    return ExecutableDirectory().value();
}

QString imagePath(const char* name)
{
    return testing::BesideTest(QLatin1String(name));
}

// The length is passed explicitly because a string_view need not end in a null byte.
QString imagePath(std::string_view name)
{
    return testing::BesideTest(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
}

QString qs(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// QFile buffers its output. The destructor closes and so flushes the file before write returns,
// which lets the caller load the path straight away. A failed check here marks the test as failed
// but returns only from this helper.
void write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
}

// encodeName gives the bytes Qt itself uses for the name on disk, so the loader opens the same
// file that the Qt calls made, and the path in a LoadError can be compared for equality.
std::filesystem::path fsPath(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data is not a test itself: it fills
// the table for the slot of the same name without the suffix, which then runs once per row.
class PicturesTest : public QObject {
    Q_OBJECT

private slots:
    void loadsTheGeneratedPictures()
    {
        for (const std::string_view name : PictureFiles()) {
            const auto result = LoadPicture(imageDir() / name);
            const auto* surface = std::get_if<Surface>(&result);
            // QVERIFY2 reads its message as a C string, so the names from PictureFiles have to be
            // null-terminated.
            QVERIFY2(surface != nullptr, name.data());
            // One picture is 240 x 180 and the rest are 32 x 32, so a new picture of another size
            // needs its own case here.
            const bool back = name == "back.jpg";
            QCOMPARE(surface->width(), back ? 240 : 32);
            QCOMPARE(surface->height(), back ? 180 : 32);
            // The same pixels Qt's own reader finds, top byte and all.
            const QImage image = QImage(imagePath(name)).convertToFormat(QImage::Format_RGB32);
            // Format_RGB32 pixels read as 0xFFRRGGBB. A surface pixel of 0x00102030 would
            // therefore fail against 0xFF102030 although the colour is the same.
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    QCOMPARE(surface->pixel(x, y), image.pixel(x, y));
        }
    }

    // Each row pairs the file's bytes with a fragment of the reason expected, not with the full
    // message.
    void refusesBadFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        using namespace testing;
        const QByteArray bmp = testing::readAll(imagePath("up.bmp"));
        const QByteArray jpeg = testing::readAll(imagePath("back.jpg"));
        QTest::newRow("zero bytes") << QByteArray() << "not a valid picture: the file is empty";
        QTest::newRow("random bytes") << noise(4096) << "neither a BMP nor a JPEG";
        QTest::newRow("text") << QByteArray("This is not a picture.\n") << "neither a BMP nor a JPEG";
        QTest::newRow("PNG under the name") << pngPicture() << "it holds PNG data";
        // The pixels alone take 32 x 32 x 3 = 3072 bytes, so half the file still has its whole
        // header but lacks about half the rows. The loader has to notice the shortage itself.
        QTest::newRow("BMP cut in half") << bmp.left(bmp.size() / 2) << "cut short";
        QTest::newRow("JPEG cut in half") << jpeg.left(jpeg.size() / 2) << "cut short";
        // The rest of the data is a real JPEG; only the claimed size is absurd. 60000 x 60000 is
        // 3.6 billion pixels, or 14.4 GB at four bytes each, so the refusal has to rest on the
        // claim and not on a decoded result.
        QTest::newRow("JPEG claiming 60000 x 60000")
            << toQByteArray(jpegClaiming(toBytes(jpeg), 60000, 60000)) << "too large: 60000 x 60000";
    }

    // Also serves as the body of refusesHostilePictures. QFETCH looks columns up by name in the
    // table of the running test, so both tables must have a "content" and a "reason" column of
    // these types.
    void refusesBadFiles()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        // The name stays up.bmp even for the JPEG and PNG rows, so a reason that fits the content
        // cannot have come from the extension.
        const QString file = dir.filePath(QStringLiteral("up.bmp"));
        write(file, content);
        const auto result = LoadPicture(fsPath(file));
        const auto* error = std::get_if<LoadError>(&result);
        QVERIFY(error != nullptr);
        QCOMPARE(error->path, fsPath(file));
        QVERIFY2(QString::fromStdString(error->reason).contains(reason), error->reason.c_str());
    }

    void loadsEveryKindOfPicture_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QImage>("expected");
        for (const auto& file : testing::goodPictures())
            QTest::newRow(qPrintable(file.name)) << file.bytes << file.expected;
    }

    void loadsEveryKindOfPicture()
    {
        QFETCH(QByteArray, content);
        QFETCH(QImage, expected);
        // A null image in the table means that no exact pixels are known in advance. Rows with an
        // image are held to it, which checks the loader independently of Qt's decoder.
        if (expected.isNull()) // lossy or quantised: the pixels Qt's own reader finds
            expected = QImage::fromData(content).convertToFormat(QImage::Format_RGB32);
        // If Qt could not decode the content either, the expected image would be null, with no
        // pixels to compare.
        QVERIFY(!expected.isNull());
        QTemporaryDir dir;
        // There is no extension at all, so the format has to be recognised from the bytes.
        const QString file = dir.filePath(QStringLiteral("picture"));
        write(file, content);
        const auto result = LoadPicture(fsPath(file));
        const auto* error = std::get_if<LoadError>(&result);
        QVERIFY2(error == nullptr, error ? error->reason.c_str() : "");
        const auto& surface = std::get<Surface>(result);
        QCOMPARE(surface.width(), expected.width());
        QCOMPARE(surface.height(), expected.height());
        // Compares by hand so that a failure can give the position and both values in hexadecimal,
        // such as ff102030, where the top byte shows as well.
        for (int y = 0; y < expected.height(); ++y)
            for (int x = 0; x < expected.width(); ++x)
                if (surface.pixel(x, y) != expected.pixel(x, y))
                    QFAIL(qPrintable(QStringLiteral("pixel %1,%2 is %3, not %4")
                                         .arg(x)
                                         .arg(y)
                                         .arg(surface.pixel(x, y), 8, 16)
                                         .arg(expected.pixel(x, y), 8, 16)));
    }

    // The column names and types must match those of refusesBadFiles_data, because that test's
    // body fetches them.
    void refusesHostilePictures_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        for (const auto& file : testing::hostilePictures())
            QTest::newRow(qPrintable(file.name)) << file.bytes << file.reason;
        // 5000 exceeds the limit of 4096 on a side. This claim is far smaller than the 60000 of
        // the JPEG row, so it tries the limit much closer to its edge.
        QTest::newRow("BMP claiming 5000 x 5000")
            << testing::toQByteArray(testing::bmpHeader(5000, 5000)) << "at most 4096 pixels on a side";
    }

    // The same check as refusesBadFiles, over the corpus of hostile files.
    void refusesHostilePictures() { refusesBadFiles(); }

    // "fifo" and "loop" are keywords that the test acts on; any other kind is taken as the target
    // of a symbolic link.
    void refusesWhatIsNotAFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("named pipe") << "fifo"
                                    << "it is a named pipe, not a picture file";
        QTest::newRow("link to /dev/zero") << "/dev/zero"
                                           << "it is a character device, not a picture file";
        QTest::newRow("link to /dev/urandom") << "/dev/urandom"
                                              << "it is a character device, not a picture file";
        QTest::newRow("link to itself") << "loop"
                                        << "too many levels of symbolic links";
        // A link whose target is absent must read the same as a path that does not exist, so the
        // reason matches the one for a missing file.
        QTest::newRow("dangling link") << "/nonexistent/velkrin"
                                       << "file not found";
    }

    void refusesWhatIsNotAFile()
    {
        // Each of these once hung the start or read without end.
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("back.jpg"));
        // An ordinary blocking open of a pipe for reading waits until someone opens it for
        // writing, and nobody does here. The test can only finish if the loader avoids that wait.
        // In the loop case the link's target is its own path, so it can never be resolved.
        if (kind == QLatin1String("fifo"))
            QCOMPARE(mkfifo(QFile::encodeName(file).constData(), 0600), 0);
        else if (kind == QLatin1String("loop"))
            QVERIFY(QFile::link(file, file));
        else
            QVERIFY(QFile::link(kind, file));
        const auto result = LoadPicture(fsPath(file));
        const auto* error = std::get_if<LoadError>(&result);
        QVERIFY(error != nullptr);
        QVERIFY2(QString::fromStdString(error->reason).contains(reason), error->reason.c_str());
    }

    void refusesWhatIsNotAReadableFile()
    {
        QTemporaryDir dir;
        const QString missing = dir.filePath(QStringLiteral("mup.bmp"));
        auto result = LoadPicture(fsPath(missing));
        QCOMPARE(std::get<LoadError>(result).reason, std::string("file not found"));

        // A folder carrying a picture's name exists and can be opened, so it needs a refusal of
        // its own, apart from "file not found".
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("up.bmp")));
        result = LoadPicture(fsPath(dir.filePath(QStringLiteral("up.bmp"))));
        QVERIFY(std::get<LoadError>(result).reason.find("folder") != std::string::npos);

        // Kept after the two checks above so that they still run for root; only the permission
        // check is skipped.
        if (geteuid() == 0)
            QSKIP("root reads every file, whatever its permissions");
        const QString locked = dir.filePath(QStringLiteral("down.bmp"));
        QVERIFY(QFile::copy(imagePath("down.bmp"), locked));
        // An empty set of permissions takes reading away even from the owner. The temporary folder
        // can still be removed, since deleting a file depends on the folder's permissions and not
        // on the file's.
        QVERIFY(QFile::setPermissions(locked, QFileDevice::Permissions()));
        result = LoadPicture(fsPath(locked));
        QVERIFY(std::get<LoadError>(result).reason.find("cannot be read") != std::string::npos);
    }

    void acceptsAJpegUnderABmpName()
    {
        // The content decides, as the classic loader did: a JPEG named .bmp is still a JPEG.
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("up.bmp"));
        QVERIFY(QFile::copy(imagePath("back.jpg"), file));
        const auto result = LoadPicture(fsPath(file));
        QVERIFY(std::holds_alternative<Surface>(result));
        // The width of 240 shows that the JPEG itself was decoded, as up.bmp is 32 wide.
        QCOMPARE(std::get<Surface>(result).width(), 240);
    }

    void loadsEveryJpegCodingTheToolkitDecodes()
    {
        // jpegtran rewrites the coding and keeps every coefficient, so each file must give the
        // original's pixels exactly.
        if (QStandardPaths::findExecutable(QStringLiteral("jpegtran")).isEmpty()) {
            // Where the suite must run whole (tools/test.sh), a missing tool is a failure.
            constexpr const char* kMissing
                = "jpegtran (package libjpeg-turbo-progs) is not installed (bash tools/install-deps.sh test installs it)";
            // With VELKRIN_ALL_TESTS set to 1 a missing jpegtran fails the run; otherwise the test
            // is skipped, so a developer without the tool can still run the others.
            if (qEnvironmentVariable("VELKRIN_ALL_TESTS") == QLatin1String("1"))
                QFAIL(kMissing);
            QSKIP(kMissing);
        }
        const QString original = imagePath("back.jpg");
        // The reference is the loader's own decoding of the original, so this test shows that the
        // codings agree with each other. loadsTheGeneratedPictures is what holds the original to
        // Qt's pixels.
        const auto decoded = LoadPicture(fsPath(original));
        const auto* expected = std::get_if<Surface>(&decoded);
        QVERIFY(expected != nullptr);
        QTemporaryDir dir;
        const struct {
            const char* name;
            QStringList options;
        } codings[] = {
            {"arithmetic", {QStringLiteral("-arithmetic")}},
            {"progressive and arithmetic", {QStringLiteral("-progressive"), QStringLiteral("-arithmetic")}},
            {"restart markers every row", {QStringLiteral("-restart"), QStringLiteral("1")}},
        };
        for (const auto& coding : codings) {
            const QString file = dir.filePath(QLatin1String(coding.name) + QLatin1String(".jpg"));
            QProcess jpegtran;
            // The options are copied because codings is const and << appends to the list it is
            // given.
            jpegtran.start(QStringLiteral("jpegtran"),
                           QStringList(coding.options) << QStringLiteral("-outfile") << file << original);
            // waitForFinished returns false if the tool did not start or took over ten seconds,
            // and the exit code is then not consulted.
            QVERIFY2(jpegtran.waitForFinished(10000) && jpegtran.exitCode() == 0,
                     "jpegtran failed or is missing (bash tools/install-deps.sh test installs it)");
            const auto result = LoadPicture(fsPath(file));
            const auto* surface = std::get_if<Surface>(&result);
            QVERIFY2(surface != nullptr, coding.name);
            QCOMPARE(surface->width(), expected->width());
            QCOMPARE(surface->height(), expected->height());
            // std::equal takes no length for the second range, so the size checks above must come
            // first. For this picture it compares 240 x 180 = 43200 pixels.
            QVERIFY2(std::equal(surface->data(), surface->data() + surface->width() * surface->height(),
                                expected->data()),
                     coding.name);
        }
    }

    // In a mask, black marks the figure and white the background. The test ties each sprite to its
    // mask pixel by pixel, then checks that the four figures are plausible in size and differ from
    // one another.
    void generatedPicturesKeepTheMaskRules()
    {
        QSet<QByteArray> looks;
        for (const char* facing : {"up", "down", "left", "right"}) {
            const QString spriteFile = testing::BesideTest(QStringLiteral("%1.bmp").arg(QLatin1String(facing)));
            const QString maskFile = testing::BesideTest(QStringLiteral("m%1.bmp").arg(QLatin1String(facing)));
            for (const QString& file : {spriteFile, maskFile}) {
                const QByteArray bytes = testing::readAll(file);
                QVERIFY(bytes.startsWith("BM"));
                // Byte 28 is the low byte of the BMP header's 16-bit depth field. The cast to an
                // unsigned type keeps a value above 127 from turning negative.
                QCOMPARE(static_cast<int>(static_cast<std::uint8_t>(bytes[28])), 24); // bits per pixel
            }
            const QImage sprite = QImage(spriteFile).convertToFormat(QImage::Format_RGB32);
            const QImage mask = QImage(maskFile).convertToFormat(QImage::Format_RGB32);
            QCOMPARE(sprite.size(), QSize(32, 32));
            QCOMPARE(mask.size(), QSize(32, 32));
            int opaque = 0;
            for (int y = 0; y < 32; ++y) {
                for (int x = 0; x < 32; ++x) {
                    // pixel() returns 0xFF in the top byte. Masking it off leaves black as 0 and
                    // white as 0xFFFFFF.
                    const QRgb m = mask.pixel(x, y) & 0xFFFFFF;
                    const QRgb s = sprite.pixel(x, y) & 0xFFFFFF;
                    QVERIFY2(m == 0 || m == 0xFFFFFF, facing);
                    // The rule holds both ways: background is pure white in the sprite, and the
                    // figure never is. A near-white such as 0xFEFEFE is allowed in the figure.
                    if (m == 0xFFFFFF)
                        QCOMPARE(s, 0xFFFFFFu);
                    else
                        QVERIFY2(s != 0xFFFFFF, "an opaque pixel in pure white would vanish");
                    opaque += m == 0 ? 1 : 0;
                }
            }
            // Out of 32 x 32 = 1024 pixels, 201 to 899 may be opaque, roughly a fifth to seven
            // eighths.
            QVERIFY2(opaque > 200 && opaque < 900, facing); // a figure, neither a speck nor a block
            // The QByteArray copies the 4096 bytes of pixels, which it must, as the sprite is gone
            // after this round. The set drops duplicates, so two identical poses would leave fewer
            // than four entries.
            looks.insert(QByteArray(reinterpret_cast<const char*>(sprite.constBits()), sprite.sizeInBytes()));
        }
        QCOMPARE(looks.size(), 4); // four different poses

        const QByteArray jpeg = testing::readAll(imagePath("back.jpg"));
        QVERIFY(jpeg.startsWith("\xFF\xD8\xFF"));
        QCOMPARE(QImageReader(imagePath("back.jpg")).size(), QSize(240, 180));
    }

    void keptCopiesMatchTheGenerator()
    {
        // assets/images/ is for people to look at; it must show what the build makes.
        // Refresh it with: cmake --build --preset ci --target update_assets
        for (const std::string_view name : PictureFiles()) {
            const QString kept = QStringLiteral(VELKRIN_SOURCE_DIR "/assets/images/") + qs(name);
            if (!name.ends_with(".jpg")) {
                // BMP files must match byte for byte; only the JPEG goes on to the tolerant
                // comparison below.
                QVERIFY2(testing::readAll(kept) == testing::readAll(imagePath(name)), name.data());
                continue;
            }
            // Another version of the JPEG library may write other bytes, and round differently
            // by a step or two, for the same picture.
            const QImage made = QImage(imagePath(name)).convertToFormat(QImage::Format_RGB32);
            const QImage copy = QImage(kept).convertToFormat(QImage::Format_RGB32);
            QCOMPARE(copy.size(), made.size());
            for (int y = 0; y < made.height(); ++y) {
                for (int x = 0; x < made.width(); ++x) {
                    const QColor a = made.pixelColor(x, y);
                    const QColor b = copy.pixelColor(x, y);
                    // Takes the largest difference of the three channels, not their sum. (100, 50,
                    // 20) against (103, 48, 20) gives 3; a pixel off by 6 in every channel passes,
                    // while one off by 7 in a single channel fails.
                    const int off = std::max(
                        {std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
                    QVERIFY2(off <= 6, qPrintable(QStringLiteral("%1 differs at %2,%3").arg(qs(name)).arg(x).arg(y)));
                }
            }
        }
    }

    void startsFromTheExecutablesDirectoryWhateverTheWorkingDirectory()
    {
        QTemporaryDir elsewhere;
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(elsewhere.path()));
        testing::MemoryControls boxes;
        // Starts away from the expected end state in both position and facing, so the final
        // comparison proves that StartScene reset all three values.
        SpriteState state{48, 16, "up"};
        const auto error = StartScene(state, boxes.controls(), ExecutableDirectory().value(), LoadPicture);
        // Restored before any check, because a failing check returns at once and would leave the
        // later tests in a temporary folder that is about to be deleted.
        QDir::setCurrent(before);
        QVERIFY2(!error, error ? error->reason.c_str() : "");
        QCOMPARE(boxes.back[0].image, boxes.back[1].image);
        QVERIFY(boxes.back[0].Image().data() != boxes.back[1].Image().data()); // independent copies
        QCOMPARE(boxes.up[1].image.width(), 32);
        QCOMPARE(state, (SpriteState{0, 0, "right"}));
    }

    // Calls LoadSprites directly on a folder that is complete but for one mask, then follows the
    // error into the text made for the user.
    void stopsAtAMissingMaskAndNamesIt()
    {
        QTemporaryDir dir;
        for (const std::string_view name : PictureFiles()) {
            if (name != "mup.bmp")
                QVERIFY(QFile::copy(imagePath(name), dir.filePath(qs(name))));
        }
        testing::MemoryControls boxes;
        const auto error = LoadSprites(boxes.controls(), fsPath(dir.path()), LoadPicture);
        QVERIFY(error.has_value());
        QCOMPARE(error->path, fsPath(dir.filePath(QStringLiteral("mup.bmp"))));
        QCOMPARE(error->reason, std::string("file not found"));
        // Loading is all or nothing: although every other picture was there, neither control of
        // any pair may have received one.
        for (const auto* pair : {&boxes.up, &boxes.down, &boxes.left, &boxes.right, &boxes.back})
            QCOMPARE((*pair)[0].pictures + (*pair)[1].pictures, 0);

        // It names the file, why, and the folder it looked in.
        const std::string report = DescribeLoadError(*error);
        QVERIFY(report.find(error->path.string() + " could not be loaded: file not found.") != std::string::npos);
        QVERIFY2(report.find("beside the program itself, in " + fsPath(dir.path()).string() + ".") != std::string::npos,
                 report.c_str());
    }
};

// Supplies main, which runs the slots above. The moc output is included after it because a
// Q_OBJECT class defined in a .cpp file needs that code compiled where the full class is visible.
QTEST_MAIN(PicturesTest)
#include "pictures_test.moc"
