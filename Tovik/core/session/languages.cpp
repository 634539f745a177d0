#include "core/session/languages.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

constexpr char kFolder[] = ":/i18n";
constexpr char kPrefix[] = "tovik_";

} // namespace

namespace Languages {

QString pick(const QStringList &uiLanguages, const QStringList &available)
{
    for (QString wanted : uiLanguages) {
        wanted.replace(QLatin1Char('-'), QLatin1Char('_'));
        const QString language = wanted.section(QLatin1Char('_'), 0, 0);
        // The texts are written in English: a desktop that prefers it gets them as they are.
        if (language == QLatin1String("en"))
            return {};
        if (available.contains(wanted))
            return wanted;
        if (available.contains(language))
            return language;
    }
    return {};
}

QStringList available()
{
    // Picked by hand, not by a name filter: that would load and compile a regular expression
    // engine at every start for this alone.
    QStringList names;
    const QString prefix = QString::fromLatin1(kPrefix);
    const QString suffix = QStringLiteral(".qm");
    const QStringList files = QDir(QString::fromLatin1(kFolder)).entryList(QDir::Files);
    for (const QString &file : files) {
        if (file.size() > prefix.size() + suffix.size() && file.startsWith(prefix) && file.endsWith(suffix))
            names.append(file.mid(prefix.size()).chopped(suffix.size()));
    }
    return names;
}

void install(QCoreApplication &app)
{
    const QString language = pick(QLocale::system().uiLanguages(), available());
    if (language.isEmpty())
        return;
    auto *own = new QTranslator(&app);
    if (own->load(QString::fromLatin1(kPrefix) + language, QString::fromLatin1(kFolder)))
        QCoreApplication::installTranslator(own);
    // The toolkit's standard texts (a field's Cut/Copy/Paste menu), where the system has them.
    auto *toolkit = new QTranslator(&app);
    if (toolkit->load(QStringLiteral("qtbase_") + language, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(toolkit);
}

} // namespace Languages
