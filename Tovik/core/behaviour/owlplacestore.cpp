/*
 * Keeps the owl's last places in memory and mirrors them to a small file. load() fills the list
 * and the byte image of it; remember() merges a new spot and submits the bytes to a background
 * writer only when they differ from that image. startFrame() looks at the list alone, so load()
 * has to run first for kept places to count.
 */
#include "core/behaviour/owlplacestore.h"

#include "core/files/appfiles.h"
#include "core/files/backgroundfilewriter.h"

#include <QDir>

namespace {

// Far more than eight places take.
constexpr qint64 kMaxFileBytes = 64 * 1024;

} // namespace

OwlPlaceStore::OwlPlaceStore(QString path)
    : m_path(std::move(path))
{
}

OwlPlaceStore::~OwlPlaceStore() = default;

QString OwlPlaceStore::pathIn(const QString &stateFolder)
{
    return stateFolder.isEmpty() ? QString() : QDir(stateFolder).filePath(QStringLiteral("Tovik/place.json"));
}

void OwlPlaceStore::load()
{
    if (m_path.isEmpty())
        return;
    AppFiles::removeStaleTempFiles(m_path);
    if (const std::optional<QByteArray> bytes = AppFiles::readWholeFile(m_path, kMaxFileBytes))
        m_spots = OwlPlace::read(*bytes);
    // Taken from the parsed spots, not the bytes read, so a file that differs only in formatting
    // causes no write.
    m_written = OwlPlace::write(m_spots);
}

std::optional<Frame> OwlPlaceStore::startFrame(const QList<OwlPlace::Screen> &screens, double width,
                                               double height) const
{
    return OwlPlace::frameAt(m_spots, screens, width, height);
}

void OwlPlaceStore::remember(const Frame &window, const QList<OwlPlace::Screen> &screens)
{
    if (m_path.isEmpty())
        return;
    const std::optional<OwlPlace::Spot> spot = OwlPlace::spotOf(window, screens);
    if (!spot)
        return;
    QList<OwlPlace::Spot> spots = OwlPlace::withSpot(m_spots, *spot);
    // The file holds whole points: a click that moved nothing writes nothing.
    const QByteArray bytes = OwlPlace::write(spots);
    if (bytes == m_written)
        return;
    m_spots = std::move(spots);
    m_written = bytes;
    if (!m_writer)
        m_writer = std::make_unique<BackgroundFileWriter>(m_path);
    m_writer->submit(bytes);
}

bool OwlPlaceStore::waitForWritten(int ms)
{
    // Without a writer nothing was ever submitted, which counts as finished.
    return !m_writer || m_writer->waitForIdle(ms);
}
