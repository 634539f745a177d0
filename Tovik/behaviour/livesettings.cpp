#include "livesettings.h"

#include <utility>

LiveSettings::LiveSettings(std::function<QString()> dataFolder, std::function<QList<Move>()> availableMoves)
    : m_dataFolder(std::move(dataFolder))
    , m_availableMoves(std::move(availableMoves))
{
}

QString LiveSettings::path() const
{
    return SettingsStore::pathIn(m_dataFolder());
}

SettingsStore &LiveSettings::store()
{
    // A store holds what it found at its own place; a new place gets a new store.
    const QString here = path();
    if (!m_store || m_store->path() != here)
        m_store.emplace(here);
    return *m_store;
}

bool LiveSettings::load()
{
    const std::optional<Settings> read = store().load();
    if (read)
        m_settings = *read;
    return read.has_value();
}

qint64 LiveSettings::normalize(qint64 stepIndex)
{
    normalizeSettings(m_settings, stepIndex, m_availableMoves());
    return stepIndex;
}
