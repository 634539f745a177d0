#pragma once

#include "core/journal/notestododocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

/// Writes `data` with the program's own writer as the journal in `dir` ("Tovik/notes-todo.json",
/// its folder made first) and answers the file's path; a test that cannot write it stops.
inline QString writeJournalFile(const QTemporaryDir &dir, const NotesTodoData &data)
{
    const QString path = dir.filePath(QStringLiteral("Tovik/notes-todo.json"));
    QDir().mkpath(QFileInfo(path).path());
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(NotesTodoDocument::write(data)) < 0)
        qFatal("could not write the journal");
    return path;
}
