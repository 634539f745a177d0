#include "core/journal/journalsize.h"
#include "core/journal/notestododocument.h"

#include <QTest>

class TestJournalSize : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The size worked out from the text is the file's length, or a little more where it says
    // so; never less, or the panel would take text the file cannot hold.
    void sizeIsTheWrittenLengthOrMore_data()
    {
        QTest::addColumn<QString>("note");
        QTest::addColumn<QStringList>("tasks"); // a task starting with "x " is done, "@ " has a reminder
        QTest::addColumn<int>("over");          // bytes more than the file's length

        QTest::newRow("empty") << QString() << QStringList() << 0;
        QTest::newRow("plain words") << QStringLiteral("seeds and berries") << QStringList() << 0;
        QTest::newRow("escaped quotes, backslash, slash")
            << QStringLiteral("\"a\" \\ a/b/c") << QStringList{QStringLiteral("\"/\\")} << 1;
        QTest::newRow("named control characters") << QStringLiteral("a\nb\tc\rd\be\ff") << QStringList() << 0;
        QTest::newRow("other control characters, delete")
            << QStringLiteral("\u0001\u001f\u007f") << QStringList() << 0;
        QTest::newRow("two- and three-byte characters")
            << QStringLiteral("Gr\u00fc\u00dfe \u0421\u043e\u0432\u0430 Tovik\u2019s \u68ee\u6797") << QStringList() << 0;
        QTest::newRow("surrogate pairs") << QStringLiteral("\U0001F989\U0001F319") << QStringList() << 0;
        QTest::newRow("a lone surrogate, written as \"?\", is counted as three bytes")
            << QString(QChar(0xd83e)) + QStringLiteral("x") << QStringList() << 2;
        QTest::newRow("tasks open and done, each last one with no comma")
            << QStringLiteral("note") << QStringList{QStringLiteral("one"), QStringLiteral("x two"), QStringLiteral("")}
            << 2;
        QTest::newRow("reminders east and west of UTC, one on a done task")
            << QString() << QStringList{QStringLiteral("@ call"), QStringLiteral("plain"), QStringLiteral("x @ sent")} << 2;
        QTest::newRow("a note of line breaks") << QString(1000, QLatin1Char('\n')) << QStringList() << 0;
    }
    void sizeIsTheWrittenLengthOrMore()
    {
        QFETCH(QString, note);
        QFETCH(QStringList, tasks);
        QFETCH(int, over);
        NotesTodoData data(note);
        for (QString task : tasks) {
            const bool done = task.startsWith(QLatin1String("x "));
            if (done)
                task.remove(0, 2);
            TodoItem item(QUuid::createUuid(), task, done);
            if (task.startsWith(QLatin1String("@ "))) {
                // Every offset is written as "+hh:mm" or "-hh:mm", UTC's too: one length.
                const int offset = done ? -(9 * 3600 + 30 * 60) : 0;
                item.remindAt = QDateTime(QDate(2026, 12, 18), QTime(15, 0), Qt::OffsetFromUTC, offset);
            }
            data.todos.append(item);
        }
        const qint64 written = NotesTodoDocument::write(data).size();
        QCOMPARE(JournalSize::of(data), written + over);
        QCOMPARE(JournalSize::of(data), JournalSize::ofFrame(data.todos) + JournalSize::ofText(data.note));
    }

    // A journal read above the limit keeps what it has and may change within that size, until
    // it comes down to the limit.
    void ceilingComesDownToTheLimit_data()
    {
        QTest::addColumn<qint64>("read");
        QTest::addColumn<QList<qint64>>("sizes");    // the journal's size after each change
        QTest::addColumn<QList<qint64>>("ceilings"); // the ceiling after each
        QTest::newRow("under the limit") << qint64(10) << QList<qint64>{50, 99, 20} << QList<qint64>{100, 100, 100};
        QTest::newRow("read above it, shrinking")
            << qint64(180) << QList<qint64>{170, 180, 120, 100, 90} << QList<qint64>{180, 180, 180, 100, 100};
    }
    void ceilingComesDownToTheLimit()
    {
        QFETCH(qint64, read);
        QFETCH(QList<qint64>, sizes);
        QFETCH(QList<qint64>, ceilings);
        JournalCeiling ceiling(100, read);
        QCOMPARE(ceiling.isAboveLimit(), read > 100);
        QCOMPARE(ceiling.fits(read), true);
        for (qsizetype i = 0; i < sizes.size(); ++i) {
            ceiling.settle(sizes.at(i));
            QCOMPARE(ceiling.bytes(), ceilings.at(i));
            QCOMPARE(ceiling.fits(ceilings.at(i) + 1), false);
        }
    }
};

QTEST_GUILESS_MAIN(TestJournalSize)
#include "tst_journalsize.moc"
