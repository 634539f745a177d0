/*
 * Runs the three-way merge of journals over a table of cases. Each row holds the common base, both
 * changed sides and the expected result as short strings, which journal() turns into data. Every
 * row is merged a second time with the sides swapped, and there only success and the number of
 * tasks are compared.
 */
#include "core/journal/notestodomerge.h"

#include <QTest>

namespace {

// Tasks written as "id:text" or "id:text:done", ids as small numbers; a note in front, "|"
// between: "the note|1:seeds|2:berries:done".
NotesTodoData journal(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('|'));
    NotesTodoData data(parts.first());
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QStringList fields = parts.at(i).split(QLatin1Char(':'));
        // The number is padded with zeros to the twelve digits a UUID's last group needs, so 1
        // ends in 000000000001. Equal numbers give equal ids, which lets a task be matched across
        // the separately built journals.
        const QUuid id(QStringLiteral("00000000-0000-4000-8000-%1").arg(fields.at(0).toInt(), 12, 10, QLatin1Char('0')));
        // Any third field ticks the task, whatever it says.
        data.todos.append(TodoItem(id, fields.at(1), fields.size() > 2));
    }
    return data;
}

} // namespace

class TestNotesTodoMerge : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Changes to different things are joined; the same thing changed differently on both
    // sides (or deleted on one and changed on the other) is not. "-" stands for no result.
    void merge_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("ours");
        QTest::addColumn<QString>("theirs");
        QTest::addColumn<QString>("merged");
        const QString base = QStringLiteral("n|1:a|2:b");
        QTest::newRow("nothing changed") << base << base << base << base;
        QTest::newRow("only theirs") << base << base << "m|1:a:done|2:b" << "m|1:a:done|2:b";
        QTest::newRow("only ours") << base << "m|2:b" << base << "m|2:b";
        QTest::newRow("note and a task") << base << "m|1:a|2:b" << "n|1:a|2:b:done" << "m|1:a|2:b:done";
        QTest::newRow("note on both") << base << "m|1:a|2:b" << "o|1:a|2:b" << "-";
        QTest::newRow("note alike on both") << base << "m|1:a|2:b" << "m|1:a|2:b" << "m|1:a|2:b";
        QTest::newRow("two tasks, one each") << base << "n|1:x|2:b" << "n|1:a|2:y" << "n|1:x|2:y";
        QTest::newRow("one task, both") << base << "n|1:x|2:b" << "n|1:y|2:b" << "-";
        // A task counts as one thing: a new text and a new tick on it are not combined.
        QTest::newRow("one task, text and tick") << base << "n|1:x|2:b" << "n|1:a:done|2:b" << "-";
        QTest::newRow("deleted by us, changed by them") << base << "n|2:b" << "n|1:x|2:b" << "-";
        QTest::newRow("deleted by them, changed by us") << base << "n|1:x|2:b" << "n|2:b" << "-";
        QTest::newRow("deleted by both") << base << "n|2:b" << "n|2:b" << "n|2:b";
        QTest::newRow("deleted by them, another added by us") << base << "n|1:a|2:b|3:c" << "n|2:b" << "n|2:b|3:c";
        // Each new task keeps its place after its neighbour: 3 follows 1, and 4 follows 2.
        QTest::newRow("added on both, after their places") << base << "n|1:a|3:c|2:b" << "n|1:a|2:b|4:d"
                                                           << "n|1:a|3:c|2:b|4:d";
        QTest::newRow("added first by them") << base << "n|1:a|2:b|3:c" << "n|4:d|1:a|2:b" << "n|4:d|1:a|2:b|3:c";
        QTest::newRow("one id added on both, alike") << base << "n|1:a|2:b|3:c" << "n|1:a|2:b|3:c" << "n|1:a|2:b|3:c";
        QTest::newRow("one id added on both, unlike") << base << "n|1:a|2:b|3:c" << "n|1:a|2:b|3:d" << "-";
        // Theirs equals the base here, so the repeated id alone causes the refusal.
        QTest::newRow("an id twice") << base << "n|1:a|2:b|2:b" << base << "-";
    }
    void merge()
    {
        QFETCH(QString, base);
        QFETCH(QString, ours);
        QFETCH(QString, theirs);
        QFETCH(QString, merged);
        const std::optional<NotesTodoData> got = NotesTodoMerge::merge(journal(base), journal(ours), journal(theirs));
        // The dash is tested before parsing, since journal() would read it as a journal whose note
        // is "-".
        QCOMPARE(got, merged == QLatin1String("-") ? std::nullopt : std::optional(journal(merged)));
        // Either side may be the one called ours: the same things are joined or refused.
        const std::optional<NotesTodoData> turned = NotesTodoMerge::merge(journal(base), journal(theirs), journal(ours));
        // QCOMPARE leaves the function on failure, so turned holds a value whenever got does
        // below.
        QCOMPARE(turned.has_value(), got.has_value());
        if (got)
            QCOMPARE(turned->todos.size(), got->todos.size());
    }
};

QTEST_GUILESS_MAIN(TestNotesTodoMerge)
#include "tst_notestodomerge.moc"
