#include "platform/appfiles.h"
#include "support/logcapture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

class TestAppFiles : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void writesAndCreatesFolders()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("a/b/Tovik/settings.json"));
        QVERIFY(AppFiles::writeFileAtomically(path, "first"));
        QCOMPARE(AppFiles::readWholeFile(path).value_or("missing"), QByteArray("first"));
        QVERIFY(AppFiles::writeFileAtomically(path, "second"));
        QCOMPARE(AppFiles::readWholeFile(path).value_or("missing"), QByteArray("second"));
        // Nothing is left beside the file.
        QCOMPARE(QDir(dir.filePath(QStringLiteral("a/b/Tovik"))).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("settings.json")});
    }

    void failedWriteKeepsThePreviousFile()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("Tovik"));
        const QString path = folder + QStringLiteral("/settings.json");
        QVERIFY(AppFiles::writeFileAtomically(path, "kept"));
        // A read-only folder: the new contents cannot be written aside.
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        if (QFile(folder + QStringLiteral("/probe")).open(QIODevice::WriteOnly))
            QSKIP("running with permissions that ignore read-only folders");
        QVERIFY(!AppFiles::writeFileAtomically(path, "new"));
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(AppFiles::readWholeFile(path).value_or("missing"), QByteArray("kept"));
    }

    void folderBlockedByAFile()
    {
        QTemporaryDir dir;
        QFile blocker(dir.filePath(QStringLiteral("Tovik")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QVERIFY(!AppFiles::writeFileAtomically(dir.filePath(QStringLiteral("Tovik/settings.json")), "x"));
    }

    // Only regular files of at most 1 MiB are read; anything else counts as missing and,
    // unless it is simply absent, says why on one line.
    void readsOnlyRegularFilesWithinTheLimit_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("read");
        QTest::addColumn<QString>("warning"); // empty: none at all
        QTest::newRow("regular file") << "file" << true << "";
        QTest::newRow("empty file") << "empty" << true << "";
        QTest::newRow("exactly 1 MiB") << "limit" << true << "";
        QTest::newRow("symbolic link to a file") << "link" << true << "";
        QTest::newRow("absent") << "absent" << false << "";
        QTest::newRow("under a file, not a folder") << "under-file" << false << "";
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
            if (QFile(path).open(QIODevice::ReadOnly))
                QSKIP("running with permissions that ignore unreadable files");
        }
        LogCapture log;
        const std::optional<QByteArray> got = AppFiles::readWholeFile(path);
        QVERIFY2(log.matches(warning.isEmpty() ? QStringList{} : QStringList{QStringLiteral("tovik.files: ") + warning}),
                 qPrintable(log.lines().join(u'\n')));
        QCOMPARE(got.has_value(), read);
        if (read)
            QCOMPARE(*got, contents);
        const bool special = kind == QLatin1String("fifo") || kind == QLatin1String("device")
                             || kind == QLatin1String("folder");
        if (read || special)
            QCOMPARE(AppFiles::isRegularFile(path), read);
    }

    void warningsCanBeSilenced()
    {
        // What a user puts in QT_LOGGING_RULES.
        QLoggingCategory::setFilterRules(QStringLiteral("tovik.*=false"));
        LogCapture log;
        QVERIFY(!AppFiles::readWholeFile(QStringLiteral("/dev/zero")).has_value());
        QLoggingCategory::setFilterRules(QString());
        QVERIFY2(log.lines().isEmpty(), qPrintable(log.lines().join(u'\n')));
    }

    void missingArtworkFolderIsReported()
    {
        // The test binary has no artwork beside it.
        const QDir here(QCoreApplication::applicationDirPath());
        if (here.exists(QStringLiteral("resources")) || here.exists(QStringLiteral("../share/tovik/resources")))
            QSKIP("an artwork folder lies beside the test binary");
        LogCapture log;
        QVERIFY(AppFiles::resourceFolder().isEmpty());
        QVERIFY2(log.matches({QStringLiteral("tovik.art: no artwork folder found \\(looked for .*/resources, .*\\): "
                                             "the owl cannot be shown")}),
                 qPrintable(log.lines().join(u'\n')));
    }
};

QTEST_GUILESS_MAIN(TestAppFiles)
#include "tst_appfiles.moc"
