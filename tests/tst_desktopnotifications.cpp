/*
 * Checks DesktopNotifications against a real D-Bus daemon started for the test, so the desktop's
 * own session bus is never touched. Each test builds its own PrivateBus, starts the daemon, and
 * hands the resulting connection to the object under test; the notification server joins as a
 * separate process, at a moment the test chooses. What was shown is read back from a file the
 * server writes, while answers travel the other way, as D-Bus calls to the server that return as
 * Qt signals. Without dbus-daemon the tests are skipped.
 */
#include "ui/desktop/desktopnotifications.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A private session bus, and on it the stand-in notification server (tests/x11/notifyservice.py)
// recording what it is shown in a file.
class PrivateBus {
public:
    // The kill does nothing to a process that was never started, so this also serves a test that
    // skips early. Dropping the named connection matters because connectToBus returns an existing
    // connection of the same name: the next test would otherwise get one tied to this dead bus.
    ~PrivateBus()
    {
        for (QProcess *process : {&m_server, &m_daemon}) {
            process->kill();
            process->waitForFinished(2000);
        }
        QDBusConnection::disconnectFromBus(QStringLiteral("tovik-test"));
    }

    // Must succeed before startServer() or bus(), since both need the address it stores.
    bool start()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
            return false;
        // With --nofork the daemon stays our direct child, so the destructor can kill it;
        // --print-address=1 writes the address to standard output, where it is read below.
        m_daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                      QStringLiteral("--print-address=1")});
        if (!m_daemon.waitForReadyRead(5000))
            return false;
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        return !m_address.isEmpty();
    }
    bool startServer(bool actions)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Set for the child only; the test process keeps its own environment and reaches the bus
        // by explicit address.
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
        m_server.setProcessEnvironment(env);
        QStringList arguments{QStringLiteral(TOVIK_NOTIFY_SERVICE), shownPath()};
        if (!actions)
            arguments << QStringLiteral("--no-actions");
        m_server.start(QStringLiteral("/usr/bin/python3"), arguments);
        // Blocks until the script's first output line, which has to be "ready", so callers can use
        // the server as soon as this returns true.
        return m_server.waitForReadyRead(10000) && m_server.readLine().trimmed() == "ready";
    }
    // The fixed name makes repeated calls share one connection, so standIn() and the object under
    // test use the same one.
    QDBusConnection bus() const { return QDBusConnection::connectToBus(m_address, QStringLiteral("tovik-test")); }
    QString shownPath() const { return m_dir.filePath(QStringLiteral("shown")); }
    // The notifications shown so far, one JSON object each.
    QList<QJsonObject> shown() const
    {
        QFile file(shownPath());
        QList<QJsonObject> all;
        // A file that does not exist yet gives an empty list, the same as nothing shown.
        if (file.open(QIODevice::ReadOnly)) {
            for (const QByteArray &line : file.readAll().split('\n')) {
                // Splitting text that ends in a newline leaves an empty last piece, which would
                // otherwise count as one more notification.
                if (!line.isEmpty())
                    all.append(QJsonDocument::fromJson(line).object());
            }
        }
        return all;
    }
    // Asks the stand-in to act as the person would: choose an action, or dismiss.
    void standIn(const QString &method, const QVariantList &arguments)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.Notifications"),
                                                           QStringLiteral("/org/freedesktop/Notifications"),
                                                           QStringLiteral("org.tovik.StandIn"), method);
        call.setArguments(arguments);
        // Waits for the reply but drops it, so a failed call shows up only as a signal that never
        // arrives in the test.
        bus().call(call);
    }

private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QProcess m_server;
    QString m_address;
};

// Key first, then label; the order counts, as the test data expects the same sequence flattened.
const QList<DesktopNotifications::Action> kActions{{QStringLiteral("done"), QStringLiteral("Done")},
                                                   {QStringLiteral("later"), QStringLiteral("Later")}};

} // namespace

