#include "platform/singleinstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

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
