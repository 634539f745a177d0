/*
 * Tests an editor that shows a long paragraph as several text blocks, so that no block exceeds
 * NoteEditor::kPieceLimit, while the note it gives back has no trace of the breaks. A soft break
 * takes up one position in the document but is no character of the note, so offsets after it
 * differ by one between the two. Many tests use a plain QPlainTextEdit as the yardstick: same
 * text, same keys, same result. Others check the clipboard, undo, the running byte count and the
 * journal that is fed from the editor.
 */
#include "core/journal/journalsize.h"
#include "ui/journal/noteeditor.h"
#include "ui/journal/notestodocontroller.h"
#include "core/journal/notestodostore.h"

#include <QApplication>
#include <QClipboard>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <memory>

namespace {

// The note a plain text editor holds, as the journal read it before there were pieces.
QString noteIn(const QPlainTextEdit &plain)
{
    // toRawText() keeps no-break spaces, which toPlainText() would turn into ordinary ones. In
    // return it gives paragraph ends as U+2029, so they are changed to newlines here.
    QString read = plain.document()->toRawText();
    read.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return read;
}

// What a plain text editor makes of `text`.
QString asPlainEditorReadsIt(const QString &text)
{
    QPlainTextEdit plain;
    plain.setPlainText(text);
    return noteIn(plain);
}

// One paragraph of exactly `length` characters, the last word cut where need be. A shorter result
// is the beginning of a longer one.
QString words(qsizetype length)
{
    QString text;
    while (text.size() < length)
        text += QStringLiteral("seeds, berries and a path through the woods. ");
    text.truncate(length);
    return text;
}

QString repeated(const QString &unit, qsizetype count)
{
    QString text;
    for (qsizetype i = 0; i < count; ++i)
        text += unit;
    return text;
}

// Counts the blocks that continue the paragraph of the block before them; a block after a real
// line break is not counted.
int softBreaks(const QTextDocument *doc)
{
    int count = 0;
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
        count += NoteEditor::startsAfterSoftBreak(block) ? 1 : 0;
    return count;
}

qsizetype longestBlock(const QTextDocument *doc)
{
    qsizetype longest = 0;
    // length() includes the separator at the end of the block, hence the 1 taken off.
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next())
        longest = std::max<qsizetype>(longest, block.length() - 1);
    return longest;
}

// An editor on screen holding `text`.
struct Editor {
    // Waits until the window is shown, as the tests go on to send it keys. It ends the program on
    // failure because a QVERIFY here would only leave the constructor and let the test run on.
    explicit Editor(const QString &text)
    {
        editor.resize(400, 300);
        editor.setNoteText(text);
        editor.show();
        if (!QTest::qWaitForWindowExposed(&editor))
            qFatal("the editor was not shown");
    }
    QTextDocument *doc() const { return editor.document(); }
    /// Where the first soft break's block starts in the document.
    int firstPieceStart() const
    {
        for (QTextBlock block = doc()->begin(); block.isValid(); block = block.next()) {
            if (NoteEditor::startsAfterSoftBreak(block))
                return block.position();
        }
        // No soft break in the document. Callers must allow for it: editsAtASoftBreak() checks for
        // a positive result, countsTheNotesBytes() raises it to 0.
        return -1;
    }
    // Takes document positions, soft breaks included. The anchor may lie behind the position,
    // which selects backwards, and equal values just place the cursor.
    void select(int anchor, int position)
    {
        QTextCursor cursor(doc());
        cursor.setPosition(anchor);
        cursor.setPosition(position, QTextCursor::KeepAnchor);
        editor.setTextCursor(cursor);
    }
    NoteEditor editor;
};

} // namespace

