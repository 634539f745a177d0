/*
 * Loads the settings file and replaces it on saving, while keeping a file that could not be used.
 * load() records in m_unreadableOnDisk whether such a file is there, and write() acts on that flag
 * by moving the file aside before it writes. This is why load() has to run before the first write.
 */
#include "core/settings/settingsstore.h"

#include "core/files/appfiles.h"
#include "core/logcategories.h"
#include "core/files/setaside.h"
#include "core/settings/settingsdocument.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// Why a file that is there could not be read at all (AppFiles::readWholeFile said none).
QString whyNotRead(const QString &path)
{
    // The file is examined again after the failed read, from the most specific reason to the
    // general one; a folder at this path, for instance, is not a regular file.
    const QFileInfo info(path);
    if (!info.isFile())
        return QCoreApplication::translate("SettingsStore", "it is not a regular file");
    if (info.size() > AppFiles::kMaxReadBytes)
        return QCoreApplication::translate("SettingsStore", "it is larger than %1 MiB")
            .arg(AppFiles::kMaxReadBytes >> 20);
    return QCoreApplication::translate("SettingsStore", "it cannot be read");
}

} // namespace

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
    m_ignoredBecause.clear();
    // Both results of an earlier load are reset, so that a missing file leaves no old reason or
    // flag behind.
    m_unreadableOnDisk = false;
    if (!SetAside::isPresent(m_path))
        return std::nullopt; // the first run: nothing to protect
    const std::optional<QByteArray> bytes = AppFiles::readWholeFile(m_path);
    std::optional<Settings> read = bytes ? SettingsDocument::read(*bytes, &m_ignoredBecause) : std::nullopt;
    // Without bytes the decoder never ran, so the reason has to be filled in here; otherwise the
    // decoder has already stored its own.
    if (!bytes)
        m_ignoredBecause = whyNotRead(m_path);
    else if (!read)
        qCWarning(tovikFiles, "ignoring %s: it is not a valid settings document; the defaults apply",
                  qUtf8Printable(QDir::toNativeSeparators(m_path)));
    m_unreadableOnDisk = !read.has_value();
    return read;
}

bool SettingsStore::save(const Settings &settings)
{
    return write(SettingsDocument::write(settings)).written();
}

BackgroundFileWriter::Outcome SettingsStore::write(const QByteArray &bytes)
{
    BackgroundFileWriter::Outcome outcome;
    if (m_unreadableOnDisk) {
        // The move must come before the write, which would otherwise replace the old file. If it
        // fails, the flag stays set and the next write tries again.
        const std::optional<QString> movedTo = SetAside::moveAway(m_path);
        if (!movedTo)
            return outcome; // never write over what could not be read
        outcome.setAside = *movedTo; // empty when nothing was there any more
        if (!movedTo->isEmpty())
            m_keptAsidePath = *movedTo;
        // Cleared even if the write below fails, as the old file is already out of the way.
        m_unreadableOnDisk = false;
    }
    outcome.result = AppFiles::writeFileAtomically(m_path, bytes) ? BackgroundFileWriter::Outcome::Result::Written
                                                                  : BackgroundFileWriter::Outcome::Result::Failed;
    return outcome;
}
