/*
 * Drives a Qt Test suite over the JSON form of a journal record, which is a note plus a list of
 * tasks with an id, a text, a done flag and an optional reminder. Table-driven tests pass bytes to
 * NotesTodoDocument::read, values to write, or one through the other, and the rest build their
 * input in place. Read results are flattened to text by a local helper, so an expectation is a
 * plain string and a failure shows both sides. The tables fix two levels of strictness: a
 * malformed note or task rejects the whole document, while a malformed reminder costs just that
 * reminder. Written output is compared byte for byte, so key order, escaping and letter case are
 * part of the contract.
 */
#include "core/journal/notestododocument.h"

#include <QRegularExpression>
#include <QTest>
#include <QTimeZone>

namespace {

// A QUuid holds the value and not its spelling, so upper case here has no effect on what the tests
// compare; case comes back when an id is turned into text.
const QUuid kId1 = QUuid::fromString(QLatin1String("0F8FAD5B-D9CB-469F-A165-70867728950E"));
const QUuid kId2 = QUuid::fromString(QLatin1String("7C9E6679-7425-40DE-944B-E07FC1F90AE7"));

// One line per record: the note, then "id|text|done" per task.
QString describe(const NotesTodoData &data)
{
    // A task with a valid reminder gets a fourth field holding the time in UTC to the second. Two
    // reminders at the same instant with different offsets therefore look the same here:
    // 15:00+01:00 and 14:00Z both show as 14:00:00Z. Tests that care about the offset compare
    // written bytes instead.
    QStringList parts{QStringLiteral("note=") + data.note};
    for (const TodoItem &todo : data.todos)
        parts.append(todo.id.toString(QUuid::WithoutBraces).toUpper() + QLatin1Char('|') + todo.text
                     + QLatin1Char('|') + (todo.isDone ? QStringLiteral("done") : QStringLiteral("open"))
                     + (todo.remindAt.isValid() ? QLatin1Char('|') + todo.remindAt.toUTC().toString(Qt::ISODate) : QString()));
    return parts.join(QLatin1Char('\n'));
}

QByteArray deeplyNested(int depth)
{
    return QByteArray(R"({"note":"kept","todos":[],"extra":)") + QByteArray(depth, '[') + QByteArray(depth, ']')
         + QByteArray("}");
}

} // namespace

