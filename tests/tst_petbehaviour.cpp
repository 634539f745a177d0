/*
 * Runs PetBehaviour without a window or a running timer and checks each decision as it is made.
 * The Owl harness answers the behaviour's questions about art from a set of names, and applies
 * each Update to a remembered frame, blink delay and count of applied poses. Two large tables
 * write expectations as short texts: tickSequences advances to numbered ticks, while scripts mixes
 * ticks with touches, menu choices and blinks. The remaining tests read the behaviour's counts
 * directly, and scripts also checks after each action that no count has turned negative.
 */
#include "core/behaviour/petbehaviour.h"
#include "core/settings/settingsdocument.h"
#include "support/posekeys.h"

#include <QSet>
#include <QTest>

#include <set>

namespace {

// A behaviour over a set of art names, with what a window would show and how its blink
// timer would stand after each decision.
struct Owl {
    /// Settings read from `json` (defaults when empty) and normalised as a load does;
    /// every pose's art exists except `missingArt`.
    explicit Owl(const QByteArray &json = {}, const QStringList &missingArt = {})
        : behaviour([this](const QStringList &names) { return present(names); })
    {
        // Starts from the full art, so that a row has to name only what it takes away.
        QStringList names = PetBehaviour::fallbackFrames() + PetBehaviour::sitFrames() + PetBehaviour::sleepFrames();
        for (Move move : Moves::allCases())
            names += Moves::frames(move);
        // A set, because a name such as idle.webp is both a fallback and a frame of the idle move,
        // and one removal must take it away for both.
        art = QSet<QString>(names.cbegin(), names.cend());
        for (const QString &name : missingArt)
            art.remove(name);
        // The value is taken without a check, so a row's JSON has to be a valid settings document.
        // Keys a row leaves out keep their defaults, which is why many rows give only thresholds
        // or only steps.
        if (!json.isEmpty())
            settings = SettingsDocument::read(json).value();
        // A move counts as available while at least one of its frames exists: without
        // walking-1.webp the walk stays in the sequence and merely plays three frames.
        QList<Move> moves;
        for (Move move : Moves::allCases()) {
            if (!present(Moves::frames(move)).isEmpty())
                moves.append(move);
        }
        // Normalising also takes a step index by reference. The value is of no use here, as the
        // behaviour keeps its own step and starts at the first.
        qint64 step = 0;
        normalizeSettings(settings, step, moves);
    }

    // Keeps the order asked for, since both cycling and fallback depend on it: with idle.webp
    // gone, the first fallback found is idle-happy3.png.
    QStringList present(const QStringList &names) const
    {
        QStringList found;
        for (const QString &name : names) {
            if (art.contains(name))
                found.append(name);
        }
        return found;
    }

    // Every update has to pass through here in order. The frame and the blink are remembered
    // state, so a skipped update would leave later expectations comparing against stale values.
    void apply(const PetBehaviour::Update &update)
    {
        // An empty frame means nothing new to show, and the picture already on screen stays. An
        // expectation may therefore name a frame that was set several ticks earlier.
        if (!update.frame.isEmpty())
            shown = update.frame;
        // Stop and Schedule change the pending blink. Keep matches neither branch, so the delay
        // noted earlier stays, as a running timer would.
        if (update.blink == PetBehaviour::Blink::Stop)
            blinkMs = -1;
        else if (update.blink == PetBehaviour::Blink::Schedule)
            blinkMs = update.blinkDelayMs;
        // Counted apart from the frame, because an update can carry a picture without applying a
        // pose, as a blink does.
        if (update.poseApplied)
            ++posesApplied;
    }

    /// Runs `count` ticks and answers the frame shown after the last.
    QString tick(qint64 count = 1)
    {
        // A count of zero makes no decision and just answers the current frame.
        for (qint64 i = 0; i < count; ++i)
            apply(behaviour.tick(settings));
        return shown;
    }

    // Empty while no pose is set. The tables write that state as a dash.
    QString mode() const { return poseKey(behaviour.pose()); }

