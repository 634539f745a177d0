// One keystroke in a long note: the whole journal is encoded and written atomically, as the
// panel does on every change. Run from a folder on the disk that matters (the temporary
// folder is used: TMPDIR decides where).
#include "core/journal/journalsize.h"
#include "core/journal/notestododocument.h"
#include "core/journal/notestodostore.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

NotesTodoData journal(qsizetype noteBytes)
{
    const QString line = QStringLiteral("Tovik\u2019s field journal: seeds/berries, \"quotes\" and a path a/b/c.\n");
    QString note;
    while (note.toUtf8().size() < noteBytes)
        note += line;
    NotesTodoData data(note);
    for (int i = 0; i < 20; ++i)
        data.todos.append(TodoItem(QStringLiteral("task %1 / with a slash").arg(i)));
    return data;
}

void encodeNote(benchmark::State &state)
{
    const NotesTodoData data = journal(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(NotesTodoDocument::write(data));
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(encodeNote)->Arg(100 * 1024)->Arg(200 * 1024)->Arg(1024 * 1024)->Unit(benchmark::kMillisecond);

void noteChangeSaved(benchmark::State &state)
{
    QTemporaryDir dir;
    if (!dir.isValid()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    // As large as the panel's store takes (a 1 MiB note is above the journal's limit, as an
    // older version's journal may be).
    NotesTodoStore store(dir.filePath(QStringLiteral("Tovik/notes-todo.json")), JournalSize::kOlderVersionsMaxBytes);
    NotesTodoData data = journal(state.range(0));
    store.save(data);
    for (auto _ : state) {
        data.note += QLatin1Char('x'); // one more keystroke
        if (!store.save(data))
            state.SkipWithError("save failed");
    }
}
BENCHMARK(noteChangeSaved)
    ->Arg(100 * 1024)
    ->Arg(200 * 1024)
    ->Arg(1024 * 1024)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
