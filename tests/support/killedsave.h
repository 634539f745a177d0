#pragma once

#include "core/files/appfiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QStringList>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

// What a save killed in the middle leaves beside the file: a child process saves `path`
// through the program's writer and is killed by the kernel as it writes (its file size limit
// is far below the contents), so the leftover is whatever the writer itself had made.
namespace KilledSave {

/// The names of the entries `save` adds to the file's folder.
inline QStringList leftovers(const QString &path)
{
    const QDir folder = QFileInfo(path).dir();
    folder.mkpath(QStringLiteral("."));
    const auto filter = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    const QStringList before = folder.entryList(filter);
    const pid_t child = ::fork();
    if (child == 0) {
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        const rlimit small{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &small);
        std::signal(SIGXFSZ, SIG_DFL);
        AppFiles::writeFileAtomically(path, QByteArray(1 << 16, 'x'));
        ::_exit(0); // not killed: the caller sees no leftover and fails
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFSIGNALED(status) || WTERMSIG(status) != SIGXFSZ)
        return {};
    QStringList added = folder.entryList(filter);
    for (const QString &name : before)
        added.removeAll(name);
    return added;
}

/// Leaves the temporary file of a killed save of `path`, last touched `ageSeconds` ago;
/// answers its path, or an empty one when the save left none.
inline QString leaveTempFile(const QString &path, qint64 ageSeconds)
{
    const QStringList added = leftovers(path);
    if (added.size() != 1)
        return {};
    const QString temp = QFileInfo(path).dir().filePath(added.first());
    QFile file(temp);
    if (!file.open(QIODevice::ReadWrite)
        || !file.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds), QFileDevice::FileModificationTime))
        return {};
    return temp;
}

} // namespace KilledSave