class TestNoteEditor : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsBackWhatItWasGiven_data()
    {
        QTest::addColumn<QString>("text");
        const QString longWords = words(200'000);
        QTest::newRow("empty") << QString();
        QTest::newRow("short lines") << QStringLiteral("Tovik\u2019s field journal\n\n\"quotes\" and a/b\n");
        QTest::newRow("one paragraph of words") << longWords;
        QTest::newRow("one paragraph without spaces") << repeated(QStringLiteral("abcdefghij"), 20'000);
        QTest::newRow("surrogate pairs without spaces") << repeated(QStringLiteral("\U0001F989"), 30'000);
        QTest::newRow("combining marks without spaces") << repeated(QStringLiteral("e\u0301"), 30'000);
        QTest::newRow("ideographs") << repeated(QStringLiteral("\u68ee\u6797"), 30'000);
        QTest::newRow("long paragraphs among short lines")
            << QStringLiteral("head\n") + longWords + QStringLiteral("\n\nmiddle\n") + longWords + QStringLiteral("\n");
        QTest::newRow("carriage returns, line separators, no-break spaces")
            << QStringLiteral("a\r\nb\rc\u2028d\u00a0e\n") + longWords + QStringLiteral("\r\n") + longWords
                   + QStringLiteral("\u2028\u00a0") + longWords;
        // This row and the next stand on either side of the limit: one character more needs a soft
        // break, the exact length must not have one.
        QTest::newRow("just over the limit") << words(NoteEditor::kPieceLimit + 1);
        QTest::newRow("at the limit") << words(NoteEditor::kPieceLimit);
    }
    void readsBackWhatItWasGiven()
    {
        QFETCH(QString, text);
        NoteEditor editor;
        editor.setNoteText(text);
        // The yardstick is what a plain editor makes of the text, not the text itself, since line
        // endings such as "\r\n" do not come back as they went in.
        const QString read = asPlainEditorReadsIt(text);
        QCOMPARE(editor.noteText(), read);
        // Shown in pieces a layout can afford, and only where a paragraph is too long.
        QVERIFY(longestBlock(editor.document()) <= NoteEditor::kPieceLimit);
        qsizetype longestParagraph = 0;
        for (const QString &paragraph : read.split(QLatin1Char('\n')))
            longestParagraph = std::max(longestParagraph, paragraph.size());
        // Tested both ways: a paragraph over the limit must be broken, and a note without one must
        // have no soft break.
        QCOMPARE(softBreaks(editor.document()) > 0, longestParagraph > NoteEditor::kPieceLimit);
        // Loading a note must not be a step to undo, or Ctrl+Z in a freshly opened note would take
        // the text away. editsAtASoftBreak() relies on this when it undoes all it can and expects
        // the loaded note.
        QVERIFY(!editor.document()->isUndoAvailable());
    }

    void shortNotesAreShownAsBefore()
    {
        // The last paragraph has 3006 characters, so this test needs kPieceLimit to be at least
        // that.
        const QString text = QStringLiteral("one\ntwo\n\nthree ") + words(3000);
        NoteEditor editor;
        editor.setNoteText(text);
        QPlainTextEdit plain;
        plain.setPlainText(text);
        QCOMPARE(editor.document()->blockCount(), plain.document()->blockCount());
        QCOMPARE(editor.document()->toRawText(), plain.document()->toRawText());
        QCOMPARE(softBreaks(editor.document()), 0);
    }

    void piecesEndAtWordsWhereThereAreSome()
    {
        const QString text = words(50'000);
        // A start is the offset of a piece's first character, so the space between two words stays
        // at the end of the earlier piece.
        for (const qsizetype start : NoteEditor::pieceStarts(text)) {
            QVERIFY(start > 0 && start < text.size());
            QCOMPARE(text.at(start - 1), QLatin1Char(' '));
            QVERIFY(text.at(start) != QLatin1Char(' '));
        }
        // Without spaces, never between the halves of a surrogate pair.
        const QString owls = repeated(QStringLiteral("\U0001F989"), 10'000);
        // An owl takes two QChars, high half first. A start on a low half would tear it apart into
        // two invalid blocks.
        for (const qsizetype start : NoteEditor::pieceStarts(owls))
            QVERIFY(!owls.at(start).isLowSurrogate());
    }

    // Keys pressed next to a soft break change the note exactly as they change the same text in
    // a plain text editor, with the cursor at the same place in the text.
    void editsAtASoftBreak_data()
    {
        QTest::addColumn<int>("anchor");   // document offsets from where the first piece after a
        QTest::addColumn<int>("position"); // soft break starts; -1 is the end of the piece before
        QTest::addColumn<QList<QKeyCombination>>("keys");

        const QKeyCombination q(Qt::Key_Q);
        const auto with = [](Qt::KeyboardModifiers modifiers, Qt::Key key) { return QKeyCombination(modifiers, key); };
        QTest::newRow("type at the start of a piece") << 0 << 0 << QList{q};
        QTest::newRow("type at the end of a piece") << -1 << -1 << QList{q};
        // One press must remove the last character of the piece before. Taking away just the soft
        // break would leave the note unchanged, and the key would seem dead.
        QTest::newRow("backspace at the start of a piece") << 0 << 0 << QList{QKeyCombination(Qt::Key_Backspace)};
        QTest::newRow("two backspaces") << 0 << 0
                                        << QList{QKeyCombination(Qt::Key_Backspace), QKeyCombination(Qt::Key_Backspace)};
        QTest::newRow("delete at the end of a piece") << -1 << -1 << QList{QKeyCombination(Qt::Key_Delete)};
        QTest::newRow("delete the word before") << 0 << 0 << QList{with(Qt::ControlModifier, Qt::Key_Backspace)};
        QTest::newRow("delete the word after") << -1 << -1 << QList{with(Qt::ControlModifier, Qt::Key_Delete)};
        QTest::newRow("enter at the start of a piece") << 0 << 0 << QList{QKeyCombination(Qt::Key_Return)};
        // Only the text is compared, not the cursor, so the q typed after the move shows where the
        // move ended.
        QTest::newRow("right from the end of a piece") << -1 << -1 << QList{QKeyCombination(Qt::Key_Right), q};
        QTest::newRow("left from the start of a piece") << 0 << 0 << QList{QKeyCombination(Qt::Key_Left), q};
        QTest::newRow("a word right") << -1 << -1 << QList{with(Qt::ControlModifier, Qt::Key_Right), q};
        QTest::newRow("a word left") << 0 << 0 << QList{with(Qt::ControlModifier, Qt::Key_Left), q};
        QTest::newRow("select a character across, type over")
            << -1 << -1 << QList{with(Qt::ShiftModifier, Qt::Key_Right), q};
        // From -4 to 3 is seven document positions, one of which is the soft break, so six
        // characters of the note go. The next row makes the same selection backwards.
        QTest::newRow("selection across the break, deleted") << -4 << 3 << QList{QKeyCombination(Qt::Key_Backspace)};
        QTest::newRow("selection across the break, typed over") << 3 << -4 << QList{q};
    }
    void editsAtASoftBreak()
    {
        QFETCH(int, anchor);
        QFETCH(int, position);
        QFETCH(QList<QKeyCombination>, keys);
        const QString note = words(30'000);
        Editor e(note);
        const int piece = e.firstPieceStart();
        QVERIFY(piece > 0);
        e.select(piece + anchor, piece + position);
        // The same place in the plain text: the soft break is no character of it.
        QPlainTextEdit plain;
        plain.setPlainText(note);
        QTextCursor same(plain.document());
        // Past the soft break, a document position is one ahead of the plain text. With the piece
        // starting at p, the offsets 0 and -1 both become p - 1: the two sides of the break are
        // one place in the note. Taking off 1 is enough because this is the first soft break.
        same.setPosition(piece + anchor - (anchor >= 0 ? 1 : 0));
        same.setPosition(piece + position - (position >= 0 ? 1 : 0), QTextCursor::KeepAnchor);
        plain.setTextCursor(same);
        for (const QKeyCombination key : keys) {
            QTest::keyClick(&e.editor, key.key(), key.keyboardModifiers());
            QTest::keyClick(&plain, key.key(), key.keyboardModifiers());
        }
        QCOMPARE(e.editor.noteText(), noteIn(plain));
        // Without this, keys that did nothing in either editor would pass as equal.
        QVERIFY(e.editor.noteText() != note);
        // No empty piece is left to show as an empty line.
        for (QTextBlock block = e.doc()->begin(); block.isValid(); block = block.next())
            QVERIFY(block.length() > 1 || !NoteEditor::startsAfterSoftBreak(block));
        // Undone, the note is what it was.
        while (e.doc()->isUndoAvailable())
            QTest::keyClick(&e.editor, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(e.editor.noteText(), note);
    }

    void deletingAWholePieceLeavesNoEmptyLine()
    {
        const QString note = words(30'000);
        Editor e(note);
        const QTextBlock piece = e.doc()->findBlock(e.firstPieceStart());
        // The characters of the piece without its separator, so the selection below ends inside
        // the same block and leaves the break after it alone.
        const int length = piece.length() - 1;
        e.select(piece.position(), piece.position() + length);
        QTest::keyClick(&e.editor, Qt::Key_Delete);
        // One soft break comes before this piece, so it starts one earlier in the note than in the
        // document.
        QCOMPARE(e.editor.noteText(), QString(note).remove(piece.position() - 1, length));
        for (QTextBlock block = e.doc()->begin(); block.isValid(); block = block.next())
            QVERIFY(block.length() > 1);
    }

    // Shift+Return breaks the line as Return does, over a selection too, and undoes in one step;
    // the note never holds a line separator for it.
    void shiftReturnIsALineBreak_data()
    {
        QTest::addColumn<QString>("note");
        QTest::addColumn<int>("anchor");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("after");
        QTest::newRow("in a word") << QStringLiteral("abcd") << 2 << 2 << QStringLiteral("ab\ncd");
        QTest::newRow("over a selection") << QStringLiteral("abcd") << 1 << 3 << QStringLiteral("a\nd");
        // An anchor of -1 stands for the end of the note. Ten characters over the limit give this
        // paragraph a soft break, so Shift+Return is also tried in a later piece.
        QTest::newRow("at the end of a long paragraph")
            << words(NoteEditor::kPieceLimit + 10) << -1 << -1 << words(NoteEditor::kPieceLimit + 10) + u'\n';
    }
    void shiftReturnIsALineBreak()
    {
        QFETCH(QString, note);
        QFETCH(int, anchor);
        QFETCH(int, position);
        QFETCH(QString, after);
        Editor e(note);
        if (anchor < 0)
            e.editor.moveCursor(QTextCursor::End);
        else
            e.select(anchor, position);
        QTest::keyClick(&e.editor, Qt::Key_Return, Qt::ShiftModifier);
        QCOMPARE(e.editor.noteText(), after);
        QVERIFY(!e.editor.toPlainText().contains(QChar::LineSeparator));
        // A single undo must bring back the selected text as well as remove the line break.
        e.editor.undo();
        QCOMPARE(e.editor.noteText(), note);
    }

    void typingOnKeepsPiecesShort()
    {
        // Starts 5 characters short of the limit; the 28 typed below take the paragraph 23 over
        // it. The break has to appear while typing, not just when a note is loaded.
        Editor e(words(NoteEditor::kPieceLimit - 5));
        QCOMPARE(softBreaks(e.doc()), 0);
        e.editor.moveCursor(QTextCursor::End);
        QTest::keyClicks(&e.editor, QStringLiteral("ten more words and then some"));
        QVERIFY(softBreaks(e.doc()) > 0);
        QVERIFY(longestBlock(e.doc()) <= NoteEditor::kPieceLimit);
        QCOMPARE(e.editor.noteText(), words(NoteEditor::kPieceLimit - 5) + QStringLiteral("ten more words and then some"));
    }

    void copiesTheNotesText()
    {
        const QString note = words(30'000) + QStringLiteral("\u00a0end");
        Editor e(note);
        const int piece = e.firstPieceStart();
        e.select(piece - 10, piece + 10);
        e.editor.copy();
        // Twenty document positions are selected, one of them the soft break, so 19 characters are
        // copied. Before the first break, document position and note offset agree, so piece - 10
        // serves for both.
        QCOMPARE(QApplication::clipboard()->text(), note.mid(piece - 10, 19));
        // Where no soft break is selected, the copy is the editor's own.
        e.select(0, 5);
        e.editor.copy();
        QCOMPARE(QApplication::clipboard()->text(), note.left(5));
    }

    void pastesALongParagraphInPieces()
    {
        Editor e(QStringLiteral("before\nafter"));
        // Two paragraphs, of 50,000 and 10,000 characters, without a space to break at. They go
        // into the middle of "before", so the first joins "bef" and the last joins "ore".
        const QString pasted = repeated(QStringLiteral("abcdefghij"), 5'000) + QStringLiteral("\n")
                               + repeated(QStringLiteral("klmnopqrst"), 1'000);
        QApplication::clipboard()->setText(pasted);
        e.select(3, 3);
        e.editor.paste();
        QCOMPARE(e.editor.noteText(), QStringLiteral("bef") + pasted + QStringLiteral("ore\nafter"));
        QVERIFY(longestBlock(e.doc()) <= NoteEditor::kPieceLimit);
        // One Ctrl+Z takes back the paste together with the soft breaks it brought.
        QTest::keyClick(&e.editor, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(e.editor.noteText(), QStringLiteral("before\nafter"));
    }

    // The editor's count of the note's bytes in the file follows every kind of change, across
    // soft breaks and through undo, as the whole note counted afresh would give it.
    void countsTheNotesBytes_data()
    {
        QTest::addColumn<QString>("note");
        QTest::addColumn<int>("anchor"); // from the first piece's start (0 without pieces)
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("typed"); // "^V" pastes the clipboard, "^Z" undoes, "<" is Backspace
        const QString longWords = words(30'000);
        QTest::newRow("typing escapes and wide characters")
            << QStringLiteral("a/b\n") << 1 << 1 << QStringLiteral("\"/\\\t\u00fc\u2019\U0001F989");
        QTest::newRow("pasting a long paragraph") << QStringLiteral("before\nafter") << 3 << 3 << QStringLiteral("^V");
        QTest::newRow("backspace across a soft break") << longWords << 0 << 0 << QStringLiteral("<<<");
        QTest::newRow("typing over a selection across pieces") << longWords << -4 << 3 << QStringLiteral("q/");
        QTest::newRow("Return at a piece's start") << longWords << 0 << 0 << QStringLiteral("\r\r");
        QTest::newRow("pasting, then undoing it") << longWords << 10 << 10 << QStringLiteral("^V^Z");
        QTest::newRow("a selection of pieces deleted, then undone")
            << longWords << -1500 << 5000 << QStringLiteral("<^Z");
    }
    void countsTheNotesBytes()
    {
        QFETCH(QString, note);
        QFETCH(int, anchor);
        QFETCH(int, position);
        QFETCH(QString, typed);
        Editor e(note);
        // The count must be right from loading alone, before any change has adjusted it.
        QCOMPARE(e.editor.noteBytes(), JournalSize::ofText(e.editor.noteText()));
        // A note without pieces gives -1, raised to 0 here so that the row's offsets count from
        // the start of the note.
        const int piece = std::max(0, e.firstPieceStart());
        e.select(piece + anchor, piece + position);
        // The pasted text has a long paragraph, line breaks, and a slash and a quote, which count
        // for more than one byte in the file.
        QApplication::clipboard()->setText(words(9000) + QStringLiteral("\n/\"\n") + words(100));
        for (qsizetype i = 0; i < typed.size(); ++i) {
            if (typed.at(i) == u'^') {
                // The ++i steps onto the letter after "^", so it is not typed as text on the next
                // round.
                QTest::keyClick(&e.editor, typed.at(++i) == u'V' ? Qt::Key_V : Qt::Key_Z, Qt::ControlModifier);
            } else if (typed.at(i) == u'<') {
                QTest::keyClick(&e.editor, Qt::Key_Backspace);
            } else if (typed.at(i) == u'\r') {
                QTest::keyClick(&e.editor, Qt::Key_Return);
            } else {
                // A character outside the basic plane is sent whole, as both its halves. Sent one
                // by one, they would put a lone surrogate into the note, if only for a moment.
                const qsizetype length = typed.at(i).isHighSurrogate() ? 2 : 1;
                // The event carries its text directly, so characters that have no key of their own
                // can be typed too.
                QTest::sendKeyEvent(QTest::Click, &e.editor, Qt::Key_unknown, typed.mid(i, length), Qt::NoModifier);
                i += length - 1;
            }
            // Compared after each key, so an error that a later key or an undo would cancel out
            // still shows.
            QCOMPARE(e.editor.noteBytes(), JournalSize::ofText(e.editor.noteText()));
        }
        // Makes sure that the keys changed something. Rows that end in an undo are exempt, since
        // they come back to the loaded note.
        QVERIFY(e.editor.noteText() != note || typed.endsWith(QLatin1String("^Z")));
    }

    void theJournalKeepsALongParagraphAsTyped()
    {
        // The panel reads the note from the editor: soft breaks never reach the journal.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Tovik/notes-todo.json"));
        const QString note = QStringLiteral("first line\n") + words(100'000);
        // Saved before the controller is built on the same path, so that the panel opens with this
        // note. The folder in the path is not created here; save() has to manage that.
        QVERIFY(NotesTodoStore(path).save(NotesTodoData(note)));
        NotesTodoController controller(path, {}, ArtFolder());
        // Declared after the controller, the view is destroyed before it.
        std::unique_ptr<QWidget> view(controller.makeView());
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        auto *editor = view->findChild<NoteEditor *>();
        QVERIFY(editor);
        QVERIFY(softBreaks(editor->document()) > 0);
        editor->moveCursor(QTextCursor::End);
        QTest::keyClicks(editor, QStringLiteral("!"));
        // A soft break that got through would show up here as an extra line break within the long
        // paragraph.
        QCOMPARE(controller.data().note, note + QStringLiteral("!"));
    }
};

// Widgets and the clipboard need a full QApplication, which this main sets up.
QTEST_MAIN(TestNoteEditor)
#include "tst_noteeditor.moc"
