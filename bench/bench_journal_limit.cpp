// The journal at the largest size it may have (NotesTodoStore::kMaxBytes, or --bytes N):
// opening the panel, one keystroke in the note, the memory it takes and quitting with a write
// pending, for three shapes of journal of that size: a long note of many paragraphs with
// tasks, one huge note in a single paragraph, and short tasks only (the most rows). Each shape
// is measured in a process of its own (this program, run with --measure), so that its peak
// resident memory is its own. Opening and the keystroke are judged on the interface thread's
// CPU time, which a machine busy with other work changes less than the wall clock; quitting is
// wall time, since it waits for the writer's thread.
// Targets: open < 1 s, keystroke < 50 ms, peak resident memory < 300 MiB, quit < 5 s with the
// journal on disk as the panel showed it. Exits with 1, after an "OUTSIDE TARGETS" line, when a
// figure misses its target. With --bytes above the limit the journal is one an older version
// wrote: it may not grow, so the keystrokes are refused and nothing is written.
#include "ui/journal/notestodocontroller.h"
#include "core/journal/notestododocument.h"
#include "core/journal/notestodostore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr double kOpenGoalMs = 1000;
constexpr double kKeyGoalMs = 50;
constexpr double kMemoryGoalMiB = 300;
constexpr double kQuitGoalMs = 5000;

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

// The process's peak resident memory in MiB (VmHWM).
double peakResidentMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    }
    return -1;
}

enum class Shape { Mixed, OneNote, Tasks };
const char *const kShapeNames[] = {"mixed", "one-note", "tasks"};

// Paragraphs of different lengths and scripts, as a journal kept for years has them.
QString mixedParagraph(int n)
{
    static const QString sentences[] = {
        QStringLiteral("Tovik\u2019s field journal: seeds, berries and a path through the woods. "),
        QStringLiteral("Gr\u00fc\u00dfe vom Waldrand, \u00fcber die Wiese und zur\u00fcck. "),
        QStringLiteral("Moonlit walk \U0001F319 with \"quotes\", a/b/c paths and a tab\there. "),
        QStringLiteral("\u0421\u043e\u0432\u0430 \u0441\u043f\u0438\u0442 \u0434\u043d\u0451\u043c. "),
    };
    static const int lengths[] = {1, 3, 12, 40};
    QString text;
    for (int i = 0; i < lengths[n % 4]; ++i)
        text += sentences[(n + i) % 4];
    return text;
}

// A journal of `shape` whose file is at most `bytes` long, and within a few bytes of it.
NotesTodoData journal(Shape shape, qint64 bytes)
{
    NotesTodoData data;
    QString note;
    if (shape == Shape::Tasks) {
        // Short tasks: the most rows a journal of this size can have, give or take.
        for (int i = 1; qint64(data.todos.size()) * 78 < bytes; ++i)
            data.todos.append(TodoItem(QStringLiteral("Task %1").arg(i)));
    } else if (shape == Shape::Mixed) {
        for (int i = 1; i <= 1000; ++i) {
            const QString text = QStringLiteral("Quest %1: gather acorns \u2013 two baskets").arg(i);
            data.todos.append(TodoItem(QUuid::createUuid(), text, i % 3 == 0));
        }
        for (qint64 n = 0, noteBytes = 0; noteBytes + 120'000 < bytes; ++n) {
            const QString paragraph = mixedParagraph(int(n)) + QStringLiteral("\n\n");
            noteBytes += paragraph.toUtf8().size() + paragraph.count(u'/') + paragraph.count(u'"') + 8;
            note += paragraph;
        }
    } else {
        const QString words = QStringLiteral("Tovik's field journal: seeds, berries and a path through the woods. ");
        note.reserve(bytes);
        while (note.size() < bytes)
            note += words;
    }
    // Trim to size: the note by as many characters as the file is too long (each is at least
    // a byte), the tasks from the end.
    data.note = note;
    for (qint64 over = NotesTodoDocument::write(data).size() - bytes; over > 0;
         over = NotesTodoDocument::write(data).size() - bytes) {
        if (!data.note.isEmpty())
            data.note.chop(std::min<qsizetype>(data.note.size(), qsizetype(over)));
        else // every task here takes more than 75 bytes
            data.todos.remove(0, std::min<qsizetype>(data.todos.size(), qsizetype(over / 75) + 1));
    }
    return data;
}

struct Figures {
    double openCpuMs = 0;
    double openWallMs = 0;
    double rowsWallMs = 0; // until every task has its row
    double keyCpuMs = 0;
    double peakMiB = 0;
    double quitWallMs = 0;
    bool saved = false; // the file holds what the panel showed when it quit
};

