#include "core/behaviour/livesettings.h"

#include "core/settings/settingsdocument.h"

#include <utility>

LiveSettings::LiveSettings(std::function<QString()> dataFolder, std::function<QList<Move>()> availableMoves,
                           QObject *parent)
    : QObject(parent)
    , m_dataFolder(std::move(dataFolder))
    , m_availableMoves(std::move(availableMoves))
{
}

LiveSettings::~LiveSettings() = default;

QString LiveSettings::path() const
{
    return SettingsStore::pathIn(m_dataFolder());
}

LiveSettings::Place &LiveSettings::place()
{
    // A store holds what it found at its own place; a new place gets a new store (and the
    // old writer finishes its last write as it goes).
    const QString here = path();
    if (!m_place || m_place->store->path() != here) {
        m_place.reset();
        m_place = std::make_unique<Place>();
        m_place->store = std::make_shared<SettingsStore>(here);
    }
    return *m_place;
}

bool LiveSettings::load()
{
    const std::optional<Settings> read = place().store->load();
    if (read)
        m_settings = *read;
    return read.has_value();
}

QString LiveSettings::ignoredBecause() const
{
    // Once something was saved, the file on disk is this program's own.
    return m_place && !m_place->writer ? m_place->store->ignoredBecause() : QString();
}

qint64 LiveSettings::normalize(qint64 stepIndex)
{
    normalizeSettings(m_settings, stepIndex, m_availableMoves());
    return stepIndex;
}

void LiveSettings::save()
{
    Place &here = place();
    if (!here.writer) {
        // From now on the store belongs to the writer's thread.
        here.writer = std::make_unique<BackgroundFileWriter>(
            here.store->path(), [store = here.store](const QByteArray &bytes) { return store->write(bytes); });
        const BackgroundFileWriter *writer = here.writer.get();
        connect(here.writer.get(), &BackgroundFileWriter::written, this,
                [this, writer](quint64 sequence, const BackgroundFileWriter::Outcome &outcome) {
                    writeFinished(writer, sequence, outcome);
                });
    }
    here.lastSubmitted = here.writer->submit(SettingsDocument::write(m_settings));
}

bool LiveSettings::waitForSaved(int ms)
{
    return !m_place || !m_place->writer || m_place->writer->waitForIdle(ms);
}

void LiveSettings::writeFinished(const BackgroundFileWriter *writer, quint64 sequence,
                                 const BackgroundFileWriter::Outcome &outcome)
{
    // Only the newest save at the current place tells what is on disk now.
    if (m_place && m_place->writer.get() == writer && sequence == m_place->lastSubmitted)
        Q_EMIT saveFinished(outcome);
}
