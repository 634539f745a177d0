/*
 * Checks how mouse input turns into requests to the pet's behaviour. Click counting and the snap
 * target are tested alone on plain values; whole gestures are then sent to a PetWindow as
 * synthetic mouse events. The events carry explicit timestamps, so the time between presses is
 * exact and no test has to wait. A RecordingInteraction takes the place of the behaviour, logs
 * each request as a word in the order it came, and decides through its answer whether the pet
 * counts as resting.
 */
#include "core/behaviour/clickcounter.h"
#include "core/geometry/petgeometry.h"
#include "ui/owl/petinteraction.h"
#include "ui/owl/petwindow.h"
#include "platform/windowplatform.h"
#include "support/framestring.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStyleHints>
#include <QTest>

#include <memory>

namespace {

// Turns the optional frame into text, so that one string column can expect either a frame or no
// move at all.
QString show(const std::optional<Frame> &f)
{
    return f ? TestFrames::show(*f) : QStringLiteral("stays");
}

// Records what the pet window asks of the behaviour.
class RecordingInteraction : public PetInteraction {
public:
    bool wakeIfResting() override
    {
        calls.append(QStringLiteral("wake"));
        // The answer steers the window: after true, the press is spent on waking the owl, and the
        // rows for a resting owl expect no "touch".
        return resting;
    }
    void petWasInteractedWith() override { calls.append(QStringLiteral("touch")); }
    void showHappy() override { calls.append(QStringLiteral("happy")); }
    void snapPetToDockIfNear() override { calls.append(QStringLiteral("snap")); }
    void toggleRingMenu() override { calls.append(QStringLiteral("ring")); }

    // Waking does not clear this, so each press of a gesture gets the same answer.
    bool resting = false;
    QStringList calls;
};

void send(QWidget *window, QEvent::Type type, Qt::MouseButton button, QPoint local, quint64 timestamp,
          Qt::MouseButtons held = Qt::NoButton)
{
    // Worked out from where the window is now: once a drag has moved it, the same local point
    // gives another global one.
    const QPointF global = window->mapToGlobal(QPointF(local));
    QMouseEvent event(type, QPointF(local), global, button, held, Qt::NoModifier);
    event.setTimestamp(timestamp);
    QApplication::sendEvent(window, &event);
}

// A press and its release, as the toolkit delivers the n-th press of a quick series.
void click(QWidget *window, Qt::MouseButton button, QPoint at, quint64 timestamp, bool asDoubleClick = false)
{
    // Qt reports the second press of a double click as MouseButtonDblClick in place of a press.
    // The held buttons include the one going down, but not the one released below.
    send(window, asDoubleClick ? QEvent::MouseButtonDblClick : QEvent::MouseButtonPress, button, at, timestamp, button);
    send(window, QEvent::MouseButtonRelease, button, at, timestamp + 5);
}

} // namespace

