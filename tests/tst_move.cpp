/*
 * Pins the table of moves: the position of a move in allCases(), its raw value, its title and its
 * picture files, and the way back from raw value to move. Raw values are matched exactly, so a
 * near miss gives no move at all. Adding, reordering or renaming a move means changing the rows
 * here too.
 */
#include "core/settings/move.h"

#include <QTest>

class TestMove : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void table_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("frames");
        QTest::newRow("idle") << 0 << "idle" << "Idle"
                              << QStringList{"idle.webp", "idle-happy3.png", "idle-playful1.png", "idle-relaxed.png"};
        QTest::newRow("walk") << 1 << "walk" << "Walk"
                              << QStringList{"walking.webp", "walking-1.webp", "walking-left-left.webp",
                                             "walking-left-right.webp"};
        QTest::newRow("think") << 2 << "think" << "Think" << QStringList{"thinking.webp"};
        // Here the title is not just the raw value with a capital, which is why "Coach" serves
        // below as a title that must not be read as a raw value.
        QTest::newRow("coaching") << 3 << "coaching" << "Coach" << QStringList{"coaching.webp"};
        QTest::newRow("happy") << 4 << "happy" << "Happy" << QStringList{"idle-excited.png", "idle-happy3.png"};
        QTest::newRow("surprised") << 5 << "surprised" << "Surprised" << QStringList{"idle_surprised04.png"};
        QTest::newRow("sad") << 6 << "sad" << "Sad" << QStringList{"sad.webp", "idle-small-sad-01.png"};
    }
    void table()
    {
        QFETCH(int, index);
        QFETCH(QString, raw);
        QFETCH(QString, title);
        QFETCH(QStringList, frames);
        // Checked before at(index), so a shorter list fails here instead of being read past its
        // end, and a move added without a row is noticed.
        QCOMPARE(Moves::allCases().size(), 7);
        const Move move = Moves::allCases().at(index);
        QCOMPARE(Moves::rawValue(move), raw);
        QCOMPARE(Moves::title(move), title);
        // The lists are compared in order, so swapping two files of a move fails as well.
        QCOMPARE(Moves::frames(move), frames);
        QCOMPARE(Moves::fromRawValue(raw), std::optional<Move>(move));
    }

    void unknownRawValues_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("capitalised") << "Walk";
        QTest::newRow("empty") << "";
        QTest::newRow("title not raw") << "Coach";
        QTest::newRow("padded") << " idle";
    }
    void unknownRawValues()
    {
        QFETCH(QString, text);
        QVERIFY(!Moves::fromRawValue(text).has_value());
    }
};

QTEST_APPLESS_MAIN(TestMove)
#include "tst_move.moc"
