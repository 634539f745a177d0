/*
 * Starts real PetController objects on substitute services and checks the owl's window, its
 * timers, the panels, the settings on disk and the lines on standard error. Tests of start-up add
 * art, write any settings file and only then call applicationDidFinishLaunching, because that call
 * reads both; the others begin with a ready owl from PetFixture. Settings are written in the
 * background, so a test waits for the save before it looks at the file. Window platforms that
 * record calls or delay their answers show the order in which windows are set up.
 */
#include "ui/app/petcontroller.h"
#include "ui/app/tovikapp.h"
#include "core/settings/settingsdocument.h"
#include "ui/panels/controlswindow.h"
#include "ui/owl/petimageview.h"
#include "ui/owl/petwindow.h"
#include "core/files/appfiles.h"
#include "ui/ringmenu/ringmenuwindow.h"
#include "core/journal/notestodostore.h"
#include "support/killedsave.h"
#include "support/logcapture.h"
#include "support/petfixture.h"
#include "support/recordingwindowplatform.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontDatabase>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVariantAnimation>

#include <sys/stat.h>

namespace {

// Ample time for a background write of the settings; only a fault comes near it.
constexpr int kWriteWaitMs = 10000;

// A failed check in here marks the test as failed but returns only from this helper, and the
// calling test carries on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    // Opening a file for writing creates no folders, and before the first save the settings folder
    // does not exist.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The file is flushed and closed as the helper returns, so a controller can read it straight
    // afterwards.
    file.write(bytes);
}

// A file that cannot be opened reads as empty, so a comparison with expected contents fails
// instead of stopping the test.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A window manager that answers for a window's frame only when the test says so.
class LateFramePlatform final : public WindowPlatform {
public:
    void prepareCompanionWindow(QWidget *) override {}
    bool hasCompositor() const override { return true; }
    QMargins frameExtents(QWidget *) override { return frame; }
    // Stored, not called: the window stays in its waiting state until the test calls answer.
    void whenFrameKnown(QWidget *, std::function<void()> then) override { waiting.append(std::move(then)); }

    /// Answers every window waited for with `decorations`.
    void answer(const QMargins &decorations)
    {
        // Set before the callbacks run, so one that asks for the frame extents gets the new ones.
        frame = decorations;
        // The list is emptied before the first call. A callback that waits again then adds to a
        // fresh list and not to the one being walked.
        for (const std::function<void()> &then : std::exchange(waiting, {}))
            then();
    }

    // Zero on all sides until answered.
    QMargins frame;
    QList<std::function<void()>> waiting;
};

} // namespace

