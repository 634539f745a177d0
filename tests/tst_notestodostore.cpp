#include "notes/journalsize.h"
#include "notes/notestododocument.h"
#include "notes/notestodostore.h"
#include "support/killedsave.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>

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

QStringList entries(const QString &dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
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

} // namespace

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
        QVERIFY(outcome.written);
        QCOMPARE(contents(m_path), ours);
        QCOMPARE(outcome.setAside.isEmpty(), !kept);
        QCOMPARE(conflicts(m_folder).size(), kept ? 1 : 0);
        QCOMPARE(entries(m_folder).size(), kept ? 2 : 1);
        if (kept) {
            QCOMPARE(outcome.setAside, store.keptAsidePath());
            QCOMPARE(outcome.whySetAside, QStringLiteral("Changed elsewhere"));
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

private:
    std::optional<QTemporaryDir> m_tmp;
    QString m_folder;
    QString m_path;
};

QTEST_GUILESS_MAIN(TestNotesTodoStore)
#include "tst_notestodostore.moc"
