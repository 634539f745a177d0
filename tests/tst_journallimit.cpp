#include "core/journal/journalsize.h"
#include "support/heardname.h"
#include "support/journalfile.h"
#include "ui/journal/noteeditor.h"
#include "ui/journal/notestodocontroller.h"
#include "core/journal/journalsaver.h"
#include "core/journal/notestododocument.h"
#include "core/journal/notestodostore.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace {

// Ample time for a write to a temporary folder; only a fault comes near it.
constexpr int kWaitMs = 20000;

// A note whose text takes exactly `bytes` (at least 20) in the file: paragraphs of words, then
// at least 20 letters.
QString noteOf(qint64 bytes)
{
    QString paragraph;
    while (paragraph.size() < 3000)
        paragraph += QStringLiteral("seeds, berries and a path through the woods. ");
    paragraph += QLatin1Char('\n');
    const qint64 each = JournalSize::ofText(paragraph);
    const qint64 letters = 20 + (bytes - 20) % each;
    QString note;
    note.reserve(bytes);
    for (qint64 i = 0; i < (bytes - letters) / each; ++i)
        note += paragraph;
    note += QString(letters, QLatin1Char('x'));
    return note;
}

// A journal of the given tasks whose worked-out size is `bytes`.
NotesTodoData journalOf(qint64 bytes, const QStringList &tasks)
{
    NotesTodoData data;
    for (const QString &task : tasks)
        data.todos.append(TodoItem(task));
    data.note = noteOf(bytes - JournalSize::ofFrame(data.todos));
    return data;
}

// The journal panel over a file written first (by the program's writer).
struct Journal {
    explicit Journal(const NotesTodoData &data)
    {
        path = writeJournalFile(dir, data);
        controller = std::make_unique<NotesTodoController>(path, std::function<void()>(), ArtFolder());
        view.reset(controller->makeView());
        view->resize(600, 660);
        view->show();
        if (!QTest::qWaitForWindowExposed(view.get()))
            qFatal("the panel was not shown");
        while (!controller->hasAllRows())
            QCoreApplication::processEvents();
        editor()->moveCursor(QTextCursor::End);
    }

    NoteEditor *editor() const { return view->findChild<NoteEditor *>(); }
    QLineEdit *named(const QString &name) const
    {
        for (QLineEdit *field : view->findChildren<QLineEdit *>()) {
            if (heardName(field) == name)
                return field;
        }
        return nullptr;
    }
    QLineEdit *entry() const { return named(QStringLiteral("New task")); }
    QLineEdit *task(int n) const { return named(QStringLiteral("Task %1").arg(n)); }
    QPushButton *removeButton(int n) const
    {
        for (QPushButton *button : view->findChildren<QPushButton *>()) {
            if (heardName(button) == QStringLiteral("Delete task %1").arg(n))
                return button;
        }
        return nullptr;
    }

