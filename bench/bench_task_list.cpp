// The journal's task list with 10 and 1,000 tasks: adding, deleting, ticking and editing one
// task (the rows changed, what was posted handled, the panel painted, offscreen), and opening
// the journal with a 1 MB note and 1,000 tasks to its first painted frame. Goals are judged on
// the main thread's CPU time, which a machine busy with other work changes less than the wall
// clock; the encoding and writing happen on the writer's thread and are not counted here (see
// bench_notes_save).
// With --add-only (or --only ACTION) it prints the median CPU milliseconds of one add (or that
// action) at 1,000 tasks and nothing else, for bench/task_list_a11y.sh to compare with the
// accessibility bus on and off; --tasks N before them sets the list's size (default 1,000).
// With --count-renames it deletes task 1 once and prints how many name changes the panel
// announced meanwhile (counted where the toolkit hands them to the accessibility bus).
#include "core/journal/journalsize.h"
#include "ui/journal/notestodocontroller.h"
#include "core/journal/notestododocument.h"
#include "core/journal/notestodostore.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

double threadMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values.at(values.size() / 2);
}

// What the event loop does before the next paint: posted layout and deletion events.
void settle(QWidget *window)
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    window->repaint();
}

NotesTodoData journal(int tasks, qsizetype noteBytes)
{
    const QString line = QStringLiteral("Tovik\u2019s field journal: seeds, berries and a path through the woods.\n");
    QString note;
    note.reserve(noteBytes);
    while (note.size() < noteBytes)
        note += line;
    note.truncate(noteBytes);
    NotesTodoData data(note);
    for (int i = 1; i <= tasks; ++i)
        data.todos.append(TodoItem(QStringLiteral("Item %1: water the seedlings by the window").arg(i)));
    return data;
}

template <typename T> T *named(QWidget *view, const QString &name)
{
    const QList<T *> found = view->findChildren<T *>();
    for (T *w : found) {
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(w);
        if ((face ? face->text(QAccessible::Name) : w->accessibleName()) == name)
            return w;
    }
    return nullptr;
}

// A panel open on the To-Dos tab over a file of `tasks` tasks.
struct Panel {
    explicit Panel(const NotesTodoData &data)
    {
        path = dir.filePath(QStringLiteral("Tovik/notes-todo.json"));
        // The 1 MB note with 1,000 tasks is a little above the journal's limit: written as an
        // older version would have, and opened as the panel opens such a journal.
        if (!NotesTodoStore(path, JournalSize::kOlderVersionsMaxBytes).save(data))
            qFatal("could not write the journal");
        controller = std::make_unique<NotesTodoController>(path, std::function<void()>(), ArtFolder());
        QElapsedTimer wall;
        wall.start();
        const double start = threadMilliseconds();
        view.reset(controller->makeView());
        view->resize(600, 660);
        view->show();
        settle(view.get());
        openCpuMs = threadMilliseconds() - start;
        openWallMs = double(wall.nsecsElapsed()) / 1e6;
        view->findChild<QTabWidget *>()->setCurrentIndex(1);
        // The rows beyond the first screenful are made as the event loop turns.
        while (!controller->hasAllRows())
            QCoreApplication::processEvents();
        settle(view.get());
        entry = named<QLineEdit>(view.get(), QStringLiteral("New task"));
    }
    QTemporaryDir dir;
    QString path;
    std::unique_ptr<NotesTodoController> controller;
    std::unique_ptr<QWidget> view;
    QLineEdit *entry = nullptr;
    double openCpuMs = 0;
    double openWallMs = 0;
};

enum Action { Add, Delete, Tick, Edit };
const char *const kActionNames[] = {"add", "delete", "tick", "edit"};

