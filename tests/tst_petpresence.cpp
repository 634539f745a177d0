/*
 * Replays short scripts of step words against a PetPresence and checks two results: the list of
 * moves it asked for and whether it ends off screen. Each data row is one script, and the test
 * slot runs once per row with a fresh object. The callbacks handed to that object share local
 * variables with the script loop, so the loop can switch readiness while the callbacks record
 * moves.
 */
#include "core/behaviour/petpresence.h"

#include <QStringList>
#include <QTest>

// The two wishes that take the owl off the screen, and the moves they make: each move once,
// none before the owl exists, and the owl back only when neither wish holds.
class TestPetPresence : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void moves_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("moves");
        QTest::addColumn<bool>("offScreen");
        QTest::newRow("hidden") << QStringList{"hide"} << QStringList{"leave"} << true;
        QTest::newRow("hidden twice") << QStringList{"hide", "hide"} << QStringList{"leave"} << true;
        QTest::newRow("hidden, back") << QStringList{"hide", "show"} << QStringList{"leave", "return"} << false;
        QTest::newRow("aside while hidden") << QStringList{"hide", "aside", "unaside"} << QStringList{"leave"} << true;
        // Aside gives the one leave; hide adds nothing, and show ends only the hiding, so the owl
        // stays off.
        QTest::newRow("hidden while aside") << QStringList{"aside", "hide", "show"} << QStringList{"leave"} << true;
        QTest::newRow("both end") << QStringList{"aside", "hide", "unaside", "show"} << QStringList{"leave", "return"}
                                  << false;
        // The "ready" step only flips the test's own flag; PetPresence takes notice at the update
        // that follows.
        QTest::newRow("aside before the owl exists") << QStringList{"not ready", "aside", "ready", "update"}
                                                     << QStringList{"leave"} << true;
        QTest::newRow("aside and back before it exists") << QStringList{"not ready", "aside", "unaside", "ready", "update"}
                                                         << QStringList{} << false;
    }
    void moves()
    {
        QFETCH(QStringList, steps);
        QStringList moves;
        // Starts true, so a row without "not ready" begins with an owl that exists.
        bool ready = true;
        PetPresence presence({[&] { moves.append(QStringLiteral("leave")); },
                              [&] { moves.append(QStringLiteral("return")); }, [&] { return ready; }});
        for (const QString &step : steps) {
            if (step == QLatin1String("hide"))
                presence.setHidden(true);
            else if (step == QLatin1String("show"))
                presence.setHidden(false);
            else if (step == QLatin1String("aside"))
                presence.setSteppedAside(true);
            else if (step == QLatin1String("unaside"))
                presence.setSteppedAside(false);
            else if (step == QLatin1String("not ready"))
                ready = false;
            else if (step == QLatin1String("ready"))
                ready = true;
            else if (step == QLatin1String("update"))
                presence.update();
        }
        // QTEST compares with the current row's value in the named column.
        QTEST(moves, "moves");
        QTEST(presence.offScreen(), "offScreen");
    }
};

QTEST_GUILESS_MAIN(TestPetPresence)
#include "tst_petpresence.moc"