    /// What the panel shows: the note and each row's text as its task keeps it.
    NotesTodoData shown() const
    {
        NotesTodoData data(editor()->noteText(), controller->data().todos);
        for (int i = 0; i < data.todos.size(); ++i)
            data.todos[i].text = task(i + 1)->text().trimmed();
        return data;
    }
    QByteArray file() const
    {
        if (!controller->waitForSaved(kWaitMs))
            qWarning("the journal's writes did not finish");
        QFile in(path);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }
    /// The files in the journal's folder: nothing may be set aside or left behind.
    QStringList folder() const { return QDir(QFileInfo(path).path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir dir;
    QString path;
    std::unique_ptr<NotesTodoController> controller;
    std::unique_ptr<QWidget> view;
};

enum class Input { Letter, Umlaut, Return, PasteNote, DropNote, InputMethod, TypeTask, PasteTask, AddTask };

// What an input adds to the journal's file.
qint64 bytesOf(Input input)
{
    switch (input) {
    case Input::Letter:
    case Input::TypeTask:
        return 1;
    case Input::Umlaut:
    case Input::Return:
        return 2;
    case Input::PasteNote:
    case Input::DropNote:
        return JournalSize::ofText(u"pasted/text");
    case Input::InputMethod:
        return JournalSize::ofText(u"\u65e5\u672c");
    case Input::PasteTask:
        return JournalSize::ofText(u"more");
    case Input::AddTask:
        return JournalSize::ofTask(u"new task");
    }
    return 0;
}

void give(Journal &j, Input input)
{
    switch (input) {
    case Input::Letter:
        QTest::keyClick(j.editor(), Qt::Key_X);
        break;
    case Input::Umlaut:
        QTest::sendKeyEvent(QTest::Click, j.editor(), Qt::Key_unknown, QStringLiteral("\u00fc"), Qt::NoModifier);
        break;
    case Input::Return:
        QTest::keyClick(j.editor(), Qt::Key_Return);
        break;
    case Input::PasteNote:
        QApplication::clipboard()->setText(QStringLiteral("pasted/text"));
        QTest::keyClick(j.editor(), Qt::Key_V, Qt::ControlModifier);
        break;
    case Input::DropNote: {
        QMimeData dragged;
        dragged.setText(QStringLiteral("pasted/text"));
        QWidget *viewport = j.editor()->viewport();
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &enter);
        QDragMoveEvent move(QPoint(20, 20), Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &dragged, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &drop);
        break;
    }
    case Input::InputMethod: {
        QInputMethodEvent composing(QStringLiteral("nihon"), {});
        QApplication::sendEvent(j.editor(), &composing);
        QInputMethodEvent committed;
        committed.setCommitString(QStringLiteral("\u65e5\u672c"));
        QApplication::sendEvent(j.editor(), &committed);
        break;
    }
    case Input::TypeTask:
        j.view->findChild<QTabWidget *>()->setCurrentIndex(1);
        j.task(1)->setFocus();
        j.task(1)->end(false);
        QTest::keyClick(j.task(1), Qt::Key_X);
        break;
    case Input::PasteTask:
        j.view->findChild<QTabWidget *>()->setCurrentIndex(1);
        QApplication::clipboard()->setText(QStringLiteral("more"));
        j.task(1)->end(false);
        QTest::keyClick(j.task(1), Qt::Key_V, Qt::ControlModifier);
        break;
    case Input::AddTask:
        j.view->findChild<QTabWidget *>()->setCurrentIndex(1);
        QApplication::clipboard()->setText(QStringLiteral("new task"));
        QTest::keyClick(j.entry(), Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(j.entry(), Qt::Key_Return);
        break;
    }
}

} // namespace

class TestJournalLimit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // At the limit, input that does not fit is refused where it is given, with the reason in
    // the status line, and the file then holds what the panel shows; input that just fits is
    // taken and saved.
    void inputBeyondTheLimitIsRefused_data()
    {
        QTest::addColumn<Input>("input");
        QTest::addColumn<bool>("fits"); // the journal has just room for it, or a byte less
        const struct {
            const char *name;
            Input input;
        } inputs[] = {{"a letter in the note", Input::Letter},
                      {"a two-byte letter in the note", Input::Umlaut},
                      {"Return in the note", Input::Return},
                      {"pasted into the note", Input::PasteNote},
                      {"dropped on the note", Input::DropNote},
                      {"from an input method", Input::InputMethod},
                      {"typed in a task", Input::TypeTask},
                      {"pasted into a task", Input::PasteTask},
                      {"a new task pasted and added", Input::AddTask}};
        for (const auto &row : inputs) {
            QTest::addRow("%s, a byte too many", row.name) << row.input << false;
            QTest::addRow("%s, just fits", row.name) << row.input << true;
        }
    }
    void inputBeyondTheLimitIsRefused()
    {
        QFETCH(Input, input);
        QFETCH(bool, fits);
        const qint64 room = bytesOf(input) - (fits ? 0 : 1);
        Journal j(journalOf(NotesTodoStore::kMaxBytes - room, {QStringLiteral("water the seedlings")}));
        const NotesTodoData before = j.shown();
        const QByteArray fileBefore = j.file();

        give(j, input);

        QCOMPARE(j.controller->saver().status() == JournalSaveStatus::fullText(), !fits);
        QCOMPARE(j.shown() == before, !fits);
        const QByteArray file = j.file();
        QCOMPARE(file == fileBefore, !fits);
        QVERIFY(file.size() <= NotesTodoStore::kMaxBytes);
        const std::optional<NotesTodoData> saved = NotesTodoDocument::read(file);
        QVERIFY(saved);
        QVERIFY(*saved == j.shown());
        if (input == Input::AddTask)
            QCOMPARE(j.entry()->text(), QString()); // added, or never taken
    }

    // Typing on past the limit: the refusal stays in the status line after the save of the
    // letters that fitted, which finishes later.
    void theRefusalOutlastsTheSaveBeforeIt()
    {
        // The writes wait until the typing is over, as on a slow disk (the gate outlives the
        // panel and its writer).
        std::mutex mutex;
        std::condition_variable opened;
        bool open = false;
        Journal j(journalOf(NotesTodoStore::kMaxBytes - 3, {}));
        const QString before = j.editor()->noteText();
        j.controller->saver().writer().setBeforeWrite([&] {
            std::unique_lock lock(mutex);
            opened.wait_for(lock, std::chrono::seconds(10), [&] { return open; });
        });
        QTest::keyClicks(j.editor(), QStringLiteral("abcde"));
        QCOMPARE(j.editor()->noteText(), before + QStringLiteral("abc"));
        {
            std::lock_guard lock(mutex);
            open = true;
        }
        opened.notify_all();
        QVERIFY(NotesTodoDocument::read(j.file()) == j.shown()); // every write finished
        QCOMPARE(j.controller->saver().status(), JournalSaveStatus::fullText());
        // The next change that is taken is reported again.
        QTest::keyClick(j.editor(), Qt::Key_Backspace);
        QVERIFY(NotesTodoDocument::read(j.file()) == j.shown());
        QCOMPARE(j.controller->saver().status(), QStringLiteral("Saved locally"));
    }

