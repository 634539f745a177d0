/*
 * Raises real signals in the test process and checks that QuitSignals passes them on as a single
 * request from the event loop, and gives up its handlers when destroyed.
 */
#include "core/session/quitsignals.h"

#include <QSignalSpy>
#include <QTest>

#include <csignal>

class TestQuitSignals : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void signalReachesTheEventLoop_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }
    void signalReachesTheEventLoop()
    {
        QFETCH(int, signalNumber);
        QuitSignals quitSignals;
        QVERIFY(quitSignals.isActive());
        QSignalSpy spy(&quitSignals, &QuitSignals::quitRequested);
        // Without the handler, this would end the test program.
        QCOMPARE(::raise(signalNumber), 0);
        QVERIFY(spy.isEmpty()); // nothing is done inside the handler
        // Runs the event loop while it waits, which is what lets the request through.
        QTRY_COMPARE(spy.size(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), signalNumber);
    }

    void severalSignalsBeforeTheLoopRunsGiveOneRequest()
    {
        QuitSignals quitSignals;
        QSignalSpy spy(&quitSignals, &QuitSignals::quitRequested);
        ::raise(SIGTERM);
        ::raise(SIGTERM);
        QTRY_COMPARE(spy.size(), 1);
        // Gives a second request time to show up; the count alone would be met by the first.
        QTest::qWait(50);
        QCOMPARE(spy.size(), 1);
    }

    void defaultsComeBackAfterwards()
    {
        {
            QuitSignals quitSignals;
        }
        // With a null new action, sigaction only reports the current one and changes nothing.
        struct sigaction current = {};
        QCOMPARE(::sigaction(SIGTERM, nullptr, &current), 0);
        QVERIFY(current.sa_handler == SIG_DFL);
        // A second watcher can be made once the first is gone.
        QuitSignals again;
        QVERIFY(again.isActive());
    }
};

QTEST_GUILESS_MAIN(TestQuitSignals)
#include "tst_quitsignals.moc"