// The median CPU time of `rounds` of one action on a panel of `tasks` tasks; the list is kept
// at that size (an add is undone by a delete outside the measure, and the other way round).
double measure(Action action, int tasks, int rounds)
{
    Panel panel(journal(tasks, 1000));
    std::vector<double> samples;
    for (int i = 0; i < rounds; ++i) {
        const int n = 1 + i % std::max(1, tasks - 1);
        // The controls are found before the clock starts: a user's press needs no search.
        auto *remove = named<QPushButton>(panel.view.get(), QStringLiteral("Delete task 1"));
        auto *check = named<QCheckBox>(panel.view.get(), QStringLiteral("Task %1 done").arg(n));
        auto *field = named<QLineEdit>(panel.view.get(), QStringLiteral("Task %1").arg(n));
        const double start = threadMilliseconds();
        switch (action) {
        case Add:
            panel.entry->setText(QStringLiteral("one more task"));
            panel.controller->addTodo();
            break;
        case Delete:
            panel.controller->removeTodo(remove);
            break;
        case Tick:
            check->toggle();
            break;
        case Edit:
            field->setText(field->text() + u'x');
            panel.controller->editTodo(field);
            break;
        }
        settle(panel.view.get());
        samples.push_back(threadMilliseconds() - start);
        // Back to the same size, unmeasured.
        if (action == Add) {
            panel.controller->removeTodo(
                named<QPushButton>(panel.view.get(), QStringLiteral("Delete task %1").arg(tasks + 1)));
        } else if (action == Delete) {
            panel.entry->setText(QStringLiteral("Item again"));
            panel.controller->addTodo();
        }
        settle(panel.view.get());
        panel.controller->waitForSaved(-1);
    }
    return median(samples);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    int tasks = 1000;
    if (argc > 2 && std::strcmp(argv[1], "--tasks") == 0) {
        tasks = std::max(2, std::atoi(argv[2]));
        argv[2] = argv[0];
        argc -= 2;
        argv += 2;
    }
    if (argc > 1 && std::strcmp(argv[1], "--count-renames") == 0) {
        Panel panel(journal(tasks, 1000));
        static int renames = 0;
        QAccessible::installUpdateHandler([](QAccessibleEvent *event) {
            if (event->type() == QAccessible::NameChanged)
                ++renames;
        });
        panel.controller->removeTodo(named<QPushButton>(panel.view.get(), QStringLiteral("Delete task 1")));
        settle(panel.view.get());
        std::printf("%d\n", QAccessible::isActive() ? renames : -1);
        panel.controller->waitForSaved(-1);
        return 0;
    }
    const bool addOnly = argc > 1 && std::strcmp(argv[1], "--add-only") == 0;
    const int rounds = 15;
    // --profile ACTION: one action 200 times, for a profiler; --only ACTION: its median alone.
    if (argc > 2 && (std::strcmp(argv[1], "--profile") == 0 || std::strcmp(argv[1], "--only") == 0)) {
        const int action = int(std::find_if(std::begin(kActionNames), std::end(kActionNames),
                                            [&](const char *name) { return std::strcmp(name, argv[2]) == 0; })
                               - std::begin(kActionNames));
        const int times = std::strcmp(argv[1], "--profile") == 0 ? 200 : rounds;
        std::printf("%.3f\n", measure(Action(std::min(action, 3)), tasks, times));
        return 0;
    }
    if (addOnly) {
        std::printf("%.3f\n", measure(Add, 1000, rounds));
        return 0;
    }
    bool allMet = true;
    const double cpuGoal = 16;
    std::printf("%-8s %12s %14s %8s %10s %12s %s\n", "action", "10 tasks ms", "1,000 tasks ms", "ratio",
                "ratio goal", "cpu goal ms", "");
    for (const Action action : {Add, Delete, Tick, Edit}) {
        const double small = measure(action, 10, rounds);
        const double large = measure(action, 1000, rounds);
        const double ratio = large / std::max(small, 1e-3);
        const bool met = ratio <= 1.5 && large < cpuGoal;
        allMet = allMet && met;
        std::printf("%-8s %12.2f %14.2f %8.2f %10s %12.0f %s\n", kActionNames[action], small, large, ratio, "1.5",
                    cpuGoal, met ? "met" : "MISSED");
    }

    // Opening: the controller reads the file, builds the panel, shows it and paints it.
    const double openGoal = 150;
    const NotesTodoData big = journal(1000, 1'000'000);
    std::vector<double> opens;
    std::vector<double> walls;
    for (int i = 0; i < 5; ++i) {
        Panel panel(big);
        walls.push_back(panel.openWallMs);
        opens.push_back(panel.openCpuMs);
    }
    const bool openMet = median(opens) < openGoal;
    allMet = allMet && openMet;
    std::printf("open with a 1 MB note and 1,000 tasks: %.1f ms cpu (%.1f ms wall), goal %.0f ms %s\n",
                median(opens), median(walls), openGoal, openMet ? "met" : "MISSED");
    return allMet ? 0 : 1;
}