    // Undoing brings back text only where there is room for it: a task may have taken it. The
    // keys and the editor's menu take the same check.
    void undoingPastTheLimitIsRefused_data()
    {
        QTest::addColumn<bool>("fromMenu");
        QTest::newRow("Ctrl+Z") << false;
        QTest::newRow("Undo in the editor's menu") << true;
    }
    void undoingPastTheLimitIsRefused()
    {
        QFETCH(bool, fromMenu);
        Journal j(journalOf(NotesTodoStore::kMaxBytes, {}));
        const auto undo = [&] {
            if (!fromMenu) {
                QTest::keyClick(j.editor(), Qt::Key_Z, Qt::ControlModifier);
                return;
            }
            QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 20), j.editor()->mapToGlobal(QPoint(20, 20)));
            QApplication::sendEvent(j.editor()->viewport(), &event);
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            QVERIFY(menu);
            QAction *action = menu->findChild<QAction *>(QStringLiteral("edit-undo"));
            QVERIFY(action);
            menu->close();
            action->trigger();
        };
        const QString full = j.editor()->noteText();
        QTextCursor tail = j.editor()->textCursor();
        tail.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, 100);
        j.editor()->setTextCursor(tail);
        QTest::keyClick(j.editor(), Qt::Key_Backspace);
        const QString shortened = j.editor()->noteText();
        QCOMPARE(shortened, full.chopped(100));
        QTest::keyClicks(j.entry(), QStringLiteral("x"));
        QTest::keyClick(j.entry(), Qt::Key_Return);
        QCOMPARE(j.controller->data().todos.size(), 1);

        undo();
        QCOMPARE(j.editor()->noteText(), shortened);
        QCOMPARE(j.controller->saver().status(), JournalSaveStatus::fullText());
        QVERIFY(NotesTodoDocument::read(j.file()) == j.shown());
        // With the task gone there is room again.
        j.controller->removeTodo(j.removeButton(1));
        QCOMPARE(j.controller->data().todos.size(), 0);
        undo();
        QCOMPARE(j.editor()->noteText(), full);
        QVERIFY(NotesTodoDocument::read(j.file()) == j.shown());
    }

    // A task typed while there was room is refused on adding once the note has taken the room;
    // the entry keeps it.
    void aTaskTypedBeforeTheNoteGrewIsRefused()
    {
        Journal j(journalOf(NotesTodoStore::kMaxBytes - 100, {}));
        QTest::keyClicks(j.entry(), QStringLiteral("x"));
        QTest::keyClicks(j.editor(), QString(30, QLatin1Char('y')));
        QTest::keyClick(j.entry(), Qt::Key_Return);
        QCOMPARE(j.controller->data().todos.size(), 0);
        QCOMPARE(j.entry()->text(), QStringLiteral("x"));
        QCOMPARE(j.controller->saver().status(), JournalSaveStatus::fullText());
        QVERIFY(NotesTodoDocument::read(j.file()) == j.shown());
    }

    // A journal an older version let grow past the limit opens whole and is saved as it is
    // edited, but never grows past what it was; nothing of it is set aside.
    void aJournalAboveTheLimitIsKeptAndOnlyShrinks_data()
    {
        QTest::addColumn<int>("deleted"); // characters deleted from the note's end first
        QTest::addColumn<int>("typed");   // letters typed then
        QTest::addColumn<int>("taken");   // of those, the ones taken
        QTest::newRow("opened") << 0 << 0 << 0;
        QTest::newRow("typing is refused") << 0 << 3 << 0;
        QTest::newRow("deleting is saved") << 10 << 0 << 0;
        QTest::newRow("typing after deleting, up to the size it had") << 10 << 12 << 10;
    }
    void aJournalAboveTheLimitIsKeptAndOnlyShrinks()
    {
        QFETCH(int, deleted);
        QFETCH(int, typed);
        QFETCH(int, taken);
        const NotesTodoData older = journalOf(NotesTodoStore::kMaxBytes + 5000, {QStringLiteral("one")});
        Journal j(older);
        QVERIFY(j.shown() == older);
        QCOMPARE(j.controller->saver().status(), JournalSaveStatus::aboveLimitText());

        for (int i = 0; i < deleted; ++i)
            QTest::keyClick(j.editor(), Qt::Key_Backspace);
        for (int i = 0; i < typed; ++i)
            QTest::keyClick(j.editor(), Qt::Key_Y);

        QCOMPARE(j.editor()->noteText(), older.note.chopped(deleted) + QString(taken, QLatin1Char('y')));
        if (typed > taken)
            QCOMPARE(j.controller->saver().status(), JournalSaveStatus::aboveLimitText());
        const std::optional<NotesTodoData> saved = NotesTodoDocument::read(j.file());
        QVERIFY(saved);
        QVERIFY(*saved == j.shown());
        // Nothing set aside: beside the journal at most the writers' lock, once a save made it.
        QStringList folder = j.folder();
        folder.removeAll(QStringLiteral(".notes-todo.json.tovik-lock"));
        QCOMPARE(folder, QStringList{QStringLiteral("notes-todo.json")});
    }
};

QTEST_MAIN(TestJournalLimit)
#include "tst_journallimit.moc"
