/*
 * Guards the settings file between one load and later saves. What load() finds decides whether the
 * next save() must first move the old file away, a state carried in m_unreadableOnDisk.
 */
#include "settingsstore.h"

#include "../platform/appfiles.h"
#include "../platform/logcategories.h"
#include "../platform/setaside.h"
#include "settingsdocument.h"

#include <QDir>

SettingsStore::SettingsStore(QString path)
    : m_path(std::move(path))
{
}

QString SettingsStore::pathIn(const QString &dataFolder)
{
    return QDir(dataFolder).filePath(QStringLiteral("Tovik/settings.json"));
}

std::optional<Settings> SettingsStore::load()
{
    AppFiles::removeStaleTempFiles(m_path);
    if (!SetAside::isPresent(m_path))
        return std::nullopt; // the first run: nothing to protect
    const std::optional<QByteArray> bytes = AppFiles::readWholeFile(m_path);
    std::optional<Settings> read = bytes ? SettingsDocument::read(*bytes) : std::nullopt;
    if (bytes && !read)
        qCWarning(tovikFiles, "ignoring %s: it is not a valid settings document; the defaults apply",
                  qUtf8Printable(QDir::toNativeSeparators(m_path)));
    // Covers both a failed read and bytes that do not decode; either way the next save moves the
    // file first.
    m_unreadableOnDisk = !read.has_value();
    return read;
}

bool SettingsStore::save(const Settings &settings)
{
    if (m_unreadableOnDisk) {
        const std::optional<QString> movedTo = SetAside::moveAway(m_path);
        if (!movedTo)
            return false; // never write over what could not be read
        // An empty path still counts as success, but records no new location.
        if (!movedTo->isEmpty())
            m_keptAsidePath = *movedTo;
        // Cleared before writing, so if the write fails, the next save does not move anything
        // again.
        m_unreadableOnDisk = false;
    }
    return AppFiles::writeFileAtomically(m_path, SettingsDocument::write(settings));
}
