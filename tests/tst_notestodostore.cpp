#include "core/journal/journalsize.h"
#include "core/journal/notestododocument.h"
#include "core/journal/notestodostore.h"
#include "core/files/filelock.h"
#include "support/killedsave.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <condition_variable>
#include <mutex>
#include <thread>

#include <sys/stat.h>

namespace {

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void put(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The writers' lock file, which stays beside the journal once made (lockFileStaysPrivate).
const QString kLockName = QStringLiteral(".notes-todo.json.tovik-lock");

// What is in the folder, the lock file left out.
QStringList entries(const QString &dir)
{
    QStringList names =
        QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    names.removeAll(kLockName);
    return names;
}

const QByteArray kSaved(R"({"note":"new","todos":[]})");

// Replaces the file whole, as another program's atomic save does.
void replace(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    QVERIFY(file.commit());
}

// A journal of about `bytes` bytes: a long note with line breaks, quotes, slashes and
// non-ASCII text, and `tasks` tasks.
NotesTodoData bigJournal(qsizetype bytes, int tasks)
{
    NotesTodoData data;
    const QString line = QStringLiteral("Tovik\u2019s field journal: seeds/berries, \"quotes\", \u00e9t\u00e9.\n");
    data.note = line.repeated(int(bytes / line.toUtf8().size()) + 1);
    for (int i = 0; i < tasks; ++i)
        data.todos.append(TodoItem(QStringLiteral("task %1 / of many").arg(i)));
    return data;
}

// The file names in the folder kept aside as another program's versions.
QStringList conflicts(const QString &dir)
{
    return entries(dir).filter(
        QRegularExpression(QStringLiteral("^notes-todo\\.conflict-\\d{8}-\\d{6}(-\\d+)?\\.json$")));
}

// Holds a write between its look at the file and its rename until it is let go.
class Hold {
public:
    /// On the writing thread: says it is there, and waits.
    void arrive()
    {
        std::unique_lock lock(m_mutex);
        m_arrived = true;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_released; });
    }
    bool waitForArrival(int ms)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_arrived; });
    }
    void release()
    {
        std::lock_guard lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_arrived = false;
    bool m_released = false;
};

const QUuid kSeeds(QStringLiteral("{11111111-1111-4111-8111-111111111111}"));
const QUuid kBerries(QStringLiteral("{22222222-2222-4222-8222-222222222222}"));

// A journal both sides start from: a note and two tasks.
NotesTodoData startingJournal()
{
    return NotesTodoData(QStringLiteral("new"), {TodoItem(kSeeds, QStringLiteral("seeds")),
                                                 TodoItem(kBerries, QStringLiteral("berries"))});
}

// The starting journal with `change` made to it.
template <typename Change> NotesTodoData changed(Change change)
{
    NotesTodoData data = startingJournal();
    change(data);
    return data;
}

QByteArray encoded(const NotesTodoData &data)
{
    return NotesTodoDocument::write(data);
}

int modeOf(const QString &path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

} // namespace

Q_DECLARE_METATYPE(NotesTodoData)

