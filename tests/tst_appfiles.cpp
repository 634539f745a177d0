/*
 * Checks how the program's small files reach the disk and come back: whole-file writes and
 * size-limited reads, cleaning up after killed saves, permission bits, copies set aside, and
 * folders whose names are not UTF-8. The tests work on real files in a temporary folder of their
 * own, and look at the result with plain system calls where Qt would hide a detail. The helpers
 * above the class prepare files and folders and read back modes and names. The umask, the
 * environment and the logging rules belong to the whole process, so a test that changes one puts
 * its own value back for the tests after it.
 */
#include "core/behaviour/owlplacestore.h"
#include "core/settings/settingsdocument.h"
#include "core/settings/settingsstore.h"
#include "core/journal/notestodostore.h"
#include "core/files/appfiles.h"
#include "core/session/autostart.h"
#include "support/killedsave.h"
#include "support/logcapture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Creates the missing parent folders, writes the bytes and, for a positive age, sets the
// modification time back. An age of 3600 makes the file look last written an hour ago, so no test
// has to wait for a file to grow stale.
void put(const QString &path, const QByteArray &bytes, qint64 ageSeconds = 0)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
    QVERIFY(file.flush()); // a write at closing would touch the file again
    if (ageSeconds > 0)
        QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds), QFileDevice::FileModificationTime));
}

