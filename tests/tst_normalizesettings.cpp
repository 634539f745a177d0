/*
 * Feeds settings that are out of range or contradict each other to normalizeSettings() and checks
 * what it makes of them. The function repairs the settings and the step index in place. One table
 * covers the four numbers, another the list of steps with its index and the moves that have art.
 * Lists of steps are written as text such as "walk:3 sad:1" and go through TestSteps both ways.
 */
#include "core/settings/settings.h"

#include "support/steps.h"

#include <QTest>

#include <limits>

// Test columns store their values by meta type; this provides one for lists of moves.
Q_DECLARE_METATYPE(QList<Move>)

namespace {

constexpr qint64 kMax = std::numeric_limits<qint64>::max();

} // namespace

class TestNormalizeSettings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A row holds eight numbers: the four read, then the four wanted, both in the order sit,
    // sleep, size, interval.
    void numbers_data()
    {
        QTest::addColumn<qint64>("sitAfter");
        QTest::addColumn<qint64>("sleepAfter");
        QTest::addColumn<qint64>("petSize");
        QTest::addColumn<qint64>("interval");
        QTest::addColumn<qint64>("wantSit");
        QTest::addColumn<qint64>("wantSleep");
        QTest::addColumn<qint64>("wantSize");
        QTest::addColumn<qint64>("wantInterval");

        QTest::newRow("defaults unchanged") << 45ll << 180ll << 280ll << 6ll << 45ll << 180ll << 280ll << 6ll;
        QTest::newRow("sit and sleep 0") << 0ll << 0ll << 280ll << 6ll << 1ll << 2ll << 280ll << 6ll;
        // The sit time is kept and the sleep time gives way: with 300 and 100, sleep becomes 300 +
        // 1 = 301.
        QTest::newRow("sleep before sit") << 300ll << 100ll << 280ll << 6ll << 300ll << 301ll << 280ll << 6ll;
        QTest::newRow("sleep equal to sit") << 50ll << 50ll << 280ll << 6ll << 50ll << 51ll << 280ll << 6ll;
        QTest::newRow("negative sit") << -5ll << 10ll << 280ll << 6ll << 1ll << 10ll << 280ll << 6ll;
        QTest::newRow("size too large") << 45ll << 180ll << 1000ll << 6ll << 45ll << 180ll << 520ll << 6ll;
        QTest::newRow("size too small") << 45ll << 180ll << 10ll << 6ll << 45ll << 180ll << 150ll << 6ll;
        QTest::newRow("size bounds kept") << 45ll << 180ll << 150ll << 30ll << 45ll << 180ll << 150ll << 30ll;
        QTest::newRow("interval 0") << 45ll << 180ll << 280ll << 0ll << 45ll << 180ll << 280ll << 1ll;
        QTest::newRow("interval 99") << 45ll << 180ll << 280ll << 99ll << 45ll << 180ll << 280ll << 30ll;
        // sleepAfter must fit above sitAfter, and a count started at sitAfter must reach it.
        QTest::newRow("sit at the top of the range leaves room for sleep")
            << kMax << kMax << kMax << kMax << kMax - 1 << kMax << 520ll << 30ll;
        // The largest sit time that can be kept: sleep becomes kMax - 1 + 1 = kMax, which still
        // fits. One more and the sum would overflow, hence the row before, where sit is lowered by
        // one.
        QTest::newRow("sit one below the top") << kMax - 1 << 0ll << 280ll << 6ll << kMax - 1 << kMax << 280ll << 6ll;
        QTest::newRow("smallest values") << std::numeric_limits<qint64>::min() << std::numeric_limits<qint64>::min()
                                         << std::numeric_limits<qint64>::min() << std::numeric_limits<qint64>::min()
                                         << 1ll << 2ll << 150ll << 1ll;
    }
    void numbers()
    {
        QFETCH(qint64, sitAfter);
        QFETCH(qint64, sleepAfter);
        QFETCH(qint64, petSize);
        QFETCH(qint64, interval);
        Settings s;
        s.sitAfter = sitAfter;
        s.sleepAfter = sleepAfter;
        s.petSize = petSize;
        s.idleFrameInterval = interval;
        // The index is passed by reference and so needs a variable, though this test does not look
        // at it.
        qint64 stepIndex = 0;
        normalizeSettings(s, stepIndex, Moves::allCases());
        QTEST(s.sitAfter, "wantSit");
        QTEST(s.sleepAfter, "wantSleep");
        QTEST(s.petSize, "wantSize");
        QTEST(s.idleFrameInterval, "wantInterval");
    }

    void steps_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QList<Move>>("available");
        QTest::addColumn<qint64>("stepIndex");
        QTest::addColumn<QString>("want");
        QTest::addColumn<qint64>("wantIndex");

        const QList<Move> all = Moves::allCases();
        QTest::newRow("empty becomes idle for 10") << "" << all << 0ll << "idle:10" << 0ll;
        // The fallback step stays idle though only Walk has art: here the replacement by a move
        // with art does not apply.
        QTest::newRow("empty becomes idle even without idle art")
            << "" << QList<Move>{Move::Walk} << 0ll << "idle:10" << 0ll;
        QTest::newRow("seconds raised to 1") << "walk:0 sad:-3 think:2" << all << 0ll << "walk:1 sad:1 think:2" << 0ll;
        // Walk is first in the available list, so think and idle both become walk. Each step keeps
        // its own seconds, and the steps are not merged.
        QTest::newRow("moves without art take the first with art")
            << "think:4 walk:3 idle:2" << QList<Move>{Move::Walk, Move::Sad} << 0ll << "walk:4 walk:3 walk:2" << 0ll;
        QTest::newRow("no art at all leaves moves as read")
            << "think:4 coaching:3" << QList<Move>{} << 0ll << "think:4 coaching:3" << 0ll;
        // Three steps and index 5: 5 mod 3 = 2.
        QTest::newRow("step index wraps") << "idle:1 walk:1 sad:1" << all << 5ll << "idle:1 walk:1 sad:1" << 2ll;
        // The list has to be repaired before the index is wrapped: 7 mod 1 = 0, while an empty
        // list would mean a division by zero.
        QTest::newRow("step index into a repaired empty list") << "" << all << 7ll << "idle:10" << 0ll;
        // Wraps from the end, to 2. The % operator alone would leave -1 here, which is no valid
        // index.
        QTest::newRow("negative step index") << "idle:1 walk:1 sad:1" << all << -1ll << "idle:1 walk:1 sad:1" << 2ll;
    }
    void steps()
    {
        QFETCH(QString, steps);
        QFETCH(QList<Move>, available);
        QFETCH(qint64, stepIndex);
        Settings s;
        s.steps = TestSteps::parse(steps);
        normalizeSettings(s, stepIndex, available);
        QTEST(TestSteps::format(s.steps), "want");
        QTEST(stepIndex, "wantIndex");
    }

    // Starts from values that all need repair, so the first pass has work to do: sleep 3 becomes
    // 301, walk:0 becomes walk:1. The second pass must find nothing left to change.
    void isIdempotent()
    {
        Settings s;
        s.sitAfter = 300;
        s.sleepAfter = 3;
        s.steps = TestSteps::parse("walk:0");
        qint64 index = 4;
        normalizeSettings(s, index, Moves::allCases());
        const Settings once = s;
        normalizeSettings(s, index, Moves::allCases());
        QCOMPARE(s.sleepAfter, once.sleepAfter);
        QCOMPARE(TestSteps::format(s.steps), TestSteps::format(once.steps));
    }
};

QTEST_APPLESS_MAIN(TestNormalizeSettings)
#include "tst_normalizesettings.moc"
