#include "notes/notestododocument.h"
#include "notes/notestodostore.h"
#include "support/killedsave.h"

#include <QDir>
#include <QFile>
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

    void keptAsideNamesNeverRepeat()
    {
        const QDateTime when(QDate(2026, 12, 17), QTime(1, 2, 3));
        const QString base = m_folder + QStringLiteral("/notes-todo.unreadable-20261217-010203");
        QCOMPARE(NotesTodoStore::freeKeptAsideName(m_path, when), base + QStringLiteral(".json"));
        put(base + QStringLiteral(".json"), "a");
        QCOMPARE(NotesTodoStore::freeKeptAsideName(m_path, when), base + QStringLiteral("-2.json"));
        put(base + QStringLiteral("-2.json"), "b");
        QCOMPARE(NotesTodoStore::freeKeptAsideName(m_path, when), base + QStringLiteral("-3.json"));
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
