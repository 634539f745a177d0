#include "ui/panels/bundledfonts.h"

#include <QDir>
#include <QFontDatabase>

namespace BundledFonts {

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
        if (QFontDatabase::addApplicationFont(fonts.filePath(file)) >= 0)
            ++loaded;
    }
    return loaded;
}

} // namespace BundledFonts