class TestDesktopNotifications : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // No server on the bus: nothing is shown, and the caller is told so (0), without waiting.
    void noServerShowsNothing()
    {
        PrivateBus bus;
        if (!bus.start())
            QSKIP("no dbus-daemon");
        // Declared after the bus, so it is destroyed before the bus is torn down.
        DesktopNotifications notifications(bus.bus());
        QSignalSpy appeared(&notifications, &DesktopNotifications::serverAppeared);
        QVERIFY(!notifications.isAvailable());
        QCOMPARE(notifications.notify(QStringLiteral("Tovik"), QStringLiteral("t"), kActions), 0u);
        // One that comes later is noticed.
        QVERIFY(bus.startServer(true));
        // Starting the server blocks without running the event loop, so the signal is delivered
        // during this wait.
        QVERIFY(appeared.wait(5000));
        QVERIFY(notifications.isAvailable());
    }

    // Shown with its actions where the server offers them, without where it does not; the text
    // goes as it is, plain.
    void shownWithActionsWhereOffered_data()
    {
        QTest::addColumn<bool>("serverActions");
        QTest::addColumn<QStringList>("sent");
        // Two actions become four strings, key and label alternating: done, Done, later, Later.
        QTest::newRow("offered") << true << QStringList{"done", "Done", "later", "Later"};
        QTest::newRow("not offered") << false << QStringList();
    }
    void shownWithActionsWhereOffered()
    {
        QFETCH(bool, serverActions);
        QFETCH(QStringList, sent);
        PrivateBus bus;
        if (!bus.start())
            QSKIP("no dbus-daemon");
        QVERIFY(bus.startServer(serverActions));
        DesktopNotifications notifications(bus.bus());
        QCOMPARE(notifications.offersActions(), serverActions);
        // Markup characters show whether the text is altered on the way: escaping would turn &
        // into &amp; and fail the comparison of the body.
        const QString text = QStringLiteral("<b>seeds</b> & nuts");
        const uint id = notifications.notify(QStringLiteral("Reminder"), text, kActions);
        QVERIFY(id != 0);
        // Read without waiting, so the record has to be written by the time notify() returns.
        const QList<QJsonObject> shown = bus.shown();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.at(0).value(QLatin1String("summary")).toString(), QStringLiteral("Reminder"));
        QCOMPARE(shown.at(0).value(QLatin1String("body")).toString(), text);
        QCOMPARE(shown.at(0).value(QLatin1String("actions")).toVariant().toStringList(), sent);
    }

    // The person's answer comes back: an action chosen, or the notification dismissed.
    void answersComeBack()
    {
        PrivateBus bus;
        if (!bus.start())
            QSKIP("no dbus-daemon");
        QVERIFY(bus.startServer(true));
        DesktopNotifications notifications(bus.bus());
        QSignalSpy invoked(&notifications, &DesktopNotifications::actionInvoked);
        QSignalSpy closed(&notifications, &DesktopNotifications::closed);
        const uint first = notifications.notify(QStringLiteral("Reminder"), QStringLiteral("a"), kActions);
        const uint second = notifications.notify(QStringLiteral("Reminder"), QStringLiteral("b"), kActions);
        // Answers the newer notification first, so an id mix-up between the two would be caught.
        bus.standIn(QStringLiteral("Invoke"), {second, QStringLiteral("later")});
        QVERIFY(invoked.wait(5000));
        QCOMPARE(invoked.at(0).at(0).toUInt(), second);
        QCOMPARE(invoked.at(0).at(1).toString(), QStringLiteral("later"));
        bus.standIn(QStringLiteral("Dismiss"), {first});
        // One closing has already been counted besides this dismissal, hence a total of two and
        // the dismissed one at index 1.
        QTRY_COMPARE_WITH_TIMEOUT(closed.count(), 2, 5000);
        QCOMPARE(closed.at(1).at(0).toUInt(), first);
        QCOMPARE(closed.at(1).at(1).toBool(), true);
        // Taken away by the program: not the person's dismissal.
        notifications.close(second);
        QTRY_COMPARE_WITH_TIMEOUT(closed.count(), 3, 5000);
        QCOMPARE(closed.at(2).at(1).toBool(), false);
    }
};

// Supplies an event loop without a GUI, which the signal waits need, so no display is required.
QTEST_GUILESS_MAIN(TestDesktopNotifications)
#include "tst_desktopnotifications.moc"
