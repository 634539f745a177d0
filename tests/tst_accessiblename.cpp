#include "ui/journal/notestodocontroller.h"
#include "ui/journal/taskrowwidget.h"
#include "ui/journal/tasklist.h"
#include "core/journal/notestodostore.h"
#include "support/accessibilityrecorder.h"

#include <QAccessible>
#include <QCheckBox>
#include <QHash>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

namespace {

// What a screen reader reading `widget` now hears as its name.
QString heard(QWidget *widget)
{
    // A widget without an interface gives a text that matches no expected name, so the comparison
    // fails readably instead of a null pointer being followed.
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
    return iface ? iface->text(QAccessible::Name) : QStringLiteral("<no interface>");
}

// When a screen reader listens: not at all, from before the panel opens, or only from just
// before the change.
enum class Reader { None, FromTheStart, StartedLater };

} // namespace

// Lets the test table carry a Reader as a column; the macro specialises a Qt template and so
// stands at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Reader)

class TestAccessibleName : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Deleting a task from a list of two blocks of rows: right after it, before the event
    // loop turns, every row is read by the name of its new place; no other control carries a
    // task's name; a screen reader that listens is told of no renaming (it asks for names).
    void deletingATaskRenamesEveryLaterRow_data()
    {
        QTest::addColumn<Reader>("reader");
        QTest::addColumn<int>("deleted");
        const int block = TaskList::kBlockRows;
        QTest::newRow("the first, nobody listening") << Reader::None << 1;
        QTest::newRow("the first, listening from the start") << Reader::FromTheStart << 1;
        QTest::newRow("the first, listening from just before") << Reader::StartedLater << 1;
        QTest::newRow("the last of a block, listening") << Reader::FromTheStart << block;
        QTest::newRow("the first of the next block, nobody listening") << Reader::None << block + 1;
        QTest::newRow("the last, listening from just before") << Reader::StartedLater << kTasks;
    }
    void deletingATaskRenamesEveryLaterRow()
    {
        QFETCH(Reader, reader);
        QFETCH(int, deleted);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("notes-todo.json"));
        NotesTodoData data;
        for (int i = 1; i <= kTasks; ++i)
            data.todos.append(TodoItem(QStringLiteral("Item %1").arg(i)));
        QVERIFY(NotesTodoStore(path).save(data));

        std::optional<AccessibilityRecorder> recorder;
        if (reader == Reader::FromTheStart)
            recorder.emplace();
        NotesTodoController controller(path, {}, ArtFolder());
        std::unique_ptr<QWidget> view(controller.makeView());
        view->resize(600, 660);
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        view->findChild<QTabWidget *>()->setCurrentIndex(1);
        QTRY_VERIFY(controller.hasAllRows());
        if (reader == Reader::StartedLater)
            recorder.emplace();

        // The rows' controls in list order, and what was announced for each before the delete.
        const QList<QCheckBox *> boxes = view->findChildren<QCheckBox *>();
        QCOMPARE(boxes.size(), kTasks);
        QHash<QWidget *, qsizetype> announcedBefore;
        const auto controlsOf = [](QCheckBox *box) {
            QWidget *row = box->parentWidget();
            return QList<QWidget *>{box, row->findChild<QLineEdit *>(), row->findChild<QPushButton *>()};
        };
        for (QCheckBox *box : boxes) {
            for (QWidget *control : controlsOf(box))
                announcedBefore.insert(control, recorder ? recorder->namesAnnouncedFor(control).size() : 0);
        }
        QPushButton *remove = boxes.at(deleted - 1)->parentWidget()->findChild<QPushButton *>();

        controller.removeTodo(remove);

        const QList<QCheckBox *> left = view->findChildren<QCheckBox *>();
        QCOMPARE(left.size(), kTasks - 1);
        QHash<QString, int> owners;
        for (QWidget *w : view->findChildren<QWidget *>()) {
            if (w->isVisibleTo(view.get()))
                ++owners[heard(w)];
        }
        for (int n = 1; n <= kTasks; ++n) {
            const QStringList names{QStringLiteral("Task %1 done").arg(n), QStringLiteral("Task %1").arg(n),
                                    QStringLiteral("Delete task %1").arg(n)};
            for (const QString &name : names)
                QVERIFY2(owners.value(name) == (n < kTasks ? 1 : 0),
                         qPrintable(QStringLiteral("%1 controls named \"%2\"").arg(owners.value(name)).arg(name)));
            if (n == kTasks)
                break;
            const QList<QWidget *> controls = controlsOf(left.at(n - 1));
            const int was = n < deleted ? n : n + 1;
            QCOMPARE(static_cast<QLineEdit *>(controls.at(1))->text(), QStringLiteral("Item %1").arg(was));
            for (int c = 0; c < 3; ++c) {
                QWidget *control = controls.at(c);
                QCOMPARE(heard(control), names.at(c));
                QCOMPARE(TaskRowWidget::tagOf(control), n - 1);
                if (!recorder)
                    continue;
                // Nothing is announced: a row that moved up is read by its new name when asked.
                QCOMPARE(recorder->namesAnnouncedFor(control).size(), announcedBefore.value(control));
            }
        }
    }

private:
    static constexpr int kTasks = TaskList::kBlockRows + 5;
};

QTEST_MAIN(TestAccessibleName)
#include "tst_accessiblename.moc"