// The permission bits of whatever is at `path`; -1 when nothing is.
int modeOf(const QString &path)
{
    // lstat looks at a symbolic link itself, not at its target. The mask drops the file type and
    // keeps the permission, set-id and sticky bits: a regular file's 0100644 becomes 0644.
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

// Hidden and System are both needed for a full list: temporary files start with a dot, and pipes
// or broken links are listed only as System entries. The order is by name, so the list can be
// compared as it stands.
QStringList entries(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Makes the folder and its parents by the bytes of their names.
bool makeFolders(const QByteArray &path)
{
    // The search starts at index 1 to pass over the leading slash of an absolute path. For
    // "/t/a/b" the loop makes "/t" and "/t/a", and the call after it makes "/t/a/b".
    for (qsizetype slash = path.indexOf('/', 1); slash != -1; slash = path.indexOf('/', slash + 1)) {
        // A folder that is already there is no failure, since the upper parts of the path normally
        // exist.
        if (::mkdir(path.left(slash).constData(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return ::mkdir(path.constData(), 0700) == 0 || errno == EEXIST;
}

// The names in a folder as bytes: QDir would replace those that are not UTF-8.
QSet<QByteArray> rawEntries(const QByteArray &folder)
{
    // A folder that cannot be opened gives an empty set, which then fails the comparison with the
    // expected names.
    QSet<QByteArray> names;
    if (DIR *d = ::opendir(folder.constData())) {
        while (const dirent *entry = ::readdir(d)) {
            const QByteArray name(entry->d_name);
            if (name != "." && name != "..")
                names.insert(name);
        }
        ::closedir(d);
    }
    return names;
}

// Sets the process's umask for as long as it lives.
class Umask {
public:
    // umask() sets the new mask and answers the old one in a single call, so the value to put back
    // is caught as the new one takes effect.
    explicit Umask(mode_t mask) : m_previous(::umask(mask)) {}
    ~Umask() { ::umask(m_previous); }
    // A copy would put the old mask back when it dies, while the first object still counts on its
    // own mask.
    Umask(const Umask &) = delete;
    Umask &operator=(const Umask &) = delete;

private:
    mode_t m_previous;
};

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data fills the table for the slot of
// the same name, which then runs once per row and fetches its columns by name.
class TestAppFiles : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void writesAndCreatesFolders()
    {
        // Three levels of folders are missing below the temporary one, so the first write must
        // make them all. The second write goes over an existing file.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a/b/Tovik/settings.json"));
        QVERIFY(AppFiles::writeFileAtomically(path, "first"));
        // An unread file compares as "missing", a text no test writes, so a failure tells an
        // absent file from one with wrong contents.
        QCOMPARE(AppFiles::readWholeFile(path).value_or("missing"), QByteArray("first"));
        QVERIFY(AppFiles::writeFileAtomically(path, "second"));
        QCOMPARE(AppFiles::readWholeFile(path).value_or("missing"), QByteArray("second"));
        // Nothing is left beside the file.
        QCOMPARE(QDir(dir.filePath(QStringLiteral("a/b/Tovik"))).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("settings.json")});
    }

    // A write that cannot finish must answer false and leave the old contents readable. Taking the
    // write permission from the folder, not from the file, is what stops a new file from being
    // made beside the old one.
    void failedWriteKeepsThePreviousFile()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("Tovik"));
        const QString path = folder + QStringLiteral("/settings.json");
        QVERIFY(AppFiles::writeFileAtomically(path, "kept"));
        // A read-only folder: the new contents cannot be written aside.
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        // Root may write in a read-only folder, and there the write would succeed. The probe tries
        // it directly instead of asking for the user id.
        if (QFile(folder + QStringLiteral("/probe")).open(QIODevice::WriteOnly))
            QSKIP("running with permissions that ignore read-only folders");
        QVERIFY(!AppFiles::writeFileAtomically(path, "new"));
        // The folder must be writable again before the test ends, or the temporary folder could
        // not delete what is in it.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(AppFiles::readWholeFile(path).value_or("missing"), QByteArray("kept"));
    }

    // A plain file holds the name the folder needs, so the folder can be neither made nor used.
    // The write has to report that by answering false.
    void folderBlockedByAFile()
    {
        QTemporaryDir dir;
        QFile blocker(dir.filePath(QStringLiteral("Tovik")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QVERIFY(!AppFiles::writeFileAtomically(dir.filePath(QStringLiteral("Tovik/settings.json")), "x"));
    }

    // Cleaning up after killed saves takes only the writer's own temporary files, and only
    // stale ones: never a file a user may have named beside the settings or the journal.
    void staleTempFilesAreOnlyTheWritersOwn_data()
    {
        QTest::addColumn<QString>("name");     // "<killed save>": what a killed save of the file left
        QTest::addColumn<qint64>("ageSeconds");
        QTest::addColumn<bool>("removed");
        const qint64 hour = 3600;
        QTest::newRow("killed save, an hour old") << "<killed save>" << hour << true;
        // The age is taken from the limit itself, one minute past it, so the row stays just on the
        // stale side if the limit changes.
        QTest::newRow("killed save, just over ten minutes old") << "<killed save>" << AppFiles::kStaleTempSeconds + 60 << true;
        // At one minute old the file may belong to a save another process is still doing. Removing
        // it would pull the new contents away from under that save.
        QTest::newRow("killed save, may still be under way") << "<killed save>" << qint64(60) << false;
        // The name is built by hand here: a dot, the file's full name, the writer's mark and six
        // letters or digits. The rows after it each break one part of that shape and must survive.
        QTest::newRow("the writer's shape") << ".settings.json.tovik-save-aB3xY9" << hour << true;
        QTest::newRow("a user's backup") << "settings.json.backup" << hour << false;
        QTest::newRow("a user's dated copy") << "settings.json.240101" << hour << false;
        QTest::newRow("six letters after the name") << "settings.json.aB3xY9" << hour << false;
        QTest::newRow("the writer's shape, longer") << ".settings.json.tovik-save-aB3xY9.bak" << hour << false;
        QTest::newRow("the writer's shape, shorter") << ".settings.json.tovik-save-aB3xY" << hour << false;
        QTest::newRow("the writer's length, not its letters") << ".settings.json.tovik-save-aB3-Y9" << hour << false;
        // The sixth-from-last to last characters count six, but one is an accented letter. A check
        // that accepts any Unicode letter would remove this file, so only ASCII letters and digits
        // may count.
        QTest::newRow("the writer's length, a letter beyond ASCII") << ".settings.json.tovik-save-aB3\u00e9Y9" << hour << false;
        // The shape is right but the file it belongs to is another one. Cleaning up for the
        // settings must leave the journal's temporary files alone.
        QTest::newRow("another file's temporary") << ".notes-todo.json.tovik-save-aB3xY9" << hour << false;
        // A set-aside copy may be the only remainder of the user's data, so its age never makes it
        // stale.
        QTest::newRow("a set-aside copy") << "settings.unreadable-20200101-000000.json" << hour << false;
    }
    void staleTempFilesAreOnlyTheWritersOwn()
    {
        QFETCH(QString, name);
        QFETCH(qint64, ageSeconds);
        QFETCH(bool, removed);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Tovik/settings.json"));
        put(path, "{}");
        QString other;
        if (name == QLatin1String("<killed save>")) {
            // The temporary file comes from a save that was really cut short, not from a name
            // written here, so this row follows the writer if it changes its naming.
            other = KilledSave::leaveTempFile(path, ageSeconds);
            QVERIFY(!other.isEmpty());
        } else {
            other = dir.filePath(QStringLiteral("Tovik/") + name);
            put(other, "a file", ageSeconds);
        }
        QCOMPARE(AppFiles::readWholeFile(path).value_or("missing"), QByteArray("{}")); // the kill lost nothing
        AppFiles::removeStaleTempFiles(path);
        // The column says whether the file is removed, the check asks whether it exists, hence the
        // negation. The settings file itself must be there in every row.
        QCOMPARE(QFileInfo::exists(other), !removed);
        QVERIFY(QFileInfo::exists(path));
    }

    // What a killed save leaves is hidden and marked as the writer's own.
    void killedSaveLeavesADistinctiveTempFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("notes-todo.json"));
        put(path, "old");
        // Exactly one leftover is expected. The pattern is anchored at both ends, so a name with
        // anything before the dot or after the six characters fails.
        const QStringList left = KilledSave::leftovers(path);
        QCOMPARE(left.size(), 1);
        QVERIFY2(left.first().contains(QRegularExpression(QStringLiteral("^\\.notes-todo\\.json\\.tovik-save-[A-Za-z0-9]{6}$"))),
                 qPrintable(left.first()));
        QCOMPARE(AppFiles::readWholeFile(path).value_or("missing"), QByteArray("old"));
    }

    // Who may read what the program writes: its own data folder and files are the user's
    // alone when it makes them; existing folders and the settings file keep their modes, the
    // journal keeps only its owner's; the autostart entry, which the session reads, keeps the
    // usual modes.
    void modesOfWrittenFiles_data()
    {
        QTest::addColumn<QString>("writer");    // settings, journal, autostart
        QTest::addColumn<int>("mask");          // the process's umask
        QTest::addColumn<int>("folderBefore");  // -1: no folder yet
        QTest::addColumn<QByteArray>("before"); // the file's contents before; empty: none
        QTest::addColumn<int>("modeBefore");
        QTest::addColumn<int>("wantFolder");
        QTest::addColumn<int>("wantFile");
        QTest::addColumn<int>("wantKeptAside"); // -1: nothing is kept aside
        const QByteArray settings = R"({"sitAfter":9})";
        const QByteArray notes = R"({"note":"","todos":[]})";
        // Under a umask of 022, folders and files made with the usual modes would come out as 0755
        // and 0644. Getting 0700 and 0600 shows that the writer asks for the tighter modes itself.
        QTest::newRow("new settings in a new folder") << "settings" << 022 << -1 << QByteArray() << 0 << 0700 << 0600 << -1;
        QTest::newRow("new journal in a new folder") << "journal" << 022 << -1 << QByteArray() << 0 << 0700 << 0600 << -1;
        // With nothing masked, any permission asked for too widely, even for a moment's default,
        // would show up in full.
        QTest::newRow("no umask at all") << "settings" << 0 << -1 << QByteArray() << 0 << 0700 << 0600 << -1;
        QTest::newRow("a strict umask") << "journal" << 077 << -1 << QByteArray() << 0 << 0700 << 0600 << -1;
        QTest::newRow("an existing open folder is left open")
            << "journal" << 022 << 0755 << QByteArray() << 0 << 0755 << 0600 << -1;
        // The rewrite must carry the old mode over: a user who opened the settings to others finds
        // them still open afterwards.
        QTest::newRow("settings rewritten keep 0644") << "settings" << 022 << 0755 << settings << 0644 << 0755 << 0644 << -1;
        // The journal is the user's alone: a file found open to others is closed once rewritten.
        QTest::newRow("journal rewritten loses 0040") << "journal" << 022 << 0700 << notes << 0640 << 0700 << 0600 << -1;
        QTest::newRow("journal rewritten loses 0044") << "journal" << 022 << 0700 << notes << 0644 << 0700 << 0600 << -1;
        // The umask of 0 makes sure that the lost bits are taken away by the journal's writer and
        // not by the mask.
        QTest::newRow("journal rewritten loses 0066") << "journal" << 0 << 0700 << notes << 0666 << 0700 << 0600 << -1;
        QTest::newRow("journal rewritten keeps 0600") << "journal" << 022 << 0700 << notes << 0600 << 0700 << 0600 << -1;
        // The comma before the closing brace makes this invalid JSON. Two files result: the
        // damaged one under its new name with its old 0644, and a fresh one that starts at 0600
        // because it replaces nothing.
        QTest::newRow("damaged settings kept aside with their mode")
            << "settings" << 022 << 0755 << QByteArray("{\"sitAfter\":9,}") << 0644 << 0755 << 0600 << 0644;
        QTest::newRow("damaged journal kept aside with its mode")
            << "journal" << 022 << 0700 << QByteArray("{") << 0604 << 0700 << 0600 << 0604;
        // The one writer that keeps to the usual modes: 0777 and 0666 less the umask of 022 give
        // 0755 and 0644.
        QTest::newRow("autostart entry in a new folder")
            << "autostart" << 022 << -1 << QByteArray() << 0 << 0755 << 0644 << -1;
        // An entry the user has narrowed to 0600 must not be widened to 0644 by the rewrite.
        QTest::newRow("autostart entry rewritten keeps its mode")
            << "autostart" << 022 << 0755 << QByteArray("[Desktop Entry]\n") << 0600 << 0755 << 0600 << -1;
    }
    void modesOfWrittenFiles()
    {
        QFETCH(QString, writer);
        QFETCH(int, mask);
        QFETCH(int, folderBefore);
        QFETCH(QByteArray, before);
        QFETCH(int, modeBefore);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("data/Tovik"));
        const QString name = writer == QLatin1String("settings") ? QStringLiteral("settings.json")
                             : writer == QLatin1String("journal") ? QStringLiteral("notes-todo.json")
                                                                  : QStringLiteral("org.example.Tovik.desktop");
        const QString path = folder + QLatin1Char('/') + name;
        // chmod sets the mode outright, since what mkpath gives depends on the umask the test was
        // started with. A value of -1 leaves the folder for the writer to make.
        if (folderBefore >= 0) {
            QVERIFY(QDir().mkpath(folder));
            QVERIFY(::chmod(QFile::encodeName(folder).constData(), mode_t(folderBefore)) == 0);
        }
        if (!before.isEmpty()) {
            put(path, before);
            QVERIFY(::chmod(QFile::encodeName(path).constData(), mode_t(modeBefore)) == 0);
        }
        QString keptAside;
        {
            // The umask covers only the writer's work. The preparation above is done under the
            // normal one, and the block's end, or a failed check that returns early, puts it back.
            const Umask scoped{mode_t(mask)};
            if (writer == QLatin1String("settings")) {
                SettingsStore store(path);
                // The answer is not checked, because the rows start with no file, a sound one or a
                // damaged one. Loading first follows the order in which the program's stores are
                // used: read, then write.
                store.load();
                const BackgroundFileWriter::Outcome outcome = store.write(SettingsDocument::write(Settings()));
                QVERIFY(outcome.written());
                keptAside = outcome.setAside;
            } else if (writer == QLatin1String("journal")) {
                NotesTodoStore store(path);
                store.load();
                QVERIFY(store.save(NotesTodoData(QStringLiteral("private"))));
                keptAside = store.keptAsidePath();
            } else {
                // Nothing is set aside for the autostart entry, so keptAside stays empty and
                // compares as -1.
                QVERIFY(Autostart::enable(path, QStringLiteral("/usr/bin/tovik"), QStringLiteral("org.example.Tovik")));
            }
        }
        QFETCH(int, wantFolder);
        QFETCH(int, wantFile);
        QFETCH(int, wantKeptAside);
        // Modes are compared as octal text so that a failure reads "644" and not 420. Any negative
        // value becomes "none", which stands for no file at all.
        const auto octal = [](int mode) { return mode < 0 ? QStringLiteral("none") : QString::number(mode, 8); };
        QCOMPARE(octal(modeOf(folder)), octal(wantFolder));
        QCOMPARE(octal(modeOf(path)), octal(wantFile));
        QCOMPARE(octal(keptAside.isEmpty() ? -1 : modeOf(keptAside)), octal(wantKeptAside));
    }

    // Several threads saving the same file at once: each save is whole, the last one to land
    // is on disk, and no temporary file is left.
    void concurrentWritersNeverMix()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Tovik/notes-todo.json"));
        constexpr int kThreads = 4;
        constexpr int kSaves = 50;
        std::vector<std::thread> threads;
        std::atomic<int> failures{0};
        for (int t = 0; t < kThreads; ++t) {
            // The thread number is captured by value because the loop goes on changing it. The
            // path and the counter are shared by reference, and outlive the threads because all
            // are joined before the test goes on.
            threads.emplace_back([&path, &failures, t] {
                for (int n = 0; n < kSaves; ++n) {
                    // Every thread has its own letter and its own length, so a mix of two saves or
                    // a cut-off one cannot pass for a whole one. Thread 2 writes "2:" and 3000
                    // times "c", 3002 bytes in all.
                    const QByteArray version = QByteArray::number(t) + ':' + QByteArray(1000 * (t + 1), char('a' + t));
                    // Failures are counted here and checked after the join, since a failed check
                    // inside a thread would only return from that thread's function.
                    if (!AppFiles::writeFileAtomically(path, version))
                        ++failures;
                }
            });
        }
        for (std::thread &thread : threads)
            thread.join();
        QCOMPARE(failures.load(), 0);
        const QByteArray last = AppFiles::readWholeFile(path).value_or("missing");
        // The first character tells which thread landed last, and the full contents are rebuilt
        // from it. Which thread that is does not matter. If the file is missing, the "m" converts
        // to 0 and the comparison with thread 0's text fails.
        const int t = last.left(1).toInt();
        QCOMPARE(last, QByteArray::number(t) + ':' + QByteArray(1000 * (t + 1), char('a' + t)));
        QCOMPARE(entries(QFileInfo(path).absolutePath()), QStringList{QStringLiteral("notes-todo.json")});
    }

    // A symbolic link stays one: its target is replaced, and the target's own temporary
    // files are what cleaning up looks for.
    void writesThroughASymbolicLink()
    {
        QTemporaryDir dir;
        const QString real = dir.filePath(QStringLiteral("elsewhere/settings.json"));
        const QString link = dir.filePath(QStringLiteral("Tovik/settings.json"));
        put(real, "old");
        // put() made only the target's folder, and a link cannot be created in a folder that does
        // not exist.
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("Tovik"))));
        QVERIFY(QFile::link(real, link));
        QVERIFY(AppFiles::writeFileAtomically(link, "new"));
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(AppFiles::readWholeFile(real).value_or("missing"), QByteArray("new"));
        // The killed save is one of the target, while the cleaning up below is asked for by the
        // link's path. The temporary file is found only if the link is followed first.
        const QString temp = KilledSave::leaveTempFile(real, 3600);
        QCOMPARE(QFileInfo(temp).absolutePath(), QFileInfo(real).absolutePath());
        AppFiles::removeStaleTempFiles(link);
        QVERIFY(!QFileInfo::exists(temp));
        QCOMPARE(entries(QFileInfo(real).absolutePath()), QStringList{QStringLiteral("settings.json")});
    }

    // Only regular files of at most 1 MiB are read; anything else counts as missing and,
    // unless it is simply absent, says why on one line.
    void readsOnlyRegularFilesWithinTheLimit_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("read");
        QTest::addColumn<QString>("warning"); // empty: none at all
        QTest::newRow("regular file") << "file" << true << "";
        // An empty file is read and gives an empty array, which is not the same as no value.
        QTest::newRow("empty file") << "empty" << true << "";
        QTest::newRow("exactly 1 MiB") << "limit" << true << "";
        QTest::newRow("symbolic link to a file") << "link" << true << "";
        QTest::newRow("absent") << "absent" << false << "";
        // The path leads through a plain file, so nothing can exist there. It counts as simply
        // absent and gives no warning.
        QTest::newRow("under a file, not a folder") << "under-file" << false << "";
        // The warnings are regular expressions matched against the whole line, with ".*" standing
        // for the temporary path that differs on each run.
        QTest::newRow("one byte over 1 MiB") << "over" << false << "not reading .*: it is larger than 1 MiB";
        // Opening a FIFO for reading would wait for a writer forever.
        QTest::newRow("FIFO") << "fifo" << false << "not reading .*: it is not a regular file";
        // A device that never ends.
        QTest::newRow("endless device") << "device" << false << "not reading /dev/zero: it is not a regular file";
        QTest::newRow("folder") << "folder" << false << "not reading .*: it is not a regular file";
        QTest::newRow("no permission") << "private" << false << "not reading .*: Permission denied";
    }
    void readsOnlyRegularFilesWithinTheLimit()
    {
        QFETCH(QString, kind);
        QFETCH(bool, read);
        QFETCH(QString, warning);
        QTemporaryDir dir;
        QString path = dir.filePath(QStringLiteral("settings.json"));
        QByteArray contents = "{}";
        // The path is captured by reference, so the bytes go to wherever it points at the time of
        // the call.
        auto write = [&](const QByteArray &bytes) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(bytes), bytes.size());
        };
        if (kind == QLatin1String("file")) {
            write(contents);
        } else if (kind == QLatin1String("empty")) {
            contents.clear();
            write(contents);
        } else if (kind == QLatin1String("limit") || kind == QLatin1String("over")) {
            // The two rows stand on either side of the limit: exactly the greatest size allowed,
            // and one byte more.
            contents = QByteArray(AppFiles::kMaxReadBytes + (kind == QLatin1String("over") ? 1 : 0), ' ');
            write(contents);
        } else if (kind == QLatin1String("link")) {
            const QString target = dir.filePath(QStringLiteral("real.json"));
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(contents);
            file.close();
            QVERIFY(QFile::link(target, path));
        } else if (kind == QLatin1String("under-file")) {
            // The file must be written before the path is lengthened, so that settings.json
            // becomes a plain file in the middle of settings.json/settings.json.
            write(contents);
            path += QStringLiteral("/settings.json");
        } else if (kind == QLatin1String("fifo")) {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (kind == QLatin1String("device")) {
            path = QStringLiteral("/dev/zero");
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(path));
        } else if (kind == QLatin1String("private")) {
            write(contents);
            QVERIFY(QFile::setPermissions(path, QFile::WriteOwner));
            // Root can open the file in spite of its mode, and the row would then have nothing to
            // show.
            if (QFile(path).open(QIODevice::ReadOnly))
                QSKIP("running with permissions that ignore unreadable files");
        }
        // Capturing starts only once the file is prepared, so the lines compared are those of the
        // read alone.
        LogCapture log;
        const std::optional<QByteArray> got = AppFiles::readWholeFile(path);
        QVERIFY2(log.matches(warning.isEmpty() ? QStringList{} : QStringList{QStringLiteral("tovik.files: ") + warning}),
                 qPrintable(log.lines().join(u'\n')));
        QCOMPARE(got.has_value(), read);
        if (read)
            QCOMPARE(*got, contents);
        const bool special = kind == QLatin1String("fifo") || kind == QLatin1String("device")
                             || kind == QLatin1String("folder");
        // isRegularFile() judges the kind of a file, not whether it can be read. The oversized and
        // the unreadable file are regular though unread, so they are left out here, and so are the
        // absent ones.
        if (read || special)
            QCOMPARE(AppFiles::isRegularFile(path), read);
    }

    // The settings file and the journal are set aside by one mechanism: whatever stands at the
    // file's place (damaged contents, a pipe) is moved whole under a free "unreadable" name
    // before the first save, and the one line that says so reads alike for both.
    void unreadableFilesAreSetAsideAlike_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<bool>("pipe"); // a FIFO where the file belongs; else damaged contents
        QTest::newRow("damaged settings") << "settings" << false;
        QTest::newRow("settings as a FIFO") << "settings" << true;
        QTest::newRow("damaged journal") << "journal" << false;
        QTest::newRow("journal as a FIFO") << "journal" << true;
    }
    void unreadableFilesAreSetAsideAlike()
    {
        QFETCH(QString, writer);
        QFETCH(bool, pipe);
        QTemporaryDir dir;
        const bool settings = writer == QLatin1String("settings");
        const QString base = settings ? QStringLiteral("settings") : QStringLiteral("notes-todo");
        const QString path = dir.filePath(QStringLiteral("Tovik/") + base + QStringLiteral(".json"));
        if (pipe) {
            QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else {
            put(path, "{");
        }
        // Both stores are made for the same path, but each row loads and saves with only one of
        // them.
        SettingsStore settingsStore(path);
        NotesTodoStore journal(path);
        // Loading has to fail first: that is how the store learns that what stands there must be
        // moved away before its save.
        QVERIFY(settings ? !settingsStore.load() : !journal.load());
        // The capture begins after the load, whose own complaints about the file are not part of
        // this check.
        LogCapture log;
        QVERIFY(settings ? settingsStore.save(Settings()) : journal.save(NotesTodoData(QStringLiteral("new"))));
        const QString kept = settings ? settingsStore.keptAsidePath() : journal.keptAsidePath();
        // The journal looks at a pipe once more before its write, and says again it does not
        // read it; the line about the copy is the last, and the only one of its kind.
        const QRegularExpression told(QRegularExpression::anchoredPattern(
            QStringLiteral("tovik.files: ") + QRegularExpression::escape(path) + QStringLiteral(" could not be read: kept as ")
            + QRegularExpression::escape(QFileInfo(path).absolutePath() + QLatin1Char('/') + base)
            + QStringLiteral("\\.unreadable-\\d{8}-\\d{6}(-\\d+)?\\.json")));
        // The name carries eight digits, a dash and six digits, as in
        // settings.unreadable-20200101-000000.json, and may have a further "-2" or the like before
        // the ending when the plain name is taken.
        QVERIFY2(!log.lines().isEmpty() && told.match(log.lines().constLast()).hasMatch()
                     && log.lines().filter(QStringLiteral("kept as")).size() == 1,
                 qPrintable(log.lines().join(u'\n')));
        QCOMPARE(kept.isEmpty(), false);
        struct stat info {};
        QVERIFY(::lstat(QFile::encodeName(kept).constData(), &info) == 0);
        // A pipe that is still a pipe was moved under the new name. Copying its contents would
        // have produced a regular file, or waited for a writer.
        QCOMPARE(S_ISFIFO(info.st_mode), pipe);
        if (!pipe)
            QCOMPARE(AppFiles::readWholeFile(kept).value_or("missing"), QByteArray("{"));
        // The save must have put a new regular file at the place, not written into the pipe or the
        // damaged file.
        QVERIFY(AppFiles::isRegularFile(path));
    }

    // A data folder whose name is not UTF-8 (a Latin-1 home, a stray byte) is the very folder
    // its bytes name: the settings and the journal land in it, and no look-alike folder with
    // the bytes replaced is made beside it.
    void dataFolderKeepsTheBytesOfItsName_data()
    {
        QTest::addColumn<QByteArray>("xdgDataHome"); // under the test's folder; none when empty
        QTest::addColumn<QByteArray>("home");
        QTest::addColumn<QByteArray>("folder"); // where the files must land
        QTest::addColumn<bool>("madeBefore");
        // The byte 0xff occurs nowhere in valid UTF-8, so a plain conversion to QString and back
        // would lose it and name another folder.
        QTest::newRow("XDG_DATA_HOME with a stray byte") << QByteArray("data\xff") << QByteArray("home")
                                                         << QByteArray("data\xff") << true;
        QTest::newRow("XDG_DATA_HOME not made yet")
            << QByteArray("new\xfe/share") << QByteArray("home") << QByteArray("new\xfe/share") << false;
        QTest::newRow("a later name not UTF-8 too")
            << QByteArray("a\xff/b\xe9/c") << QByteArray("home") << QByteArray("a\xff/b\xe9/c") << false;
        // Without XDG_DATA_HOME the data folder is .local/share under the home, so here the byte
        // that is not UTF-8 comes in by way of HOME.
        QTest::newRow("a Latin-1 home, no XDG_DATA_HOME")
            << QByteArray() << QByteArray("h\xe9me") << QByteArray("h\xe9me/.local/share") << true;
        QTest::newRow("UTF-8 names as before") << QByteArray("d\xc3\xa9j\xc3\xa0") << QByteArray("home")
                                               << QByteArray("d\xc3\xa9j\xc3\xa0") << true;
    }
    void dataFolderKeepsTheBytesOfItsName()
    {
        QFETCH(QByteArray, xdgDataHome);
        QFETCH(QByteArray, home);
        QFETCH(QByteArray, folder);
        QFETCH(bool, madeBefore);
        QTemporaryDir dir;
        // The root is kept as bytes with its slash, so that the rows' names can be joined to it
        // without passing through QString.
        const QByteArray root = QFile::encodeName(dir.path()) + '/';
        QVERIFY(makeFolders(root + home));
        // In the rows that skip this, the saves below have to make the folders themselves, again
        // with the exact bytes of their names.
        if (madeBefore)
            QVERIFY(makeFolders(root + folder));
        const QByteArray savedHome = qgetenv("HOME");
        const QByteArray savedData = qgetenv("XDG_DATA_HOME");
        const auto restore = qScopeGuard([&] {
            qputenv("HOME", savedHome);
            qputenv("XDG_DATA_HOME", savedData);
        });
        qputenv("HOME", root + home);
        if (xdgDataHome.isEmpty())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", root + xdgDataHome);

        // The path is handed on as a QString, which has to lead Qt's file functions back to the
        // original bytes. Both stores below build their paths from it.
        const QString data = AppFiles::dataFolder();
        QCOMPARE(AppFiles::dataFolder(), data); // the same on every call
        Settings settings;
        settings.sitAfter = 77;
        QVERIFY(SettingsStore(SettingsStore::pathIn(data)).save(settings));
        QVERIFY(NotesTodoStore(QDir(data).filePath(QStringLiteral("Tovik/notes-todo.json")))
                    .save(NotesTodoData(QStringLiteral("kept"))));

        struct stat info {};
        // Plain stat takes the raw bytes, so it finds the files only if they lie in the very
        // folder named. Asking through Qt could repeat the same conversion and hide a wrong
        // folder.
        QCOMPARE(::stat(root + folder + "/Tovik/settings.json", &info), 0);
        QCOMPARE(::stat(root + folder + "/Tovik/notes-todo.json", &info), 0);
        // A fresh store reads the value back, to show that loading finds the same folder as
        // saving. A failed load falls back to default settings.
        QCOMPARE(SettingsStore(SettingsStore::pathIn(data)).load().value_or(Settings()).sitAfter, 77);
        // Nothing else beside them: the test's folder holds the home and the data folder only.
        const QSet<QByteArray> expected{home, folder.split('/').first()};
        // Only the first part of the folder's path lies directly in the root. For the Latin-1 home
        // that part is the home itself and the set holds one name; for "new\xfe/share" it holds
        // two.
        QCOMPARE(rawEntries(root), expected);
    }

    // The state folder (where the owl was left) the same way.
    void stateFolderKeepsTheBytesOfItsName_data()
    {
        QTest::addColumn<QByteArray>("xdgStateHome"); // under the test's folder; none when empty
        QTest::addColumn<QByteArray>("home");
        QTest::addColumn<QByteArray>("folder");
        QTest::newRow("XDG_STATE_HOME with a stray byte") << QByteArray("state\xff") << QByteArray("home")
                                                          << QByteArray("state\xff");
        // The default for state is .local/state under the home, beside the .local/share used for
        // data.
        QTest::newRow("a Latin-1 home, no XDG_STATE_HOME")
            << QByteArray() << QByteArray("h\xe9me") << QByteArray("h\xe9me/.local/state");
        QTest::newRow("UTF-8 names as before") << QByteArray("\xc3\xa9tat") << QByteArray("home")
                                               << QByteArray("\xc3\xa9tat");
    }
    void stateFolderKeepsTheBytesOfItsName()
    {
        QFETCH(QByteArray, xdgStateHome);
        QFETCH(QByteArray, home);
        QFETCH(QByteArray, folder);
        QTemporaryDir dir;
        const QByteArray root = QFile::encodeName(dir.path()) + '/';
        QVERIFY(makeFolders(root + home));
        const QByteArray savedHome = qgetenv("HOME");
        const QByteArray savedState = qgetenv("XDG_STATE_HOME");
        // A failed check returns from the test at once, and the guard puts the environment back on
        // that way out too. qgetenv gives an empty array for a variable that is not set, so an
        // empty value is restored by unsetting it.
        const auto restore = qScopeGuard([&] {
            qputenv("HOME", savedHome);
            if (savedState.isEmpty())
                qunsetenv("XDG_STATE_HOME");
            else
                qputenv("XDG_STATE_HOME", savedState);
        });
        qputenv("HOME", root + home);
        if (xdgStateHome.isEmpty())
            qunsetenv("XDG_STATE_HOME");
        else
            qputenv("XDG_STATE_HOME", root + xdgStateHome);

        OwlPlaceStore store(OwlPlaceStore::pathIn(AppFiles::stateFolder()));
        store.remember(Frame{100, 100, 280, 300}, {OwlPlace::Screen{QStringLiteral("s"), Frame{0, 0, 800, 600},
                                                                   Frame{0, 0, 800, 600}}});
        // The place is written in the background, so the file may be looked for only after the
        // store says that it is on disk.
        QVERIFY(store.waitForWritten(10000));
        struct stat info {};
        QCOMPARE(::stat(root + folder + "/Tovik/place.json", &info), 0);
        const QSet<QByteArray> expected{home, folder.split('/').first()};
        QCOMPARE(rawEntries(root), expected);
    }

    void warningsCanBeSilenced()
    {
        // What a user puts in QT_LOGGING_RULES.
        QLoggingCategory::setFilterRules(QStringLiteral("tovik.*=false"));
        LogCapture log;
        // Reading the endless device is known to print a warning, as the table of unreadable files
        // shows, so silence here comes from the rule. The read itself must still be refused.
        QVERIFY(!AppFiles::readWholeFile(QStringLiteral("/dev/zero")).has_value());
        // The rules are cleared before the last check, so that its failure cannot leave the
        // categories silenced for the next test.
        QLoggingCategory::setFilterRules(QString());
        QVERIFY2(log.lines().isEmpty(), qPrintable(log.lines().join(u'\n')));
    }

    void missingArtworkFolderIsReported()
    {
        // The test binary has no artwork beside it.
        const QDir here(QCoreApplication::applicationDirPath());
        // These are the two places the message names. With artwork in either one the search would
        // succeed and there would be nothing to report.
        if (here.exists(QStringLiteral("resources")) || here.exists(QStringLiteral("../share/tovik/resources")))
            QSKIP("an artwork folder lies beside the test binary");
        LogCapture log;
        QVERIFY(AppFiles::resourceFolder().isEmpty());
        // The brackets of the message are escaped because the text is a regular expression.
        // Matching the whole list also shows that the line is printed only once.
        QVERIFY2(log.matches({QStringLiteral("tovik.art: no artwork folder found \\(looked for .*/resources, .*\\): "
                                             "the owl cannot be shown")}),
                 qPrintable(log.lines().join(u'\n')));
    }
};

// No window is needed, so the tests run without a display. An application object is still made,
// which applicationDirPath() depends on.
QTEST_GUILESS_MAIN(TestAppFiles)
#include "tst_appfiles.moc"
