/*
 * Checks how settings are read from JSON and written back, with literal documents for the rules
 * and round trips for the rest. Each row hands one document to SettingsDocument::read, and
 * describe() flattens the result into a line of text, so one comparison covers every field.
 * Rejected documents are covered twice: once for giving no settings at all, once for the reason
 * reported through the second argument. Long documents come from documentWithSteps, which uses the
 * writer itself, so the limit tests depend on write() as well.
 */
#include "core/settings/settingsdocument.h"

#include <QTest>

#include <limits>

namespace {

// Default settings come out as "45/180/280/6 [idle:12 think:6 happy:6 idle:12]", and an empty
// sequence as "[]". The steps go in last because a percent sign in an earlier argument could be
// taken for a place marker by a later arg().
QString describe(const Settings &s)
{
    QStringList steps;
    for (const Step &step : s.steps)
        steps.append(Moves::rawValue(step.move) + QLatin1Char(':') + QString::number(step.seconds));
    return QStringLiteral("%1/%2/%3/%4 [%5]")
        .arg(s.sitAfter)
        .arg(s.sleepAfter)
        .arg(s.petSize)
        .arg(s.idleFrameInterval)
        .arg(steps.join(QLatin1Char(' ')));
}

// Spelled out instead of being built from Settings(), so a changed default makes the tests fail
// rather than change the expectation with it.
const QString kDefaults = QStringLiteral("45/180/280/6 [idle:12 think:6 happy:6 idle:12]");

// A document whose sequence has `count` steps, in the writer's own form.
QByteArray documentWithSteps(qsizetype count)
{
    Settings s;
    // A default Settings already holds four steps; left in, they would make every count four too
    // high.
    s.steps.clear();
    // Moves repeat every seven steps while the seconds keep growing: step 0 lasts 1 second, and
    // step 7 has the same move but lasts 8. No two steps are equal, so a dropped or swapped one
    // shows. The list of moves must have at least seven entries.
    for (qsizetype i = 0; i < count; ++i)
        s.steps.append(Step{Moves::allCases().at(i % 7), 1 + i});
    return SettingsDocument::write(s);
}

} // namespace

