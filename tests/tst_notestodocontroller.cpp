#include "ui/journal/notestodocontroller.h"
#include "ui/journal/taskrowwidget.h"
#include "ui/journal/tasklist.h"
#include "core/journal/journalsaver.h"
#include "support/heardname.h"
#include "core/journal/notestododocument.h"
#include "ui/journal/taskfield.h"
#include "ui/panels/controlswindow.h"
#include "core/files/filelock.h"
#include "ui/ringmenu/ringmenuwindow.h"
#include "support/petfixture.h"
#include "support/recordingwindowplatform.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSaveFile>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>

#include <condition_variable>
#include <memory>
#include <mutex>

namespace {

// Ample time for a write to a temporary folder; only a fault comes near it.
constexpr int kWaitMs = 10000;

// A journal panel over a file in a fresh temporary folder, with its beeps counted.
struct Journal {
    /// Writes `file` first (no file when it is null), then builds the panel.
    explicit Journal(const QByteArray &file = {}) : Journal(file, QString()) {}
    /// A second owl's panel over the journal file at `sharedPath`.
    explicit Journal(const QString &sharedPath) : Journal(QByteArray(), sharedPath) {}
    Journal(const QByteArray &file, const QString &sharedPath)
    {
        folder = sharedPath.isEmpty() ? dir.filePath(QStringLiteral("Tovik")) : QFileInfo(sharedPath).absolutePath();
        path = folder + QStringLiteral("/notes-todo.json");
        if (!file.isNull()) {
            QDir().mkpath(folder);
            QFile out(path);
            if (out.open(QIODevice::WriteOnly))
                out.write(file);
        }
        controller = std::make_unique<NotesTodoController>(path, [this] { ++beeps; }, ArtFolder());
        view.reset(controller->makeView());
        view->resize(600, 660);
        view->show();
        if (!QTest::qWaitForWindowExposed(view.get()))
            qFatal("the panel was not shown");
    }

    template <typename T> T *named(const QString &name) const
    {
        const QList<T *> found = view->findChildren<T *>();
        for (T *w : found) {
            if (heardName(w) == name)
                return w;
        }
        return nullptr;
    }
    QPlainTextEdit *editor() const { return named<QPlainTextEdit>(QStringLiteral("Note")); }
    QLineEdit *entry() const { return named<QLineEdit>(QStringLiteral("New task")); }
    QPushButton *addButton() const
    {
        for (QPushButton *b : view->findChildren<QPushButton *>())
            if (b->text() == QLatin1String("Add"))
                return b;
        return nullptr;
    }
    QCheckBox *done(int n) const { return named<QCheckBox>(QStringLiteral("Task %1 done").arg(n)); }
    QLineEdit *task(int n) const { return named<QLineEdit>(QStringLiteral("Task %1").arg(n)); }
    QPushButton *remove(int n) const { return named<QPushButton>(QStringLiteral("Delete task %1").arg(n)); }
    QToolButton *bell(int n) const { return named<QToolButton>(QStringLiteral("Reminder for task %1").arg(n)); }
    int rowCount() const { return int(view->findChildren<QCheckBox *>().size()); }

    /// Waits for the writes under way, so that the file and the status show every change.
    bool settle() const { return controller->waitForSaved(kWaitMs); }
    QByteArray fileBytes() const
    {
        if (!settle())
            qWarning("the journal's writes did not finish");
        QFile in(path);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }
    /// The tasks in the file as "text|open" or "text|done", or "<unreadable>".
    QStringList fileTasks() const
    {
        const auto data = NotesTodoDocument::read(fileBytes());
        if (!data)
            return {QStringLiteral("<unreadable>")};
        QStringList out;
        for (const TodoItem &t : data->todos)
            out << t.text + (t.isDone ? QStringLiteral("|done") : QStringLiteral("|open"));
        return out;
    }
    QStringList statusTexts() const
    {
        QStringList out;
        for (QLabel *l : view->findChildren<QLabel *>())
            if (l->text() == controller->saver().status())
                out << l->text();
        return out;
    }
    /// Brings the To-Dos tab to the front, as a user would before using its rows.
    void showTodos() const
    {
        view->findChild<QTabWidget *>()->setCurrentIndex(1);
        QApplication::processEvents();
    }
    void addTask(const QString &text)
    {
        entry()->setText(text);
        QTest::keyClick(entry(), Qt::Key_Return);
    }

    QScrollBar *listScrollBar() const
    {
        return view->findChild<QWidget *>(QStringLiteral("todos"))->findChild<QScrollArea *>()->verticalScrollBar();
    }
    /// Whether the whole of `w` lies inside the task list's visible area.
    bool inView(QWidget *w) const
    {
        QWidget *viewport = view->findChild<QWidget *>(QStringLiteral("todos"))->findChild<QScrollArea *>()->viewport();
        const QRect rect(w->mapTo(viewport, QPoint(0, 0)), w->size());
        return w->isVisible() && viewport->rect().contains(rect);
    }

    QTemporaryDir dir;
    QString folder;
    QString path;
    int beeps = 0;
    std::unique_ptr<NotesTodoController> controller;
    std::unique_ptr<QWidget> view;
};

const QByteArray kThreeTasks(
    R"({"note":"saved\nnote","todos":[)"
    R"({"id":"0f8fad5b-d9cb-469f-a165-70867728950e","text":"one","isDone":false},)"
    R"({"id":"7C9E6679-7425-40DE-944B-E07FC1F90AE7","text":"two","isDone":true},)"
    R"({"id":"16FD2706-8BAF-433B-82EB-8C7FADA847DA","text":"three","isDone":false}]})");

// A journal file as the program writes it, with tasks "Item 1" to "Item n".
QByteArray items(int n)
{
    NotesTodoData data;
    for (int i = 1; i <= n; ++i)
        data.todos.append(TodoItem(QStringLiteral("Item %1").arg(i)));
    return NotesTodoDocument::write(data);
}

// Holds the writer's thread in its writes until opened, as a frozen disk does. Each hold
// gives up after a while, so that a panel that wrongly writes on its own thread still ends.
class Gate {
public:
    /// On the writer's thread: counts the write and waits until the gate is open.
    void pass()
    {
        std::unique_lock lock(m_mutex);
        ++m_passes;
        m_changed.notify_all();
        if (!m_changed.wait_for(lock, std::chrono::seconds(5), [this] { return m_open; }))
            m_gaveUp = true;
    }
    /// Waits until a write is held at the gate.
    bool waitUntilHeld(int ms)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_passes > 0; });
    }
    void open()
    {
        std::lock_guard lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }
    int passes()
    {
        std::lock_guard lock(m_mutex);
        return m_passes;
    }
    bool gaveUp()
    {
        std::lock_guard lock(m_mutex);
        return m_gaveUp;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_passes = 0;
    bool m_open = false;
    bool m_gaveUp = false;
};

