/*
 * Loads font files into Qt's application font database, at once or from a folder name held in a
 * static until first use.
 */
#include "ui/panels/bundledfonts.h"

#include <QDir>
#include <QFontDatabase>

#include <utility>

namespace BundledFonts {

namespace {

// The folder whose fonts are still to be registered; empty once they are (or when none is).
QString &pendingFolder()
{
    static QString folder;
    return folder;
}

} // namespace

int registerFonts(const QString &resourceFolder)
{
    if (resourceFolder.isEmpty())
        return 0;
    const QDir fonts(QDir(resourceFolder).filePath(QStringLiteral("fonts")));
    int loaded = 0;
    const QStringList files = fonts.entryList({QStringLiteral("*.woff2"), QStringLiteral("*.woff"),
                                               QStringLiteral("*.ttf"), QStringLiteral("*.otf")},
                                              QDir::Files, QDir::Name);
    for (const QString &file : files) {
        // The id is -1 when a file cannot be loaded; that file is left out of the count and the
        // loop goes on.
        if (QFontDatabase::addApplicationFont(fonts.filePath(file)) >= 0)
            ++loaded;
    }
    return loaded;
}

void registerOnFirstUse(const QString &resourceFolder)
{
    pendingFolder() = resourceFolder;
}

void registerPending()
{
    if (pendingFolder().isEmpty())
        return;
    // Emptied before the files are read, so a later call stops at the check above even if no font
    // loaded.
    const QString folder = std::exchange(pendingFolder(), QString());
    registerFonts(folder);
}

} // namespace BundledFonts