    // Declared before the behaviour, so it is constructed before the behaviour's callback exists
    // and destroyed after it.
    QSet<QString> art;
    Settings settings;
    // Its callback holds a pointer to this Owl. A copied or moved Owl would still ask the first
    // one for its art, so each test builds its own in place.
    PetBehaviour behaviour;
    QString shown;
    int blinkMs = -1; // the pending blink's delay; -1 when none is pending
    int posesApplied = 0;
};

// The art a pose plays, as the controller hands it over.
QStringList framesOf(Pose pose)
{
    // Sit and Sleep are no moves, so the search below would never find them.
    if (pose == Pose::Sit)
        return PetBehaviour::sitFrames();
    if (pose == Pose::Sleep)
        return PetBehaviour::sleepFrames();
    // Looks fromMove up backwards. The first match is the only one because movesHaveDistinctPoses
    // holds that no two moves share a pose.
    for (Move move : Moves::allCases()) {
        if (Poses::fromMove(move) == pose)
            return Moves::frames(move);
    }
    // Reached for Pose::None, which has no art.
    return {};
}

// 9223372036854775807 is the largest qint64, so adding one to any of these values would overflow.
// Both thresholds start out equal here, and normalising has to separate them by lowering sitAfter,
// since sleepAfter cannot go higher.
const QByteArray kTop = R"({"sitAfter":9223372036854775807,"sleepAfter":9223372036854775807,)"
                        R"("idleFrameInterval":9223372036854775807,)"
                        R"("steps":[{"move":"walk","seconds":9223372036854775807}]})";

} // namespace

