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
        QTest::addColumn<bool>("away");
        QTest::newRow("put away") << QStringList{"tuck"} << QStringList{"away"} << true;
        QTest::newRow("put away twice") << QStringList{"tuck", "tuck"} << QStringList{"away"} << true;
        QTest::newRow("put away, back") << QStringList{"tuck", "untuck"} << QStringList{"away", "back"} << false;
        QTest::newRow("aside while put away") << QStringList{"tuck", "aside", "unaside"} << QStringList{"away"} << true;
        QTest::newRow("put away while aside") << QStringList{"aside", "tuck", "untuck"} << QStringList{"away"} << true;
        QTest::newRow("both end") << QStringList{"aside", "tuck", "unaside", "untuck"} << QStringList{"away", "back"}
                                  << false;
        QTest::newRow("aside before the owl exists") << QStringList{"not ready", "aside", "ready", "update"}
                                                     << QStringList{"away"} << true;
        QTest::newRow("aside and back before it exists") << QStringList{"not ready", "aside", "unaside", "ready", "update"}
                                                         << QStringList{} << false;
    }
    void moves()
    {
        QFETCH(QStringList, steps);
        QStringList moves;
        bool ready = true;
        PetPresence presence({[&] { moves.append(QStringLiteral("away")); },
                              [&] { moves.append(QStringLiteral("back")); }, [&] { return ready; }});
        for (const QString &step : steps) {
            if (step == QLatin1String("tuck"))
                presence.setTuckedAway(true);
            else if (step == QLatin1String("untuck"))
                presence.setTuckedAway(false);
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
        QTEST(moves, "moves");
        QTEST(presence.away(), "away");
    }
};

QTEST_GUILESS_MAIN(TestPetPresence)
#include "tst_petpresence.moc"