// In the child: opens the journal at `path`, types `keys` keystrokes and quits.
Figures measureFile(const QString &path, int keys)
{
    Figures f;
    QElapsedTimer wall;
    wall.start();
    const double start = threadMilliseconds();
    auto controller = std::make_unique<NotesTodoController>(path, std::function<void()>(), ArtFolder());
    std::unique_ptr<QWidget> view(controller->makeView());
    view->resize(600, 660);
    view->show();
    QCoreApplication::processEvents();
    view->repaint();
    f.openCpuMs = threadMilliseconds() - start;
    f.openWallMs = double(wall.nsecsElapsed()) / 1e6;
    while (!controller->hasAllRows())
        QCoreApplication::processEvents();
    f.rowsWallMs = double(wall.nsecsElapsed()) / 1e6;

    auto *editor = view->findChild<QPlainTextEdit *>();
    editor->setFocus();
    QTextCursor cursor(editor->document());
    cursor.setPosition(editor->document()->characterCount() / 2);
    editor->setTextCursor(cursor);
    view->repaint();
    std::vector<double> samples;
    for (int i = 0; i < keys; ++i) {
        const double before = threadMilliseconds();
        QTest::keyClick(editor, Qt::Key_X);
        QCoreApplication::processEvents();
        view->repaint();
        samples.push_back(threadMilliseconds() - before);
    }
    f.keyCpuMs = median(samples);

    // One more keystroke, and quit at once: its write is still waiting, maybe behind another.
    QTest::keyClick(editor, Qt::Key_Y);
    const NotesTodoData shown = controller->data();
    wall.restart();
    view.reset();
    controller.reset();
    f.quitWallMs = double(wall.nsecsElapsed()) / 1e6;
    f.peakMiB = peakResidentMiB();

    QFile file(path);
    const std::optional<NotesTodoData> onDisk =
        file.open(QIODevice::ReadOnly) ? NotesTodoDocument::read(file.readAll()) : std::nullopt;
    f.saved = onDisk && *onDisk == shown;
    return f;
}

int measureChild(const QString &path, int keys)
{
    const Figures f = measureFile(path, keys);
    std::printf("%.1f %.1f %.1f %.2f %.1f %.1f %d\n", f.openCpuMs, f.openWallMs, f.rowsWallMs, f.keyCpuMs, f.peakMiB,
                f.quitWallMs, f.saved ? 1 : 0);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const QStringList args = app.arguments();
    const auto option = [&](const char *name, const QString &fallback) {
        const qsizetype at = args.indexOf(QLatin1String(name));
        return at >= 0 && at + 1 < args.size() ? args.at(at + 1) : fallback;
    };
    const int keys = std::max(1, option("--keys", QStringLiteral("9")).toInt());
    if (args.contains(QLatin1String("--measure")))
        return measureChild(option("--measure", QString()), keys);

    const qint64 bytes = option("--bytes", QString::number(NotesTodoStore::kMaxBytes)).toLongLong();
    const QString only = option("--shape", QString());
    std::printf("journal of %lld bytes (%.2f MiB); targets: open %.0f ms cpu, key %.0f ms cpu, peak %.0f MiB, "
                "quit %.0f ms wall with the last keystroke on disk\n",
                static_cast<long long>(bytes), double(bytes) / (1 << 20), kOpenGoalMs, kKeyGoalMs, kMemoryGoalMiB,
                kQuitGoalMs);
    std::printf("%-9s %6s %6s %9s %9s %9s %8s %8s %9s %5s  %s\n", "shape", "tasks", "MiB", "open cpu", "open wall",
                "rows wall", "key cpu", "peak MiB", "quit wall", "saved", "");
    bool allMet = true;
    for (int s = 0; s < 3; ++s) {
        if (!only.isEmpty() && only != QLatin1String(kShapeNames[s]))
            continue;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Tovik/notes-todo.json"));
        // Room for the keystrokes: a full journal would refuse them.
        const NotesTodoData data = journal(Shape(s), bytes - 2 * (keys + 1));
        const QByteArray file = NotesTodoDocument::write(data);
        if (!NotesTodoStore(path, std::max<qint64>(bytes, file.size())).save(data)) {
            std::printf("%-9s could not write the journal\n", kShapeNames[s]);
            allMet = false;
            continue;
        }
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--measure"), path, QStringLiteral("--keys"), QString::number(keys)});
        child.waitForFinished(-1);
        const QList<QByteArray> out = child.readAllStandardOutput().trimmed().split(' ');
        if (child.exitCode() != 0 || out.size() != 7) {
            std::printf("%-9s the measuring process failed\n", kShapeNames[s]);
            allMet = false;
            continue;
        }
        Figures f{out[0].toDouble(), out[1].toDouble(), out[2].toDouble(), out[3].toDouble(),
                  out[4].toDouble(), out[5].toDouble(), out[6] == "1"};
        const bool met = f.openCpuMs < kOpenGoalMs && f.keyCpuMs < kKeyGoalMs && f.peakMiB < kMemoryGoalMiB
                         && f.quitWallMs < kQuitGoalMs && f.saved;
        allMet = allMet && met;
        std::printf("%-9s %6lld %6.2f %9.1f %9.1f %9.1f %8.2f %8.1f %9.1f %5s  %s\n", kShapeNames[s],
                    static_cast<long long>(data.todos.size()), double(file.size()) / (1 << 20), f.openCpuMs,
                    f.openWallMs, f.rowsWallMs, f.keyCpuMs, f.peakMiB, f.quitWallMs, f.saved ? "yes" : "NO",
                    met ? "within targets" : "OUTSIDE TARGETS");
    }
    std::printf("%s\n", allMet ? "all within targets" : "OUTSIDE TARGETS");
    return allMet ? 0 : 1;
}