class TestPointer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void clickCount_data()
    {
        QTest::addColumn<QList<int>>("times");
        QTest::addColumn<QList<int>>("xs");
        QTest::addColumn<QList<int>>("want");
        QTest::newRow("single") << QList<int>{0} << QList<int>{0} << QList<int>{1};
        QTest::newRow("double and triple") << QList<int>{0, 200, 390} << QList<int>{0, 1, 2} << QList<int>{1, 2, 3};
        QTest::newRow("too slow") << QList<int>{0, 401} << QList<int>{0, 0} << QList<int>{1, 1};
        // Both limits are inclusive or just missed here: a gap of 400 still counts and 401 does
        // not, and a distance of 6 is past the limit of 5.
        QTest::newRow("at the interval") << QList<int>{0, 400} << QList<int>{0, 0} << QList<int>{1, 2};
        QTest::newRow("too far") << QList<int>{0, 100} << QList<int>{0, 6} << QList<int>{1, 1};
        QTest::newRow("slow pause restarts") << QList<int>{0, 100, 900, 1000} << QList<int>{0, 0, 0, 0}
                                             << QList<int>{1, 2, 1, 2};
        // Timestamps are unsigned, so a plain 100 - 500 would wrap to a huge number. The press
        // must simply start a new count.
        QTest::newRow("clock going back") << QList<int>{500, 100} << QList<int>{0, 0} << QList<int>{1, 1};
    }
    void clickCount()
    {
        QFETCH(QList<int>, times);
        QFETCH(QList<int>, xs);
        QFETCH(QList<int>, want);
        ClickCounter counter;
        QList<int> got;
        for (qsizetype i = 0; i < times.size(); ++i)
            got.append(counter.press(quint64(times.at(i)), QPoint(xs.at(i), 0), 400, 5));
        QCOMPARE(got, want);
    }

    void bottomSnap_data()
    {
        QTest::addColumn<Frame>("window");
        QTest::addColumn<Frame>("visible");
        QTest::addColumn<QString>("want");
        // Frames are x, y, width and height with y rising from the bottom: this area runs from y =
        // 80 to 875, above a dock 80 high.
        const Frame dock{0, 80, 1440, 795};
        // The window settles from up to 90 above the area's bottom: 170 - 80 = 90 snaps, while 171
        // in the next row stays.
        QTest::newRow("near: settles") << Frame{600, 170, 280, 300} << dock << "(600, 80, 280, 300)";
        QTest::newRow("one point too high") << Frame{600, 171, 280, 300} << dock << "stays";
        QTest::newRow("over the dock, off the left") << Frame{-50, 20, 280, 300} << dock << "(0, 80, 280, 300)";
        QTest::newRow("off the right") << Frame{1300, 100, 280, 300} << dock << "(1160, 80, 280, 300)";
        QTest::newRow("already resting") << Frame{600, 80, 280, 300} << dock << "(600, 80, 280, 300)";
        // Keeping the right edge inside would need x = 1440 - 1600 = -160; the left edge wins,
        // giving 0.
        QTest::newRow("wider than the area") << Frame{300, 100, 1600, 300} << dock << "(0, 80, 1600, 300)";
        QTest::newRow("second screen to the left") << Frame{-900, 10, 280, 300} << Frame{-1920, 0, 1920, 1080}
                                                   << "(-900, 0, 280, 300)";
    }
    void bottomSnap()
    {
        QFETCH(Frame, window);
        QFETCH(Frame, visible);
        QTEST(show(PetGeometry::bottomSnapTarget(window, visible)), "want");
    }

    void presses_data()
    {
        QTest::addColumn<bool>("resting");
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("single press on an awake owl") << false << "single" << QStringList{"wake", "touch", "snap"};
        QTest::newRow("single press wakes a resting owl") << true << "single" << QStringList{"wake", "snap"};
        // The first click is complete before the second begins, so its "snap" is always there. The
        // release of the second click adds none.
        QTest::newRow("double click")
            << false << "double" << QStringList{"wake", "touch", "snap", "wake", "touch", "happy"};
        QTest::newRow("triple click") << false << "triple"
                                      << QStringList{"wake", "touch", "snap", "wake", "touch", "happy", "wake",
                                                     "touch", "happy"};
        QTest::newRow("two slow presses") << false << "slow"
                                          << QStringList{"wake", "touch", "snap", "wake", "touch", "snap"};
        QTest::newRow("right press") << false << "right" << QStringList{"wake", "touch", "ring"};
        QTest::newRow("right press on a resting owl") << true << "right" << QStringList{"wake", "ring"};
        QTest::newRow("middle press is ignored") << false << "middle" << QStringList{};
    }
    void presses()
    {
        QFETCH(bool, resting);
        QFETCH(QString, gesture);
        PetWindow window(*m_platform);
        RecordingInteraction interaction;
        interaction.resting = resting;
        window.setInteraction(&interaction);
        const QPoint at(140, 200);
        const int interval = QGuiApplication::styleHints()->mouseDoubleClickInterval();
        if (gesture == QLatin1String("single")) {
            click(&window, Qt::LeftButton, at, 1000);
        } else if (gesture == QLatin1String("double")) {
            click(&window, Qt::LeftButton, at, 1000);
            click(&window, Qt::LeftButton, at, 1100, true);
        } else if (gesture == QLatin1String("triple")) {
            click(&window, Qt::LeftButton, at, 1000);
            click(&window, Qt::LeftButton, at, 1100, true);
            // The third press arrives as an ordinary press, so only its time and place, 100 ms
            // after the second, can make it part of the series.
            click(&window, Qt::LeftButton, at, 1200);
        } else if (gesture == QLatin1String("slow")) {
            click(&window, Qt::LeftButton, at, 1000);
            // Waits 50 ms longer than the platform's own double-click interval, whatever that is
            // set to.
            click(&window, Qt::LeftButton, at, 1000 + quint64(interval) + 50);
        } else if (gesture == QLatin1String("right")) {
            click(&window, Qt::RightButton, at, 1000);
        } else {
            click(&window, Qt::MiddleButton, at, 1000);
        }
        QTEST(interaction.calls, "calls");
    }

    void withoutInteractionPressesAreIgnored()
    {
        PetWindow window(*m_platform);
        const QPoint before = window.pos();
        send(&window, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(10, 10), 1000, Qt::LeftButton);
        send(&window, QEvent::MouseMove, Qt::NoButton, QPoint(60, 40), 1010, Qt::LeftButton);
        send(&window, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(60, 40), 1020);
        QCOMPARE(window.pos(), before);
    }

    void dragFollowsThePointerThenSnaps()
    {
        PetWindow window(*m_platform);
        RecordingInteraction interaction;
        window.setInteraction(&interaction);
        window.orderFrontRegardless();
        const QPoint start = window.pos();
        send(&window, QEvent::MouseButtonPress, Qt::LeftButton, QPoint(100, 100), 1000, Qt::LeftButton);
        // Each move is relative to where the window now is; the owl keeps its grip point.
        send(&window, QEvent::MouseMove, Qt::NoButton, QPoint(130, 80), 1010, Qt::LeftButton);
        QCOMPARE(window.pos(), start + QPoint(30, -20));
        // The window has moved by (30, -20), so this local point is (-10, 10) from the grip at
        // (100, 100), and the two moves add up to (20, -10).
        send(&window, QEvent::MouseMove, Qt::NoButton, QPoint(90, 110), 1020, Qt::LeftButton);
        QCOMPARE(window.pos(), start + QPoint(20, -10));
        QVERIFY(!interaction.calls.contains(QStringLiteral("snap")));
        // This point is also off the grip by (-10, 10), yet the position checked at the end is
        // unchanged: a release does not move the window.
        send(&window, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(90, 110), 1030);
        QCOMPARE(interaction.calls.last(), QStringLiteral("snap"));
        // Moves after the release no longer drag.
        send(&window, QEvent::MouseMove, Qt::NoButton, QPoint(0, 0), 1040);
        QCOMPARE(window.pos(), start + QPoint(20, -10));
    }

private:
    // The platform of the display the tests run on (offscreen: the toolkit's own ways).
    const std::unique_ptr<WindowPlatform> m_platform = WindowPlatform::create();
};

QTEST_MAIN(TestPointer)
#include "tst_pointer.moc"
