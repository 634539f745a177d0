#include "platform/appfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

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

    void readingMissingOrFolder()
    {
        QTemporaryDir dir;
        QVERIFY(!AppFiles::readWholeFile(dir.filePath(QStringLiteral("none.json"))).has_value());
        QVERIFY(!AppFiles::readWholeFile(dir.path()).has_value());
    }
};

QTEST_GUILESS_MAIN(TestAppFiles)
#include "tst_appfiles.moc"
