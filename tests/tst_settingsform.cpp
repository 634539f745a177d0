/*
 * Covers the rules between what is typed or dragged in the settings panel and the Settings that
 * are stored. Text is parsed strictly, and what happens to text that fails depends on the field: a
 * duration becomes 1 second, while a threshold takes its default or the nearest end of its range.
 * savedSettings combines two threshold texts, two slider values and the existing steps into one
 * result. The row operations edit a list of steps in place and report whether they changed it.
 * Sequences are written as "move:seconds" text, which TestSteps turns into steps and back.
 */
#include "core/settings/settingsdocument.h"
#include "core/settings/settingsform.h"

#include "support/steps.h"

#include <QTest>

#include <limits>

namespace {

// The ends of the 64-bit range, 9223372036854775807 and -9223372036854775808. The lower one comes
// from numeric_limits because its digits alone, before the minus is applied, do not fit a signed
// 64-bit literal.
constexpr qint64 kMax = std::numeric_limits<qint64>::max();
constexpr qint64 kMin = std::numeric_limits<qint64>::min();

} // namespace

class TestSettingsForm : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parseInteger_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("parses");
        // Compared only in rows that parse; the 0 in the others just fills the column.
        QTest::addColumn<qint64>("value");

        // The ll suffix is needed: Qt Test checks each value's type against its column when the
        // row is built, and a plain 0 is an int, not a qint64.
        QTest::newRow("0") << QStringLiteral("0") << true << 0ll;
        QTest::newRow("-5") << QStringLiteral("-5") << true << -5ll;
        QTest::newRow("+8") << QStringLiteral("+8") << true << 8ll;
        QTest::newRow("leading zeros") << QStringLiteral("007") << true << 7ll;
        QTest::newRow("64-bit maximum") << QStringLiteral("9223372036854775807") << true << kMax;
        QTest::newRow("64-bit minimum") << QStringLiteral("-9223372036854775808") << true << kMin;
        // Parsing gives no value for a number out of range; it neither wraps nor stops at the
        // limit. The callers decide what such a number means, and they differ: see the durations
        // and the thresholds below.
        QTest::newRow("one past the maximum") << QStringLiteral("9223372036854775808") << false << 0ll;
        QTest::newRow("one past the minimum") << QStringLiteral("-9223372036854775809") << false << 0ll;
        QTest::newRow("far past the maximum") << QStringLiteral("99999999999999999999999") << false << 0ll;
        QTest::newRow("letters") << QStringLiteral("abc") << false << 0ll;
        QTest::newRow("empty") << QString() << false << 0ll;
        // QString::toLongLong skips white space at both ends and would accept this row and the
        // next, so parsing needs a stricter check than that call alone.
        QTest::newRow("leading space") << QStringLiteral(" 7") << false << 0ll;
        QTest::newRow("trailing space") << QStringLiteral("7 ") << false << 0ll;
        // A sign has to be followed directly by at least one digit, and there can be just one
        // sign.
        QTest::newRow("sign alone") << QStringLiteral("-") << false << 0ll;
        QTest::newRow("two signs") << QStringLiteral("+-3") << false << 0ll;
        QTest::newRow("space after sign") << QStringLiteral("- 3") << false << 0ll;
        QTest::newRow("fraction") << QStringLiteral("2.5") << false << 0ll;
        QTest::newRow("digit then letter") << QStringLiteral("12a") << false << 0ll;
        QTest::newRow("hex") << QStringLiteral("0x10") << false << 0ll;
        QTest::newRow("exponent") << QStringLiteral("1e3") << false << 0ll;
        QTest::newRow("thousands separator") << QStringLiteral("1,000") << false << 0ll;
        // QChar::isDigit is true for this character and for the full-width one below it, so a
        // check for digits has to be limited to 0 to 9.
        QTest::newRow("other script's digits") << QStringLiteral("\u0663") << false << 0ll;
        QTest::newRow("full-width digits") << QStringLiteral("\uff17") << false << 0ll;
    }
    void parseInteger()
    {
        QFETCH(QString, text);
        QFETCH(bool, parses);
        QFETCH(qint64, value);
        const std::optional<qint64> parsed = SettingsForm::parseInteger(text);
        QCOMPARE(parsed.has_value(), parses);
        // The optional may be read only when it holds a value, which the comparison before it has
        // made certain for these rows.
        if (parses)
            QCOMPARE(*parsed, value);
    }

    // A committed duration: what does not parse, and what is below 1, lasts 1 second.
    void secondsFrom_data()
    {
        // The table separates three cases: text that is no number gives 1, a number below 1 is
        // raised to 1, and the rest is kept up to the 64-bit maximum.
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("seconds");

        QTest::newRow("0") << QStringLiteral("0") << 1ll;
        QTest::newRow("-5") << QStringLiteral("-5") << 1ll;
        QTest::newRow("abc") << QStringLiteral("abc") << 1ll;
        QTest::newRow("empty") << QString() << 1ll;
        // Gives 1 and not 7, because the space makes the text unparsable; nothing is trimmed
        // first.
        QTest::newRow("leading space") << QStringLiteral(" 7") << 1ll;
        QTest::newRow("+8") << QStringLiteral("+8") << 8ll;
        QTest::newRow("64-bit maximum") << QStringLiteral("9223372036854775807") << kMax;
        // Too large a number counts as unparsable here and drops to 1 second. A threshold with the
        // same text goes to the top of its range instead.
        QTest::newRow("one past the maximum") << QStringLiteral("9223372036854775808") << 1ll;
        QTest::newRow("64-bit minimum") << QStringLiteral("-9223372036854775808") << 1ll;
    }
    void secondsFrom()
    {
        QFETCH(QString, text);
        QFETCH(qint64, seconds);
        QCOMPARE(SettingsForm::secondsFrom(text), seconds);
    }

    void readOut_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("text");

        QTest::newRow("whole") << 6.0 << QStringLiteral("sec") << QStringLiteral("6 sec");
        // Halves go up, as std::round does it. Rounding to the nearest even number, as printf does
        // with an exact half, would show 2.
        QTest::newRow("half rounds up") << 2.5 << QStringLiteral("sec") << QStringLiteral("3 sec");
        QTest::newRow("just below a half") << 300.49 << QStringLiteral("px") << QStringLiteral("300 px");
        QTest::newRow("above a half") << 400.6 << QStringLiteral("px") << QStringLiteral("401 px");
        // 40060 hundredths are 400.6, shown as 401, so the text agrees with the whole size that
        // saving this value gives.
        QTest::newRow("hundredths of the size slider") << 40060 / 100.0 << QStringLiteral("px")
                                                       << QStringLiteral("401 px");
        // Adding a half and rounding down would turn -2.5 into -2; the expected -3 rules that
        // method out.
        QTest::newRow("a half below zero goes away from zero") << -2.5 << QStringLiteral("sec")
                                                               << QStringLiteral("-3 sec");
        QTest::newRow("size range top") << 520.0 << QStringLiteral("px") << QStringLiteral("520 px");
    }
    void readOut()
    {
        QFETCH(double, value);
        QFETCH(QString, unit);
        QFETCH(QString, text);
        QCOMPARE(SettingsForm::readOut(value, unit), text);
    }

    // The two thresholds as "Save" stores them.
    void thresholds_data()
    {
        QTest::addColumn<QString>("sitText");
        QTest::addColumn<QString>("sleepText");
        QTest::addColumn<qint64>("sitAfter");
        QTest::addColumn<qint64>("sleepAfter");

        QTest::newRow("both empty") << QString() << QString() << 45ll << 180ll;
        // The empty sleep text means the default of 180, but sleep has to come after sit, so it is
        // raised to 200 + 1 = 201.
        QTest::newRow("sit 200, sleep empty") << QStringLiteral("200") << QString() << 200ll << 201ll;
        // Sit wins when the two conflict: 45 stays and the typed 30 becomes 46.
        QTest::newRow("sleep before sit") << QStringLiteral("45") << QStringLiteral("30") << 45ll << 46ll;
        QTest::newRow("sit 0") << QStringLiteral("0") << QString() << 1ll << 180ll;
        // Sit is raised to its lowest value, 1, before sleep is compared with it, so a sleep of 0
        // ends at 2 and not at 1.
        QTest::newRow("sit -7, sleep 0") << QStringLiteral("-7") << QStringLiteral("0") << 1ll << 2ll;
        // With its space the text is no number, so sit takes the default 45, not 50 and not the
        // lowest value.
        QTest::newRow("sit after a leading space") << QStringLiteral(" 50") << QString() << 45ll << 180ll;
        QTest::newRow("sit letters") << QStringLiteral("soon") << QStringLiteral("300") << 45ll << 300ll;
        // The default of 180 already comes after 10 and is used as it is; the step to sit + 1
        // applies only where sleep would not be later than sit.
        QTest::newRow("sleep letters, low sit") << QStringLiteral("10") << QStringLiteral("later") << 10ll << 180ll;
        QTest::newRow("sleep equal to sit") << QStringLiteral("60") << QStringLiteral("60") << 60ll << 61ll;
        QTest::newRow("sit and sleep with signs") << QStringLiteral("+20") << QStringLiteral("+90") << 20ll << 90ll;
        // The 64-bit top: sit is kept one below it, so sleep still comes after it.
        QTest::newRow("sit at the maximum, sleep empty")
            << QStringLiteral("9223372036854775807") << QString() << kMax - 1 << kMax;
        // The typed 5 lies before sit, so sleep becomes sit + 1. That sum fits because sit was
        // first lowered to one below the maximum.
        QTest::newRow("sit at the maximum, sleep 5")
            << QStringLiteral("9223372036854775807") << QStringLiteral("5") << kMax - 1 << kMax;
        QTest::newRow("sit and sleep at the maximum")
            << QStringLiteral("9223372036854775807") << QStringLiteral("9223372036854775807") << kMax - 1 << kMax;
        // The highest sit that is stored unchanged.
        QTest::newRow("sit one below the maximum")
            << QStringLiteral("9223372036854775806") << QString() << kMax - 1 << kMax;
        // Numbers beyond the 64-bit range are as large (or small) as a threshold may be, never
        // the default.
        QTest::newRow("sit one past the maximum is kept at the top")
            << QStringLiteral("9223372036854775808") << QString() << kMax - 1 << kMax;
        QTest::newRow("sit far past the maximum is kept at the top")
            << QStringLiteral("99999999999999999999999") << QStringLiteral("300") << kMax - 1 << kMax;
        QTest::newRow("sit with a sign far past the maximum")
            << QStringLiteral("+99999999999999999999") << QString() << kMax - 1 << kMax;
        // The sign decides which end is meant: too far below zero gives the lowest sit, 1, and not
        // the default 45. Overflow therefore has to be told apart from text that is no number.
        QTest::newRow("sit one past the minimum is the lowest")
            << QStringLiteral("-9223372036854775809") << QString() << 1ll << 180ll;
        QTest::newRow("sit far past the minimum is the lowest")
            << QStringLiteral("-99999999999999999999") << QStringLiteral("0") << 1ll << 2ll;
        // The typed value is beyond the range, so sleep takes the top, while sit keeps its 200
        // because it is already below that.
        QTest::newRow("sleep one past the maximum is the top")
            << QStringLiteral("200") << QStringLiteral("9223372036854775808") << 200ll << kMax;
        QTest::newRow("sleep far past the maximum is the top")
            << QStringLiteral("45") << QStringLiteral("123456789012345678901234567890") << 45ll << kMax;
        QTest::newRow("sleep far past the minimum is just after sit")
            << QStringLiteral("200") << QStringLiteral("-99999999999999999999") << 200ll << 201ll;
        // Length alone does not make a number too large: the letter in one text and the trailing
        // space in the other make both invalid, so both defaults apply.
        QTest::newRow("many digits with a letter are still no number")
            << QStringLiteral("99999999999999999999x") << QStringLiteral("99999999999999999999 ") << 45ll << 180ll;
    }
    void thresholds()
    {
        QFETCH(QString, sitText);
        QFETCH(QString, sleepText);
        QFETCH(qint64, sitAfter);
        QFETCH(qint64, sleepAfter);
        // The slider values stay at their defaults, so only the two texts vary from row to row.
        const Settings saved = SettingsForm::savedSettings(Settings(), sitText, sleepText, 280, 6);
        QCOMPARE(saved.sitAfter, sitAfter);
        QCOMPARE(saved.sleepAfter, sleepAfter);
        // Holds for all rows whatever the table says, so a row added with a wrong expectation
        // cannot hide a broken order.
        QVERIFY(saved.sleepAfter > saved.sitAfter);
    }

    // Sit + 1 would overflow a signed 64-bit number here, which C++ leaves undefined, so the
    // result stops at the maximum and equals sit. savedSettings keeps its strict order by lowering
    // sit to one below the maximum first.
    void sleepAfterFromASitAtTheTop()
    {
        // A caller holding a sit threshold at the very top does not overflow either.
        QCOMPARE(SettingsForm::sleepAfterFrom(QString(), kMax), kMax);
        QCOMPARE(SettingsForm::sleepAfterFrom(QStringLiteral("3"), kMax), kMax);
    }

    // The sliders made whole, and the steps, as "Save" stores them.
    void sliderValuesAndSteps_data()
    {
        QTest::addColumn<double>("size");
        QTest::addColumn<double>("interval");
        QTest::addColumn<QString>("steps");
        QTest::addColumn<qint64>("petSize");
        QTest::addColumn<qint64>("idleFrameInterval");
        QTest::addColumn<QString>("savedSteps");

        QTest::newRow("defaults") << 280.0 << 6.0 << QStringLiteral("idle:12 think:6 happy:6 idle:12") << 280ll << 6ll
                                  << QStringLiteral("idle:12 think:6 happy:6 idle:12");
        QTest::newRow("size rounds up") << 400.6 << 12.0 << QStringLiteral("walk:3") << 401ll << 12ll
                                        << QStringLiteral("walk:3");
        // The two sliders round separately: 300.49 goes down to 300, while the half in 2.5 goes up
        // to 3.
        QTest::newRow("size rounds down") << 300.49 << 2.5 << QStringLiteral("walk:3") << 300ll << 3ll
                                          << QStringLiteral("walk:3");
        QTest::newRow("range ends") << 150.0 << 30.0 << QStringLiteral("sad:1") << 150ll << 30ll
                                    << QStringLiteral("sad:1");
        // 600 is brought down to the largest size, 520. 0.2 would round to 0, so it is raised to
        // the smallest interval, 1.
        QTest::newRow("values outside the ranges are kept in them") << 600.0 << 0.2 << QStringLiteral("sad:1")
                                                                    << 520ll << 1ll << QStringLiteral("sad:1");
        // The durations 0 and -3 both become 1 second while 5 is untouched; no step is dropped or
        // moved for having a bad duration.
        QTest::newRow("steps below a second are raised, order and moves kept")
            << 280.0 << 6.0 << QStringLiteral("coaching:0 think:-3 idle:5") << 280ll << 6ll
            << QStringLiteral("coaching:1 think:1 idle:5");
    }
    void sliderValuesAndSteps()
    {
        QFETCH(double, size);
        QFETCH(double, interval);
        QFETCH(QString, steps);
        QFETCH(qint64, petSize);
        QFETCH(qint64, idleFrameInterval);
        QFETCH(QString, savedSteps);
        // The steps pass in through the existing settings, while the sizes and thresholds are
        // separate arguments. The two texts repeat the default thresholds, so they do not affect
        // what is compared.
        Settings settings;
        settings.steps = TestSteps::parse(steps);
        const Settings saved = SettingsForm::savedSettings(settings, QStringLiteral("45"), QStringLiteral("180"),
                                                           size, interval);
        QCOMPARE(saved.petSize, petSize);
        QCOMPARE(saved.idleFrameInterval, idleFrameInterval);
        QCOMPARE(TestSteps::format(saved.steps), savedSteps);
    }

    void rowOperations_data()
    {
        // Rows are counted from 0. "add" does not use the index, and the argument matters only to
        // "move" and "duration".
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("argument");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<QString>("after");

        const QString four = QStringLiteral("idle:12 think:6 happy:6 idle:12");
        const QString five = QStringLiteral("idle:12 think:6 happy:6 idle:12 walk:4");
        // A new step goes to the end of the list and is idle for 10 seconds.
        QTest::newRow("add") << four << "add" << -1 << QString() << true
                             << QStringLiteral("idle:12 think:6 happy:6 idle:12 idle:10");
        QTest::newRow("up on the first row") << four << "up" << 0 << QString() << false << four;
        // Swaps rows 2 and 1, so happy:6 passes think:6. Moving row 1 down, further below, is the
        // same swap and expects the same list.
        QTest::newRow("up on row 2") << four << "up" << 2 << QString() << true
                                     << QStringLiteral("idle:12 happy:6 think:6 idle:12");
        // Index 4 is one past the end of a list of four, as when a row is used after the list has
        // shrunk. The call must change nothing and return false.
        QTest::newRow("up on a stale row") << four << "up" << 4 << QString() << false << four;
        QTest::newRow("down on row 1") << four << "down" << 1 << QString() << true
                                       << QStringLiteral("idle:12 happy:6 think:6 idle:12");
        QTest::newRow("down on the last row") << four << "down" << 3 << QString() << false << four;
        // Needs its own lower bound check: -1 + 1 = 0 is a valid row, so testing just the row
        // below would let this one through.
        QTest::newRow("down on a negative row") << four << "down" << -1 << QString() << false << four;
        QTest::newRow("remove row 2 of five") << five << "remove" << 2 << QString() << true
                                              << QStringLiteral("idle:12 think:6 idle:12 walk:4");
        QTest::newRow("remove the last row") << five << "remove" << 4 << QString() << true << four;
        // The last remaining step cannot be removed, so removal does not leave an empty sequence.
        QTest::newRow("remove the only row") << QStringLiteral("walk:4") << "remove" << 0 << QString() << false
                                             << QStringLiteral("walk:4");
        QTest::newRow("remove a stale row") << four << "remove" << 4 << QString() << false << four;
        QTest::newRow("move coaching") << four << "move" << 1 << QStringLiteral("coaching") << true
                                       << QStringLiteral("idle:12 coaching:6 happy:6 idle:12");
        // Picking the move a row already has counts as no change and returns false, although the
        // row is valid.
        QTest::newRow("move to the move it has") << four << "move" << 1 << QStringLiteral("think") << false << four;
        QTest::newRow("move on a stale row") << four << "move" << 7 << QStringLiteral("sad") << false << four;
        QTest::newRow("duration 0") << four << "duration" << 0 << QStringLiteral("0") << true
                                    << QStringLiteral("idle:1 think:6 happy:6 idle:12");
        QTest::newRow("duration -5") << four << "duration" << 0 << QStringLiteral("-5") << true
                                     << QStringLiteral("idle:1 think:6 happy:6 idle:12");
        // Text that cannot be parsed replaces the old 12 with 1 second; the earlier duration is
        // not kept. The change is reported as true.
        QTest::newRow("duration abc") << four << "duration" << 0 << QStringLiteral("abc") << true
                                      << QStringLiteral("idle:1 think:6 happy:6 idle:12");
        QTest::newRow("duration empty") << four << "duration" << 3 << QString() << true
                                        << QStringLiteral("idle:12 think:6 happy:6 idle:1");
        QTest::newRow("duration with a leading space") << four << "duration" << 1 << QStringLiteral(" 7") << true
                                                       << QStringLiteral("idle:12 think:1 happy:6 idle:12");
        QTest::newRow("duration +8") << four << "duration" << 2 << QStringLiteral("+8") << true
                                     << QStringLiteral("idle:12 think:6 happy:8 idle:12");
        QTest::newRow("duration on a stale row") << four << "duration" << 4 << QStringLiteral("8") << false << four;
    }
    // "+ Add step" stops where a settings file stops: what the panel saves reads back.
    void addStopsAtTheLimit()
    {
        // Two below the limit of a file, so two additions reach it exactly. The existing steps are
        // walk:3, which differs from the idle:10 an addition brings and so shows which step is
        // last.
        QList<Step> steps(SettingsDocument::kMaxSteps - 2, Step{Move::Walk, 3});
        QVERIFY(SettingsForm::canAddStep(steps));
        QVERIFY(SettingsForm::addStep(steps));
        QVERIFY(SettingsForm::addStep(steps));
        QCOMPARE(steps.size(), SettingsDocument::kMaxSteps);
        QCOMPARE(TestSteps::format({steps.last()}), QStringLiteral("idle:10"));
        QVERIFY(!SettingsForm::canAddStep(steps));
        // A refused addition returns false and, as the next line checks, leaves the length as it
        // was.
        QVERIFY(!SettingsForm::addStep(steps));
        QCOMPARE(steps.size(), SettingsDocument::kMaxSteps);
        // Taking one step away makes room again, so the answer depends on the current length and
        // not on having once been full.
        QVERIFY(SettingsForm::removeStep(steps, 0));
        QVERIFY(SettingsForm::canAddStep(steps));
    }

    void rowOperations()
    {
        QFETCH(QString, before);
        QFETCH(QString, operation);
        QFETCH(int, index);
        QFETCH(QString, argument);
        QFETCH(bool, changed);
        QFETCH(QString, after);
        QList<Step> steps = TestSteps::parse(before);
        // Stays true for "add", whose return value is not looked at in this test;
        // addStopsAtTheLimit checks it instead.
        bool result = true;
        if (operation == QLatin1String("add"))
            SettingsForm::addStep(steps);
        else if (operation == QLatin1String("up"))
            result = SettingsForm::moveUp(steps, index);
        else if (operation == QLatin1String("down"))
            result = SettingsForm::moveDown(steps, index);
        else if (operation == QLatin1String("remove"))
            result = SettingsForm::removeStep(steps, index);
        else if (operation == QLatin1String("move"))
            result = SettingsForm::changeMove(steps, index, Moves::fromRawValue(argument).value());
        else if (operation == QLatin1String("duration"))
            result = SettingsForm::changeDuration(steps, index, argument);
        else
            QFAIL("unknown operation");
        // Both the reported result and the list are compared, so an operation that returns false
        // but still alters the list fails on the second check.
        QCOMPARE(result, changed);
        QCOMPARE(TestSteps::format(steps), after);
    }
};

// Creates a QCoreApplication without any GUI, so the form rules tested here have to work without
// widgets or a screen.
QTEST_GUILESS_MAIN(TestSettingsForm)
#include "tst_settingsform.moc"
