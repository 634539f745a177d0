#include "core/files/backgroundfilewriter.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <new>
#include <thread>

namespace {

constexpr int kWaitMs = 10000;

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Holds the writer's thread before its writes until opened.
class Gate {
public:
    void pass()
    {
        std::unique_lock lock(m_mutex);
        ++m_held;
        m_changed.notify_all();
        m_changed.wait_for(lock, std::chrono::seconds(5), [this] { return m_open; });
    }
    bool waitUntilHeld()
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::milliseconds(kWaitMs), [this] { return m_held > 0; });
    }
    void open()
    {
        std::lock_guard lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_held = 0;
    bool m_open = false;
};

QList<quint64> sequences(const QSignalSpy &spy)
{
    QList<quint64> out;
    for (const QList<QVariant> &call : spy)
        out.append(call.at(0).toULongLong());
    return out;
}

} // namespace

class TestBackgroundFileWriter : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { QVERIFY(m_tmp.emplace().isValid()); }

    // Writes replace the file whole, in its folder made on the way, and each is reported on
    // the owner's thread once the bytes are there.
    void writesAndReports()
    {
        const QString path = m_tmp->filePath(QStringLiteral("sub/file.json"));
        BackgroundFileWriter writer(path);
        QSignalSpy spy(&writer, &BackgroundFileWriter::written);
        QCOMPARE(writer.submit(QByteArray("first, longer")), quint64(1));
        QVERIFY(writer.waitForIdle(kWaitMs));
        QCOMPARE(contents(path), QByteArray("first, longer"));
        QCOMPARE(writer.submit(QByteArray("second")), quint64(2));
        QTRY_COMPARE(spy.size(), 2); // through the event loop as well
        QCOMPARE(sequences(spy), (QList<quint64>{1, 2}));
        QVERIFY(spy.at(1).at(1).value<BackgroundFileWriter::Outcome>().written());
        QCOMPARE(contents(path), QByteArray("second"));
        QVERIFY(writer.isIdle());
    }

    // While a write is held, everything submitted waits; only the newest is made and written,
    // after the held one, and the replaced contents are never made at all.
    void onlyTheNewestWaits()
    {
        const QString path = m_tmp->filePath(QStringLiteral("file.json"));
        BackgroundFileWriter writer(path);
        QSignalSpy spy(&writer, &BackgroundFileWriter::written);
        auto gate = std::make_shared<Gate>();
        writer.setBeforeWrite([gate] { gate->pass(); });
        std::atomic<int> made{0};
        writer.submit([&made] { ++made; return QByteArray("held"); });
        QVERIFY(gate->waitUntilHeld());
        for (int n = 2; n <= 5; ++n)
            writer.submit([&made, n] { ++made; return QByteArray::number(n); });
        QVERIFY(!writer.isIdle());
        QVERIFY(!writer.waitForIdle(20));
        QCOMPARE(contents(path), QByteArray("<missing>"));
        gate->open();
        QVERIFY(writer.waitForIdle(kWaitMs));
        QCOMPARE(sequences(spy), (QList<quint64>{1, 5}));
        QCOMPARE(made.load(), 2);
        QCOMPARE(contents(path), QByteArray("5"));
    }

    // A write function of the owner's own: what it answers is what is reported, and a write
    // that throws counts as failed, not as the end of the writer.
    void ownWriteFunction()
    {
        int calls = 0;
        BackgroundFileWriter writer(QStringLiteral("unused"), [&calls](const QByteArray &bytes) {
            ++calls;
            if (bytes == "throw")
                throw std::bad_alloc();
            if (bytes == "no")
                return BackgroundFileWriter::Outcome::refused(QStringLiteral("why"));
            BackgroundFileWriter::Outcome done = BackgroundFileWriter::Outcome::of(true);
            done.setAside = QStringLiteral("aside");
            return done;
        });
        QSignalSpy spy(&writer, &BackgroundFileWriter::written);
        for (const char *bytes : {"ok", "throw", "no"}) {
            writer.submit(QByteArray(bytes));
            QVERIFY(writer.waitForIdle(kWaitMs));
        }
        QCOMPARE(calls, 3);
        QCOMPARE(spy.size(), 3);
        const auto outcome = [&spy](int i) { return spy.at(i).at(1).value<BackgroundFileWriter::Outcome>(); };
        QVERIFY(outcome(0).written());
        QCOMPARE(outcome(0).setAside, QStringLiteral("aside"));
        QVERIFY(outcome(1).result == BackgroundFileWriter::Outcome::Result::Failed);
        QVERIFY(outcome(2).result == BackgroundFileWriter::Outcome::Result::Refused);
        QCOMPARE(outcome(2).reason, QStringLiteral("why"));
    }

    // The writer going away (the program quitting) waits for the write under way and the
    // one waiting behind it.
    void goingAwayFinishesTheWrites()
    {
        const QString path = m_tmp->filePath(QStringLiteral("file.json"));
        auto gate = std::make_shared<Gate>();
        {
            BackgroundFileWriter writer(path);
            writer.setBeforeWrite([gate] { gate->pass(); });
            writer.submit(QByteArray("held"));
            QVERIFY(gate->waitUntilHeld());
            writer.submit(QByteArray("last"));
            std::thread later([gate] {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                gate->open();
            });
            later.detach();
        }
        QCOMPARE(contents(path), QByteArray("last"));
    }

    // A process that ends through exit() without unwinding (as when the display goes away)
    // still waits for the write under way.
    void exitWaitsForTheWrite()
    {
        const QString path = m_tmp->filePath(QStringLiteral("file.json"));
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            auto *writer = new BackgroundFileWriter(path); // never deleted, as in that case
            writer->setBeforeWrite([] { std::this_thread::sleep_for(std::chrono::milliseconds(300)); });
            writer->submit(QByteArray("written on the way out"));
            std::exit(0);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(contents(path), QByteArray("written on the way out"));
    }

private:
    std::optional<QTemporaryDir> m_tmp;
};

QTEST_GUILESS_MAIN(TestBackgroundFileWriter)
#include "tst_backgroundfilewriter.moc"
