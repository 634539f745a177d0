/*
 * Plays short scripted histories of saves against a fresh JournalSaveStatus and compares the text
 * it ends on and the number of beeps it asked for. A data row is a list of words; replay() turns
 * them, in order, into calls on one status object, so what an earlier step left behind shapes what
 * a later one does. The expected texts come from the class's own static functions, which lets the
 * wording change without touching the table.
 */
#include "core/journal/journalsavestatus.h"

#include <QTest>

namespace {

using Outcome = BackgroundFileWriter::Outcome;

// One thing that happens to the journal's saves, written as a short word: "save 2" (save 2
// asked for), "wrote 2", "failed 2", "refused 2" (its write ended so), "full" (input refused),
// "stalled", "kept 2" (written, the file's earlier contents kept aside as "old.json").
using Steps = QStringList;

struct Replay {
    QString text;
    int beeps = 0;
};

// The text is read once, after the last step, while beeps add up along the way. A row therefore
// says nothing about the text between its steps; a history that matters halfway needs a row that
// stops there.
Replay replay(const Steps &steps)
{
    JournalSaveStatus status;
    Replay result;
    for (const QString &step : steps) {
        const QStringList words = step.split(u' ');
        // "full" and "stalled" carry no number: value(1) then gives an empty string and the
        // sequence is 0, which their branches don't use.
        const quint64 sequence = words.value(1).toULongLong();
        // Success is the starting point: "wrote" has no branch of its own, and "kept" is a
        // successful write with two more fields filled in.
        Outcome outcome = Outcome::of(true);
        if (words.first() == QLatin1String("save")) {
            status.submitted(sequence);
            continue;
        }
        if (words.first() == QLatin1String("full")) {
            status.refused(false);
            continue;
        }
        if (words.first() == QLatin1String("stalled")) {
            status.stalled();
            continue;
        }
        if (words.first() == QLatin1String("failed"))
            outcome = Outcome::of(false);
        else if (words.first() == QLatin1String("refused"))
            outcome = Outcome::refused(QStringLiteral("locked"));
        else if (words.first() == QLatin1String("kept")) {
            outcome.setAside = QStringLiteral("/data/old.json");
            outcome.setAsideReason = QStringLiteral("Changed elsewhere");
        }
        if (status.finished(sequence, outcome))
            ++result.beeps;
    }
    result.text = status.text();
    return result;
}

} // namespace

class TestJournalSaveStatus : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void statusFollowsTheNewestWrite_data()
    {
        QTest::addColumn<Steps>("steps");
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("beeps");
        const QString initial = JournalSaveStatus::initialText();
        const QString saved = JournalSaveStatus::savedText();
        const QString failed = JournalSaveStatus::failedText();
        const QString kept = JournalSaveStatus::keptAsideText(QStringLiteral("Changed elsewhere"),
                                                              QStringLiteral("/data/old.json"));
        QTest::newRow("nothing saved yet") << Steps{} << initial << 0;
        QTest::newRow("asked, not written yet") << Steps{"save 1"} << initial << 0;
        QTest::newRow("the newest on disk") << Steps{"save 1", "wrote 1"} << saved << 0;
        // Save 2 is the newest and has not ended, so the end of write 1 must not claim that the
        // journal is saved.
        QTest::newRow("an older write done, the newest still being written")
            << Steps{"save 1", "save 2", "wrote 1"} << initial << 0;
        QTest::newRow("an older write done while the newest stalls")
            << Steps{"save 1", "stalled", "save 2", "wrote 1"} << JournalSaveStatus::stalledText() << 0;
        QTest::newRow("older, then the newest") << Steps{"save 1", "save 2", "wrote 1", "wrote 2"} << saved << 0;
        QTest::newRow("saved, then a newer one under way")
            << Steps{"save 1", "wrote 1", "save 2", "save 3", "wrote 2"} << saved << 0;
        QTest::newRow("failed") << Steps{"save 1", "failed 1"} << failed << 1;
        QTest::newRow("refused by the store") << Steps{"save 1", "refused 1"} << failed << 1;
        // Failure 1 beeps, failure 2 continues the run in silence, write 3 ends the run, and
        // failure 4 starts another: 2 beeps.
        QTest::newRow("one beep a run of failures")
            << Steps{"save 1", "failed 1", "save 2", "failed 2", "save 3", "wrote 3", "save 4", "failed 4"}
            << failed << 2;
        QTest::newRow("failed, then the newest on disk") << Steps{"save 1", "failed 1", "save 2", "wrote 2"} << saved << 1;
        // The refused input came after save 1, so write 1 does not contain it and must not replace
        // the message. In the next row save 2 comes after the refusal, and its write does.
        QTest::newRow("a refusal after the newest save stays")
            << Steps{"save 1", "full", "wrote 1"} << JournalSaveStatus::fullText() << 0;
        QTest::newRow("a newer save after a refusal says saved")
            << Steps{"save 1", "full", "save 2", "wrote 1", "wrote 2"} << saved << 0;
        QTest::newRow("a copy kept aside is named") << Steps{"save 1", "kept 1"} << kept << 0;
        // The outcome of write 2 names no file. The status has to remember the one from write 1
        // until the newest write ends.
        QTest::newRow("a copy kept by an older write is named by the newest")
            << Steps{"save 1", "save 2", "kept 1", "wrote 2"} << kept << 0;
        QTest::newRow("named once, then saved")
            << Steps{"save 1", "kept 1", "save 2", "wrote 2"} << saved << 0;
    }
    void statusFollowsTheNewestWrite()
    {
        QFETCH(Steps, steps);
        QFETCH(QString, status);
        QFETCH(int, beeps);
        const Replay result = replay(steps);
        QCOMPARE(result.text, status);
        QCOMPARE(result.beeps, beeps);
    }
};

QTEST_GUILESS_MAIN(TestJournalSaveStatus)
#include "tst_journalsavestatus.moc"
