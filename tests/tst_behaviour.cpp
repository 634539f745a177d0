/*
 * Steps a desktop owl through time by hand and checks what it shows: the frame, the pose, the
 * counters behind them, the blink timer, the cached art and the window's place. PetFixture holds
 * the controller. tick() stands in for passing seconds and sitBlinkFired() for the blink timer
 * running out, so no test has to wait. The outcome of a tick depends on those before it, so the
 * tick numbers are running sums: with the default settings the owl sits on tick 45, falls asleep
 * on 180 and wakes 1800 ticks after that. Art, settings and interaction calls are then varied
 * around this timeline.
 */
#include "ui/settings/controlscontroller.h"
#include "support/petfixture.h"

#include <QTest>
#include <QVariantAnimation>

// QTest runs the private slots as tests; a slot whose name ends in _data fills the rows for the
// slot of the same name without it. Each test builds its own PetFixture, so counters, cache and
// window position do not carry over from one test or row to the next.
class TestBehaviour : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Ticks from start-up through the whole owl: the behaviour's decisions reach the pet
    // window, and the settings are normalised against the art there is. Each expectation reads
    // "tick=frame mode" and is checked right after that tick ("-" for an empty mode); the
    // behaviour's own table (tst_petbehaviour) holds every other sequence.
    void tickSequences_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QStringList>("missingArt");
        QTest::addColumn<QStringList>("expect");

        // The default steps last 12, 6, 6 and 12 ticks, 36 in all, so tick 37 starts the first
        // step again and tick 44 is its eighth. On tick 12 the step is over: the pose is already
        // empty while its last frame stays up until tick 13 brings the next step.
        QTest::newRow("defaults: sequence, sit on 45, sleep on 180")
            << QByteArray() << QStringList{}
            << QStringList{"1=idle.webp idle",         "7=idle-happy3.png idle", "12=idle-happy3.png -",
                           "13=thinking.webp think",   "19=idle-excited.png happy", "20=idle-happy3.png happy",
                           "21=idle-excited.png happy", "25=idle.webp idle",     "44=idle-happy3.png idle",
                           "45=sitting.webp sit",      "179=sitting.webp sit",   "180=sleeping.webp sleep",
                           "181=sleeping-1.webp sleep", "182=sleeping-2.webp sleep", "183=sleeping-1.webp sleep",
                           "184=sleeping.webp sleep"};
        QTest::newRow("a pose without art shows the first fallback")
            << QByteArray(R"({"steps":[{"move":"surprised","seconds":5}]})") << QStringList{"idle_surprised04.png"}
            // Normalisation replaced the step (no art) with the first move that has art.
            << QStringList{"1=idle.webp idle"};
    }
    void tickSequences()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QStringList, missingArt);
        QFETCH(QStringList, expect);
        PetFixture pet(settings, missingArt);
        int done = 0;
        for (const QString &expectation : expect) {
            // "7=idle-happy3.png idle" splits into tick 7, frame "idle-happy3.png" and mode
            // "idle".
            const int at = expectation.section(QLatin1Char('='), 0, 0).toInt();
            const QString frame = expectation.section(QLatin1Char('='), 1).section(QLatin1Char(' '), 0, 0);
            QString mode = expectation.section(QLatin1Char(' '), 1);
            if (mode == QLatin1String("-"))
                mode.clear();
            // The numbers in a row are absolute, tick() takes a step count: going from "1=" to
            // "7=" runs 6 ticks. The entries of a row must therefore be in rising order.
            pet.tick(at - done);
            done = at;
            // The tick number stands on both sides of the comparison only so that a failure
            // message tells which tick went wrong.
            QCOMPARE(QString::number(at) + QLatin1Char(' ') + pet.controller.shownFrame(),
                     QString::number(at) + QLatin1Char(' ') + frame);
            QCOMPARE(QString::number(at) + QLatin1Char(' ') + poseKey(pet.controller.behaviour().pose()),
                     QString::number(at) + QLatin1Char(' ') + mode);
        }
    }

    // Which decoded frames the owl keeps: every frame it has played while it plays or sits (a
    // steady pose decodes nothing), only the sleeping frames while it sleeps; waking decodes the
    // played frames again as they come.
    void sleepKeepsOnlyItsOwnArt_data()
    {
        QTest::addColumn<int>("ticks");
        QTest::addColumn<bool>("wake");
        QTest::addColumn<QStringList>("held");
        const QStringList played{"idle-excited.png", "idle-happy3.png", "idle.webp", "thinking.webp"};
        QTest::newRow("playing the sequence") << 40 << false << played;
        QTest::newRow("sat down") << 45 << false << played + QStringList{"sitting.webp"};
        // A negative count means "run that many ticks, then close the eyes": 46 ticks reach the
        // second tick of sitting, and the blink adds sitting-1.webp to the cache.
        QTest::newRow("sitting, after a blink")
            << -46 << false << played + QStringList{"sitting-1.webp", "sitting.webp"};
        // The owl falls asleep on tick 180 and has shown its three sleeping frames by 182, so by
        // tick 184 all three are held and the art from before is gone.
        QTest::newRow("asleep") << 184 << false
                                << QStringList{"sleeping-1.webp", "sleeping-2.webp", "sleeping.webp"};
        // Waking by itself does not drop the sleeping frames; it only adds the first idle frame to
        // them.
        QTest::newRow("woken") << 184 << true
                               << QStringList{"idle.webp", "sleeping-1.webp", "sleeping-2.webp", "sleeping.webp"};
    }
    void sleepKeepsOnlyItsOwnArt()
    {
        QFETCH(int, ticks);
        QFETCH(bool, wake);
        QFETCH(QStringList, held);
        held.sort();
        // The default settings are needed here, as the tick counts in the rows rest on sitting at
        // 45 and sleeping at 180.
        PetFixture pet;
        pet.tick(std::abs(ticks));
        if (ticks < 0)
            pet.controller.sitBlinkFired(); // eyes closed
        if (wake)
            QVERIFY(pet.controller.wakeIfResting());
        // The cache is asked about each known art name in turn, so a frame that should have been
        // dropped fails the test just as a missing one does. Both lists are sorted because the
        // order of the names does not matter.
        QStringList cached;
        for (const QString &name : PetFixture::allArt()) {
            if (pet.controller.imageCache().contains(name))
                cached.append(name);
        }
        cached.sort();
        QCOMPARE(cached, held);
    }

    void wakingResetsCounters()
    {
        PetFixture pet;
        pet.tick(200);
        QCOMPARE(poseKey(pet.controller.behaviour().pose()), QStringLiteral("sleep"));
        // 200 + 1779 = 1979 ticks, which is 1799 after tick 180.
        pet.tick(1779); // sleep began on tick 180: this is its 1799th tick
        QCOMPARE(poseKey(pet.controller.behaviour().pose()), QStringLiteral("sleep"));
        pet.tick(); // the 1800th
        QCOMPARE(poseKey(pet.controller.behaviour().pose()), QStringLiteral("idle"));
        // The tick that wakes the owl is not counted as inactivity: the counter reads 0 after it
        // and 1 after the next one, which is also the first second of step 0.
        QCOMPARE(pet.controller.behaviour().inactivitySeconds(), 0);
        QCOMPARE(pet.controller.behaviour().stepIndex(), 0);
        pet.tick();
        QCOMPARE(pet.controller.behaviour().inactivitySeconds(), 1);
        QCOMPARE(pet.controller.behaviour().secondsInStep(), 1);
    }

    void sitBlinkOrder()
    {
        // With sitAfter at 1 the very first tick sits the owl down; sleepAfter at 100 keeps sleep
        // out of the few ticks made here.
        PetFixture pet(R"({"sitAfter":1,"sleepAfter":100})");
        QTimer *blink = pet.controller.sitBlinkTimer();
        QCOMPARE(pet.tick(), QStringLiteral("sitting.webp"));
        QVERIFY(blink->isActive());
        QCOMPARE(blink->interval(), 2000);
        // A single-shot timer stops once it has fired, so each firing has to start it again for
        // the blinking to go on.
        QVERIFY(blink->isSingleShot());
        const QStringList want{"sitting-1.webp", "sitting.webp", "sitting-1.webp", "sitting.webp"};
        // Milliseconds until the next change: 500 while the eyes are closed, 2000 while they are
        // open. Each firing sets the interval that belongs to the frame it has just shown.
        const QList<int> intervals{500, 2000, 500, 2000};
        for (int i = 0; i < want.size(); ++i) {
            pet.controller.sitBlinkFired();
            QCOMPARE(pet.controller.shownFrame(), want.at(i));
            QCOMPARE(blink->interval(), intervals.at(i));
            QVERIFY(blink->isActive());
            // Ticks while sitting do not disturb the blink.
            QCOMPARE(pet.tick(), want.at(i));
        }
    }

    void blinkStopsWhenThePoseChanges()
    {
        PetFixture pet(R"({"sitAfter":1,"sleepAfter":3})");
        pet.tick();
        pet.controller.sitBlinkFired(); // eyes closed
        QVERIFY(pet.controller.sitBlinkTimer()->isActive());
        // Tick 1 sat the owl down, so these two end on tick 3, the sleepAfter value.
        QCOMPARE(pet.tick(2), QStringLiteral("sleeping.webp"));
        QVERIFY(!pet.controller.sitBlinkTimer()->isActive());
        // A blink that fires late, after the pose changed, does nothing.
        pet.controller.sitBlinkFired();
        QCOMPARE(pet.controller.shownFrame(), QStringLiteral("sleeping.webp"));
        QVERIFY(!pet.controller.sitBlinkTimer()->isActive());
    }

    void sittingAgainDoesNotRestartTheBlink()
    {
        PetFixture pet;
        // Starts sitting without any ticks, with the eyes open; the firing that follows closes
        // them.
        pet.controller.showSit();
        pet.controller.sitBlinkFired();
        QVERIFY(pet.controller.behaviour().eyesClosed());
        pet.tick(); // sits on
        QVERIFY(pet.controller.behaviour().eyesClosed());
        // Starting the blink afresh would open the eyes and put the interval back to 2000.
        QCOMPARE(pet.controller.sitBlinkTimer()->interval(), 500);
    }

    void undecodableFrameShowsAFallback()
    {
        // The file is spoilt only after the fixture has loaded its settings. The art is still
        // there at that point, so the think step is kept rather than replaced, unlike a step whose
        // art is missing from the start.
        PetFixture pet(R"({"steps":[{"move":"think","seconds":5}]})");
        QFile broken(QDir(pet.env.resourceFolder()).filePath(QStringLiteral("thinking.webp")));
        QVERIFY(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
        broken.write("not a picture");
        broken.close();
        // A copy decoded earlier would hide the broken file, so the cache has to be emptied before
        // the tick.
        pet.controller.imageCache().setDecodeSize(1, 1.0); // empties the cache
        QCOMPARE(pet.tick(), QStringLiteral("idle.webp"));
        // Only the picture falls back; the pose stays what the step asked for.
        QCOMPARE(poseKey(pet.controller.behaviour().pose()), QStringLiteral("think"));
    }

    // --- interaction ---

    void touchWakesARestingOwl_data()
    {
        QTest::addColumn<int>("ticks");
        QTest::addColumn<bool>("woke");
        QTest::addColumn<QString>("frame");
        // The frame column is read only in rows where the owl wakes. An awake owl has to keep the
        // frame it had before the touch.
        QTest::newRow("awake") << 10 << false << "idle.webp";
        QTest::newRow("sitting") << 50 << true << "idle.webp";
        QTest::newRow("sleeping") << 200 << true << "idle.webp";
    }
    void touchWakesARestingOwl()
    {
        QFETCH(int, ticks);
        QFETCH(bool, woke);
        QFETCH(QString, frame);
        PetFixture pet;
        pet.tick(ticks);
        const QString before = pet.controller.shownFrame();
        QCOMPARE(pet.controller.wakeIfResting(), woke);
        QCOMPARE(pet.controller.shownFrame(), woke ? frame : before);
        // Holds in each row: an awake or sleeping owl has no blink running, and waking a sitting
        // one must stop it.
        QVERIFY(!pet.controller.sitBlinkTimer()->isActive());
        if (woke) {
            QCOMPARE(poseKey(pet.controller.behaviour().pose()), QStringLiteral("idle"));
            QCOMPARE(pet.controller.behaviour().inactivitySeconds(), 0);
        }
    }

    void touchPostponesTheRest()
    {
        PetFixture pet;
        pet.tick(30); // in the last idle step (ticks 25 to 36)
        // The step is remembered because a touch clears the pose and the inactivity count but must
        // leave the owl at the same place in its sequence.
        const qint64 step = pet.controller.behaviour().stepIndex();
        pet.controller.petWasInteractedWith();
        QCOMPARE(pet.controller.behaviour().inactivitySeconds(), 0);
        QVERIFY(poseKey(pet.controller.behaviour().pose()).isEmpty());
        QCOMPARE(pet.controller.behaviour().stepIndex(), step);
        // Tick 25 began this step and an idle step has moved on to idle-happy3.png by its seventh
        // tick, so without the replay tick 31 would show that frame.
        QCOMPARE(pet.tick(), QStringLiteral("idle.webp")); // the step replays from its first frame
        // 1 + 43 = 44 ticks since the touch, one short of the default sitAfter of 45.
        pet.tick(43);
        QCOMPARE(poseKey(pet.controller.behaviour().pose()), QStringLiteral("idle"));
        QCOMPARE(pet.tick(), QStringLiteral("sitting.webp")); // 45 ticks after the touch
    }

    void showSitThenSleepsAfterTheDifference()
    {
        PetFixture pet;
        pet.tick(3);
        pet.controller.showSit();
        QCOMPARE(pet.controller.shownFrame(), QStringLiteral("sitting.webp"));
        QCOMPARE(poseKey(pet.controller.behaviour().pose()), QStringLiteral("sit"));
        // Choosing sit puts the inactivity count at 45 whatever it was, here 3. Sleep at 180 is
        // then 180 - 45 = 135 ticks away, and the 134th still sits.
        QCOMPARE(pet.tick(134), QStringLiteral("sitting.webp"));
        QCOMPARE(pet.tick(), QStringLiteral("sleeping.webp")); // the 135th tick after choosing sit
    }

    void showSitWhileSittingChangesNothing()
    {
        PetFixture pet;
        pet.controller.showSit();
        pet.tick(5);
        // Five ticks on from the sitting threshold. Choosing sit again must not set the count back
        // to that threshold, or repeated choices would keep putting off sleep.
        const qint64 inactivity = pet.controller.behaviour().inactivitySeconds();
        pet.controller.showSit();
        QCOMPARE(pet.controller.behaviour().inactivitySeconds(), inactivity);
    }

    void showSleepSleepsUntilTheWakeThreshold()
    {
        PetFixture pet;
        pet.controller.showSleep();
        QCOMPARE(pet.controller.shownFrame(), QStringLiteral("sleeping.webp"));
        pet.controller.showSleep(); // already asleep: nothing
        QCOMPARE(pet.controller.behaviour().sleepSeconds(), 0);
        // Sleep chosen by hand lasts as long as sleep that came by itself: 1799 ticks are slept
        // through and the next one wakes the owl.
        pet.tick(1799);
        QCOMPARE(poseKey(pet.controller.behaviour().pose()), QStringLiteral("sleep"));
        pet.tick();
        QCOMPARE(poseKey(pet.controller.behaviour().pose()), QStringLiteral("idle"));
    }

    void showHappyLastsUntilTheNextTick_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QString>("next");
        QTest::newRow("idle step") << QByteArray() << "idle.webp";
        QTest::newRow("walk step") << QByteArray(R"({"steps":[{"move":"walk","seconds":9}]})") << "walking.webp";
        // The happy frames alternate from tick to tick, beginning with idle-excited.png. Getting
        // idle-happy3.png next shows that the step goes on instead of starting over.
        QTest::newRow("happy step continues") << QByteArray(R"({"steps":[{"move":"happy","seconds":9}]})")
                                              << "idle-happy3.png";
    }
    void showHappyLastsUntilTheNextTick()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QString, next);
        PetFixture pet(settings);
        pet.tick(3);
        pet.controller.showHappy();
        QCOMPARE(pet.controller.shownFrame(), QStringLiteral("idle-excited.png"));
        // Showing the happy pose counts as activity, so the three ticks before it no longer bring
        // the rest nearer.
        QCOMPARE(pet.controller.behaviour().inactivitySeconds(), 0);
        QCOMPARE(pet.tick(), next);
    }

    void snapsOntoTheUsableAreaOfItsScreen_data()
    {
        // dx moves the window sideways from where it starts; above is the gap between its lower
        // edge and the bottom of the usable area. The y axis points up, so minY() is the bottom.
        QTest::addColumn<double>("dx");
        QTest::addColumn<double>("above");
        QTest::addColumn<bool>("snaps");
        QTest::newRow("60 above the bottom") << -300.0 << 60.0 << true;
        QTest::newRow("90 above the bottom") << -300.0 << 90.0 << true;
        QTest::newRow("200 above the bottom") << -300.0 << 200.0 << false;
        QTest::newRow("sticking out on the right") << 100.0 << 30.0 << true;
    }
    void snapsOntoTheUsableAreaOfItsScreen()
    {
        QFETCH(double, dx);
        QFETCH(double, above);
        QFETCH(bool, snaps);
        PetFixture pet;
        PetWindow *window = pet.controller.petWindow();
        const Frame visible = *window->visibleFrameOfScreen();
        const Frame dropped{window->frame().x + dx, visible.minY() + above, 280, 300};
        window->setFrame(dropped, false);
        pet.controller.snapPetToDockIfNear();
        // Jumps a running move to its end, so the final position can be read at once.
        if (QVariantAnimation *animation = window->frameAnimation(); animation->state() == QAbstractAnimation::Running)
            animation->setCurrentTime(animation->duration());
        const Frame after = window->frame();
        if (!snaps) {
            QCOMPARE(after, dropped);
            return;
        }
        QCOMPARE(after.minY(), visible.minY());
        // The x position changes only where the 280 wide window would stick out on the right; it
        // is then moved left until its right edge meets the edge of the usable area.
        QCOMPARE(after.x, std::min(dropped.x, visible.maxX() - 280));
    }

    // A drop that leaves less than a quarter of the owl's 280 × 280 picture on the usable
    // area is pulled back until 70 of its rows show; other drops stay.
    void dropOffTheTopIsPulledBack_data()
    {
        QTest::addColumn<double>("showing"); // rows of the picture below the top of the usable area
        QTest::addColumn<double>("wantShowing");
        QTest::newRow("feet only") << 15.0 << 70.0;
        QTest::newRow("just under a quarter") << 69.0 << 70.0;
        QTest::newRow("a quarter") << 70.0 << 70.0;
        QTest::newRow("half") << 140.0 << 140.0;
        // A negative count puts the window wholly above the usable area, here by 40, so it has to
        // come down by 110 to show 70 rows.
        QTest::newRow("none at all") << -40.0 << 70.0;
    }
    void dropOffTheTopIsPulledBack()
    {
        QFETCH(double, showing);
        QFETCH(double, wantShowing);
        PetFixture pet;
        PetWindow *window = pet.controller.petWindow();
        const Frame visible = *window->visibleFrameOfScreen();
        // y is the window's lower edge and the axis points up, so maxY() - showing leaves exactly
        // that many rows below the top. The picture's 280 rows start at this lower edge; a quarter
        // of them is 70.
        const Frame dropped{visible.minX() + 300, visible.maxY() - showing, 280, 300};
        window->setFrame(dropped, false);
        pet.controller.snapPetToDockIfNear();
        if (QVariantAnimation *animation = window->frameAnimation(); animation->state() == QAbstractAnimation::Running)
            animation->setCurrentTime(animation->duration());
        QCOMPARE(window->frame().x, dropped.x);
        QCOMPARE(window->frame().y, visible.maxY() - wantShowing);
    }

    // Thresholds and durations at the top of the 64-bit range: no count ever wraps round (the
    // sanitizer build aborts on an overflow), and the owl rests as the thresholds say. Each
    // entry reads "action=mode" or "action=mode frame", checked right after the action: "tick",
    // "tickN" (N ticks), "sit", "sleep", or "save" (the settings panel's Save, which clears the
    // pose).
    void thresholdsAtTheTopOfTheRange_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QStringList>("script");
        // The neighbouring literals join into one JSON text. 9223372036854775807 is the largest
        // signed 64-bit value, so adding 1 to a counter that stands there would overflow.
        const QByteArray top = R"({"sitAfter":9223372036854775807,"sleepAfter":9223372036854775807,)"
                               R"("idleFrameInterval":9223372036854775807,)"
                               R"("steps":[{"move":"walk","seconds":9223372036854775807}]})";
        // Both thresholds are given the same value, yet sleepAfter has to stay above sitAfter, so
        // a gap of one tick is left between sitting and sleeping. After 1800 ticks of sleep the
        // owl wakes to idle, and the tick after that takes up the walk step.
        QTest::newRow("Sit, then sleep a tick later")
            << top << QStringList{"tick=walk", "sit=sit", "tick=sleep", "tick1799=sleep", "tick=idle", "tick=walk"};
        // Save clears the pose but not the inactivity count, so the next tick finds the sleep
        // threshold still reached and must not count past the top.
        QTest::newRow("Sleep, then Save while asleep")
            << top << QStringList{"sleep=sleep", "save=-", "tick=sleep", "tick=sleep"};
        QTest::newRow("Sit, then Save while sitting")
            << top << QStringList{"sit=sit", "save=-", "tick=sleep"};
        // The thresholds are 3 apart: two ticks after sitting down the owl still sits, the third
        // puts it to sleep.
        QTest::newRow("just below the top")
            << QByteArray(R"({"sitAfter":9223372036854775804,"sleepAfter":9223372036854775807})")
            << QStringList{"sit=sit", "tick2=sit", "tick=sleep", "tick1800=idle"};
        // The interval is cut to 30, so ticks 1 to 30 show the first frame and tick 31 the second.
        QTest::newRow("idle frames change every 30 seconds at most")
            << QByteArray(R"({"idleFrameInterval":9223372036854775807,)"
                          R"("steps":[{"move":"idle","seconds":9223372036854775807}]})")
            << QStringList{"tick=idle idle.webp", "tick29=idle idle.webp", "tick=idle idle-happy3.png",
                           "sleep=sleep", "tick1800=idle idle.webp"};
    }
    void thresholdsAtTheTopOfTheRange()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QStringList, script);
        PetFixture pet(settings);
        for (const QString &entry : script) {
            const QString action = entry.section(QLatin1Char('='), 0, 0);
            QString mode = entry.section(QLatin1Char('='), 1).section(QLatin1Char(' '), 0, 0);
            // Empty when the entry has no space, and the frame is then not compared.
            const QString frame = entry.section(QLatin1Char(' '), 1);
            if (mode == QLatin1String("-"))
                mode.clear();
            if (action.startsWith(QLatin1String("tick"))) {
                // "tick1799" gives 1799. A bare "tick" has no digits and would read as 0, hence
                // its own case.
                pet.tick(action == QLatin1String("tick") ? 1 : action.mid(4).toInt());
            } else if (action == QLatin1String("sit")) {
                pet.controller.showSit();
            } else if (action == QLatin1String("sleep")) {
                pet.controller.showSleep();
            } else if (action == QLatin1String("save")) {
                // Save belongs to the settings panel, so the panel is opened before its controller
                // is used.
                pet.controller.openControls();
                pet.controller.controlsController()->save();
            } else {
                QFAIL(qPrintable(QStringLiteral("unknown action ") + action));
            }
            QCOMPARE(entry + QLatin1Char(' ') + poseKey(pet.controller.behaviour().pose()), entry + QLatin1Char(' ') + mode);
            if (!frame.isEmpty())
                QCOMPARE(entry + QLatin1Char(' ') + pet.controller.shownFrame(), entry + QLatin1Char(' ') + frame);
            // A counter that wrapped round would turn negative, so this is checked after each
            // action and not just at the end.
            QVERIFY2(pet.controller.behaviour().inactivitySeconds() >= 0 && pet.controller.behaviour().secondsInStep() >= 0
                         && pet.controller.behaviour().sleepSeconds() >= 0,
                     qPrintable(entry));
        }
        // Read after the script, so rows with "save" also check that the limits still hold once
        // the panel has stored the settings.
        const Settings &kept = pet.controller.settings();
        QVERIFY(kept.sitAfter >= 1 && kept.sleepAfter > kept.sitAfter);
        QVERIFY(kept.idleFrameInterval <= 30);
    }

    void showWalk()
    {
        PetFixture pet;
        // The default sequence has no walk step; choosing walk shows it at once, without waiting
        // for a tick.
        pet.controller.showWalk();
        QCOMPARE(pet.controller.shownFrame(), QStringLiteral("walking.webp"));
        QCOMPARE(poseKey(pet.controller.behaviour().pose()), QStringLiteral("walk"));
    }
};

// The tests use a window and decode pictures, so the main function must set up a GUI application
// and not just a core one.
QTEST_MAIN(TestBehaviour)
#include "tst_behaviour.moc"
