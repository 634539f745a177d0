// Saves the settings file or the journal file over and over, each time with new contents,
// through the program's own writers, so that a harness can kill it at any moment; and checks
// afterwards, with the program's own readers, that what is on disk is one whole version.
//
// Usage:
//   savedriver write settings|notes FILE LOG FIRST   saves versions FIRST, FIRST+1, … until killed,
//                                                     appending "start N" and "done N" to LOG
//   savedriver check settings|notes FILE LOG          exits 0 when FILE is whole and is the last
//                                                     version done or one started after it; then
//                                                     cleans up as the program does on starting
#include "core/settings/settingsdocument.h"
#include "core/settings/settingsstore.h"
#include "core/journal/notestododocument.h"
#include "core/journal/notestodostore.h"
#include "core/files/appfiles.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <set>

namespace {

// Version n of the settings: every field depends on n, and the sequence grows and shrinks.
Settings settingsVersion(qint64 n)
{
    static const Move moves[] = {Move::Idle, Move::Walk, Move::Think, Move::Happy, Move::Sad};
    Settings s;
    s.sitAfter = n;
    s.sleepAfter = n + 1;
    s.petSize = SettingsLimits::kPetSize.lowest + n % (SettingsLimits::kPetSize.highest - SettingsLimits::kPetSize.lowest);
    s.idleFrameInterval = 1 + n % 9;
    s.steps.clear();
    for (qint64 i = 0; i < 1 + n % 40; ++i)
        s.steps.append(Step{moves[(n + i) % 5], 1 + (n * 7 + i) % 60});
    return s;
}

// Version n of the journal: a note from a few bytes to some hundreds of KiB, and tasks.
NotesTodoData notesVersion(qint64 n)
{
    const QString line = QStringLiteral("Version %1: the owl keeps every word. ").arg(n);
    NotesTodoData data(line.repeated(1 + static_cast<int>(n % 5000)));
    for (qint64 i = 0; i < n % 30; ++i) {
        const QString id = QStringLiteral("%1-0000-4000-8000-%2")
                               .arg(n & 0xffffffff, 8, 16, QLatin1Char('0'))
                               .arg(i, 12, 16, QLatin1Char('0'));
        data.todos.append(TodoItem(QUuid::fromString(id), QStringLiteral("task %1 of %2").arg(i).arg(n), i % 2 == 0));
    }
    return data;
}

QByteArray bytesOf(bool notes, qint64 n)
{
    return notes ? NotesTodoDocument::write(notesVersion(n)) : SettingsDocument::write(settingsVersion(n));
}

// Unbuffered, so a line written before a kill is in the log after it.
void logLine(int fd, const char *what, qint64 n)
{
    char line[64];
    const int length = std::snprintf(line, sizeof line, "%s %lld\n", what, static_cast<long long>(n));
    if (length > 0 && ::write(fd, line, static_cast<size_t>(length)) != length)
        std::_Exit(3);
}

int write(bool notes, const QString &file, const QString &log, qint64 first)
{
    const int fd = ::open(QFile::encodeName(log).constData(), O_WRONLY | O_APPEND | O_CREAT, 0644);
    if (fd < 0)
        return 2;
    NotesTodoStore store(file);
    SettingsStore settingsStore(file);
    for (qint64 n = first;; ++n) {
        logLine(fd, "start", n);
        const bool saved = notes ? store.save(notesVersion(n)) : settingsStore.save(settingsVersion(n));
        if (!saved)
            return 4; // a failed save is a fault here: the disk is not full
        logLine(fd, "done", n);
    }
}

int check(bool notes, const QString &file, const QString &log)
{
    QFile logFile(log);
    if (!logFile.open(QIODevice::ReadOnly))
        return 2;
    // The last version whose save returned, and every version started after it.
    std::optional<qint64> lastDone;
    std::set<qint64> startedSince;
    for (const QByteArray &line : logFile.readAll().split('\n')) {
        const QList<QByteArray> words = line.split(' ');
        if (words.size() != 2)
            continue;
        const qint64 n = words[1].toLongLong();
        if (words[0] == "done") {
            lastDone = n;
            startedSince.clear();
        } else {
            startedSince.insert(n);
        }
    }
    const std::optional<QByteArray> bytes = AppFiles::readWholeFile(file);
    if (!bytes) {
        if (!lastDone)
            return 0; // killed before the first save finished: no file yet is fine (and nothing to clean)
        std::fprintf(stderr, "the file is gone, though version %lld was saved\n", static_cast<long long>(*lastDone));
        return 1;
    }
    const bool parses = notes ? NotesTodoDocument::read(*bytes).has_value() : SettingsDocument::read(*bytes).has_value();
    if (!parses) {
        std::fprintf(stderr, "the file does not read (%lld bytes)\n", static_cast<long long>(bytes->size()));
        return 1;
    }
    if (lastDone)
        startedSince.insert(*lastDone);
    for (qint64 n : startedSince) {
        if (*bytes == bytesOf(notes, n)) {
            // What starting the program does to the folder: stale temporary files go.
            if (notes)
                NotesTodoStore(file).load();
            else
                SettingsStore(file).load();
            return 0;
        }
    }
    std::fprintf(stderr, "the file reads but is none of the versions that may be there (last done: %lld)\n",
                 static_cast<long long>(lastDone.value_or(-1)));
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 5 || (args[2] != QLatin1String("settings") && args[2] != QLatin1String("notes"))) {
        std::fputs("usage: savedriver write|check settings|notes FILE LOG [FIRST]\n", stderr);
        return 2;
    }
    const bool notes = args[2] == QLatin1String("notes");
    if (args[1] == QLatin1String("write") && args.size() == 6)
        return write(notes, args[3], args[4], args[5].toLongLong());
    if (args[1] == QLatin1String("check"))
        return check(notes, args[3], args[4]);
    std::fputs("usage: savedriver write|check settings|notes FILE LOG [FIRST]\n", stderr);
    return 2;
}
