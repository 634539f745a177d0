#include "platform/singleinstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The permission bits of a file or folder (links followed), as chmod takes them.
int modeOf(const QString &path)
{
    struct stat info = {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

QString userName()
{
    const passwd *entry = ::getpwuid(::geteuid());
    return entry ? QString::fromLocal8Bit(entry->pw_name) : QString::number(::geteuid());
}

} // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void secondStartTellsTheFirst()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("tovik"));
        SingleInstance first(folder, QStringLiteral("tovik-_0"));
        QVERIFY(first.claim());
        QVERIFY(!first.failed());
        QCOMPARE(QFileInfo(folder).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther
                                                    | QFileDevice::ExeGroup | QFileDevice::ExeOther),
                 QFileDevice::Permissions());
        QSignalSpy asked(&first, &SingleInstance::anotherStartRequested);

        SingleInstance second(folder, QStringLiteral("tovik-_0"));
        QVERIFY(!second.claim());
        QVERIFY(second.notifyRunning(2000));
        QTRY_COMPARE(asked.size(), 1);
    }

    // The lock's folder is never reached through a link, never another user's, never one
    // others could swap: Tovik then runs unguarded and leaves whatever is there as it was.
    void unsafeFoldersAreNotUsed_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("link to a folder") << "link";
        QTest::newRow("a file") << "file";
        QTest::newRow("in a folder others may write to") << "open parent";
        QTest::newRow("relative path") << "relative";
        if (::geteuid() == 0)
            QTest::newRow("another user's folder") << "foreign";
    }
    void unsafeFoldersAreNotUsed()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("documents"));
        QVERIFY(QDir().mkdir(target));
        QVERIFY(::chmod(QFile::encodeName(target).constData(), 0755) == 0);
        QString folder = dir.filePath(QStringLiteral("tovik"));
        if (kind == QLatin1String("link")) {
            QVERIFY(QFile::link(target, folder));
        } else if (kind == QLatin1String("file")) {
            QFile file(folder);
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else if (kind == QLatin1String("open parent")) {
            QVERIFY(::chmod(QFile::encodeName(target).constData(), 0777) == 0);
            folder = QDir(target).filePath(QStringLiteral("tovik"));
        } else if (kind == QLatin1String("relative")) {
            QVERIFY(QFile::link(target, folder));
            QVERIFY(QDir::setCurrent(dir.path()));
            folder = QStringLiteral("tovik");
        } else if (kind == QLatin1String("foreign")) {
            QVERIFY(QDir().mkdir(folder));
            QVERIFY(::chown(QFile::encodeName(folder).constData(), 65534, 65534) == 0);
            QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0700) == 0);
        }
        const int targetMode = modeOf(target);

        SingleInstance instance(folder, QStringLiteral("tovik"));
        QDir::setCurrent(QDir::rootPath());
        QVERIFY(instance.failed());
        QVERIFY2(!instance.problem().isEmpty(), "no reason given");
        QVERIFY(instance.claim()); // runs unguarded
        QCOMPARE(modeOf(target), targetMode);
        QCOMPARE(QDir(target).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System), QStringList());
    }

    void ownFolderIsClosedToOthers()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("tovik"));
        QVERIFY(QDir().mkdir(folder));
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0755) == 0);
        SingleInstance instance(folder, QStringLiteral("tovik"));
        QVERIFY2(!instance.failed(), qPrintable(instance.problem()));
        QVERIFY(instance.claim());
        QCOMPARE(modeOf(folder), 0700);
    }

    // Without XDG_RUNTIME_DIR the folder goes into <temp>/runtime-<user>, as the toolkit's
    // own files do; when that is not fit, there is no folder at all (never one relative to
    // the working folder, where someone else may have put a link named "tovik").
    void withoutRuntimeDir_data()
    {
        QTest::addColumn<QString>("substitute");
        QTest::addColumn<bool>("usable");
        QTest::newRow("none yet") << "missing" << true;
        QTest::newRow("ours, too open") << "open" << true;
        QTest::newRow("a link") << "link" << false;
        if (::geteuid() == 0)
            QTest::newRow("another user's") << "foreign" << false;
    }
    void withoutRuntimeDir()
    {
        QFETCH(QString, substitute);
        QFETCH(bool, usable);
        QTemporaryDir dir;
        const QString temp = dir.filePath(QStringLiteral("tmp"));
        const QString cwd = dir.filePath(QStringLiteral("shared"));
        const QString planted = dir.filePath(QStringLiteral("documents"));
        for (const QString &path : {temp, cwd, planted})
            QVERIFY(QDir().mkdir(path));
        QVERIFY(::chmod(QFile::encodeName(planted).constData(), 0755) == 0);
        QVERIFY(QFile::link(planted, QDir(cwd).filePath(QStringLiteral("tovik"))));
        const QString runtime = QDir(temp).filePath(QStringLiteral("runtime-") + userName());
        if (substitute == QLatin1String("open")) {
            QVERIFY(QDir().mkdir(runtime));
            QVERIFY(::chmod(QFile::encodeName(runtime).constData(), 0755) == 0);
        } else if (substitute == QLatin1String("link")) {
            QVERIFY(QFile::link(planted, runtime));
        } else if (substitute == QLatin1String("foreign")) {
            QVERIFY(QDir().mkdir(runtime));
            QVERIFY(::chown(QFile::encodeName(runtime).constData(), 65534, 65534) == 0);
        }

        const QByteArray runtimeDir = qgetenv("XDG_RUNTIME_DIR");
        const QByteArray tmpDir = qgetenv("TMPDIR");
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", QFile::encodeName(temp));
        QVERIFY(QDir::setCurrent(cwd));
        QString problem;
        const QString folder = SingleInstance::defaultFolder(&problem);
        {
            SingleInstance instance(folder, QStringLiteral("tovik-_0"));
            QVERIFY(instance.claim());
            QCOMPARE(!instance.failed(), usable);
        }
        QDir::setCurrent(QDir::rootPath());
        qputenv("XDG_RUNTIME_DIR", runtimeDir);
        tmpDir.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", tmpDir);

        QCOMPARE(modeOf(planted), 0755);
        QCOMPARE(QDir(planted).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System), QStringList());
        if (usable) {
            QCOMPARE(folder, QDir(runtime).filePath(QStringLiteral("tovik")));
            QCOMPARE(modeOf(runtime), 0700);
            QCOMPARE(modeOf(folder), 0700);
        } else {
            QVERIFY(folder.isEmpty());
            QVERIFY2(problem.contains(QLatin1String("XDG_RUNTIME_DIR")) && problem.contains(runtime), qPrintable(problem));
        }
    }

    void otherDisplaysRunTheirOwn()
    {
        QTemporaryDir dir;
        SingleInstance zero(dir.path(), SingleInstance::nameForDisplay(QStringLiteral(":0")));
        SingleInstance one(dir.path(), SingleInstance::nameForDisplay(QStringLiteral(":1")));
        QVERIFY(zero.claim());
        QVERIFY(one.claim());
    }

    void nameForDisplay_data()
    {
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("want");
        QTest::newRow("none") << "" << "tovik";
        QTest::newRow(":0") << ":0" << "tovik-_0";
        QTest::newRow(":1.0") << ":1.0" << "tovik-_1.0";
        QTest::newRow("no slashes from a path") << "/tmp/launch-x/org.x:0" << "tovik-_tmp_launch_x_org.x_0";
    }
    void nameForDisplay()
    {
        QFETCH(QString, display);
        QTEST(SingleInstance::nameForDisplay(display), "want");
    }

    void leftoversOfACrashDoNotBlock()
    {
        QTemporaryDir dir;
        // A lock whose process is gone, and a socket file nobody listens on.
        QFile lock(dir.filePath(QStringLiteral("tovik.lock")));
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.write("999999999\ntst_singleinstance\n\n");
        lock.close();
        QFile socket(dir.filePath(QStringLiteral("tovik.socket")));
        QVERIFY(socket.open(QIODevice::WriteOnly));
        socket.close();

        SingleInstance restarted(dir.path(), QStringLiteral("tovik"));
        QVERIFY(restarted.claim());
        QSignalSpy asked(&restarted, &SingleInstance::anotherStartRequested);
        SingleInstance later(dir.path(), QStringLiteral("tovik"));
        QVERIFY(!later.claim());
        QVERIFY(later.notifyRunning(2000));
        QTRY_COMPARE(asked.size(), 1);
    }

    void aFinishedOwnerLeavesNothingBehind()
    {
        QTemporaryDir dir;
        {
            SingleInstance first(dir.path(), QStringLiteral("tovik"));
            QVERIFY(first.claim());
        }
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System), QStringList());
        SingleInstance next(dir.path(), QStringLiteral("tovik"));
        QVERIFY(next.claim());
    }

    void nobodyToTell()
    {
        QTemporaryDir dir;
        SingleInstance lonely(dir.path(), QStringLiteral("tovik"));
        QVERIFY(!lonely.notifyRunning(200));
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