/// Closes the journal's writes behind a new gate (opened again when the test is left).
std::shared_ptr<Gate> holdWrites(NotesTodoController &controller)
{
    auto gate = std::make_shared<Gate>();
    controller.saver().writer().setBeforeWrite([gate] { gate->pass(); });
    return gate;
}

QColor rgb(double r, double g, double b)
{
    return QColor::fromRgbF(float(r), float(g), float(b));
}

} // namespace

class TestNotesTodoController : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstOpeningWithoutFile()
    {
        Journal j;
        QCOMPARE(j.controller->saver().status(), QStringLiteral("Autosaved on this computer"));
        QCOMPARE(j.statusTexts().size(), 2); // at the foot of both tabs
        QVERIFY(!QFileInfo::exists(j.folder)); // opening writes nothing
        auto *tabs = j.view->findChild<QTabWidget *>();
        QVERIFY(tabs);
        QCOMPARE(tabs->count(), 2);
        QCOMPARE(tabs->tabText(0), QStringLiteral("Notes"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("To-Dos"));
        QCOMPARE(tabs->currentIndex(), 0);
        QCOMPARE(j.editor()->toPlainText(), QString());
        QCOMPARE(j.rowCount(), 0);
        QCOMPARE(j.controller->saver().path(), j.path);
    }

    void textsFontsAndColours()
    {
        Journal j;
        QStringList texts;
        for (QLabel *l : j.view->findChildren<QLabel *>())
            texts << l->text();
        for (const char *text : {"Tovik\u2019s field journal", "Keep small thoughts and next steps close by.",
                                 "Quick notes", "Your notes are saved locally as you type.", "Little quests"})
            QVERIFY2(texts.contains(QString::fromUtf8(text)), text);
        for (QLabel *l : j.view->findChildren<QLabel *>()) {
            if (l->text() != QLatin1String("Quick notes") && l->text() != QLatin1String("Little quests"))
                continue;
            QCOMPARE(l->palette().color(QPalette::WindowText), rgb(0.29, 0.32, 0.43));
            QVERIFY(l->font().pixelSize() == 17 || (l->font().pixelSize() == 16 && l->font().bold()));
        }
        QPlainTextEdit *editor = j.editor();
        QCOMPARE(editor->palette().color(QPalette::Base), rgb(0.99, 0.97, 0.92));
        QCOMPARE(editor->palette().color(QPalette::Text), rgb(0.20, 0.22, 0.30));
        QCOMPARE(editor->font().pixelSize(), 14);
        QCOMPARE(editor->document()->documentMargin(), 10.0);
        QCOMPARE(editor->lineWrapMode(), QPlainTextEdit::WidgetWidth);
        QCOMPARE(editor->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        // At the panel's own size; on a small screen they give up height first.
        QVERIFY(editor->height() >= 330);
        QCOMPARE(j.entry()->placeholderText(), QStringLiteral("Add a task\u2026"));
        QVERIFY(j.entry()->minimumWidth() >= 300);
        QVERIFY(j.addButton());
        QCOMPARE(j.addButton()->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
        const auto scrolls = j.view->findChildren<QScrollArea *>();
        QCOMPARE(scrolls.size(), 1);
        QVERIFY(scrolls.first()->height() >= 330);
        QCOMPARE(scrolls.first()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    }

    void opensWithSavedNoteAndTasks()
    {
        Journal j(kThreeTasks);
        QCOMPARE(j.editor()->toPlainText(), QStringLiteral("saved\nnote"));
        QCOMPARE(j.rowCount(), 3);
        const QStringList texts{QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")};
        for (int n = 1; n <= 3; ++n) {
            QVERIFY(j.done(n) && j.task(n) && j.remove(n));
            QCOMPARE(j.task(n)->text(), texts.at(n - 1));
            QCOMPARE(j.done(n)->isChecked(), n == 2);
            QCOMPARE(j.done(n)->text(), QString());
            QCOMPARE(j.remove(n)->text(), QStringLiteral("Delete"));
            for (QObject *control : {static_cast<QObject *>(j.done(n)), static_cast<QObject *>(j.task(n)),
                                     static_cast<QObject *>(j.remove(n))})
                QCOMPARE(TaskRowWidget::tagOf(control), n - 1);
        }
        QCOMPARE(j.controller->saver().status(), JournalSaveStatus::initialText());
        QCOMPARE(j.fileBytes(), kThreeTasks); // nothing written by opening
    }

    void typingSavesEveryKeystroke()
    {
        Journal j;
        QTest::keyClicks(j.editor(), QStringLiteral("a/b \"c"));
        QVERIFY(j.settle());
        QCOMPARE(j.controller->saver().status(), QStringLiteral("Saved locally"));
        QCOMPARE(j.fileBytes(), QByteArray("{\"note\":\"a\\/b \\\"c\",\"todos\":[]}"));
        QTest::keyClick(j.editor(), '"');
        QCOMPARE(j.fileBytes(), QByteArray("{\"note\":\"a\\/b \\\"c\\\"\",\"todos\":[]}")); // quotes stay straight
        QTest::keyClick(j.editor(), Qt::Key_Return);
        QTest::keyClicks(j.editor(), QStringLiteral("  "));
        QCOMPARE(j.controller->data().note, QStringLiteral("a/b \"c\"\n  ")); // untrimmed
        QCOMPARE(j.beeps, 0);
        QCOMPARE(j.statusTexts().size(), 2);
    }

    // No-break spaces and line breaks reach the file as typed.
    void noteKeepsSpecialSpaces()
    {
        Journal j(QByteArray("{\"note\":\"a\xC2\xA0" "b\\nc\",\"todos\":[]}"));
        QTextCursor cursor = j.editor()->textCursor();
        cursor.movePosition(QTextCursor::End);
        j.editor()->setTextCursor(cursor);
        QTest::keyClick(j.editor(), 'x');
        QCOMPARE(j.controller->data().note, QStringLiteral("a\u00a0b\ncx"));
    }

    void pastedStylingIsDropped()
    {
        Journal j;
        auto *mime = new QMimeData;
        mime->setHtml(QStringLiteral("<b>bold</b> <i>text</i>"));
        mime->setText(QStringLiteral("bold text"));
        QApplication::clipboard()->setMimeData(mime);
        j.editor()->paste();
        QCOMPARE(j.controller->data().note, QStringLiteral("bold text"));
        QCOMPARE(j.fileBytes(), QByteArray(R"({"note":"bold text","todos":[]})"));
    }

    // What the entry field holds when the task is added, and the task that results; an empty
    // result means nothing is added and the field keeps what was typed.
    void addTask_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("added");
        QTest::addColumn<bool>("byButton");
        QTest::newRow("spaces around, Return") << QStringLiteral("  buy seed  ") << QStringLiteral("buy seed") << false;
        QTest::newRow("spaces around, Add") << QStringLiteral("  buy seed  ") << QStringLiteral("buy seed") << true;
        QTest::newRow("tabs and no-break spaces") << QStringLiteral("\t\u00a0two words\t") << QStringLiteral("two words") << false;
        QTest::newRow("inner spaces kept") << QStringLiteral("a  b") << QStringLiteral("a  b") << true;
        QTest::newRow("only spaces, Return") << QStringLiteral("     ") << QString() << false;
        QTest::newRow("only spaces, Add") << QStringLiteral("     ") << QString() << true;
        QTest::newRow("only tabs and line breaks") << QStringLiteral("\t\n\r ") << QString() << true;
        QTest::newRow("nothing") << QString() << QString() << true;
    }
    void addTask()
    {
        QFETCH(QString, typed);
        QFETCH(QString, added);
        QFETCH(bool, byButton);
        Journal j(kThreeTasks);
        j.showTodos();
        j.entry()->setText(typed);
        if (byButton)
            QTest::mouseClick(j.addButton(), Qt::LeftButton);
        else
            QTest::keyClick(j.entry(), Qt::Key_Return);
        if (added.isEmpty()) {
            QCOMPARE(j.rowCount(), 3);
            QCOMPARE(j.entry()->text(), typed);
            QCOMPARE(j.fileBytes(), kThreeTasks);
            QCOMPARE(j.controller->saver().status(), JournalSaveStatus::initialText());
            return;
        }
        QCOMPARE(j.rowCount(), 4);
        QCOMPARE(j.task(4)->text(), added);
        QVERIFY(!j.done(4)->isChecked());
        QCOMPARE(TaskRowWidget::tagOf(j.task(4)), 3);
        QCOMPARE(j.entry()->text(), QString());
        QCOMPARE(j.fileTasks(), (QStringList{"one|open", "two|done", "three|open", added + "|open"}));
        QCOMPARE(j.controller->saver().status(), QStringLiteral("Saved locally"));
    }

    void newTasksGetFreshIdsAndOldIdsStay()
    {
        Journal j(kThreeTasks);
        const QList<TodoItem> before = j.controller->data().todos;
        j.addTask(QStringLiteral("one"));
        j.addTask(QStringLiteral("one"));
        const QList<TodoItem> after = j.controller->data().todos;
        QCOMPARE(after.size(), 5);
        QSet<QUuid> ids;
        for (const TodoItem &t : after)
            ids.insert(t.id);
        QCOMPARE(ids.size(), 5);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(after.at(i).id, before.at(i).id);
        // ids are written in upper case, including the one read in lower case
        QVERIFY(j.fileBytes().contains("0F8FAD5B-D9CB-469F-A165-70867728950E"));
        QVERIFY(!j.fileBytes().contains("0f8fad5b"));
    }

    void deleteSecondThenTickNewSecond()
    {
        Journal j;
        j.showTodos();
        j.addTask(QStringLiteral("  buy seed  "));
        j.addTask(QStringLiteral("two"));
        j.addTask(QStringLiteral("three"));
        const QUuid third = j.controller->data().todos.at(2).id;
        QTest::mouseClick(j.remove(2), Qt::LeftButton);
        QApplication::processEvents(); // the new rows are laid out before the user clicks them
        QCOMPARE(j.rowCount(), 2);
        QCOMPARE(j.task(2)->text(), QStringLiteral("three"));
        QCOMPARE(TaskRowWidget::tagOf(j.done(2)), 1);
        QCOMPARE(TaskRowWidget::tagOf(j.remove(2)), 1);
        QVERIFY(!j.remove(3));
        QTest::mouseClick(j.done(2), Qt::LeftButton);
        QCOMPARE(j.fileTasks(), (QStringList{"buy seed|open", "three|done"}));
        QCOMPARE(j.controller->data().todos.at(1).id, third);
        const QByteArray file = j.fileBytes();
        const auto data = NotesTodoDocument::read(file);
        QVERIFY(data);
        for (const TodoItem &t : data->todos)
            QVERIFY(file.contains(t.id.toString(QUuid::WithoutBraces).toUpper().toLatin1()));
        QVERIFY(!file.contains(t_lower(data->todos.at(0).id)));
    }

    // Ticking saves at once and keeps the task's row and place; unticking saves again.
    void tickAndUntick()
    {
        Journal j(kThreeTasks);
        j.showTodos();
        QCheckBox *first = j.done(1);
        QTest::mouseClick(first, Qt::LeftButton);
        QCOMPARE(j.fileTasks(), (QStringList{"one|done", "two|done", "three|open"}));
        QCOMPARE(j.done(1), first); // not rebuilt
        QTest::mouseClick(first, Qt::LeftButton);
        QCOMPARE(j.fileTasks(), (QStringList{"one|open", "two|done", "three|open"}));
        QCOMPARE(j.controller->saver().status(), QStringLiteral("Saved locally"));
    }

    void editingATask()
    {
        Journal j(kThreeTasks);
        QLineEdit *second = j.task(2);
        second->selectAll();
        QTest::keyClicks(second, QStringLiteral("  mended  "));
        // Taken at every keystroke, trimmed, before Return: nothing typed waits in the field.
        QCOMPARE(j.fileTasks().at(1), QStringLiteral("mended|done"));
        QCOMPARE(j.controller->data().todos.at(1).text, QStringLiteral("mended"));
        QTest::keyClick(second, Qt::Key_Return);
        QCOMPARE(j.fileTasks(), (QStringList{"one|open", "mended|done", "three|open"}));
        QCOMPARE(second->text(), QStringLiteral("  mended  ")); // the field shows it as typed
        // Edited down to blanks, the task stays with empty text when editing ends.
        second->setText(QStringLiteral("   "));
        Q_EMIT second->editingFinished();
        QCOMPARE(j.fileTasks(), (QStringList{"one|open", "|done", "three|open"}));
        QCOMPARE(j.rowCount(), 3);
    }

    void entryFieldEndOfEditingAddsNothing()
    {
        Journal j(kThreeTasks);
        j.entry()->setText(QStringLiteral("maybe"));
        Q_EMIT j.entry()->editingFinished();
        j.controller->controlTextDidEndEditing(j.entry());
        QCOMPARE(j.rowCount(), 3);
        QCOMPARE(j.fileBytes(), kThreeTasks);
    }

    void controlsWithoutAValidTagAreIgnored()
    {
        Journal j(kThreeTasks);
        QCheckBox stray;
        stray.setChecked(true);
        j.controller->toggleTodo(&stray);
        stray.setProperty("tag", 3);
        j.controller->toggleTodo(&stray);
        stray.setProperty("tag", -1);
        j.controller->toggleTodo(&stray);
        QPushButton button;
        button.setProperty("tag", 7);
        j.controller->removeTodo(&button);
        QLineEdit field(QStringLiteral("x"));
        field.setProperty("tag", 3);
        j.controller->editTodo(&field);
        QCOMPARE(j.fileBytes(), kThreeTasks);
        QCOMPARE(j.rowCount(), 3);
    }

    // A row's field that still has unfinished text when another row is deleted: the text
    // goes to its own task, and a late end of editing from a removed row touches nothing.
    void rowsChangingPlacesKeepTheirEdits()
    {
        Journal j(kThreeTasks);
        j.showTodos();
        QLineEdit *third = j.task(3);
        third->selectAll();
        QTest::keyClicks(third, QStringLiteral("three, edited"));
        QLineEdit *removed = j.task(1);
        QTest::mouseClick(j.remove(1), Qt::LeftButton);
        QCOMPARE(j.fileTasks(), (QStringList{"two|done", "three, edited|open"}));
        removed->setText(QStringLiteral("late")); // its tag 0 now means another task
        Q_EMIT removed->editingFinished();
        Q_EMIT removed->returnPressed();
        QCOMPARE(j.fileTasks(), (QStringList{"two|done", "three, edited|open"}));
        QCOMPARE(j.task(2)->text(), QStringLiteral("three, edited"));
    }

    // The file's folder cannot be made: every change says so, the bell rings once for the
    // run of failures, the panel keeps the user's text, and the first change that can be
    // saved writes all of it. A new failure after that rings again.
    void failedSavesThenRecovery()
    {
        Journal j;
        {
            QFile blocker(j.folder); // a file where the folder should be, unwritable even for root
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        QTest::keyClicks(j.editor(), QStringLiteral("ab"));
        QVERIFY(j.settle());
        QCOMPARE(j.controller->saver().status(), QStringLiteral("Could not save"));
        QCOMPARE(j.statusTexts().size(), 2);
        QCOMPARE(j.beeps, 1);
        j.addTask(QStringLiteral("kept in memory"));
        QVERIFY(j.settle());
        QCOMPARE(j.controller->saver().status(), QStringLiteral("Could not save"));
        QCOMPARE(j.beeps, 1); // still the same run of failures
        QCOMPARE(j.editor()->toPlainText(), QStringLiteral("ab"));
        QCOMPARE(j.rowCount(), 1);
        QVERIFY(QFile::remove(j.folder));
        QTest::keyClicks(j.editor(), QStringLiteral("c"));
        QVERIFY(j.settle());
        QCOMPARE(j.controller->saver().status(), QStringLiteral("Saved locally"));
        QCOMPARE(j.beeps, 1);
        const auto data = NotesTodoDocument::read(j.fileBytes());
        QVERIFY(data);
        QCOMPARE(data->note, QStringLiteral("abc"));
        QCOMPARE(j.fileTasks(), QStringList{"kept in memory|open"});

        const QString away = j.dir.filePath(QStringLiteral("away"));
        QVERIFY(QFile::rename(j.folder, away));
        QVERIFY(QFile(j.folder).open(QIODevice::WriteOnly));
        QTest::keyClicks(j.editor(), QStringLiteral("de"));
        QVERIFY(j.settle());
        QCOMPARE(j.controller->saver().status(), QStringLiteral("Could not save"));
        QCOMPARE(j.beeps, 2); // a new run of failures
    }

    // A damaged file: the panel starts empty and the first save keeps the damaged file aside
    // and says where it went.
    void damagedFileIsKeptAside()
    {
        const QByteArray damaged(R"({"note":"my whole novel","todos":[{"id":"x","text":"t","isDone":false}]})");
        Journal j(damaged);
        QCOMPARE(j.editor()->toPlainText(), QString());
        QCOMPARE(j.fileBytes(), damaged);
        QTest::keyClick(j.editor(), 'n');
        QCOMPARE(j.fileBytes(), QByteArray(R"({"note":"n","todos":[]})"));
        const QString kept = j.controller->saver().keptAsidePath();
        QVERIFY(!kept.isEmpty());
        QFile in(kept);
        QVERIFY(in.open(QIODevice::ReadOnly));
        QCOMPARE(in.readAll(), damaged);
        // The panel says where it went, on both tabs, and goes on saying so.
        const QString told = QStringLiteral("Could not read the journal: kept as ") + QFileInfo(kept).fileName();
        QCOMPARE(j.controller->saver().status(), told);
        QCOMPARE(j.statusTexts().size(), 2);
        // The next save that succeeds says so again; the copy stays.
        QTest::keyClick(j.editor(), 'o');
        QCOMPARE(j.fileBytes(), QByteArray(R"({"note":"no","todos":[]})"));
        QCOMPARE(j.controller->saver().status(), QStringLiteral("Saved locally"));
        QCOMPARE(j.statusTexts().size(), 2);
        QCOMPARE(QDir(j.folder).entryList(QDir::Files).size(), 2);
    }

    // A write that does not come back (a frozen disk) holds nothing else up: events go on,
    // edits are taken, the status does not claim the text is saved; once the disk answers,
    // the newest text lands in one more write and the status says so.
    void stalledDiskLeavesThePanelResponsive()
    {
        Journal j;
        const std::shared_ptr<Gate> gate = holdWrites(*j.controller);
        const auto release = qScopeGuard([gate] { gate->open(); });
        QTest::keyClick(j.editor(), 'a');
        QVERIFY(gate->waitUntilHeld(kWaitMs));
        bool timerFired = false;
        QTimer::singleShot(0, j.controller.get(), [&timerFired] { timerFired = true; });
        QTest::keyClicks(j.editor(), QStringLiteral("bcdef"));
        QTRY_VERIFY(timerFired);
        QCOMPARE(j.controller->data().note, QStringLiteral("abcdef"));
        QVERIFY(!j.controller->waitForSaved(50));
        QCOMPARE(j.controller->saver().status(), JournalSaveStatus::initialText());
        QVERIFY(!QFileInfo::exists(j.path));

        gate->open();
        QVERIFY(j.settle());
        QCOMPARE(j.fileBytes(), QByteArray(R"({"note":"abcdef","todos":[]})"));
        QCOMPARE(j.controller->saver().status(), QStringLiteral("Saved locally"));
        QCOMPARE(gate->passes(), 2); // "a", then only the newest of the five that waited
        QVERIFY(!gate->gaveUp());
        QCOMPARE(j.beeps, 0);
    }

    // After a save, a write that makes no progress turns the status from "Saved locally" to
    // saying the journal is still being saved.
    void stalledWriteIsShown()
    {
        Journal j;
        QTest::keyClick(j.editor(), 'a');
        QVERIFY(j.settle());
        QCOMPARE(j.controller->saver().status(), QStringLiteral("Saved locally"));
        const std::shared_ptr<Gate> gate = holdWrites(*j.controller);
        const auto release = qScopeGuard([gate] { gate->open(); });
        QTest::keyClick(j.editor(), 'b');
        QVERIFY(gate->waitUntilHeld(kWaitMs));
        QTRY_COMPARE_WITH_TIMEOUT(j.controller->saver().status(), JournalSaveStatus::stalledText(), kWaitMs);
        QCOMPARE(j.statusTexts().size(), 2);
        gate->open();
        QVERIFY(j.settle());
        QCOMPARE(j.controller->saver().status(), QStringLiteral("Saved locally"));
        QCOMPARE(j.fileBytes(), QByteArray(R"({"note":"ab","todos":[]})"));
    }

    // Another writer (a second owl, a sync tool, an editor) changed the file since it was
    // read: the next keystroke keeps that version whole under a conflict name, writes ours,
    // and the status names the kept file; later keystrokes keep nothing more.
    void outsideChangeIsKeptAndNamed_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("theirs");
        QTest::addColumn<QString>("ours");
        const QByteArray other = NotesTodoDocument::write(NotesTodoData(QStringLiteral("from the other owl")));
        QTest::newRow("changed") << kThreeTasks << other << QStringLiteral("saved\nnotex");
        QTest::newRow("same size, other text") << QByteArray(R"({"note":"abc","todos":[]})")
                                               << QByteArray(R"({"note":"xyz","todos":[]})") << QStringLiteral("abcx");
        QTest::newRow("made where none was") << QByteArray() << other << QStringLiteral("x");
        QTest::newRow("replaced by what this program cannot read") << kThreeTasks << QByteArray("{\"note\":") << QStringLiteral("saved\nnotex");
    }
    void outsideChangeIsKeptAndNamed()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, theirs);
        QFETCH(QString, ours);
        Journal j(before.isEmpty() ? QByteArray() : before);
        {
            QSaveFile out(j.path); // the other writer replaces the file, as editors do
            QDir().mkpath(j.folder);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(theirs);
            QVERIFY(out.commit());
        }
        QTextCursor cursor = j.editor()->textCursor();
        cursor.movePosition(QTextCursor::End);
        j.editor()->setTextCursor(cursor);
        QTest::keyClick(j.editor(), 'x');
        const auto saved = NotesTodoDocument::read(j.fileBytes());
        QVERIFY(saved);
        QCOMPARE(saved->note, ours);
        const QString kept = j.controller->saver().keptAsidePath();
        QVERIFY2(QFileInfo(kept).fileName().contains(
                     QRegularExpression(QStringLiteral("^notes-todo\\.conflict-\\d{8}-\\d{6}(-\\d+)?\\.json$"))),
                 qPrintable(kept));
        QFile in(kept);
        QVERIFY(in.open(QIODevice::ReadOnly));
        QCOMPARE(in.readAll(), theirs);
        const QString told = QStringLiteral("Changed elsewhere: kept as ") + QFileInfo(kept).fileName();
        QCOMPARE(j.controller->saver().status(), told);
        QCOMPARE(j.statusTexts().size(), 2);

        QTest::keyClick(j.editor(), 'y');
        QCOMPARE(NotesTodoDocument::read(j.fileBytes())->note, ours + QLatin1Char('y'));
        QCOMPARE(QDir(j.folder).entryList(QDir::Files).size(), 2);
        QCOMPARE(j.controller->saver().status(), QStringLiteral("Saved locally"));
        QCOMPARE(j.statusTexts().size(), 2);
    }

    // Another writer changed the file while the panel held nothing unsaved: the panel shows
    // their journal (note and rows) once the event loop turns, keeps no copy and writes
    // nothing; the next keystroke builds on it.
    void outsideChangeIsShown_data()
    {
        QTest::addColumn<int>("change");
        QTest::addColumn<bool>("inPlace"); // written into the file, as some editors do
        QTest::newRow("the note, replaced") << 0 << false;
        QTest::newRow("the note, written in place") << 0 << true;
        QTest::newRow("a task ticked") << 1 << false;
        QTest::newRow("a task added") << 2 << false;
        QTest::newRow("a task deleted") << 3 << true;
    }
    void outsideChangeIsShown()
    {
        QFETCH(int, change);
        QFETCH(bool, inPlace);
        Journal j(kThreeTasks);
        NotesTodoData theirs = *NotesTodoDocument::read(kThreeTasks);
        switch (change) {
        case 0: theirs.note = QStringLiteral("from the other owl\nwith two lines"); break;
        case 1: theirs.todos[0].isDone = true; break;
        case 2: theirs.todos.append(TodoItem(QStringLiteral("four"))); break;
        default: theirs.todos.removeAt(1); break;
        }
        const QByteArray bytes = NotesTodoDocument::write(theirs);
        if (inPlace) {
            QFile out(j.path);
            QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            QCOMPARE(out.write(bytes), bytes.size());
        } else {
            QSaveFile out(j.path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(bytes);
            QVERIFY(out.commit());
        }
        QTRY_VERIFY_WITH_TIMEOUT(j.controller->data() == theirs, kWaitMs);
        QCOMPARE(j.editor()->toPlainText(), theirs.note);
        QCOMPARE(j.rowCount(), theirs.todos.size());
        for (int n = 1; n <= theirs.todos.size(); ++n) {
            QCOMPARE(j.task(n)->text(), theirs.todos[n - 1].text);
            QCOMPARE(j.done(n)->isChecked(), theirs.todos[n - 1].isDone);
        }
        QCOMPARE(j.controller->saver().status(), JournalSaveStatus::initialText());
        QCOMPARE(j.fileBytes(), bytes);

        QTextCursor cursor = j.editor()->textCursor();
        cursor.movePosition(QTextCursor::End);
        j.editor()->setTextCursor(cursor);
        QTest::keyClick(j.editor(), 'x');
        theirs.note += QLatin1Char('x');
        QCOMPARE(NotesTodoDocument::read(j.fileBytes()), std::optional(theirs));
        QCOMPARE(j.controller->saver().status(), QStringLiteral("Saved locally"));
        QCOMPARE(QDir(j.folder).entryList(QDir::Files), QStringList{QStringLiteral("notes-todo.json")});
    }

    // Two owls sharing a home take turns, each typing while the other holds nothing unsaved:
    // each shows the other's text, no conflict copy is made, the file holds everything.
    void twoOwlsTakeTurns()
    {
        Journal first(kThreeTasks);
        Journal second(first.path);
        for (int round = 0; round < 20; ++round) {
            Journal &typing = round % 2 == 0 ? first : second;
            Journal &watching = round % 2 == 0 ? second : first;
            if (round % 4 < 2) {
                QTextCursor cursor = typing.editor()->textCursor();
                cursor.movePosition(QTextCursor::End);
                typing.editor()->setTextCursor(cursor);
                QTest::keyClicks(typing.editor(), QStringLiteral(" r%1").arg(round));
            } else {
                typing.showTodos();
                typing.addTask(QStringLiteral("task of round %1").arg(round));
                typing.done(1)->click();
            }
            QVERIFY(typing.settle());
            QCOMPARE(typing.controller->saver().status(), QStringLiteral("Saved locally"));
            QTRY_VERIFY_WITH_TIMEOUT(watching.controller->data() == typing.controller->data(), kWaitMs);
            QCOMPARE(watching.editor()->toPlainText(), typing.controller->data().note);
            QCOMPARE(watching.rowCount(), typing.controller->data().todos.size());
        }
        const NotesTodoData last = second.controller->data();
        QVERIFY(last.note.endsWith(QStringLiteral(" r16 r17")));
        QCOMPARE(last.todos.size(), 3 + 10);
        QCOMPARE(NotesTodoDocument::read(first.fileBytes()), std::optional(last));
        QCOMPARE(QDir(first.folder).entryList(QDir::Files), QStringList{QStringLiteral("notes-todo.json")});
    }

    // Another owl holds the file's lock (its write stalled on a network home): a save waits
    // a bounded time and then says it could not save, without touching the file; showing the
    // panel again, once the lock is free, saves everything.
    void lockedFileIsNotClaimedSaved()
    {
        Journal j(kThreeTasks);
        QVERIFY(j.settle());
        auto held = std::make_unique<FileLock>(j.path, 0);
        QCOMPARE(held->state(), FileLock::State::Held);
        QTest::keyClick(j.editor(), 'a');
        QVERIFY(j.settle());
        QCOMPARE(j.controller->saver().status(), QStringLiteral("Could not save"));
        QCOMPARE(j.beeps, 1);
        QCOMPARE(j.fileBytes(), kThreeTasks);
        held.reset();
        j.view->hide();
        j.view->show();
        QVERIFY(j.settle());
        QCOMPARE(j.controller->saver().status(), QStringLiteral("Saved locally"));
        QCOMPARE(NotesTodoDocument::read(j.fileBytes())->note, j.controller->data().note);
        QVERIFY(j.controller->data().note.contains(QLatin1Char('a')));
    }

    // A task's text typed and not yet confirmed is in the file: a display that goes away
    // takes nothing with it.
    void unconfirmedTaskTextIsSaved()
    {
        Journal j(kThreeTasks);
        j.showTodos();
        QLineEdit *first = j.task(1);
        first->setFocus();
        first->end(false);
        QTest::keyClicks(first, QStringLiteral(" more"));
        QVERIFY(first->hasFocus());
        QCOMPARE(j.fileTasks(), (QStringList{"one more|open", "two|done", "three|open"}));
        QCOMPARE(j.rowCount(), 3);
        QCOMPARE(j.task(1), first); // the rows are not rebuilt while typing
    }


    // A change to the list touches only its own row: the other rows keep their widgets, and
    // those after a removed one take their new numbers.
    void rowChangesTouchOnlyTheirRow_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QList<int>>("kept"); // for each row now, the row it was (0: new)
        QTest::newRow("add") << "add" << QStringList{"one|open", "two|done", "three|open", "four|open"}
                             << QList<int>{1, 2, 3, 0};
        QTest::newRow("delete the first") << "delete 1" << QStringList{"two|done", "three|open"} << QList<int>{2, 3};
        QTest::newRow("delete the middle") << "delete 2" << QStringList{"one|open", "three|open"} << QList<int>{1, 3};
        QTest::newRow("delete the last") << "delete 3" << QStringList{"one|open", "two|done"} << QList<int>{1, 2};
        QTest::newRow("tick") << "tick 2" << QStringList{"one|open", "two|open", "three|open"} << QList<int>{1, 2, 3};
        QTest::newRow("edit") << "edit 3" << QStringList{"one|open", "two|done", "xthree|open"}
                              << QList<int>{1, 2, 3};
    }
    void rowChangesTouchOnlyTheirRow()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, rows);
        QFETCH(QList<int>, kept);
        Journal j(kThreeTasks);
        j.showTodos();
        QList<QPointer<QWidget>> before{nullptr};
        for (int n = 1; n <= 3; ++n)
            before << QPointer<QWidget>(j.task(n)) << QPointer<QWidget>(j.done(n)) << QPointer<QWidget>(j.remove(n));
        const int n = change.section(u' ', 1).toInt();
        if (change == QLatin1String("add"))
            j.addTask(QStringLiteral("four"));
        else if (change.startsWith(QLatin1String("delete")))
            QTest::mouseClick(j.remove(n), Qt::LeftButton);
        else if (change.startsWith(QLatin1String("tick")))
            QTest::mouseClick(j.done(n), Qt::LeftButton);
        else
            QTest::keyClick(j.task(n), Qt::Key_X);
        QCOMPARE(j.fileTasks(), rows);
        QCOMPARE(j.rowCount(), rows.size());
        for (int row = 1; row <= rows.size(); ++row) {
            QVERIFY2(j.task(row) && j.done(row) && j.remove(row), qPrintable(QStringLiteral("row %1").arg(row)));
            QCOMPARE(TaskRowWidget::tagOf(j.task(row)), row - 1);
            QCOMPARE(TaskRowWidget::tagOf(j.done(row)), row - 1);
            QCOMPARE(TaskRowWidget::tagOf(j.remove(row)), row - 1);
            QCOMPARE(j.task(row)->text() + (j.done(row)->isChecked() ? "|done" : "|open"), rows.at(row - 1));
            const int was = kept.at(row - 1);
            if (was == 0)
                continue;
            QCOMPARE(j.task(row), before.at(3 * was - 2).data());
            QCOMPARE(j.done(row), before.at(3 * was - 1).data());
            QCOMPARE(j.remove(row), before.at(3 * was).data());
        }
        QVERIFY(!j.task(rows.size() + 1) && !j.done(rows.size() + 1) && !j.remove(rows.size() + 1));
    }

    // Deleting from a list of several blocks of rows renumbers every later row, in every
    // block: its three names, its tag and its text agree with the file.
    void deletingRenumbersLaterBlocks_data()
    {
        QTest::addColumn<QList<int>>("deleted");
        QTest::newRow("the first") << QList<int>{1};
        QTest::newRow("the last of a block") << QList<int>{TaskList::kBlockRows};
        QTest::newRow("the first of a block") << QList<int>{TaskList::kBlockRows + 1};
        QTest::newRow("the last") << QList<int>{85};
        QTest::newRow("one, then one further on") << QList<int>{3, 60};
        QTest::newRow("one further on, then the first") << QList<int>{60, 1};
    }
    void deletingRenumbersLaterBlocks()
    {
        QFETCH(QList<int>, deleted);
        Journal j(items(85));
        j.showTodos();
        QStringList left;
        for (int i = 1; i <= 85; ++i)
            left << QStringLiteral("Item %1").arg(i);
        for (const int n : deleted) {
            QPushButton *remove = j.remove(n);
            QVERIFY(remove);
            j.controller->removeTodo(remove);
            left.removeAt(n - 1);
            QCOMPARE(j.rowCount(), left.size());
            for (int row = 1; row <= left.size(); ++row) {
                QLineEdit *task = j.task(row);
                QVERIFY2(task, qPrintable(QStringLiteral("row %1").arg(row)));
                QCOMPARE(task->text(), left.at(row - 1));
                QCOMPARE(TaskRowWidget::tagOf(task), row - 1);
                QCOMPARE(j.done(row)->parent(), task->parent());
                QCOMPARE(j.remove(row)->parent(), task->parent());
            }
            QVERIFY(!j.task(left.size() + 1) && !j.done(left.size() + 1) && !j.remove(left.size() + 1));
        }
        QVERIFY(j.controller->waitForSaved(-1));
        QStringList inFile;
        for (const QString &text : std::as_const(left))
            inFile << text + QStringLiteral("|open");
        QCOMPARE(j.fileTasks(), inFile);
    }

    // With the list scrolled to its middle, deleting or ticking a task leaves the same tasks
    // in view.
    void deletingOrTickingKeepsTheScrollPosition_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("delete by mouse") << "delete";
        QTest::newRow("delete from the keyboard") << "delete key";
        QTest::newRow("tick") << "tick";
    }
    void deletingOrTickingKeepsTheScrollPosition()
    {
        QFETCH(QString, change);
        Journal j(items(30));
        j.showTodos();
        j.view->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(j.view.get()));
        QScrollBar *bar = j.listScrollBar();
        QVERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum() / 2);
        QApplication::processEvents();
        const int value = bar->value();
        QVERIFY(j.inView(j.task(15)));
        QVERIFY(!j.inView(j.task(1)) && !j.inView(j.task(30)));
        if (change == QLatin1String("delete")) {
            QTest::mouseClick(j.remove(15), Qt::LeftButton);
        } else if (change == QLatin1String("delete key")) {
            j.remove(15)->setFocus();
            QTest::keyClick(j.remove(15), Qt::Key_Space);
        } else {
            QTest::mouseClick(j.done(15), Qt::LeftButton);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        QCOMPARE(bar->value(), value);
        const QString fifteenth = change == QLatin1String("tick") ? "Item 15" : "Item 16";
        QCOMPARE(j.task(15)->text(), fifteenth);
        QVERIFY(j.inView(j.task(15)));
        QCOMPARE(j.rowCount(), change == QLatin1String("tick") ? 30 : 29);
    }

    // The second click of a double click on Delete lands on the row that moved up under the
    // pointer, and deletes nothing; a click after the double-click interval, or elsewhere, does.
    void doubleClickOnDeleteRemovesOneTask_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("afterMs");
        QTest::addColumn<int>("secondRow");
        QTest::addColumn<int>("rows");
        const int interval = QApplication::doubleClickInterval();
        QTest::newRow("two clicks within the interval") << "click" << interval - 1 << 15 << 29;
        QTest::newRow("a double click event") << "double" << 0 << 15 << 29;
        QTest::newRow("two clicks, the interval apart") << "click" << interval << 15 << 28;
        QTest::newRow("a quick click on another row") << "click" << 50 << 14 << 28;
    }
    void doubleClickOnDeleteRemovesOneTask()
    {
        QFETCH(QString, how);
        QFETCH(int, afterMs);
        QFETCH(int, secondRow);
        QFETCH(int, rows);
        Journal j(items(30));
        qint64 now = 100000;
        j.controller->taskList()->setClock([&now] { return now; });
        j.showTodos();
        QScrollBar *bar = j.listScrollBar();
        bar->setValue(bar->maximum() / 2);
        QApplication::processEvents();
        if (how == QLatin1String("double")) {
            // As a window delivers a double click: press and release, then a press and a
            // double-click event, both on the row now under the pointer, and a release.
            QTest::mouseClick(j.remove(15), Qt::LeftButton);
            QApplication::processEvents();
            QPushButton *under = j.remove(15);
            const QPoint centre = under->rect().center();
            QTest::mousePress(under, Qt::LeftButton, {}, centre);
            QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(centre), QPointF(under->mapToGlobal(centre)),
                              Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(under, &twice);
            QTest::mouseRelease(under, Qt::LeftButton, {}, centre);
        } else {
            const QPoint at = j.remove(15)->mapToGlobal(j.remove(15)->rect().center());
            QTest::mouseClick(j.remove(15), Qt::LeftButton);
            QApplication::processEvents(); // the rows move up
            QCOMPARE(j.remove(15)->mapToGlobal(j.remove(15)->rect().center()), at);
            now += afterMs;
            QTest::mouseClick(j.remove(secondRow), Qt::LeftButton);
        }
        QCOMPARE(j.rowCount(), rows);
        QStringList expected;
        for (int i = 1; i <= 30; ++i)
            expected << QStringLiteral("Item %1|open").arg(i);
        expected.removeAt(14);
        if (rows == 28)
            expected.removeAt(secondRow - 1);
        QCOMPARE(j.fileTasks(), expected);
    }

    // A task added while the list shows its top is scrolled into view.
    void newTaskIsScrolledIntoView()
    {
        Journal j(items(30));
        j.showTodos();
        QScrollBar *bar = j.listScrollBar();
        QCOMPARE(bar->value(), 0);
        j.addTask(QStringLiteral("thirty-one"));
        QApplication::processEvents();
        QVERIFY(j.task(31));
        QVERIFY(j.inView(j.task(31)));
        QVERIFY(j.inView(j.remove(31)));
        QVERIFY(!j.inView(j.task(1)));
        QVERIFY(bar->value() > 0);
    }

    // Task text too wide for its row ends in an ellipsis before the Delete button, with the
    // whole text as the tooltip; text that fits shows whole, without one.
    void cutTaskTextShowsEllipsisAndTooltip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("cut");
        QTest::newRow("short") << QStringLiteral("buy seed") << false;
        QTest::newRow("long") << QStringLiteral("a long task ").repeated(20) + QStringLiteral("end") << true;
    }
    void cutTaskTextShowsEllipsisAndTooltip()
    {
        QFETCH(QString, text);
        QFETCH(bool, cut);
        Journal j;
        j.showTodos();
        j.addTask(text);
        QApplication::processEvents();
        auto *field = qobject_cast<TaskField *>(j.task(1));
        QVERIFY(field);
        QCOMPARE(field->text(), text);
        QCOMPARE(field->isCut(), cut);
        QCOMPARE(field->toolTip(), cut ? text : QString());
        QVERIFY(field->geometry().right() < j.remove(1)->geometry().left());
        if (cut) {
            QVERIFY(field->shownText().endsWith(QChar(0x2026)));
            QVERIFY(field->shownText().size() < text.size());
            QVERIFY(field->fontMetrics().horizontalAdvance(field->shownText()) <= field->width());
        } else {
            QCOMPARE(field->shownText(), text);
        }
        // Widened until the whole text fits, the field shows it whole and drops the tooltip.
        j.view->resize(QSize(field->fontMetrics().horizontalAdvance(text) + 400, 660));
        QApplication::processEvents();
        QVERIFY(!field->isCut());
        QCOMPARE(field->toolTip(), QString());
        QCOMPARE(field->shownText(), text);
    }

    // Shift+Return in the note is a line break like Return: "\n" in the note and the file.
    void shiftReturnInTheNoteIsALineBreak()
    {
        Journal j;
        j.editor()->setFocus();
        QTest::keyClicks(j.editor(), QStringLiteral("ab"));
        QTest::keyClick(j.editor(), Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClicks(j.editor(), QStringLiteral("c"));
        QTest::keyClick(j.editor(), Qt::Key_Enter, Qt::ShiftModifier | Qt::KeypadModifier);
        QTest::keyClicks(j.editor(), QStringLiteral("d"));
        QCOMPARE(j.controller->data().note, QStringLiteral("ab\nc\nd"));
        QCOMPARE(j.fileBytes(), QByteArray(R"({"note":"ab\nc\nd","todos":[]})"));
    }

    // A task deleted from the keyboard leaves the focus in the list: on the "Delete" now in its
    // place, or the new last row's, or in the entry field once the list is empty.
    void deletingKeepsTheFocusInTheList_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("task");
        QTest::addColumn<QString>("focus");
        const QByteArray one(R"({"note":"","todos":[{"id":"0f8fad5b-d9cb-469f-a165-70867728950e","text":"one","isDone":false}]})");
        QTest::newRow("the first of three: the next task's Delete") << kThreeTasks << 1 << "Delete task 1";
        QTest::newRow("the middle one: the next task's Delete") << kThreeTasks << 2 << "Delete task 2";
        QTest::newRow("the last one: the new last task's Delete") << kThreeTasks << 3 << "Delete task 2";
        QTest::newRow("the only one: the entry field") << one << 1 << "New task";
    }
    void deletingKeepsTheFocusInTheList()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, task);
        QFETCH(QString, focus);
        Journal j(file);
        j.showTodos();
        j.view->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(j.view.get()));
        QPushButton *remove = j.remove(task);
        remove->setFocus();
        QTRY_VERIFY(remove->hasFocus());
        QTest::keyClick(remove, Qt::Key_Space);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QWidget *focused = QApplication::focusWidget();
        QVERIFY(focused);
        QCOMPARE(heardName(focused), focus);
        QVERIFY(j.settle());
    }

    // The journal opens with the focus in the note, at the end of its text.
    void opensOnTheNote()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("notes-todo.json"));
        {
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(kThreeTasks);
        }
        NotesTodoController controller(path, {}, ArtFolder());
        RecordingWindowPlatform platform;
        ControlsWindow window(controller.makeView(), QStringLiteral("Tovik \u00b7 Notes & To-Dos"), QSize(600, 660), platform);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QWidget *focused = QApplication::focusWidget();
        QVERIFY(focused);
        QCOMPARE(focused->accessibleName(), QStringLiteral("Note"));
        auto *editor = static_cast<QPlainTextEdit *>(focused);
        QCOMPARE(editor->toPlainText(), QStringLiteral("saved\nnote"));
        QCOMPARE(editor->textCursor().position(), editor->document()->characterCount() - 1);
    }

    // The ring menu's Notes: the menu closes, one window is made with the file read once, and
    // every later opening brings back the same window as the user left it.
    void openingFromThePet()
    {
        PetFixture pet;
        const QString path = QDir(pet.env.dataFolder()).filePath(QStringLiteral("Tovik/notes-todo.json"));
        QDir().mkpath(QFileInfo(path).absolutePath());
        {
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(kThreeTasks);
        }
        pet.controller.toggleRingMenu();
        QVERIFY(pet.controller.ringMenuWindow());
        pet.controller.openNotesTodo();
        QVERIFY(!pet.controller.ringMenuWindow());
        ControlsWindow *window = pet.controller.notesTodoWindow();
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QStringLiteral("Tovik \u00b7 Notes & To-Dos"));
        QCOMPARE(window->size(), QSize(600, 660));
        QVERIFY(window->isVisible());
        NotesTodoController *journal = pet.controller.notesTodoController();
        QVERIFY(journal);
        QCOMPARE(journal->saver().path(), path);
        QCOMPARE(journal->data().todos.size(), 3);

        auto *tabs = window->findChild<QTabWidget *>();
        tabs->setCurrentIndex(1);
        auto *entry = window->findChildren<QLineEdit *>().first();
        for (QLineEdit *field : window->findChildren<QLineEdit *>())
            if (field->accessibleName() == QLatin1String("New task"))
                entry = field;
        entry->setText(QStringLiteral("half typed"));
        window->close();
        QVERIFY(!window->isVisible());
        {
            QFile out(path); // changed behind its back: not read again
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(R"({"note":"","todos":[]})");
        }
        pet.controller.toggleRingMenu();
        pet.controller.openNotesTodo();
        QCOMPARE(pet.controller.notesTodoWindow(), window);
        QCOMPARE(pet.controller.notesTodoController(), journal);
        QVERIFY(window->isVisible());
        QCOMPARE(tabs->currentIndex(), 1);
        QCOMPARE(entry->text(), QStringLiteral("half typed"));
        QCOMPARE(journal->data().todos.size(), 3);
        QCOMPARE(pet.env.beeps, 0);
    }

    // From "Add" the Tab key goes on to the first task's checkbox, not to the list around the
    // tasks, which has nothing to say and draws no focus.
    void tabFromAddGoesToTheFirstTask()
    {
        Journal j(kThreeTasks);
        j.showTodos();
        j.view->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(j.view.get()));
        j.addButton()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), j.done(1));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), j.addButton());
    }

    // Up and Down go from a control of one task to the same control of the task above or
    // below; at either end the focus stays.
    void upAndDownMoveBetweenTasks_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("to");
        QTest::newRow("text, down") << "text" << 1 << int(Qt::Key_Down) << 2;
        QTest::newRow("text, up") << "text" << 3 << int(Qt::Key_Up) << 2;
        QTest::newRow("checkbox, down") << "done" << 2 << int(Qt::Key_Down) << 3;
        QTest::newRow("Delete, up") << "remove" << 2 << int(Qt::Key_Up) << 1;
        QTest::newRow("bell, down") << "bell" << 1 << int(Qt::Key_Down) << 2;
        QTest::newRow("bell, up") << "bell" << 3 << int(Qt::Key_Up) << 2;
        QTest::newRow("first, up: stays") << "text" << 1 << int(Qt::Key_Up) << 1;
        QTest::newRow("last, down: stays") << "done" << 3 << int(Qt::Key_Down) << 3;
    }
    void upAndDownMoveBetweenTasks()
    {
        QFETCH(QString, control);
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(int, to);
        Journal j(kThreeTasks);
        j.showTodos();
        j.view->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(j.view.get()));
        auto pick = [&](int n) -> QWidget * {
            if (control == QLatin1String("done"))
                return j.done(n);
            if (control == QLatin1String("text"))
                return j.task(n);
            if (control == QLatin1String("bell"))
                return j.bell(n);
            return j.remove(n);
        };
        pick(from)->setFocus(Qt::OtherFocusReason);
        QCOMPARE(QApplication::focusWidget(), pick(from));
        QTest::keyClick(pick(from), Qt::Key(key));
        QCOMPARE(QApplication::focusWidget(), pick(to));
        QCOMPARE(j.fileTasks().size(), 3); // nothing ticked, edited or deleted on the way
    }

private:
    static QByteArray t_lower(const QUuid &id) { return id.toString(QUuid::WithoutBraces).toLower().toLatin1(); }
};

QTEST_MAIN(TestNotesTodoController)
#include "tst_notestodocontroller.moc"