class TestPetBehaviour : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Ticks from the start; each expectation reads "tick=frame mode", checked right after
    // that tick ("-" for no pose).
    void tickSequences_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QStringList>("missingArt");
        // Entries must be in rising tick order, because the owl only runs forward from one entry
        // to the next.
        QTest::addColumn<QStringList>("expect");

        // The first step lasts 12 seconds. Its last tick, 12, still shows an idle frame but
        // already clears the pose, so tick 13 opens the next step with a first frame. Asleep, the
        // pictures go there and back in a cycle of four: ticks 180 to 183 show four places and
        // tick 184 is at the start again.
        QTest::newRow("defaults: sequence, sit on 45, sleep on 180")
            << QByteArray() << QStringList{}
            << QStringList{"1=idle.webp idle",          "7=idle-happy3.png idle",    "12=idle-happy3.png -",
                           "13=thinking.webp think",    "19=idle-excited.png happy", "20=idle-happy3.png happy",
                           "21=idle-excited.png happy", "25=idle.webp idle",         "44=idle-happy3.png idle",
                           "45=sitting.webp sit",       "179=sitting.webp sit",      "180=sleeping.webp sleep",
                           "181=sleeping-1.webp sleep", "182=sleeping-2.webp sleep", "183=sleeping-1.webp sleep",
                           "184=sleeping.webp sleep"};
        // Tick 180 falls asleep and is not itself counted, so waking comes at 180 + 1800 = 1980.
        // Tick 1979 is 1799 places into the cycle of four, and 1799 leaves a remainder of 3, which
        // is the second showing of sleeping-1.webp.
        QTest::newRow("wakes on the 1800th sleeping tick, then plays step 1")
            << QByteArray() << QStringList{}
            << QStringList{"180=sleeping.webp sleep", "1979=sleeping-1.webp sleep", "1980=idle.webp idle",
                           "1981=idle-happy3.png idle"}; // the idle pose goes on from where waking began it
        // Both steps use the same pose, so without the clearing on tick 3 the second walk would
        // carry on with the fourth frame instead of walking.webp.
        QTest::newRow("two walk steps each restart the frames")
            << QByteArray(R"({"steps":[{"move":"walk","seconds":3},{"move":"walk","seconds":3}]})") << QStringList{}
            << QStringList{"1=walking.webp walk", "2=walking-1.webp walk", "3=walking-left-left.webp -",
                           "4=walking.webp walk", "5=walking-1.webp walk", "6=walking-left-left.webp -",
                           "7=walking.webp walk"};
        QTest::newRow("a walk step long enough shows all four frames and wraps")
            << QByteArray(R"({"steps":[{"move":"walk","seconds":9}]})") << QStringList{}
            << QStringList{"4=walking-left-right.webp walk", "5=walking.webp walk"};
        // Idle has four frames, so at one frame a second tick 5 is back at the first.
        QTest::newRow("idle every second with interval 1")
            << QByteArray(R"({"idleFrameInterval":1,"steps":[{"move":"idle","seconds":12}]})") << QStringList{}
            << QStringList{"1=idle.webp idle", "2=idle-happy3.png idle", "3=idle-playful1.png idle",
                           "4=idle-relaxed.png idle", "5=idle.webp idle"};
        // Tick 1 is second 0 of the step and tick 7 is second 6. Second 12 already belongs to the
        // next round, which starts on tick 13.
        QTest::newRow("idle frames change at seconds 0 and 6 only with interval 6")
            << QByteArray(R"({"steps":[{"move":"idle","seconds":12}]})") << QStringList{}
            << QStringList{"1=idle.webp idle", "6=idle.webp idle", "7=idle-happy3.png idle", "12=idle-happy3.png -",
                           "13=idle.webp idle"};
        // Each tick is both the first and the last of its step, so a frame is shown and the pose
        // is cleared in the same decision.
        QTest::newRow("one-second steps advance every tick and wrap")
            << QByteArray(R"({"steps":[{"move":"sad","seconds":1},{"move":"think","seconds":1},)"
                          R"({"move":"coaching","seconds":1}]})")
            << QStringList{} << QStringList{"1=sad.webp -", "2=thinking.webp -", "3=coaching.webp -", "4=sad.webp -"};
        QTest::newRow("a missing walk frame is skipped")
            << QByteArray(R"({"steps":[{"move":"walk","seconds":9}]})") << QStringList{"walking-1.webp"}
            << QStringList{"1=walking.webp walk", "2=walking-left-left.webp walk", "3=walking-left-right.webp walk",
                           "4=walking.webp walk"};
        // Missing art must not disturb the counting: sleep starts on tick 2 and still ends 1800
        // ticks later, on 1802.
        QTest::newRow("no sleeping art: sleep shows the first fallback and stays the pose")
            << QByteArray(R"({"sitAfter":1,"sleepAfter":2})")
            << QStringList{"sleeping.webp", "sleeping-1.webp", "sleeping-2.webp"}
            << QStringList{"1=sitting.webp sit", "2=idle.webp sleep", "3=idle.webp sleep", "1801=idle.webp sleep",
                           "1802=idle.webp idle"};
        // With idle.webp missing as well, the fallback has to move on to the next name instead of
        // asking for the first one blindly.
        QTest::newRow("no sitting art: sit shows the first fallback that exists")
            << QByteArray(R"({"sitAfter":2,"sleepAfter":4,"steps":[{"move":"walk","seconds":9}]})")
            << QStringList{"sitting.webp", "sitting-1.webp", "idle.webp"}
            << QStringList{"1=walking.webp walk", "2=idle-happy3.png sit", "4=sleeping.webp sleep"};
        // Only the fallback, sit and sleep art is taken away. That is enough, since sitAfter 1
        // makes the owl sit on the first tick and no step ever plays.
        QTest::newRow("no art at all: the pose changes, nothing is shown")
            << QByteArray(R"({"sitAfter":1,"sleepAfter":2})")
            << (PetBehaviour::fallbackFrames() + PetBehaviour::sitFrames() + PetBehaviour::sleepFrames())
            << QStringList{"1=- sit", "2=- sleep"};
        // Each threshold on the very tick the count reaches it, not one later.
        QTest::newRow("low thresholds: sit on 3, sleep on 6")
            << QByteArray(R"({"sitAfter":3,"sleepAfter":6,"steps":[{"move":"walk","seconds":2}]})") << QStringList{}
            << QStringList{"1=walking.webp walk", "2=walking-1.webp -", "3=sitting.webp sit", "5=sitting.webp sit",
                           "6=sleeping.webp sleep"};
        // Waking on 2 + 1800 = 1802 sets the inactivity back to zero, so the very next tick counts
        // one and reaches sitAfter again.
        QTest::newRow("the lowest thresholds: sit on 1, sleep on 2")
            << QByteArray(R"({"sitAfter":1,"sleepAfter":2})") << QStringList{}
            << QStringList{"1=sitting.webp sit", "2=sleeping.webp sleep", "1801=sleeping-1.webp sleep",
                           "1802=idle.webp idle", "1803=sitting.webp sit"};
    }
    void tickSequences()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QStringList, missingArt);
        QFETCH(QStringList, expect);
        Owl owl(settings, missingArt);
        qint64 done = 0;
        for (const QString &expectation : expect) {
            // For "45=sitting.webp sit" this gives tick 45, frame sitting.webp and mode sit.
            const qint64 at = expectation.section(QLatin1Char('='), 0, 0).toLongLong();
            QString frame = expectation.section(QLatin1Char('='), 1).section(QLatin1Char(' '), 0, 0);
            QString mode = expectation.section(QLatin1Char(' '), 1);
            if (frame == QLatin1String("-"))
                frame.clear();
            if (mode == QLatin1String("-"))
                mode.clear();
            // Runs just the ticks since the last entry: from 45 to 179 that is 134.
            owl.tick(at - done);
            done = at;
            // The entry stands in front of both sides, so a failed comparison names the entry it
            // came from.
            QCOMPARE(expectation + QLatin1String(" → ") + owl.shown + QLatin1Char(' ') + owl.mode(),
                     expectation + QLatin1String(" → ") + frame + QLatin1Char(' ') + mode);
        }
    }

    // Decisions one after another. Each entry reads "action=mode", "action=mode frame" or
    // "action=mode frame blink", checked right after the action; blink is the pending blink's
    // delay in milliseconds or "off". Actions: "tick", "tickN" (N ticks), "sit", "sleep",
    // "wake" (a touch on a resting owl), "touch" (a touch on an awake owl), "happy", "walk",
    // "blink" (the blink timer fires), "pose:KEY" (a pose set directly), "restart" (the
    // sequence starts over, as after saving the settings).
    void scripts_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QStringList>("missingArt");
        QTest::addColumn<QStringList>("script");

        // Each firing swaps the picture and asks for the other delay. The ticks in between apply
        // the sit pose again, and would hold the eyes open or shut for too long if they restarted
        // the timer.
        QTest::newRow("sitting down blinks: open 2 s, closed 0.5 s, ticks leave it alone")
            << QByteArray(R"({"sitAfter":1,"sleepAfter":100})") << QStringList{}
            << QStringList{"tick=sit sitting.webp 2000",   "blink=sit sitting-1.webp 500", "tick=sit sitting-1.webp 500",
                           "blink=sit sitting.webp 2000",  "tick=sit sitting.webp 2000",   "blink=sit sitting-1.webp 500",
                           "blink=sit sitting.webp 2000"};
        // The last entry stands for a timer event that was already on its way when the pose
        // changed: it must neither bring back a sitting picture nor start a new delay.
        QTest::newRow("leaving the sit pose stops the blink; a late blink does nothing")
            << QByteArray(R"({"sitAfter":1,"sleepAfter":3})") << QStringList{}
            << QStringList{"tick=sit sitting.webp 2000", "blink=sit sitting-1.webp 500", "tick2=sleep sleeping.webp off",
                           "blink=sleep sleeping.webp off"};
        QTest::newRow("sitting again neither restarts the blink nor shows a frame")
            << QByteArray() << QStringList{}
            << QStringList{"sit=sit sitting.webp 2000", "blink=sit sitting-1.webp 500", "pose:sit=sit sitting-1.webp 500",
                           "sit=sit sitting-1.webp 500"};
        QTest::newRow("waking a sitting owl stops the blink")
            << QByteArray() << QStringList{}
            << QStringList{"tick50=sit sitting.webp 2000", "wake=idle idle.webp off", "blink=idle idle.webp off",
                           "tick=idle idle-happy3.png off"};
        // Going from walk to sit shows a fallback and leaves the blink off. A blink fired all the
        // same schedules its 500 ms, and the next tick restores the fallback without touching that
        // delay. Falling asleep then stops it.
        QTest::newRow("without sitting art the blink neither starts nor stops")
            << QByteArray() << QStringList{"sitting.webp", "sitting-1.webp"}
            << QStringList{"pose:walk=walk walking.webp off", "sit=sit idle.webp off", "blink=sit sitting-1.webp 500",
                           "tick=sit idle.webp 500", "sleep=sleep sleeping.webp off"};
        // Sit sets the inactivity to 45, which leaves 180 - 45 = 135 ticks: 134 of them still
        // sitting, and the last falling asleep.
        QTest::newRow("Sit, then sleep after the difference of the thresholds")
            << QByteArray() << QStringList{}
            << QStringList{"tick3=idle idle.webp", "sit=sit sitting.webp", "tick134=sit sitting.webp",
                           "tick=sleep sleeping.webp"};
        // The second Sleep is ignored, so the 1800 ticks run from the first one.
        QTest::newRow("Sleep until the wake threshold, then the sequence from its first step")
            << QByteArray() << QStringList{}
            << QStringList{"tick14=think thinking.webp", "sleep=sleep sleeping.webp", "sleep=sleep sleeping.webp",
                           "tick1799=sleep", "tick=idle idle.webp", "tick=idle idle-happy3.png"};
        // The touch sets the inactivity to zero. One tick and 43 more make 44, still awake, and
        // the following tick is the 45th and sits down. Without the reset the owl would have sat
        // 15 ticks after the touch.
        QTest::newRow("a touch on an awake owl changes nothing until the next tick")
            << QByteArray() << QStringList{}
            << QStringList{"tick30=idle idle.webp", "wake=idle idle.webp", "touch=-", "tick=idle idle.webp",
                           "tick43=idle", "tick=sit sitting.webp"};
        QTest::newRow("a touch replays the current step from its first frame")
            << QByteArray(R"({"steps":[{"move":"walk","seconds":9},{"move":"sad","seconds":9}]})") << QStringList{}
            << QStringList{"tick3=walk walking-left-left.webp", "touch=-", "tick=walk walking.webp"};
        QTest::newRow("Happy lasts until the next tick of an idle step")
            << QByteArray() << QStringList{}
            << QStringList{"tick3=idle idle.webp", "happy=happy idle-excited.png", "tick=idle idle.webp"};
        // Tick 3 is at idle-excited.png, and so is the choice of Happy: it starts the pose anew
        // instead of advancing it. The next tick then moves on to the second frame.
        QTest::newRow("Happy in a happy step goes on with its frames")
            << QByteArray(R"({"steps":[{"move":"happy","seconds":9}]})") << QStringList{}
            << QStringList{"tick3=happy idle-excited.png", "happy=happy idle-excited.png",
                           "tick=happy idle-happy3.png"};
        // Sit had put the inactivity at 45. The next tick plays idle instead of sitting again, so
        // choosing a move has to take the owl out of its rest count too.
        QTest::newRow("Walk from sitting shows the first walk frame and stops the blink")
            << QByteArray() << QStringList{}
            << QStringList{"sit=sit sitting.webp 2000", "walk=walk walking.webp off", "tick=idle idle.webp off"};
        // Setting the same pose again advances one frame and wraps after four, while a different
        // pose in between loses the place.
        QTest::newRow("a pose set directly cycles and restarts on a change")
            << QByteArray() << QStringList{}
            << QStringList{"pose:walk=walk walking.webp",        "pose:walk=walk walking-1.webp",
                           "pose:walk=walk walking-left-left.webp", "pose:walk=walk walking-left-right.webp",
                           "pose:walk=walk walking.webp",        "pose:sad=sad sad.webp",
                           "pose:walk=walk walking.webp"};
        QTest::newRow("restart clears the pose: the step plays from its first frame")
            << QByteArray(R"({"steps":[{"move":"walk","seconds":2},{"move":"sad","seconds":9}]})") << QStringList{}
            << QStringList{"tick3=sad sad.webp", "restart=-", "tick=walk walking.webp", "tick=- walking-1.webp"};
        // At the top of the 64-bit range no count may wrap round, and the owl rests as the
        // thresholds say (normalisation keeps sleepAfter above sitAfter).
        QTest::newRow("top of the range: Sit, then sleep a tick later")
            << kTop << QStringList{}
            << QStringList{"tick=walk", "sit=sit", "tick=sleep", "tick1799=sleep", "tick=idle", "tick=walk"};
        // Sleep sets the inactivity to the largest value there is. A tick that added one would
        // wrap to a negative count and play a walk, so the count has to stay at the top.
        QTest::newRow("top of the range: Sleep, then restart while asleep")
            << kTop << QStringList{} << QStringList{"sleep=sleep", "restart=-", "tick=sleep", "tick=sleep"};
        QTest::newRow("top of the range: Sit, then restart while sitting")
            << kTop << QStringList{} << QStringList{"sit=sit", "restart=-", "tick=sleep"};
        // The thresholds lie 3 apart: two ticks after Sit the owl still sits, and the third
        // reaches sleepAfter exactly.
        QTest::newRow("top of the range: just below it")
            << QByteArray(R"({"sitAfter":9223372036854775804,"sleepAfter":9223372036854775807})") << QStringList{}
            << QStringList{"sit=sit", "tick2=sit", "tick=sleep", "tick1800=idle"};
        // The interval is brought down to 30, so tick 30 is second 29 and keeps the first frame,
        // and tick 31 is second 30 and changes it.
        QTest::newRow("top of the range: idle frames change every 30 seconds at most")
            << QByteArray(R"({"idleFrameInterval":9223372036854775807,)"
                          R"("steps":[{"move":"idle","seconds":9223372036854775807}]})")
            << QStringList{}
            << QStringList{"tick=idle idle.webp", "tick29=idle idle.webp", "tick=idle idle-happy3.png",
                           "sleep=sleep", "tick1800=idle idle.webp"};
    }
    void scripts()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QStringList, missingArt);
        QFETCH(QStringList, script);
        Owl owl(settings, missingArt);
        for (const QString &entry : script) {
            const QString action = entry.section(QLatin1Char('='), 0, 0);
            // One to three words: mode, frame, blink. What an entry leaves out is not compared.
            const QStringList want = entry.section(QLatin1Char('='), 1).split(QLatin1Char(' '));
            if (action.startsWith(QLatin1String("tick"))) {
                // A bare "tick" is one tick; "tick134" leaves "134" after its first four letters.
                owl.tick(action == QLatin1String("tick") ? 1 : action.mid(4).toLongLong());
            } else if (action == QLatin1String("sit")) {
                // No update means the owl was already sitting, and nothing is applied.
                if (const std::optional<PetBehaviour::Update> update = owl.behaviour.sitDown(owl.settings))
                    owl.apply(*update);
            } else if (action == QLatin1String("sleep")) {
                if (const std::optional<PetBehaviour::Update> update = owl.behaviour.fallAsleep(owl.settings))
                    owl.apply(*update);
            } else if (action == QLatin1String("wake")) {
                if (const std::optional<PetBehaviour::Update> update = owl.behaviour.wakeIfResting())
                    owl.apply(*update);
            } else if (action == QLatin1String("touch")) {
                // A touch gives no update, so the picture stays until a later decision replaces
                // it.
                owl.behaviour.interactedWith();
            } else if (action == QLatin1String("happy")) {
                owl.apply(owl.behaviour.showMove(Move::Happy));
            } else if (action == QLatin1String("walk")) {
                owl.apply(owl.behaviour.showMove(Move::Walk));
            } else if (action == QLatin1String("blink")) {
                owl.apply(owl.behaviour.blinkFired());
            } else if (action.startsWith(QLatin1String("pose:"))) {
                // The key must name a known pose, since the value is taken unchecked.
                const Pose pose = poseFromKey(action.mid(5)).value();
                owl.apply(owl.behaviour.setPose(pose, framesOf(pose)));
            } else if (action == QLatin1String("restart")) {
                owl.behaviour.restartSequence();
            } else {
                // A mistyped action fails its row; skipped, it would let the row pass without
                // testing what it says.
                QFAIL(qPrintable(QStringLiteral("unknown action ") + action));
            }
            QStringList got{owl.mode().isEmpty() ? QStringLiteral("-") : owl.mode()};
            if (want.size() > 1)
                got.append(owl.shown);
            if (want.size() > 2)
                got.append(owl.blinkMs < 0 ? QStringLiteral("off") : QString::number(owl.blinkMs));
            QCOMPARE(entry + QLatin1String(" → ") + got.join(QLatin1Char(' ')),
                     entry + QLatin1String(" → ") + want.join(QLatin1Char(' ')));
            // A signed count that wrapped past the top shows up as negative, even in rows that
            // compare nothing but the mode.
            QVERIFY2(owl.behaviour.inactivitySeconds() >= 0 && owl.behaviour.secondsInStep() >= 0
                         && owl.behaviour.sleepSeconds() >= 0,
                     qPrintable(entry));
        }
    }

    void wakeIfResting_data()
    {
        QTest::addColumn<int>("ticks");
        QTest::addColumn<bool>("woke");
        // With the default thresholds of 45 and 180, 30 ticks are still awake, 50 are sitting and
        // 200 are asleep.
        QTest::newRow("awake") << 30 << false;
        QTest::newRow("sitting") << 50 << true;
        QTest::newRow("sleeping") << 200 << true;
    }
    void wakeIfResting()
    {
        QFETCH(int, ticks);
        QFETCH(bool, woke);
        Owl owl;
        owl.tick(ticks);
        // Read before the touch, because an awake owl has to keep its place in the sequence.
        const qint64 step = owl.behaviour.stepIndex();
        const std::optional<PetBehaviour::Update> update = owl.behaviour.wakeIfResting();
        QCOMPARE(update.has_value(), woke);
        if (!woke) {
            QCOMPARE(owl.behaviour.inactivitySeconds(), qint64(ticks));
            QCOMPARE(owl.behaviour.stepIndex(), step);
            return;
        }
        QCOMPARE(update->frame, QStringLiteral("idle.webp"));
        QCOMPARE(update->blink, PetBehaviour::Blink::Stop);
        QCOMPARE(owl.mode(), QStringLiteral("idle"));
        QCOMPARE(owl.behaviour.inactivitySeconds(), 0);
        QCOMPARE(owl.behaviour.sleepSeconds(), 0);
        QCOMPARE(owl.behaviour.secondsInStep(), 0);
        QCOMPARE(owl.behaviour.stepIndex(), 0);
        // The update was never applied to the harness, yet the behaviour counts from zero: its own
        // state had changed when the decision was made.
        owl.tick();
        QCOMPARE(owl.behaviour.inactivitySeconds(), 1);
        QCOMPARE(owl.behaviour.secondsInStep(), 1);
    }

    // Choosing the rest the owl already takes changes nothing: no update, no count reset.
    void restingAgainChangesNothing_data()
    {
        QTest::addColumn<bool>("sleep");
        QTest::newRow("Sit while sitting") << false;
        QTest::newRow("Sleep while asleep") << true;
    }
    void restingAgainChangesNothing()
    {
        QFETCH(bool, sleep);
        Owl owl;
        const auto rest = [&] {
            return sleep ? owl.behaviour.fallAsleep(owl.settings) : owl.behaviour.sitDown(owl.settings);
        };
        QVERIFY(rest().has_value());
        // Moves the counts away from their starting values, so that a reset by the second rest
        // could not go unnoticed.
        owl.tick(5);
        const qint64 inactivity = owl.behaviour.inactivitySeconds();
        const qint64 slept = owl.behaviour.sleepSeconds();
        QVERIFY(!rest().has_value());
        QCOMPARE(owl.behaviour.inactivitySeconds(), inactivity);
        QCOMPARE(owl.behaviour.sleepSeconds(), slept);
        // Sitting goes on counting, 45 + 5 = 50. Asleep, the inactivity stays at 180 and only the
        // sleep count grows.
        QCOMPARE(owl.behaviour.inactivitySeconds(), sleep ? 180 : 50);
    }

    // A direct rest counts as left alone for its threshold, and a sleep starts from zero.
    void restSetsTheCounts_data()
    {
        QTest::addColumn<bool>("asleepFirst");
        QTest::addColumn<bool>("sleep");
        QTest::addColumn<qint64>("inactivity");
        QTest::newRow("Sit while awake") << false << false << qint64(45);
        QTest::newRow("Sleep while awake") << false << true << qint64(180);
        QTest::newRow("Sit while asleep") << true << false << qint64(45);
    }
    void restSetsTheCounts()
    {
        QFETCH(bool, asleepFirst);
        QFETCH(bool, sleep);
        QFETCH(qint64, inactivity);
        Owl owl;
        // Ten seconds of inactivity differ from both thresholds, so the count compared below must
        // come from the rest itself.
        owl.tick(10);
        if (asleepFirst) {
            QVERIFY(owl.behaviour.fallAsleep(owl.settings).has_value());
            // Gives the sleep count something to lose: Sit has to clear these 5 seconds and bring
            // the inactivity down from 180 to 45.
            owl.tick(5);
            QCOMPARE(owl.behaviour.sleepSeconds(), 5);
        }
        QVERIFY((sleep ? owl.behaviour.fallAsleep(owl.settings) : owl.behaviour.sitDown(owl.settings)).has_value());
        QCOMPARE(owl.behaviour.inactivitySeconds(), inactivity);
        QCOMPARE(owl.behaviour.sleepSeconds(), 0);
        QCOMPARE(owl.behaviour.stepIndex(), 0);
    }

    // Only decisions that apply a pose may change whether the owl rests.
    void posesApplied_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<int>("ticks");
        QTest::addColumn<int>("applied");
        QTest::newRow("walk plays every tick") << QByteArray(R"({"steps":[{"move":"walk","seconds":9}]})") << 5 << 5;
        // Idle is applied at seconds 0 and 6 of its 12, and the ticks between leave the pose
        // alone.
        QTest::newRow("idle plays every 6th tick") << QByteArray(R"({"steps":[{"move":"idle","seconds":12}]})") << 12
                                                   << 2;
        QTest::newRow("sitting applies its pose every tick") << QByteArray(R"({"sitAfter":1,"sleepAfter":100})") << 4
                                                             << 4;
    }
    void posesApplied()
    {
        QFETCH(QByteArray, settings);
        QFETCH(int, ticks);
        QFETCH(int, applied);
        Owl owl(settings);
        owl.tick(ticks);
        QCOMPARE(owl.posesApplied, applied);
        // A blink changes the picture within the pose, so its update must not report a pose as
        // applied.
        owl.apply(owl.behaviour.blinkFired());
        owl.behaviour.interactedWith();
        owl.behaviour.restartSequence();
        QCOMPARE(owl.posesApplied, applied);
    }

    void emptySequenceStillRests()
    {
        Owl owl(R"({"sitAfter":2,"sleepAfter":3})");
        // Cleared after construction, because normalising would put an idle step into an empty
        // sequence.
        owl.settings.steps.clear();
        // Calls the behaviour directly to see the raw update; the harness would hide the
        // difference between an empty frame and an unchanged one.
        const PetBehaviour::Update first = owl.behaviour.tick(owl.settings);
        QVERIFY(first.frame.isEmpty());
        QVERIFY(!first.poseApplied);
        QCOMPARE(first.blink, PetBehaviour::Blink::Keep);
        QCOMPARE(owl.mode(), QString());
        QCOMPARE(owl.tick(), QStringLiteral("sitting.webp"));
        QCOMPARE(owl.tick(), QStringLiteral("sleeping.webp"));
    }

    void restartKeepsTheRestCounts()
    {
        Owl owl;
        // The first step ends with tick 12, so 14 ticks stand 2 seconds into the second.
        owl.tick(14); // into the second step
        QCOMPARE(owl.behaviour.stepIndex(), 1);
        owl.behaviour.restartSequence();
        QCOMPARE(owl.behaviour.stepIndex(), 0);
        QCOMPARE(owl.behaviour.secondsInStep(), 0);
        // Saving the settings is not a touch: the owl has still been left alone for 14 seconds.
        QCOMPARE(owl.behaviour.inactivitySeconds(), 14);
        QCOMPARE(owl.mode(), QString());
    }

    void movesHaveDistinctPoses()
    {
        std::set<Pose> poses;
        for (Move move : Moves::allCases())
            poses.insert(Poses::fromMove(move));
        // The set drops duplicates, so equal sizes mean that each move has a pose of its own. A
        // shared pose would let one move continue another's frames without starting at its first.
        QCOMPARE(qsizetype(poses.size()), Moves::allCases().size());
        QVERIFY(!poses.count(Pose::None) && !poses.count(Pose::Sit) && !poses.count(Pose::Sleep));
    }
};

// The behaviour needs no screen, so a plain core application without a GUI is enough.
QTEST_GUILESS_MAIN(TestPetBehaviour)
#include "tst_petbehaviour.moc"