class TestSettingsDocument : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A readable document and the settings it yields (before normalisation); an empty
    // expectation means the whole document is rejected.
    void read_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");

        QTest::newRow("empty object: all defaults") << QByteArray("{}") << kDefaults;
        QTest::newRow("every key, any order")
            << QByteArray(R"({"steps":[{"seconds":3,"move":"walk"}],"idleFrameInterval":2,"petSize":300,)"
                          R"("sleepAfter":90,"sitAfter":10})")
            << "10/90/300/2 [walk:3]";
        // Zero is a value like any other here: it is kept, and not taken for a missing key. The
        // two absent keys and the sequence get their defaults.
        QTest::newRow("only sitAfter and sleepAfter 0") << QByteArray(R"({"sitAfter":0,"sleepAfter":0})")
                                                        << "0/0/280/6 [idle:12 think:6 happy:6 idle:12]";
        // Null counts as absent for a top-level key. Inside a step it does not: a null move or
        // null seconds rejects the document, as rows further down show.
        QTest::newRow("null petSize takes its default, others still read")
            << QByteArray(R"({"petSize":null,"sitAfter":7})") << "7/180/280/6 [idle:12 think:6 happy:6 idle:12]";
        QTest::newRow("null steps: default sequence") << QByteArray(R"({"steps":null})") << kDefaults;
        // An empty list is a sequence in its own right, unlike null or a missing key, which bring
        // back the four default steps.
        QTest::newRow("empty steps kept empty") << QByteArray(R"({"steps":[]})") << "45/180/280/6 []";
        // Names match by exact case, so "Walk" is as unknown as the empty string. Both become idle
        // and keep their seconds, whereas a move that is not a string rejects the document.
        QTest::newRow("unknown move string reads as idle")
            << QByteArray(R"({"steps":[{"move":"Walk","seconds":4},{"move":"","seconds":2}]})")
            << "45/180/280/6 [idle:4 idle:2]";
        QTest::newRow("zero and negative seconds kept")
            << QByteArray(R"({"steps":[{"move":"sad","seconds":0},{"move":"think","seconds":-3}]})")
            << "45/180/280/6 [sad:0 think:-3]";
        QTest::newRow("extra keys ignored")
            << QByteArray(R"({"colour":"blue","steps":[{"move":"happy","seconds":5,"note":1}]})")
            << "45/180/280/6 [happy:5]";
        // These need exact integer reading. A double has 53 significant bits and would round
        // 9223372036854775807 up to 9223372036854775808.
        QTest::newRow("largest and smallest 64-bit integers")
            << QByteArray(R"({"sitAfter":9223372036854775807,"sleepAfter":-9223372036854775808})")
            << "9223372036854775807/-9223372036854775808/280/6 [idle:12 think:6 happy:6 idle:12]";
        QTest::newRow("surrounding white space") << QByteArray(" \n{ \"petSize\" : 400 }\n") << "45/180/400/6 [idle:12 think:6 happy:6 idle:12]";

        QTest::newRow("petSize as a string") << QByteArray(R"({"petSize":"280"})") << QString();
        QTest::newRow("fraction") << QByteArray(R"({"sitAfter":4.5})") << QString();
        // 45.0 and 1e3 are whole in value but not written as integers, and the way they are
        // written decides. Reading numbers as doubles would lose that difference.
        QTest::newRow("integral fraction") << QByteArray(R"({"sitAfter":45.0})") << QString();
        QTest::newRow("exponent") << QByteArray(R"({"sitAfter":1e3})") << QString();
        QTest::newRow("boolean") << QByteArray(R"({"idleFrameInterval":true})") << QString();
        QTest::newRow("beyond signed 64-bit") << QByteArray(R"({"sitAfter":9223372036854775808})") << QString();
        // This is 2 to the power 64, which would wrap round to 0 if overflow went unnoticed; the
        // row before it would wrap to the most negative value.
        QTest::newRow("beyond unsigned 64-bit") << QByteArray(R"({"sitAfter":18446744073709551616})") << QString();
        QTest::newRow("below signed 64-bit") << QByteArray(R"({"sitAfter":-9223372036854775809})") << QString();
        // One bad step rejects the whole document, even though the step before it is sound; no
        // partial sequence is returned.
        QTest::newRow("step without seconds")
            << QByteArray(R"({"steps":[{"move":"walk","seconds":3},{"move":"walk"}]})") << QString();
        QTest::newRow("step without move") << QByteArray(R"({"steps":[{"seconds":3}]})") << QString();
        QTest::newRow("move is a number") << QByteArray(R"({"steps":[{"move":3,"seconds":3}]})") << QString();
        QTest::newRow("move is null") << QByteArray(R"({"steps":[{"move":null,"seconds":3}]})") << QString();
        QTest::newRow("seconds is a string") << QByteArray(R"({"steps":[{"move":"walk","seconds":"3"}]})") << QString();
        QTest::newRow("seconds is null") << QByteArray(R"({"steps":[{"move":"walk","seconds":null}]})") << QString();
        QTest::newRow("step is not an object") << QByteArray(R"({"steps":["walk"]})") << QString();
        QTest::newRow("steps is an object") << QByteArray(R"({"steps":{"move":"walk","seconds":3}})") << QString();
        QTest::newRow("top level array") << QByteArray("[]") << QString();
        QTest::newRow("top level number") << QByteArray("280") << QString();
        QTest::newRow("truncated") << QByteArray(R"({"petSize":280)") << QString();
        QTest::newRow("empty file") << QByteArray() << QString();
        QTest::newRow("trailing garbage") << QByteArray(R"({"petSize":280} x)") << QString();
        // The byte FF cannot occur in UTF-8. It is written as an escape in an ordinary literal
        // because a raw string would keep the backslash and letters as text.
        QTest::newRow("invalid UTF-8 in a move") << QByteArray("{\"steps\":[{\"move\":\"w\xff\",\"seconds\":1}]}")
                                                 << QString();
    }
    void read()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const std::optional<Settings> result = SettingsDocument::read(json);
        // An empty string can stand for rejection because describe() puts slashes and brackets
        // into each result and so does not return one.
        if (expected.isEmpty()) {
            // value_or supplies default settings when there is no result, so the message can be
            // built without reading an empty optional.
            QVERIFY2(!result.has_value(), qPrintable(describe(result.value_or(Settings()))));
            return;
        }
        QVERIFY(result.has_value());
        QCOMPARE(describe(*result), expected);
    }

    // Why a document is not read, in the words the settings panel shows; the first fault found.
    void whyNotRead_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("why");
        QTest::newRow("not JSON") << QByteArray("{\"petSize\":") << QStringLiteral("it is not JSON");
        // The length is given because the first byte is zero; without it the text would end there
        // and the row would repeat the empty file.
        QTest::newRow("binary noise") << QByteArray("\x00\xff\xfe", 3) << QStringLiteral("it is not JSON");
        QTest::newRow("empty file") << QByteArray() << QStringLiteral("it is not JSON");
        QTest::newRow("an array") << QByteArray("[1,2]") << QStringLiteral("it does not hold a JSON object");
        QTest::newRow("petSize as a string")
            << QByteArray(R"({"petSize":"280"})") << QStringLiteral("\u201cpetSize\u201d is not a whole number");
        QTest::newRow("fraction") << QByteArray(R"({"sitAfter":4.5})")
                                  << QStringLiteral("\u201csitAfter\u201d is not a whole number");
        QTest::newRow("boolean") << QByteArray(R"({"idleFrameInterval":true})")
                                 << QStringLiteral("\u201cidleFrameInterval\u201d is not a whole number");
        QTest::newRow("beyond signed 64-bit") << QByteArray(R"({"sleepAfter":9223372036854775808})")
                                              << QStringLiteral("\u201csleepAfter\u201d is too large");
        QTest::newRow("the first fault found")
            << QByteArray(R"({"sitAfter":"soon","petSize":"big"})")
            << QStringLiteral("\u201csitAfter\u201d is not a whole number");
        QTest::newRow("steps an object") << QByteArray(R"({"steps":{"move":"walk"}})")
                                         << QStringLiteral("\u201csteps\u201d is not a list");
        // The message spells out 500 while the document is sized from kMaxSteps, so changing the
        // constant without the wording, or the other way round, fails here.
        QTest::newRow("more steps than a file may hold")
            << documentWithSteps(SettingsDocument::kMaxSteps + 1) << QStringLiteral("it has more than 500 steps");
        // Steps are counted from 1 in messages: the number 7 is at index 1 and is reported as step
        // 2.
        QTest::newRow("a step that is a number")
            << QByteArray(R"({"steps":[{"move":"walk","seconds":3},7]})") << QStringLiteral("step 2 is not an object");
        QTest::newRow("a step without seconds")
            << QByteArray(R"({"steps":[{"move":"walk","seconds":3},{"move":"walk"}]})")
            << QStringLiteral("step 2 has no \u201cseconds\u201d");
        QTest::newRow("a step without a move") << QByteArray(R"({"steps":[{"seconds":3}]})")
                                               << QStringLiteral("step 1 has no \u201cmove\u201d");
        QTest::newRow("a move that is a number") << QByteArray(R"({"steps":[{"move":3,"seconds":3}]})")
                                                 << QStringLiteral("step 1: \u201cmove\u201d is not text");
        QTest::newRow("seconds as text") << QByteArray(R"({"steps":[{"move":"sad","seconds":"4"}]})")
                                         << QStringLiteral("step 1: \u201cseconds\u201d is not a whole number");
    }
    void whyNotRead()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, why);
        // Starts from a text that no row expects, so a reader that rejects a document without
        // giving a reason is noticed.
        QString said = QStringLiteral("unchanged");
        QVERIFY(!SettingsDocument::read(json, &said).has_value());
        QCOMPARE(said, why);
    }

    // The longest sequence a file may hold reads back whole; one step more and the file is as
    // good as unreadable, so the owl keeps its settings.
    void stepLimit_data()
    {
        // With the limit at 500 the rows try 499, 500, 501 and 10000 steps, so both sides of the
        // boundary are covered.
        QTest::addColumn<qsizetype>("steps");
        QTest::addColumn<bool>("read");
        QTest::newRow("one below the limit") << SettingsDocument::kMaxSteps - 1 << true;
        QTest::newRow("at the limit") << SettingsDocument::kMaxSteps << true;
        QTest::newRow("one past the limit") << SettingsDocument::kMaxSteps + 1 << false;
        QTest::newRow("far past the limit") << SettingsDocument::kMaxSteps * 20 << false;
    }
    void stepLimit()
    {
        QFETCH(qsizetype, steps);
        QFETCH(bool, read);
        const QByteArray document = documentWithSteps(steps);
        const std::optional<Settings> result = SettingsDocument::read(document);
        QCOMPARE(result.has_value(), read);
        if (read) {
            QCOMPARE(result->steps.size(), steps);
            // The document came from the writer, so writing the result again must give the same
            // bytes; this checks every move and duration, not just the count.
            QCOMPARE(SettingsDocument::write(*result), document);
        }
    }

    void writesDefaultsCompactInDeclaredOrder()
    {
        // Compares exact bytes: no white space, and the keys in this order. QJsonObject keeps its
        // keys sorted and would put idleFrameInterval first, so its own output would not pass.
        QCOMPARE(SettingsDocument::write(Settings()),
                 QByteArray(R"({"sitAfter":45,"sleepAfter":180,"petSize":280,"idleFrameInterval":6,)"
                            R"("steps":[{"move":"idle","seconds":12},{"move":"think","seconds":6},)"
                            R"({"move":"happy","seconds":6},{"move":"idle","seconds":12}]})"));
    }

    void roundTripsEveryMove_data()
    {
        QTest::addColumn<int>("move");
        QTest::addColumn<qint64>("seconds");
        // Walks the full list of moves, so one added later is covered without a new row. The
        // 64-bit maximum shows that durations pass through both directions without being rounded.
        for (Move move : Moves::allCases()) {
            QTest::addRow("%s 1", qPrintable(Moves::rawValue(move))) << int(move) << qint64(1);
            QTest::addRow("%s max", qPrintable(Moves::rawValue(move)))
                << int(move) << std::numeric_limits<qint64>::max();
        }
        // Neither writing nor reading raises a negative duration; that is left to other code.
        QTest::newRow("negative") << int(Move::Sad) << qint64(-3);
    }
    void roundTripsEveryMove()
    {
        QFETCH(int, move);
        QFETCH(qint64, seconds);
        Settings s;
        s.steps = {Step{Move(move), seconds}};
        // Differs from the default of 280, so settings that quietly fell back to defaults would
        // not compare equal.
        s.petSize = 512;
        const std::optional<Settings> back = SettingsDocument::read(SettingsDocument::write(s));
        QVERIFY(back.has_value());
        QCOMPARE(describe(*back), describe(s));
    }
};

// Runs without any application object, so nothing tested here may come to need an event loop.
QTEST_APPLESS_MAIN(TestSettingsDocument)
#include "tst_settingsdocument.moc"