class TestNotesTodoStore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        QVERIFY(m_tmp.emplace().isValid());
        m_folder = m_tmp->filePath(QStringLiteral("Tovik"));
        m_path = m_folder + QStringLiteral("/notes-todo.json");
    }

    void missingFileLoadsNothingAndFirstSaveCreatesFolder()
    {
        NotesTodoStore store(m_path);
        QVERIFY(!store.load());
        QVERIFY(!QFileInfo::exists(m_folder)); // loading writes nothing
        QVERIFY(store.save(NotesTodoData(QStringLiteral("new"))));
        QCOMPARE(contents(m_path), kSaved);
        QCOMPARE(entries(m_folder), QStringList{QStringLiteral("notes-todo.json")});
        QVERIFY(store.keptAsidePath().isEmpty());
    }

    void readableFileLoadsAndIsReplacedWhole()
    {
        put(m_path, R"({"note":"old note that is much longer than the new one","todos":[]})");
        NotesTodoStore store(m_path);
        const auto data = store.load();
        QVERIFY(data);
        QCOMPARE(data->note, QStringLiteral("old note that is much longer than the new one"));
        QVERIFY(store.save(NotesTodoData(QStringLiteral("new"))));
        QCOMPARE(contents(m_path), kSaved);
        QCOMPARE(entries(m_folder), QStringList{QStringLiteral("notes-todo.json")}); // nothing kept aside
    }

    // A file that exists but does not read is moved aside before the first save, whole and
    // unchanged, and only once.
    void unreadableFileIsKeptAside_data()
    {
        QTest::addColumn<QByteArray>("damaged");
        QTest::newRow("bad JSON") << QByteArray(R"({"note":"my precious notes","todos":[)");
        QTest::newRow("missing key") << QByteArray(R"({"note":"my precious notes"})");
        QTest::newRow("invalid UTF-8") << QByteArray("{\"note\":\"caf\xE9\",\"todos\":[]}");
        QTest::newRow("empty file") << QByteArray();
    }
    void unreadableFileIsKeptAside()
    {
        QFETCH(QByteArray, damaged);
        put(m_path, damaged);
        NotesTodoStore store(m_path);
        QVERIFY(!store.load());
        QCOMPARE(contents(m_path), damaged); // loading changes nothing on disk
        QVERIFY(store.save(NotesTodoData(QStringLiteral("new"))));
        QCOMPARE(contents(m_path), kSaved);
        const QString kept = store.keptAsidePath();
        QVERIFY(!kept.isEmpty());
        QCOMPARE(QFileInfo(kept).absolutePath(), QFileInfo(m_path).absolutePath());
        QVERIFY2(QFileInfo(kept).fileName().contains(
                     QRegularExpression(QStringLiteral("^notes-todo\\.unreadable-\\d{8}-\\d{6}(-\\d+)?\\.json$"))),
                 qPrintable(kept));
        QCOMPARE(contents(kept), damaged);

        QVERIFY(store.save(NotesTodoData(QStringLiteral("newer"))));
        QCOMPARE(entries(m_folder).size(), 2); // the second save keeps nothing more aside
        QCOMPARE(contents(kept), damaged);
    }

    void earlierKeptCopiesSurvive()
    {
        const QString earlier = m_folder + QStringLiteral("/notes-todo.unreadable-20200101-000000.json");
        put(earlier, "first damage");
        put(m_path, "second damage");
        NotesTodoStore store(m_path);
        QVERIFY(!store.load());
        QVERIFY(store.save(NotesTodoData(QStringLiteral("new"))));
        QCOMPARE(contents(earlier), QByteArray("first damage"));
        QCOMPARE(contents(store.keptAsidePath()), QByteArray("second damage"));
        QCOMPARE(entries(m_folder).size(), 3);
    }

    // A journal of several megabytes (pasted text and a thousand tasks) is written and read
    // back whole by the next start, with the limit the panel's store has (an older version's
    // journal of that size is still read).
    void severalMegabytesRoundTrip()
    {
        const NotesTodoData big = bigJournal(5 << 20, 1000);
        NotesTodoStore writer(m_path, JournalSize::kOlderVersionsMaxBytes);
        QVERIFY(!writer.load());
        QVERIFY(writer.save(big));
        QVERIFY(QFileInfo(m_path).size() > 5 << 20);
        NotesTodoStore nextStart(m_path, JournalSize::kOlderVersionsMaxBytes);
        const std::optional<NotesTodoData> read = nextStart.load();
        QVERIFY(read.has_value());
        QVERIFY(*read == big);
        QCOMPARE(entries(m_folder), QStringList{QStringLiteral("notes-todo.json")}); // nothing kept aside
    }

    // More than the limit is refused: the previous file stays byte for byte and nothing else
    // appears beside it; a journal within the limit is saved again afterwards.
    void pastTheLimitIsRefused()
    {
        constexpr qint64 limit = 1 << 20;
        NotesTodoStore store(m_path, limit);
        QVERIFY(!store.load());
        QVERIFY(store.save(NotesTodoData(QStringLiteral("new"))));
        const NotesTodoData tooBig = bigJournal(limit, 0);
        QVERIFY(NotesTodoDocument::write(tooBig).size() > limit);
        QVERIFY(!store.save(tooBig));
        QCOMPARE(contents(m_path), kSaved);
        QCOMPARE(entries(m_folder), QStringList{QStringLiteral("notes-todo.json")});
        NotesTodoData fits = tooBig;
        fits.note.chop(fits.note.size() / 2);
        QVERIFY(store.save(fits));
        QCOMPARE(NotesTodoStore(m_path, limit).load(), std::optional<NotesTodoData>(fits));
    }

    // What another program does to the file between two writes, and whether that version must
    // be kept: only a change of content counts.
    void outsideChangesAreKept_data()
    {
        QTest::addColumn<QByteArray>("theirs"); // empty: the file is removed
        QTest::addColumn<bool>("touchOnly");
        QTest::addColumn<bool>("kept");
        QTest::newRow("other content") << QByteArray(R"({"note":"theirs, longer","todos":[]})") << false << true;
        QTest::newRow("same size, other content") << QByteArray(R"({"note":"old","todos":[]})") << false << true;
        QTest::newRow("not a journal") << QByteArray("a text editor's scratch") << false << true;
        QTest::newRow("same content written again") << kSaved << false << false;
        QTest::newRow("only touched") << QByteArray() << true << false;
        QTest::newRow("removed") << QByteArray() << false << false;
    }
    void outsideChangesAreKept()
    {
        QFETCH(QByteArray, theirs);
        QFETCH(bool, touchOnly);
        QFETCH(bool, kept);
        put(m_path, kSaved);
        NotesTodoStore store(m_path);
        QVERIFY(store.load());
        if (touchOnly) {
            QFile file(m_path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(3600), QFileDevice::FileModificationTime));
        } else if (theirs.isEmpty()) {
            QVERIFY(QFile::remove(m_path));
        } else {
            replace(m_path, theirs);
        }
        const QByteArray ours = NotesTodoDocument::write(NotesTodoData(QStringLiteral("ours")));
        const BackgroundFileWriter::Outcome outcome = store.write(ours);
        QVERIFY(outcome.written());
        QCOMPARE(contents(m_path), ours);
        QCOMPARE(outcome.setAside.isEmpty(), !kept);
        QCOMPARE(conflicts(m_folder).size(), kept ? 1 : 0);
        QCOMPARE(entries(m_folder).size(), kept ? 2 : 1);
        if (kept) {
            QCOMPARE(outcome.setAside, store.keptAsidePath());
            QCOMPARE(outcome.setAsideReason, QStringLiteral("Changed elsewhere"));
            QCOMPARE(contents(outcome.setAside), theirs);
        }
        // The next write finds its own version: nothing more is kept.
        QVERIFY(store.write(NotesTodoDocument::write(NotesTodoData(QStringLiteral("ours again")))).setAside.isEmpty());
        QCOMPARE(entries(m_folder).size(), kept ? 2 : 1);
    }

    // Two owls on the same home, typing in turn: every version either wrote stays somewhere,
    // the newest in the file, each version the other overwrote under a conflict name.
    void twoWritersLoseNothing()
    {
        put(m_path, kSaved);
        NotesTodoStore first(m_path);
        NotesTodoStore second(m_path);
        QVERIFY(first.load());
        QVERIFY(second.load());
        QList<QByteArray> versions;
        for (int round = 0; round < 3; ++round) {
            for (NotesTodoStore *store : {&first, &second}) {
                const NotesTodoData data(QStringLiteral("%1 in round %2").arg(store == &first ? "first" : "second").arg(round));
                QVERIFY(store->save(data));
                versions.append(NotesTodoDocument::write(data));
            }
        }
        QCOMPARE(contents(m_path), versions.last());
        QList<QByteArray> found{contents(m_path)};
        for (const QString &name : conflicts(m_folder))
            found.append(contents(m_folder + QLatin1Char('/') + name));
        QCOMPARE(found.size(), versions.size()); // the first write found the file as both read it
        for (const QByteArray &version : std::as_const(versions))
            QVERIFY2(found.contains(version), version.constData());
    }

    // A journal that is a symbolic link (kept in a synced folder): another program's version
    // of the file it points to is kept, and the link still leads to the journal.
    void linkedJournalChangedElsewhere()
    {
        const QString synced = m_tmp->filePath(QStringLiteral("synced/notes.json"));
        put(synced, kSaved);
        QDir().mkpath(m_folder);
        QVERIFY(QFile::link(synced, m_path));
        NotesTodoStore store(m_path);
        QVERIFY(store.load());
        const QByteArray theirs(R"({"note":"from the laptop","todos":[]})");
        replace(synced, theirs);
        QVERIFY(store.save(NotesTodoData(QStringLiteral("ours"))));
        QCOMPARE(contents(store.keptAsidePath()), theirs);
        QCOMPARE(NotesTodoStore(m_path).load()->note, QStringLiteral("ours"));
    }

    void keptAsideNamesNeverRepeat()
    {
        const QDateTime when(QDate(2026, 12, 17), QTime(1, 2, 3));
        const QString base = m_folder + QStringLiteral("/notes-todo.unreadable-20261217-010203");
        QCOMPARE(NotesTodoStore::freeKeptAsideName(m_path, when), base + QStringLiteral(".json"));
        put(base + QStringLiteral(".json"), "a");
        QCOMPARE(NotesTodoStore::freeKeptAsideName(m_path, when), base + QStringLiteral("-2.json"));
        put(base + QStringLiteral("-2.json"), "b");
        QCOMPARE(NotesTodoStore::freeKeptAsideName(m_path, when), base + QStringLiteral("-3.json"));
        const QString conflict = m_folder + QStringLiteral("/notes-todo.conflict-20261217-010203");
        QCOMPARE(NotesTodoStore::freeConflictName(m_path, when), conflict + QStringLiteral(".json"));
        QVERIFY(QFile::link(QStringLiteral("nowhere"), conflict + QStringLiteral(".json"))); // a dangling link counts
        QCOMPARE(NotesTodoStore::freeConflictName(m_path, when), conflict + QStringLiteral("-2.json"));
    }

    // The folder cannot be made (its place is taken by a file): nothing is written, nothing
    // is lost, and once the folder can be made the next save writes everything.
    void failedSaveThenRecovery()
    {
        put(m_folder, "not a folder");
        NotesTodoStore store(m_path);
        QVERIFY(!store.load());
        QVERIFY(!store.save(NotesTodoData(QStringLiteral("first"))));
        QCOMPARE(contents(m_folder), QByteArray("not a folder"));
        QVERIFY(QFile::remove(m_folder));
        QVERIFY(store.save(NotesTodoData(QStringLiteral("new"))));
        QCOMPARE(contents(m_path), kSaved);
    }

    // Only this file's own temporary files, and only stale ones, are removed on loading:
    // never a user's copies beside it.
    void staleTempFilesAreRemoved()
    {
        const QDateTime old = QDateTime::currentDateTime().addSecs(-2 * NotesTodoStore::kStaleTempSeconds);
        const QStringList oldNames{QStringLiteral("notes-todo.json.backup"), QStringLiteral("notes-todo.json.240101"),
                                   QStringLiteral("notes-todo.json.aB3xY9"),
                                   QStringLiteral(".settings.json.tovik-save-aB3xY9"),
                                   QStringLiteral(".notes-todo.json.tovik-save-aB3xY9.bak"),
                                   QStringLiteral("notes-todo.unreadable-20200101-000000.json")};
        for (const QString &name : oldNames) {
            const QString path = m_folder + QLatin1Char('/') + name;
            put(path, "x");
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(old, QFileDevice::FileModificationTime));
        }
        put(m_path, kSaved);
        const QString stale = KilledSave::leaveTempFile(m_path, 2 * NotesTodoStore::kStaleTempSeconds);
        const QString fresh = KilledSave::leaveTempFile(m_path, 0);
        QVERIFY(!stale.isEmpty() && !fresh.isEmpty());
        NotesTodoStore store(m_path);
        QVERIFY(store.load());
        QStringList expected = oldNames;
        expected << QStringLiteral("notes-todo.json") << QFileInfo(fresh).fileName();
        expected.sort();
        QCOMPARE(entries(m_folder), expected);
    }

    // Two owls write the same file, the first held between its look at the file and its
    // rename (as a slow disk holds it): the second cannot write meanwhile and does not say it
    // did; its next save finds the first's version and both texts are on disk afterwards,
    // joined in the file or the first's in a conflict copy.
    void secondWriterWaitsForTheFirst_data()
    {
        QTest::addColumn<NotesTodoData>("firstWrites");
        QTest::addColumn<NotesTodoData>("secondWrites");
        QTest::addColumn<NotesTodoData>("inFile");
        QTest::addColumn<bool>("copied");
        const NotesTodoData firstNote = changed([](NotesTodoData &d) { d.note = QStringLiteral("the first's words"); });
        const NotesTodoData secondNote = changed([](NotesTodoData &d) { d.note = QStringLiteral("the second's words"); });
        const TodoItem nuts(QStringLiteral("nuts"));
        const NotesTodoData secondTask = changed([&](NotesTodoData &d) { d.todos.append(nuts); });
        const NotesTodoData both = changed([&](NotesTodoData &d) {
            d.note = QStringLiteral("the first's words");
            d.todos.append(nuts);
        });
        QTest::newRow("both change the note") << firstNote << secondNote << secondNote << true;
        QTest::newRow("the note, and a new task") << firstNote << secondTask << both << false;
    }
    void secondWriterWaitsForTheFirst()
    {
#ifndef TOVIK_TEST_HOOKS
        QSKIP("built without TOVIK_TEST_HOOKS: the program's writes cannot be held");
#endif
        QFETCH(NotesTodoData, firstWrites);
        QFETCH(NotesTodoData, secondWrites);
        QVERIFY(NotesTodoStore(m_path).save(startingJournal()));
        NotesTodoStore first(m_path);
        NotesTodoStore second(m_path);
        QVERIFY(first.load());
        QVERIFY(second.load());
        Hold hold;
        first.setAfterCheck([&hold] { hold.arrive(); });
        BackgroundFileWriter::Outcome firstDid;
        std::thread writing([&] { firstDid = first.write(encoded(firstWrites)); });
        auto letGo = qScopeGuard([&] {
            hold.release();
            writing.join();
        });
        QVERIFY(hold.waitForArrival(10000));
        const BackgroundFileWriter::Outcome blocked = second.write(encoded(secondWrites));
        QVERIFY(!blocked.written());
        QCOMPARE(contents(m_path), encoded(startingJournal()));
        letGo.dismiss();
        hold.release();
        writing.join();
        QVERIFY(firstDid.written());
        QCOMPARE(contents(m_path), encoded(firstWrites));

        const BackgroundFileWriter::Outcome again = second.write(encoded(secondWrites));
        QVERIFY(again.written());
        QFETCH(NotesTodoData, inFile);
        QFETCH(bool, copied);
        QCOMPARE(NotesTodoDocument::read(contents(m_path)), std::optional(inFile));
        QCOMPARE(conflicts(m_folder).size(), copied ? 1 : 0);
        if (copied)
            QCOMPARE(contents(again.setAside), encoded(firstWrites));
        else
            QCOMPARE(again.onDisk, contents(m_path)); // the joined journal, to be shown
    }

    // Another program changed the file since it was read: changes to other things (the note
    // and the tasks, different tasks by id) are joined with ours; overlapping ones keep ours
    // in the file and theirs in a conflict copy. The next write builds on what was written.
    void outsideChangesAreJoinedOrKept_data()
    {
        QTest::addColumn<NotesTodoData>("theirs");
        QTest::addColumn<NotesTodoData>("ours");
        QTest::addColumn<NotesTodoData>("inFile");
        QTest::addColumn<bool>("copied");
        const auto note = [](const QString &text) { return [text](NotesTodoData &d) { d.note = text; }; };
        const auto tick = [](int i) { return [i](NotesTodoData &d) { d.todos[i].isDone = true; }; };
        const auto retext = [](int i, const QString &text) { return [i, text](NotesTodoData &d) { d.todos[i].text = text; }; };
        const auto drop = [](int i) { return [i](NotesTodoData &d) { d.todos.removeAt(i); }; };
        const TodoItem nuts(QStringLiteral("nuts"));
        const TodoItem moss(QStringLiteral("moss"));
        const auto add = [](const TodoItem &t) { return [t](NotesTodoData &d) { d.todos.append(t); }; };
        const auto both = [](auto one, auto other) { return [one, other](NotesTodoData &d) { one(d); other(d); }; };

        QTest::newRow("their note, our tick")
            << changed(note(QStringLiteral("theirs"))) << changed(tick(0))
            << changed(both(note(QStringLiteral("theirs")), tick(0))) << false;
        QTest::newRow("a new task on each side")
            << changed(add(moss)) << changed(add(nuts))
            << NotesTodoData(QStringLiteral("new"), {startingJournal().todos[0], startingJournal().todos[1], moss, nuts})
            << false;
        QTest::newRow("different tasks changed")
            << changed(retext(0, QStringLiteral("seeds and nuts"))) << changed(tick(1))
            << changed(both(retext(0, QStringLiteral("seeds and nuts")), tick(1))) << false;
        QTest::newRow("a task they deleted, our note")
            << changed(drop(0)) << changed(note(QStringLiteral("ours")))
            << changed(both(drop(0), note(QStringLiteral("ours")))) << false;
        QTest::newRow("the same change on both sides")
            << changed(note(QStringLiteral("same"))) << changed(note(QStringLiteral("same")))
            << changed(note(QStringLiteral("same"))) << false;
        QTest::newRow("the note on both sides")
            << changed(note(QStringLiteral("theirs"))) << changed(note(QStringLiteral("ours")))
            << changed(note(QStringLiteral("ours"))) << true;
        QTest::newRow("one task changed on both sides")
            << changed(retext(0, QStringLiteral("their seeds"))) << changed(retext(0, QStringLiteral("our seeds")))
            << changed(retext(0, QStringLiteral("our seeds"))) << true;
        QTest::newRow("a task they deleted and we changed")
            << changed(drop(0)) << changed(tick(0)) << changed(tick(0)) << true;
    }
    void outsideChangesAreJoinedOrKept()
    {
        QFETCH(NotesTodoData, theirs);
        QFETCH(NotesTodoData, ours);
        QFETCH(NotesTodoData, inFile);
        QFETCH(bool, copied);
        put(m_path, encoded(startingJournal()));
        NotesTodoStore store(m_path);
        QVERIFY(store.load());
        replace(m_path, encoded(theirs));
        const BackgroundFileWriter::Outcome outcome = store.write(encoded(ours));
        QVERIFY(outcome.written());
        QCOMPARE(NotesTodoDocument::read(contents(m_path)), std::optional(inFile));
        QCOMPARE(conflicts(m_folder).size(), copied ? 1 : 0);
        if (copied)
            QCOMPARE(contents(outcome.setAside), encoded(theirs));
        QCOMPARE(outcome.onDisk.isEmpty(), inFile == ours);

        // The panel goes on from what it was shown (or from its own when nothing was joined).
        NotesTodoData next = outcome.onDisk.isEmpty() ? ours : inFile;
        next.note += QStringLiteral(" again");
        const BackgroundFileWriter::Outcome after =
            store.write(encoded(next), outcome.onDisk.isEmpty() ? QByteArray() : NotesTodoStore::basisOf(outcome.onDisk));
        QVERIFY(after.written());
        QVERIFY(after.setAside.isEmpty());
        QVERIFY(after.onDisk.isEmpty());
        QCOMPARE(contents(m_path), encoded(next));
        QCOMPARE(conflicts(m_folder).size(), copied ? 1 : 0);
    }

    // A caller that does not take the joined journal in (it typed on meanwhile) still loses
    // nothing: its next write is joined with the file again.
    void joinedChangesSurviveACallerThatTypedOn()
    {
        put(m_path, encoded(startingJournal()));
        NotesTodoStore store(m_path);
        QVERIFY(store.load());
        replace(m_path, encoded(changed([](NotesTodoData &d) { d.todos[0].isDone = true; })));
        QVERIFY(!store.write(encoded(changed([](NotesTodoData &d) { d.note = QStringLiteral("a"); }))).onDisk.isEmpty());
        const BackgroundFileWriter::Outcome next =
            store.write(encoded(changed([](NotesTodoData &d) { d.note = QStringLiteral("ab"); })));
        QVERIFY(next.written());
        const NotesTodoData want = changed([](NotesTodoData &d) {
            d.note = QStringLiteral("ab");
            d.todos[0].isDone = true;
        });
        QCOMPARE(NotesTodoDocument::read(contents(m_path)), std::optional(want));
        QCOMPARE(next.onDisk, encoded(want));
        QVERIFY(conflicts(m_folder).isEmpty());
    }

    // A write that fails after the other version was kept (here the file's place is taken by
    // a folder for a moment) keeps no second copy of that version when it is tried again.
    void oneCopyPerOutsideVersion()
    {
#ifndef TOVIK_TEST_HOOKS
        QSKIP("built without TOVIK_TEST_HOOKS: the program's writes cannot be held");
#endif
        put(m_path, encoded(startingJournal()));
        NotesTodoStore store(m_path);
        QVERIFY(store.load());
        const QByteArray theirs = encoded(changed([](NotesTodoData &d) { d.note = QStringLiteral("theirs"); }));
        replace(m_path, theirs);
        const QString away = m_path + QStringLiteral(".away");
        store.setAfterCheck([&] {
            QVERIFY(QFile::rename(m_path, away));
            QVERIFY(QDir().mkdir(m_path));
        });
        const QByteArray ours = encoded(changed([](NotesTodoData &d) { d.note = QStringLiteral("ours"); }));
        const BackgroundFileWriter::Outcome failed = store.write(ours);
        QVERIFY(!failed.written());
        QCOMPARE(contents(failed.setAside), theirs);
        store.setAfterCheck({});
        QVERIFY(QDir().rmdir(m_path));
        QVERIFY(QFile::rename(away, m_path));
        const BackgroundFileWriter::Outcome retried = store.write(ours);
        QVERIFY(retried.written());
        QVERIFY(retried.setAside.isEmpty());
        QCOMPARE(contents(m_path), ours);
        QCOMPARE(conflicts(m_folder).size(), 1);
    }

    // Looking at the file without writing: another program's journal is answered, once, and
    // nothing is written; an unreadable or missing file is left for the next write.
    void refreshTakesInWithoutWriting()
    {
        put(m_path, encoded(startingJournal()));
        NotesTodoStore store(m_path);
        QVERIFY(store.load());
        QVERIFY(store.refresh().onDisk.isEmpty());
        const QByteArray theirs = encoded(changed([](NotesTodoData &d) { d.note = QStringLiteral("theirs"); }));
        replace(m_path, theirs);
        const BackgroundFileWriter::Outcome looked = store.refresh();
        QCOMPARE(looked.onDisk, theirs);
        QCOMPARE(store.refresh(NotesTodoStore::basisOf(theirs)).onDisk, QByteArray()); // taken in now
        replace(m_path, "{\"note\":");
        QVERIFY(store.refresh().onDisk.isEmpty());
        QCOMPARE(contents(m_path), QByteArray("{\"note\":"));
        QCOMPARE(entries(m_folder), QStringList{QStringLiteral("notes-todo.json")});
    }

    // A journal that is a symbolic link into a folder on another file system (a synced
    // folder): at a conflict the link stays a link to the synced file, which gets the newest
    // text, and the other version is copied into a regular file beside the link.
    void linkToAnotherFileSystemStaysALink()
    {
        QTemporaryDir linkSide(QStringLiteral("/dev/shm/tovik-test-XXXXXX"));
        if (!linkSide.isValid())
            QSKIP("no /dev/shm to put the link on another file system than the synced file");
        const QString synced = m_tmp->filePath(QStringLiteral("synced/notes.json"));
        put(synced, encoded(startingJournal()));
        const QString link = linkSide.filePath(QStringLiteral("Tovik/notes-todo.json"));
        QVERIFY(QDir().mkpath(QFileInfo(link).absolutePath()));
        QVERIFY(QFile::link(synced, link));
        struct stat a {}, b {};
        QVERIFY(::stat(QFile::encodeName(QFileInfo(link).absolutePath()).constData(), &a) == 0);
        QVERIFY(::stat(QFile::encodeName(QFileInfo(synced).absolutePath()).constData(), &b) == 0);
        if (a.st_dev == b.st_dev)
            QSKIP("/dev/shm and the temporary folder are on one file system");

        NotesTodoStore store(link);
        QVERIFY(store.load());
        const QByteArray theirs = encoded(changed([](NotesTodoData &d) { d.note = QStringLiteral("from the laptop"); }));
        replace(synced, theirs);
        const QByteArray ours = encoded(changed([](NotesTodoData &d) { d.note = QStringLiteral("ours"); }));
        const BackgroundFileWriter::Outcome outcome = store.write(ours);
        QVERIFY(outcome.written());
        QCOMPARE(QFileInfo(outcome.setAside).absolutePath(), QFileInfo(link).absolutePath());
        QVERIFY(!QFileInfo(outcome.setAside).isSymLink());
        QVERIFY(QFileInfo(outcome.setAside).isFile());
        QCOMPARE(contents(outcome.setAside), theirs);
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(QFileInfo(link).symLinkTarget(), synced);
        QCOMPARE(contents(synced), ours);

        const QByteArray newer = encoded(changed([](NotesTodoData &d) { d.note = QStringLiteral("ours, newer"); }));
        QVERIFY(store.write(newer).written());
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(contents(synced), newer);
        QCOMPARE(contents(outcome.setAside), theirs);
        QCOMPARE(entries(QFileInfo(link).absolutePath()).size(), 2); // the link and the one copy
    }

    // The writers' lock is a hidden file of the owner's alone beside the file written (for a
    // link, beside its target), which stays; while another writer holds it a write waits a
    // bounded time, then gives up without writing.
    void lockFileStaysPrivate()
    {
        NotesTodoStore store(m_path);
        QVERIFY(!store.load());
        QVERIFY(store.save(NotesTodoData(QStringLiteral("new"))));
        const QString lock = m_folder + QLatin1Char('/') + kLockName;
        QCOMPARE(FileLock::lockPathFor(m_path), lock);
        QVERIFY(QFileInfo(lock).isFile());
        QCOMPARE(modeOf(lock), 0600);
        QCOMPARE(QFileInfo(lock).size(), 0);
        NotesTodoStore next(m_path);
        QVERIFY(next.load());
        QVERIFY(next.save(NotesTodoData(QStringLiteral("newer"))));
        QVERIFY(QFileInfo(lock).isFile());

        const FileLock held(m_path, 0);
        QCOMPARE(held.state(), FileLock::State::Held);
        QVERIFY(!next.write(encoded(NotesTodoData(QStringLiteral("newest")))).written());
        QCOMPARE(NotesTodoDocument::read(contents(m_path))->note, QStringLiteral("newer"));
    }

private:
    std::optional<QTemporaryDir> m_tmp;
    QString m_folder;
    QString m_path;
};

QTEST_GUILESS_MAIN(TestNotesTodoStore)
#include "tst_notestodostore.moc"