class TestPetController : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The first start on an empty data folder: the defaults apply, and not even the folder for the
    // settings is created.
    void startsWithDefaultsAndWritesNothing()
    {
        TestServices env;
        env.addImages(PetFixture::allArt());
        PetController controller(env);
        controller.applicationDidFinishLaunching();

        // 48 MiB. Pictures are charged at four bytes a pixel, so one of 280 × 280 costs 313600
        // bytes and about 160 of them fit.
        QCOMPARE(controller.imageCache().totalCostLimit(), qsizetype(50331648));
        // Compared as written documents, which covers whatever a save would put in the file.
        QCOMPARE(SettingsDocument::write(controller.settings()), SettingsDocument::write(Settings()));
        PetWindow *window = controller.petWindow();
        QVERIFY(window && window->isVisible());
        QCOMPARE(window->size(), QSize(280, 300));
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        // Both sides use QRect's right edge, which lies one pixel inside the width, so the
        // difference is the true gap of 36 pixels.
        QCOMPARE(window->geometry().right(), area.right() - 36);
        QCOMPARE(window->geometry().bottom(), area.bottom());
        QCOMPARE(controller.shownFrame(), QStringLiteral("idle.webp"));
        QVERIFY(!window->imageView()->image().isNull());
        QVERIFY(poseKey(controller.behaviour().pose()).isEmpty()); // no tick has run yet
        QVERIFY(controller.timer() && controller.timer()->isActive());
        // One tick a second, which lets the behaviour count ticks as the seconds of the settings.
        QCOMPARE(controller.timer()->interval(), 1000);
        QVERIFY(!QFile::exists(controller.settingsURL()));
        QVERIFY(!QDir(QDir(env.dataFolder()).filePath(QStringLiteral("Tovik"))).exists());
        QVERIFY(!PetController::applicationShouldTerminateAfterLastWindowClosed());
    }

    void firstImage_data()
    {
        QTest::addColumn<QStringList>("missing");
        QTest::addColumn<QString>("shown");
        QTest::newRow("all art") << QStringList{} << "idle.webp";
        QTest::newRow("no idle.webp") << QStringList{"idle.webp"} << "idle-happy3.png";
        // Takes away the first seven names, so the search has to run to the end of the list
        // instead of stopping after a few misses.
        QTest::newRow("only the last fallback")
            << PetBehaviour::fallbackFrames().mid(0, 7) << "idle_surprised04.png";
        QTest::newRow("no fallback art") << PetBehaviour::fallbackFrames() << "";
    }
    void firstImage()
    {
        QFETCH(QStringList, missing);
        QFETCH(QString, shown);
        TestServices env;
        env.addImages(PetFixture::allArt());
        for (const QString &name : missing)
            QVERIFY(env.removeImage(name));
        PetController controller(env);
        // Captured from before the start, so a warning given during launch is seen; the rows with
        // a picture expect no line at all.
        LogCapture log;
        controller.applicationDidFinishLaunching();
        QCOMPARE(controller.shownFrame(), shown);
        // Without any picture to start with, the reason goes to standard error.
        const QStringList want = shown.isEmpty() ? QStringList{QStringLiteral(
                                                       "tovik.art: none of the owl's starting pictures .* can be "
                                                       "read in .*: the owl cannot be shown")}
                                                 : QStringList{};
        QVERIFY2(log.matches(want), qPrintable(log.lines().join(u'\n')));
        // The window exists in every row, and without art it simply has no image.
        QCOMPARE(controller.petWindow()->imageView()->image().isNull(), shown.isEmpty());
    }

    // Start-up finishes (the tray, the reminders) once the first frame is on screen, and an
    // owl that never paints one finishes it all the same.
    void startFinishesOnce_data()
    {
        QTest::addColumn<QString>("atStart");
        QTest::newRow("first frame painted") << "shown";
        QTest::newRow("stepped aside before it") << "aside";
        QTest::newRow("put away before it") << "hidden";
        QTest::newRow("no picture to paint") << "no art";
    }
    void startFinishesOnce()
    {
        QFETCH(QString, atStart);
        TestServices env;
        if (atStart != QLatin1String("no art"))
            env.addImages(PetFixture::allArt());
        PetController controller(env);
        QElapsedTimer sinceLaunch;
        sinceLaunch.start();
        controller.applicationDidFinishLaunching();
        // Attaching the spies after the launch is early enough, because start-up is finished from
        // the event loop, and hasStarted is still false below.
        QSignalSpy painted(controller.petWindow(), &PetWindow::firstFramePainted);
        QSignalSpy started(&controller, &PetController::started);
        qint64 paintedBefore = -1;
        qint64 startedAfterMs = -1;
        // Notes the number of paints at the moment of starting. Read after the wait, the count
        // could include a paint that came later, and the order would be lost.
        connect(&controller, &PetController::started, this, [&] {
            paintedBefore = painted.count();
            startedAfterMs = sinceLaunch.elapsed();
        });
        if (atStart == QLatin1String("aside"))
            controller.setSteppedAside(true);
        if (atStart == QLatin1String("hidden"))
            controller.hideTovik();
        QVERIFY(!controller.hasStarted());

        // These two rows allow a single pass of the event loop and no waiting time: an owl off
        // screen must not hold start-up back until the time limit.
        if (atStart == QLatin1String("aside") || atStart == QLatin1String("hidden")) {
            // Off screen, nothing is painted: start-up finishes on the event loop's next turn.
            QCoreApplication::processEvents();
            QCOMPARE(started.count(), 1);
            QCOMPARE(painted.count(), 0);
        } else {
            // Without a picture only the time limit finishes start-up, so the wait has to be
            // longer than that limit, with room for a slow machine.
            QTRY_COMPARE_WITH_TIMEOUT(started.count(), 1, PetController::kStartAnywayMs + 10000);
            if (atStart == QLatin1String("no art"))
                QCOMPARE(painted.count(), 0);
            // After the first frame, unless painting it took longer than start-up waits.
            QVERIFY2(paintedBefore == 1 || startedAfterMs >= PetController::kStartAnywayMs,
                     qPrintable(QStringLiteral("started %1 ms after launch, before the first frame").arg(startedAfterMs)));
        }
        QVERIFY(controller.hasStarted());
        // Once only: coming and going, or the waiting's end, start nothing again.
        controller.setSteppedAside(false);
        controller.showTovik();
        controller.hideTovik();
        controller.finishStarting();
        // Lets a second start that was only queued arrive before the count is compared.
        QCoreApplication::processEvents();
        QCOMPARE(started.count(), 1);
    }

    // A panel asked for before start-up finished still wears the storybook serif.
    void panelBeforeStartFindsTheSerif()
    {
        // Application fonts belong to the whole process, so one loaded by an earlier test would
        // still be there. Ids that stand for no font are refused without harm.
        for (int id = 0; id < 64; ++id)
            QFontDatabase::removeApplicationFont(id);
        // A font installed on the system cannot be removed this way, and the checks below would
        // then prove nothing.
        if (QFontDatabase::families().contains(QStringLiteral("Libre Baskerville")))
            QSKIP("Libre Baskerville is installed on this machine");
        TestServices env;
        env.addImages(PetFixture::allArt());
        const QDir fonts(QStringLiteral(TOVIK_SOURCE_RESOURCES "/fonts"));
        // Copying a file does not create its folder.
        QVERIFY(QDir(env.resources.path()).mkpath(QStringLiteral("fonts")));
        for (const QString &file : fonts.entryList({QStringLiteral("*.woff2")}, QDir::Files))
            QVERIFY(QFile::copy(fonts.filePath(file), env.resources.filePath(QStringLiteral("fonts/") + file)));
        PetController controller(env);
        controller.applicationDidFinishLaunching();
        QVERIFY(!QFontDatabase::families().contains(QStringLiteral("Libre Baskerville"))); // waits for the first frame
        controller.openControls();
        // Start-up is still unfinished, so it was opening the panel that loaded the font.
        QVERIFY(!controller.hasStarted());
        QVERIFY(QFontDatabase::families().contains(QStringLiteral("Libre Baskerville")));
        QVERIFY(controller.controlsWindow());
    }

    void framesAreDecodedAtTheSizeShown()
    {
        TestServices env;
        // Twice as wide as the owl is shown, so a picture decoded at its full size would be
        // noticed.
        QVERIFY(env.addImage(QStringLiteral("idle.webp"), 560));
        PetController controller(env);
        controller.applicationDidFinishLaunching();
        const qreal ratio = controller.petWindow()->devicePixelRatioF();
        // The size in device pixels: at a ratio of 1 that is 280 × 280, at 2 the full 560 × 560.
        const QSize pixels = QSize(280, 280) * ratio;
        QCOMPARE(controller.petWindow()->imageView()->image().size(), pixels);
        // The cache is charged for the reduced picture. At a ratio of 1 that is 313600 bytes,
        // where the full picture would cost 1254400.
        QCOMPARE(controller.imageCache().totalCost(), qsizetype(pixels.width()) * pixels.height() * 4);
    }

    void loadSettings_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QByteArray>("want"); // the normalised settings as written
        QTest::addColumn<QString>("warning"); // the one line on standard error; empty: none
        const QByteArray defaults = SettingsDocument::write(Settings());
        // Patterns, not plain text, since the folder differs from one run to the next.
        const QString invalid = QStringLiteral("tovik.files: ignoring .*/Tovik/settings.json: it is not a valid "
                                               "settings document; the defaults apply");
        QTest::newRow("malformed") << QByteArray("{\"petSize\":") << defaults << invalid;
        // One bad value rejects the whole document: the valid sitAfter of 3 is dropped as well.
        QTest::newRow("wrong type") << QByteArray(R"({"petSize":"400","sitAfter":3})") << defaults << invalid;
        // The step lacks its seconds, and that too costs the valid sitAfter beside it.
        QTest::newRow("one bad step") << QByteArray(R"({"sitAfter":3,"steps":[{"move":"walk"}]})") << defaults
                                      << invalid;
        QTest::newRow("not an object") << QByteArray("[1,2]") << defaults << invalid;
        // The length is given because the literal begins with a zero byte, at which a plain C
        // string would end.
        QTest::newRow("binary noise") << QByteArray("\x00\xff\xfe", 3) << defaults << invalid;
        // Values out of range are moved to the nearest limit instead of rejected: petSize 1000
        // becomes 520 and the interval 99 becomes 30. sleepAfter ends up one above sitAfter, and
        // an empty sequence gets one idle step.
        QTest::newRow("normalised on load")
            << QByteArray(R"({"sitAfter":0,"sleepAfter":0,"petSize":1000,"idleFrameInterval":99,"steps":[]})")
            << QByteArray(R"({"sitAfter":1,"sleepAfter":2,"petSize":520,"idleFrameInterval":30,)"
                          R"("steps":[{"move":"idle","seconds":10}]})")
            << "";
        // The test removes the coaching picture. The step keeps its place and its 4 seconds and
        // only its move turns to idle, while the zero seconds of the walk are raised to 1.
        QTest::newRow("move without art replaced")
            << QByteArray(R"({"steps":[{"move":"coaching","seconds":4},{"move":"walk","seconds":0}]})")
            << QByteArray(R"({"sitAfter":45,"sleepAfter":180,"petSize":280,"idleFrameInterval":6,)"
                          R"("steps":[{"move":"idle","seconds":4},{"move":"walk","seconds":1}]})")
            << "";
        // Files up to 1 MiB are read; a larger one is passed over like a malformed one.
        const QByteArray small = R"({"petSize":400})";
        QByteArray withPetSize = defaults;
        withPetSize.replace("\"petSize\":280", "\"petSize\":400");
        // JSON allows spaces after the object, so padding changes the size and not the meaning: 15
        // bytes of settings and 1048561 spaces make exactly 1048576.
        QTest::newRow("exactly 1 MiB") << small + QByteArray(1048576 - small.size(), ' ') << withPetSize << "";
        QTest::newRow("one byte over 1 MiB") << small + QByteArray(1048577 - small.size(), ' ') << defaults
                                             << "tovik.files: not reading .*/Tovik/settings.json: it is larger than 1 MiB";
    }
    void loadSettings()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QByteArray, want);
        QFETCH(QString, warning);
        TestServices env;
        env.addImages(PetFixture::allArt());
        QVERIFY(env.removeImage(QStringLiteral("coaching.webp")));
        PetController controller(env);
        // Written after construction, since the controller names the path, and before the launch,
        // which reads the file.
        writeFile(controller.settingsURL(), contents);
        LogCapture log;
        controller.applicationDidFinishLaunching();
        QVERIFY2(log.matches(warning.isEmpty() ? QStringList{} : QStringList{warning}),
                 qPrintable(log.lines().join(u'\n')));
        QCOMPARE(SettingsDocument::write(controller.settings()), want);
        // Normalised values stay in memory until a save, so even a file with values out of range
        // keeps its bytes.
        QCOMPARE(readFile(controller.settingsURL()), contents); // never rewritten by starting
    }

    // A save killed at the wrong moment leaves a temporary file beside its file; starting and
    // opening the journal remove such files once they are stale, and never a user's copies.
    void usersCopiesSurviveCleaningUp()
    {
        TestServices env;
        env.addImages(PetFixture::allArt());
        PetController controller(env);
        const QString folder = QFileInfo(controller.settingsURL()).absolutePath();
        const QString journal = folder + QStringLiteral("/notes-todo.json");
        writeFile(controller.settingsURL(), R"({"sitAfter":9})");
        writeFile(journal, R"({"note":"kept","todos":[]})");
        const qint64 hour = 3600;
        // Names that begin like the two files, as a temporary file might, so that cleaning up by
        // prefix alone would delete them.
        const QStringList users{QStringLiteral("settings.json.backup"), QStringLiteral("notes-todo.json.backup"),
                                QStringLiteral("notes-todo.json.240101")};
        for (const QString &name : users) {
            writeFile(folder + QLatin1Char('/') + name, "the user's own copy");
            QFile file(folder + QLatin1Char('/') + name);
            QVERIFY(file.open(QIODevice::ReadWrite));
            // As old as the temporary files, so age cannot be what spares them. Qt sets a file's
            // time only while the file is open.
            QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-hour), QFileDevice::FileModificationTime));
        }
        // An empty path means no temporary file was left, and the later checks for its absence
        // would then pass for nothing.
        const QString settingsTemp = KilledSave::leaveTempFile(controller.settingsURL(), hour);
        const QString journalTemp = KilledSave::leaveTempFile(journal, hour);
        QVERIFY(!settingsTemp.isEmpty() && !journalTemp.isEmpty());

        controller.applicationDidFinishLaunching();
        QCOMPARE(controller.settings().sitAfter, 9);
        QVERIFY(!QFileInfo::exists(settingsTemp));
        QVERIFY(QFileInfo::exists(journalTemp)); // not the settings' own

        // Opening the journal is what clears the journal's leftovers; starting the controller had
        // left them alone.
        NotesTodoStore store(journal);
        QVERIFY(store.load());
        QStringList expected = users;
        expected << QStringLiteral("settings.json") << QStringLiteral("notes-todo.json");
        expected.sort();
        // Hidden and system files are listed too, so no leftover can escape the comparison. The
        // listing comes sorted by name, and the expected names were sorted to match.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name), expected);
        for (const QString &name : users)
            QCOMPARE(readFile(folder + QLatin1Char('/') + name), QByteArray("the user's own copy"));
    }

    // A settings file that exists but cannot be read is never written over: the first save
    // moves it aside, byte for byte, and writes the new file in its place.
    void unreadableSettingsAreKeptAsideOnSave_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<bool>("keptAside");
        QTest::newRow("one trailing comma") << QByteArray("{\"sitAfter\":30,\"petSize\":400,}\n") << true;
        QTest::newRow("a value of the wrong type") << QByteArray(R"({"petSize":"400","sitAfter":3})") << true;
        QTest::newRow("binary noise") << QByteArray("\x00\xff\xfe", 3) << true;
        // An empty file is no settings document either, and is kept like any other unreadable one.
        QTest::newRow("empty") << QByteArray() << true;
        // Valid JSON, but 15 bytes over the limit. Its contents were never taken in, so a save
        // would lose them if it simply replaced the file.
        QTest::newRow("over 1 MiB") << QByteArray(R"({"petSize":400})") + QByteArray(1048576, ' ') << true;
        // The opposite case: settings that were read live on in the new file, and no copy is left
        // behind.
        QTest::newRow("readable: simply replaced") << QByteArray(R"({"sitAfter":30})") << false;
    }
    void unreadableSettingsAreKeptAsideOnSave()
    {
        QFETCH(QByteArray, contents);
        QFETCH(bool, keptAside);
        TestServices env;
        env.addImages(PetFixture::allArt());
        PetController controller(env);
        writeFile(controller.settingsURL(), contents);
        const QString folder = QFileInfo(controller.settingsURL()).absolutePath();
        // Reading the settings needs no window, so the launch is left out.
        controller.loadSettings();
        QCOMPARE(readFile(controller.settingsURL()), contents); // loading changes nothing on disk

        Settings edited = controller.settings();
        // Makes the saved document differ from the one loaded, so a save that wrote nothing could
        // not pass.
        edited.sitAfter = 77;
        controller.setSettings(edited);
        controller.saveSettings();
        // saveSettings only begins the write, and the file may not be compared before it has
        // ended.
        QVERIFY(controller.waitForSettingsSaved(kWriteWaitMs));
        QCOMPARE(env.beeps, 0);
        const QByteArray written = SettingsDocument::write(controller.settings());
        QCOMPARE(readFile(controller.settingsURL()), written);
        QStringList others = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
        others.removeAll(QStringLiteral("settings.json"));
        QCOMPARE(others.size(), keptAside ? 1 : 0);
        if (keptAside) {
            // Date and time, and a further number when it is needed to keep the name unique.
            QVERIFY2(others.first().contains(QRegularExpression(
                         QStringLiteral("^settings\\.unreadable-\\d{8}-\\d{6}(-\\d+)?\\.json$"))),
                     qPrintable(others.first()));
            QCOMPARE(readFile(folder + QLatin1Char('/') + others.first()), contents);
        }
        // Only once: the next save replaces the file it wrote.
        controller.saveSettings();
        QVERIFY(controller.waitForSettingsSaved(kWriteWaitMs));
        // The count stays as it was after the first save: settings.json, and beside it the one
        // file set aside where there was one.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), keptAside ? 2 : 1);
    }

    void settingsThatAreNotAFileDoNotBlockStartUp()
    {
        TestServices env;
        env.addImages(PetFixture::allArt());
        PetController controller(env);
        // mkfifo creates no folders, so the settings folder has to exist first.
        QVERIFY(QDir().mkpath(QFileInfo(controller.settingsURL()).absolutePath()));
        // A FIFO: opening it to read would wait for a writer that never comes.
        QCOMPARE(::mkfifo(QFile::encodeName(controller.settingsURL()).constData(), 0600), 0);
        LogCapture log;
        controller.applicationDidFinishLaunching();
        QVERIFY2(log.matches({QStringLiteral("tovik.files: not reading .*/Tovik/settings.json: it is not a regular file")}),
                 qPrintable(log.lines().join(u'\n')));
        // Something that is not a regular file is passed over like a malformed document, and the
        // defaults apply.
        QCOMPARE(SettingsDocument::write(controller.settings()), SettingsDocument::write(Settings()));
        QVERIFY(controller.petWindow() && controller.petWindow()->isVisible());
    }

    void petSizeFromTheFile()
    {
        TestServices env;
        env.addImages(PetFixture::allArt());
        // An untouched window on the same platform shows where the owl stands before the settings
        // resize it.
        PetWindow reference(env.windowPlatform());
        const Frame constructed = reference.frame();

        PetController controller(env);
        writeFile(controller.settingsURL(), R"({"petSize":400})");
        controller.applicationDidFinishLaunching();
        PetWindow *window = controller.petWindow();
        // The window keeps the proportions of 280 × 300: 400 × 300 / 280 is 428.57, rounded to
        // 429.
        QCOMPARE(window->size(), QSize(400, 429));
        QCOMPARE(window->frame().minY(), constructed.minY());
        // The owl grows evenly to both sides, by 60 pixels each for the 120 added. Half a pixel is
        // allowed for an odd difference.
        QVERIFY(qAbs(window->frame().midX() - constructed.midX()) <= 0.5);
        // The picture stays square at the bottom of the window, and the 429 - 400 = 29 pixels left
        // over lie above it.
        QCOMPARE(window->imageView()->geometry(), QRect(0, 29, 400, 400));
    }

    void settingsURLIsInTheDataFolder()
    {
        TestServices env;
        PetController controller(env);
        QCOMPARE(controller.settingsURL(), QDir(env.data.path()).filePath(QStringLiteral("Tovik/settings.json")));
    }

    void saveWritesTheNormalisedDocument()
    {
        TestServices env;
        env.addImages(PetFixture::allArt());
        PetController controller(env);
        Settings edited;
        edited.sitAfter = 300;
        // Below sitAfter, which no valid pair allows. Saving raises it to 300 + 1 = 301 and leaves
        // sitAfter alone.
        edited.sleepAfter = 100;
        edited.steps = {Step{Move::Walk, 0}};
        controller.setSettings(edited);
        // Past the end of a sequence with one step. Saving starts the sequence over, so the index
        // must come back as 0.
        controller.setStepIndex(3);
        controller.saveSettings();
        QVERIFY(controller.waitForSettingsSaved(kWriteWaitMs));
        QCOMPARE(env.beeps, 0);
        QCOMPARE(readFile(controller.settingsURL()),
                 QByteArray(R"({"sitAfter":300,"sleepAfter":301,"petSize":280,"idleFrameInterval":6,)"
                            R"("steps":[{"move":"walk","seconds":1}]})"));
        QCOMPARE(controller.behaviour().stepIndex(), 0);
        // What was written reads back to the same settings.
        PetController reread(env);
        // A fresh controller knows nothing but the file, so equal settings show that writing and
        // reading agree.
        reread.loadSettings();
        QCOMPARE(SettingsDocument::write(reread.settings()), SettingsDocument::write(controller.settings()));
    }

    void failedSaveBeepsOnceAndKeepsNormalisedSettings()
    {
        TestServices env;
        env.addImages(PetFixture::allArt());
        // A file where the data folder should be: no folder can be created below it.
        QFile blocker(env.data.filePath(QStringLiteral("blocked")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // Set before the controller is built, so that it never sees a usable folder.
        env.dataFolderOverride = blocker.fileName();
        PetController controller(env);
        Settings edited;
        edited.sitAfter = 0;
        edited.sleepAfter = 0;
        edited.petSize = 10;
        controller.setSettings(edited);
        controller.saveSettings();
        // The wait succeeds here as well: it reports that the write has ended, not that it worked.
        // The beep tells of the failure.
        QVERIFY(controller.waitForSettingsSaved(kWriteWaitMs));
        QCOMPARE(env.beeps, 1);
        // Normalising happens in memory whether or not the file can be written: 0 and 0 become 1
        // and 2, and a size of 10 becomes 150.
        QCOMPARE(controller.settings().sitAfter, 1);
        QCOMPARE(controller.settings().sleepAfter, 2);
        QCOMPARE(controller.settings().petSize, 150);
    }

    void availableFramesAndMoves()
    {
        TestServices env;
        env.addImages(PetFixture::allArt());
        // One frame fewer leaves the walk available, while Think loses its only picture and drops
        // out.
        QVERIFY(env.removeImage(QStringLiteral("walking-1.webp")));
        QVERIFY(env.removeImage(QStringLiteral("thinking.webp")));
        PetController controller(env);
        QCOMPARE(controller.availableFrames(Moves::frames(Move::Walk)),
                 (QStringList{"walking.webp", "walking-left-left.webp", "walking-left-right.webp"}));
        QCOMPARE(controller.availableFrames(PetBehaviour::sleepFrames()), PetBehaviour::sleepFrames());
        QList<Move> withoutThink = Moves::allCases();
        withoutThink.removeAll(Move::Think);
        QCOMPARE(controller.availableMoves(), withoutThink);
        // Existence is asked anew each time.
        QVERIFY(env.addImage(QStringLiteral("thinking.webp")));
        // The added picture counts at once, and the walk is still in the list with three of its
        // four frames.
        QCOMPARE(controller.availableMoves(), Moves::allCases());
    }

    void windowsGoThroughTheServicesPlatform()
    {
        // Declared before the fixture, so it outlives the windows that call it.
        RecordingWindowPlatform platform;
        PetFixture pet(platform);
        PetController &controller = pet.controller;
        const QStringList owl = platform.callsFor(controller.petWindow());
        // It has to be the very first call: the window is marked as a companion before anything
        // else is asked of the platform for it.
        QVERIFY2(owl.startsWith(QStringLiteral("prepareCompanion")), qPrintable(owl.join(u'|')));
        QVERIFY2(owl.contains(QStringLiteral("pressableShape")), qPrintable(owl.join(u'|')));
        // The menu hangs around the owl, above it.
        controller.toggleRingMenu();
        QVERIFY(controller.ringMenuWindow());
        const QStringList menu = platform.callsFor(controller.ringMenuWindow());
        // The entry names the window to stay above, so the menu cannot disappear behind the owl.
        QVERIFY2(menu.contains(QStringLiteral("stackAbove Tovik")), qPrintable(menu.join(u'|')));
    }

    void panelIsPlacedOnceItsFrameIsKnown()
    {
        LateFramePlatform platform;
        PetFixture pet(platform);
        PetController &controller = pet.controller;
        controller.openControls();
        ControlsWindow *panel = controller.controlsWindow();
        // The panel has been built at this point and waits unseen, so it never shows in one place
        // and then jumps to another.
        QVERIFY(panel);
        // Nothing waits for the window manager: the panel shows when it has answered.
        QVERIFY(!panel->isVisible());
        QCOMPARE(platform.waiting.size(), 1);
        // Uneven on purpose. Centred without its decorations, the panel would be about 1 pixel off
        // across and 10 down, well beyond the 2 allowed below.
        const QMargins decorations(3, 28, 5, 7);
        platform.answer(decorations);
        QVERIFY(panel->isVisible());
        // Centred with the decorations it turned out to have.
        const QRect whole = panel->geometry().marginsAdded(decorations);
        // QRect::center rounds to whole pixels, so each rectangle can add a small error of its
        // own.
        const QPoint offCentre = whole.center() - QGuiApplication::primaryScreen()->availableGeometry().center();
        QVERIFY2(offCentre.manhattanLength() <= 2, qPrintable(QStringLiteral("%1,%2").arg(offCentre.x()).arg(offCentre.y())));
    }

    // Put away by the user and stepped aside for a fullscreen window are separate: the owl is
    // back only when neither holds, and a plain second start undoes only the user's choice.
    void awayWhileEitherHolds_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("away");
        // Counts hiddenChanged, which follows the user's choice alone: stepping aside takes the
        // owl off the screen without a signal.
        QTest::addColumn<int>("changes");
        QTest::newRow("hide") << QStringList{"hide"} << true << 1;
        QTest::newRow("hide, show") << QStringList{"hide", "show"} << false << 2;
        QTest::newRow("hide twice") << QStringList{"hide", "hide"} << true << 1;
        QTest::newRow("show a shown owl") << QStringList{"show"} << false << 0;
        QTest::newRow("aside") << QStringList{"aside"} << true << 0;
        QTest::newRow("aside, back") << QStringList{"aside", "back"} << false << 0;
        QTest::newRow("hidden, aside, back") << QStringList{"hide", "aside", "back"} << true << 1;
        // Showing takes back the user's choice, two changes in all, but the owl is still aside and
        // stays off screen.
        QTest::newRow("aside, hide, show") << QStringList{"aside", "hide", "show"} << true << 2;
        QTest::newRow("hide, second start") << QStringList{"hide", "again"} << false << 2;
        QTest::newRow("hide request, show request") << QStringList{"request hide", "request show"} << false << 2;
    }
    void awayWhileEitherHolds()
    {
        QFETCH(QStringList, steps);
        PetFixture pet;
        pet.controller.timer()->start(); // as after start-up; a tick on the way changes nothing here
        QSignalSpy changed(&pet.controller, &PetController::hiddenChanged);
        for (const QString &step : steps) {
            if (step == QLatin1String("hide"))
                pet.controller.hideTovik();
            else if (step == QLatin1String("show"))
                pet.controller.showTovik();
            else if (step == QLatin1String("aside"))
                pet.controller.setSteppedAside(true);
            else if (step == QLatin1String("back"))
                pet.controller.setSteppedAside(false);
            else if (step == QLatin1String("again"))
                pet.controller.showAgain();
            else if (step == QLatin1String("request hide"))
                TovikApp::answer(pet.controller, StartRequest::Hide);
            else if (step == QLatin1String("request show"))
                TovikApp::answer(pet.controller, StartRequest::Show);
        }
        QFETCH(bool, away);
        // Presence, window and timer must agree: a timer left running would go on making decisions
        // for an owl nobody sees.
        QCOMPARE(pet.controller.presence().offScreen(), away);
        QCOMPARE(pet.controller.petWindow()->isVisible(), !away);
        QCOMPARE(pet.controller.timer()->isActive(), !away);
        // Compares with the row's column of that name, whose type has to match exactly; hence the
        // conversion to int.
        QTEST(int(changed.size()), "changes");
    }

    // Away, nothing runs: no tick, no blink, no menu; back, the owl is where it was, marked as a
    // companion again, and a sitting owl blinks again.
    void nothingRunsWhileAway()
    {
        RecordingWindowPlatform platform;
        PetFixture pet(platform);
        PetController &controller = pet.controller;
        // Sitting is the pose with a blink timer, so both timers are running before the owl is put
        // away.
        controller.showSit();
        QVERIFY(controller.sitBlinkTimer()->isActive());
        controller.toggleRingMenu();
        QVERIFY(controller.ringMenuWindow() && controller.ringMenuWindow()->isVisible());
        const QRect before = controller.petWindow()->geometry();

        controller.hideTovik();
        QVERIFY(!controller.petWindow()->isVisible());
        QVERIFY(!controller.timer()->isActive());
        QVERIFY(!controller.sitBlinkTimer()->isActive());
        // Putting the owl away may destroy the menu or just hide it; either will do.
        QVERIFY(!controller.ringMenuWindow() || !controller.ringMenuWindow()->isVisible());

        controller.showTovik();
        QVERIFY(controller.petWindow()->isVisible());
        QCOMPARE(controller.petWindow()->geometry(), before);
        QVERIFY(controller.timer()->isActive());
        QVERIFY(controller.sitBlinkTimer()->isActive());
        // The pose outlasts the absence, so the owl comes back sitting and does not start its
        // sequence again.
        QCOMPARE(poseKey(controller.behaviour().pose()), QStringLiteral("sit"));
        // Once when the window was made and once more on showing it again, since the marking is
        // renewed each time the owl comes back.
        QCOMPARE(platform.callsFor(controller.petWindow()).count(QStringLiteral("prepareCompanion")), 2);
    }

    // A request from a later start opens the panel it names, as the ring menu's button does.
    void requestsOpenTheirPanel()
    {
        PetFixture pet;
        TovikApp::answer(pet.controller, StartRequest::OpenNotes);
        QVERIFY(pet.controller.notesTodoWindow() && pet.controller.notesTodoWindow()->isVisible());
        TovikApp::answer(pet.controller, StartRequest::OpenSettings);
        QVERIFY(pet.controller.controlsWindow() && pet.controller.controlsWindow()->isVisible());
        TovikApp::answer(pet.controller, StartRequest::OpenShowcase);
        QVERIFY(pet.controller.showcaseWindow() && pet.controller.showcaseWindow()->isVisible());
        // Panels stay as they are while the owl is away.
        pet.controller.hideTovik();
        QVERIFY(pet.controller.notesTodoWindow()->isVisible());
    }

    void noResourceFolderMeansNoArt()
    {
        TestServices env;
        env.addImages(PetFixture::allArt());
        // The pictures are still there, but the services no longer name a folder, so an empty
        // answer comes from the missing folder alone.
        env.noResources = true;
        PetController controller(env);
        QVERIFY(controller.availableFrames(Moves::frames(Move::Idle)).isEmpty());
        QVERIFY(controller.availableMoves().isEmpty());
        // Asking for a picture without a folder gives a null image, which callers have to expect.
        QVERIFY(controller.image(QStringLiteral("idle.webp")).isNull());
        controller.setSettings(Settings());
        controller.normalizeSettings(); // without art the moves stay as they are
        // An empty list of moves must not count as every move lacking its art, or one save without
        // resources would turn the whole sequence into idle steps.
        QCOMPARE(SettingsDocument::write(controller.settings()), SettingsDocument::write(Settings()));
    }
};

// These tests show real windows and need a full GUI application, unlike tests of the behaviour
// alone.
QTEST_MAIN(TestPetController)
#include "tst_petcontroller.moc"