// Qt Test runs each private slot as a test and pairs a slot X with X_data, which fills its table
// first. Renaming one of a pair without the other breaks the link, and the names given to QFETCH
// must match those given to addColumn.
class TestNotesTodoDocument : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A document and what it reads as; an empty expectation means it is rejected whole.
    void read_data()
    {
        // Values streamed into a row must follow the column order and types. A bare string literal
        // becomes a QString, which suits the second column, so JSON literals are wrapped in
        // QByteArray explicitly.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");

        // Shared by rows whose input spells the same task differently, so they must all end in the
        // same description.
        const QString task1 = QStringLiteral("0F8FAD5B-D9CB-469F-A165-70867728950E|buy seed|open");
        // An empty note is valid data. Its description is "note=", which is not empty and so is
        // not taken for a rejection.
        QTest::newRow("empty note, no tasks") << QByteArray(R"({"note":"","todos":[]})") << "note=";
        QTest::newRow("keys in any order, white space")
            << QByteArray(" {\n \"todos\" : [ {\"isDone\":false, \"text\":\"buy seed\", "
                          "\"id\":\"0F8FAD5B-D9CB-469F-A165-70867728950E\"} ] ,\"note\":\"hi\"}\n")
            << "note=hi\n" + task1;
        QTest::newRow("lower-case id reads as the same UUID")
            << QByteArray(R"({"note":"","todos":[{"id":"0f8fad5b-d9cb-469f-a165-70867728950e","text":"buy seed","isDone":false}]})")
            << "note=\n" + task1;
        QTest::newRow("mixed-case id")
            << QByteArray(R"({"note":"","todos":[{"id":"0f8FAD5b-D9cb-469f-A165-70867728950e","text":"buy seed","isDone":false}]})")
            << "note=\n" + task1;
        QTest::newRow("extra keys at both levels ignored")
            << QByteArray(R"({"note":"n","colour":"blue","todos":[{"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","due":null,"text":"buy seed","isDone":false}]})")
            << "note=n\n" + task1;
        QTest::newRow("escaped and plain slashes") << QByteArray(R"({"note":"a\/b/c","todos":[]})") << "note=a/b/c";
        QTest::newRow("escapes and UTF-8")
            << QByteArray("{\"note\":\"l1\\nl2 \\\"q\\\" \\u00e9 Tovik\xE2\x80\x99s\",\"todos\":[]}")
            << QStringLiteral("note=l1\nl2 \"q\" \u00e9 Tovik\u2019s");
        QTest::newRow("duplicate texts and done tasks")
            << QByteArray(R"({"note":"","todos":[{"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","text":"x","isDone":true},)"
                          R"({"id":"7C9E6679-7425-40DE-944B-E07FC1F90AE7","text":"x","isDone":false}]})")
            << "note=\n0F8FAD5B-D9CB-469F-A165-70867728950E|x|done\n7C9E6679-7425-40DE-944B-E07FC1F90AE7|x|open";
        // The unknown key must be skipped however deep its value goes: 100000 open brackets are
        // neither a reason to reject the document nor allowed to exhaust the stack.
        QTest::newRow("very deep extra value is ignored, not a crash") << deeplyNested(100000) << "note=kept";

        // The null QString counts as empty, which the test body takes to mean that read must
        // return no value.
        const auto reject = [](const char *name, const QByteArray &json) { QTest::newRow(name) << json << QString(); };
        reject("no todos", R"({"note":"a"})");
        reject("no note", R"({"todos":[]})");
        reject("note is null", R"({"note":null,"todos":[]})");
        reject("todos is null", R"({"note":"","todos":null})");
        reject("note is a number", R"({"note":1,"todos":[]})");
        reject("todos is an object", R"({"note":"","todos":{}})");
        reject("key case matters", R"({"Note":"","todos":[]})");
        // One incomplete task rejects everything, the readable note included, instead of yielding
        // a partial record.
        reject("task without isDone loses the note too",
               R"({"note":"precious","todos":[{"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","text":"x"}]})");
        // The flag must be a JSON boolean; neither 1 nor "true" is converted.
        reject("isDone is the number 1",
               R"({"note":"","todos":[{"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","text":"x","isDone":1}]})");
        reject("isDone is a string",
               R"({"note":"","todos":[{"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","text":"x","isDone":"true"}]})");
        reject("task without text", R"({"note":"","todos":[{"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","isDone":true}]})");
        reject("text is null", R"({"note":"","todos":[{"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","text":null,"isDone":true}]})");
        reject("task without id", R"({"note":"","todos":[{"text":"x","isDone":true}]})");
        reject("id is a number", R"({"note":"","todos":[{"id":7,"text":"x","isDone":true}]})");
        // QUuid::fromString itself accepts braces, so this form has to be refused by looking at
        // the text and not just by whether the id parses.
        reject("id in braces", R"({"note":"","todos":[{"id":"{0F8FAD5B-D9CB-469F-A165-70867728950E}","text":"x","isDone":true}]})");
        reject("id without hyphens", R"({"note":"","todos":[{"id":"0F8FAD5BD9CB469FA16570867728950E","text":"x","isDone":true}]})");
        reject("id one digit short", R"({"note":"","todos":[{"id":"0F8FAD5B-D9CB-469F-A165-70867728950","text":"x","isDone":true}]})");
        reject("id with a non-hex digit", R"({"note":"","todos":[{"id":"0F8FAD5B-D9CB-469F-A165-70867728950G","text":"x","isDone":true}]})");
        // Groups of 7 and 5 digits replace 8 and 4, so the text still has 36 characters and a
        // length check alone would let it through.
        reject("id hyphens misplaced", R"({"note":"","todos":[{"id":"0F8FAD5-BD9CB-469F-A165-70867728950E","text":"x","isDone":true}]})");
        reject("id with spaces", R"({"note":"","todos":[{"id":" 0F8FAD5B-D9CB-469F-A165-70867728950E","text":"x","isDone":true}]})");
        reject("task is a string", R"({"note":"","todos":["x"]})");
        reject("top level array", "[]");
        reject("empty input", "");
        reject("not JSON", "notes");
        reject("truncated", R"({"note":"","todos":[)");
        reject("trailing garbage", R"({"note":"","todos":[]} x)");
        // The space after \xFF ends the hex escape; without it the b would be read as a further
        // hex digit.
        reject("invalid UTF-8 byte", QByteArray("{\"note\":\"a\xFF b\",\"todos\":[]}"));
        // C0 AF spells the slash in two bytes although it fits in one, a form UTF-8 forbids.
        reject("overlong UTF-8 slash", QByteArray("{\"note\":\"\xC0\xAF\",\"todos\":[]}"));
        // These three bytes would encode U+D800, half of a surrogate pair, which is not a
        // character on its own. The next row reaches the same value through a JSON escape, which
        // the raw string literal passes on as six characters.
        reject("UTF-16 surrogate half", QByteArray("{\"note\":\"\xED\xA0\x80\",\"todos\":[]}"));
        reject("escaped lone surrogate", R"({"note":"\ud800","todos":[]})");
        reject("raw line break in a string", "{\"note\":\"a\nb\",\"todos\":[]}");
    }
    void read()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const std::optional<NotesTodoData> data = NotesTodoDocument::read(json);
        if (expected.isEmpty()) {
            // On failure the message shows what was read from a document that should have been
            // refused. The optional is dereferenced just when it holds a value.
            QVERIFY2(!data, qPrintable(data ? describe(*data) : QString()));
            return;
        }
        QVERIFY(data);
        QCOMPARE(describe(*data), expected);
    }

    // The exact bytes written.
    void write_data()
    {
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("todoText");
        QTest::addColumn<QByteArray>("expected");

        QTest::newRow("empty") << QString() << QString() << QByteArray(R"({"note":"","todos":[]})");
        QTest::newRow("slash and quotes") << QStringLiteral("a/b \"c\"") << QString()
                                          << QByteArray("{\"note\":\"a\\/b \\\"c\\\"\",\"todos\":[]}");
        // Each backslash doubles and the slash gains one of its own, so \/ becomes \\\/ and \\/
        // becomes \\\\\/, five backslashes before the slash.
        QTest::newRow("a backslash before a slash stays two characters")
            << QStringLiteral("\\/ \\\\/") << QString() << QByteArray("{\"note\":\"\\\\\\/ \\\\\\\\\\/\",\"todos\":[]}");
        QTest::newRow("slashes next to escaped quotes") << QStringLiteral("\"/\"") << QString()
                                                        << QByteArray("{\"note\":\"\\\"\\/\\\"\",\"todos\":[]}");
        QTest::newRow("UTF-8 as is, line breaks and tabs escaped")
            << QStringLiteral("Tovik\u2019s\n\tjournal \u00e9\U0001F989") << QString()
            << QByteArray("{\"note\":\"Tovik\xE2\x80\x99s\\n\\tjournal \xC3\xA9\xF0\x9F\xA6\x89\",\"todos\":[]}");
        QTest::newRow("control character") << QStringLiteral("a\u0001") << QString()
                                           << QByteArray(R"({"note":"a\u0001","todos":[]})");
        QTest::newRow("a task, keys in order, id upper case")
            << QString() << QStringLiteral("fix/mend")
            << QByteArray(R"({"note":"","todos":[{"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","text":"fix\/mend","isDone":true}]})");
    }
    void write()
    {
        QFETCH(QString, note);
        QFETCH(QString, todoText);
        QFETCH(QByteArray, expected);
        NotesTodoData data(note);
        if (!todoText.isEmpty())
            data.todos.append(TodoItem(kId1, todoText, true));
        QCOMPARE(NotesTodoDocument::write(data), expected);
    }

    // Whatever is written reads back as the same record, ids, order and ticks included.
    void roundTrip_data()
    {
        QTest::addColumn<QString>("note");
        QTest::newRow("empty") << QString();
        QTest::newRow("line breaks, quotes, slash, curly apostrophe")
            << QStringLiteral("Tovik\u2019s field journal\n\"quoted\" a/b\r\nlast line\n");
        // The text holds a literal backslash followed by u0041, which must come back as six
        // characters and not as the letter A.
        QTest::newRow("backslashes and escapes as text") << QStringLiteral("C:\\dir\\ \\n \\/ \\\" \\u0041 //");
        QTest::newRow("only slashes") << QStringLiteral("////");
        QTest::newRow("NUL and other control characters") << QStringLiteral("a") + QChar(0) + QStringLiteral("b\u001f\u007f");
        // A QString stores this character as two surrogates, which must be joined into one
        // four-byte UTF-8 sequence on writing and split again on reading.
        QTest::newRow("outside the BMP") << QStringLiteral("\U0001F989 owl");
    }
    void roundTrip()
    {
        QFETCH(QString, note);
        // The first and third tasks are identical, id included, so merging tasks by id would lose
        // one. The note also goes into the second task's text, putting task text through the same
        // escaping.
        NotesTodoData data(note, {TodoItem(kId1, QStringLiteral("buy seed"), false),
                                  TodoItem(kId2, note + QStringLiteral(" / done"), true),
                                  TodoItem(kId1, QStringLiteral("buy seed"), false)});
        const QByteArray bytes = NotesTodoDocument::write(data);
        // The output stays on one line even when the note has line breaks, because those are
        // written as escapes.
        QVERIFY(!bytes.contains('\n'));
        const std::optional<NotesTodoData> back = NotesTodoDocument::read(bytes);
        QVERIFY(back);
        // The descriptions are compared first since they give a readable difference; the record's
        // own equality follows.
        QCOMPARE(describe(*back), describe(data));
        QVERIFY(*back == data);
    }

    // A journal read and written again: reminders come back as they were written, with their
    // offsets; one that is not a time with an offset is dropped, and its task kept.
    void remindersReadBack_data()
    {
        QTest::addColumn<QByteArray>("remindAt"); // the value in the file, JSON
        QTest::addColumn<QByteArray>("written");  // as written back; empty: dropped

        QTest::newRow("east of UTC") << QByteArray(R"("2026-12-18T15:00:00+01:00")") << QByteArray("2026-12-18T15:00:00+01:00");
        QTest::newRow("west, half hours") << QByteArray(R"("2026-12-18T15:00:00-09:30")") << QByteArray("2026-12-18T15:00:00-09:30");
        QTest::newRow("UTC as an offset") << QByteArray(R"("2026-07-01T00:00:00+00:00")") << QByteArray("2026-07-01T00:00:00+00:00");
        // Z is accepted on reading but written as +00:00, so the bytes change while the instant
        // stays.
        QTest::newRow("Z, the same instant") << QByteArray(R"("2026-12-18T14:00:00Z")") << QByteArray("2026-12-18T14:00:00+00:00");
        QTest::newRow("no seconds") << QByteArray(R"("2026-12-18T15:00+01:00")") << QByteArray("2026-12-18T15:00:00+01:00");
        QTest::newRow("fractions, to the second") << QByteArray(R"("2026-12-18T15:00:07.250+01:00")") << QByteArray("2026-12-18T15:00:07+01:00");
        QTest::newRow("a leap day") << QByteArray(R"("2028-02-29T09:00:00+01:00")") << QByteArray("2028-02-29T09:00:00+01:00");
        QTest::newRow("garbage") << QByteArray(R"("tomorrow, maybe")") << QByteArray();
        QTest::newRow("empty") << QByteArray(R"("")") << QByteArray();
        QTest::newRow("without an offset") << QByteArray(R"("2026-12-18T15:00:00")") << QByteArray();
        QTest::newRow("a date only") << QByteArray(R"("2026-12-18")") << QByteArray();
        QTest::newRow("no such day") << QByteArray(R"("2026-02-30T15:00:00+01:00")") << QByteArray();
        QTest::newRow("hour 25") << QByteArray(R"("2026-12-18T25:00:00+01:00")") << QByteArray();
        QTest::newRow("offset beyond a day") << QByteArray(R"("2026-12-18T15:00:00+99:00")") << QByteArray();
        QTest::newRow("trailing text") << QByteArray(R"("2026-12-18T15:00:00+01:00 please")") << QByteArray();
        // The number is the same instant as 2026-12-18T15:00:00+01:00, yet it is dropped because a
        // reminder has to be a string.
        QTest::newRow("seconds since 1970") << QByteArray("1797602400") << QByteArray();
        QTest::newRow("null") << QByteArray("null") << QByteArray();
        QTest::newRow("an object") << QByteArray(R"({"at":"2026-12-18T15:00:00+01:00"})") << QByteArray();
    }
    void remindersReadBack()
    {
        QFETCH(QByteArray, remindAt);
        QFETCH(QByteArray, written);
        // The head stops inside the first task's object and the tail begins with its closing
        // brace, so a reminder can be spliced in between. Head and tail joined directly form the
        // same journal without one.
        const QByteArray head = R"({"note":"n","todos":[{"id":"0F8FAD5B-D9CB-469F-A165-70867728950E","text":"call","isDone":false)";
        const QByteArray tail = R"(},{"id":"7C9E6679-7425-40DE-944B-E07FC1F90AE7","text":"plain","isDone":true}]})";
        // Must be registered before read runs. It also makes the warning compulsory: the test
        // fails if a reminder is dropped without a message that starts this way.
        if (written.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^The journal's reminder")));
        const std::optional<NotesTodoData> data = NotesTodoDocument::read(head + R"(,"remindAt":)" + remindAt + tail);
        QVERIFY(data);
        QCOMPARE(data->todos.size(), 2);
        QCOMPARE(data->todos.at(0).remindAt.isValid(), !written.isEmpty());
        // A dropped reminder leaves no key behind, not even a null one.
        const QByteArray expected = written.isEmpty() ? head + tail : head + ",\"remindAt\":\"" + written + '"' + tail;
        QCOMPARE(NotesTodoDocument::write(*data), expected);
        // What is written reads back as the same journal.
        QCOMPARE(NotesTodoDocument::read(expected), data);
    }

    // A reminder set in local time is written with the offset it has then.
    void localTimeIsWrittenWithItsOffset()
    {
        NotesTodoData data;
        data.todos.append(TodoItem(kId1, QStringLiteral("t")));
        // Named zones come from the time zone data available to Qt, so the zone is checked before
        // use.
        const QTimeZone berlin("Europe/Berlin");
        QVERIFY(berlin.isValid());
        // Berlin is on summer time in July, hence +02:00, and the half second is cut: 09:30:15.500
        // is written as 09:30:15. The fragment looked for ends with the closing brace, which makes
        // remindAt the task's last key.
        data.todos[0].remindAt = QDateTime(QDate(2026, 7, 1), QTime(9, 30, 15, 500), berlin);
        QVERIFY(NotesTodoDocument::write(data).contains(R"("isDone":false,"remindAt":"2026-07-01T09:30:15+02:00"})"));
    }

    // Unknown keys are not carried through: x and y are accepted on reading and absent from what
    // is written.
    void lowerCaseIdIsWrittenUpperCase()
    {
        const auto data = NotesTodoDocument::read(
            R"({"note":"","x":1,"todos":[{"id":"7c9e6679-7425-40de-944b-e07fc1f90ae7","text":"t","isDone":false,"y":2}]})");
        QVERIFY(data);
        QCOMPARE(NotesTodoDocument::write(*data),
                 QByteArray(R"({"note":"","todos":[{"id":"7C9E6679-7425-40DE-944B-E07FC1F90AE7","text":"t","isDone":false}]})"));
    }

    // A task built from a text alone makes its own id and starts out open. The set folds equal ids
    // together, so it reaches 1000 entries just when no two tasks share one, although their texts
    // are the same.
    void newTasksGetDistinctIds()
    {
        QSet<QUuid> ids;
        for (int i = 0; i < 1000; ++i) {
            const TodoItem item(QStringLiteral("same"));
            QVERIFY(!item.id.isNull());
            QVERIFY(!item.isDone);
            ids.insert(item.id);
        }
        QCOMPARE(ids.size(), 1000);
    }
};

// Supplies a main function without a GUI application. The moc output is included after it because
// the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestNotesTodoDocument)
#include "tst_notestododocument.moc"
