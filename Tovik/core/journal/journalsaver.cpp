#include "core/journal/journalsaver.h"

#include "core/files/appfiles.h"
#include "core/journal/journalsize.h"
#include "core/journal/notestododocument.h"
#include "core/journal/notestodostore.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>

JournalSaver::JournalSaver(QString path, QObject *parent)
    : QObject(parent)
    // A journal an older version let grow larger is still read; the panel keeps it from growing.
    , m_store(std::make_shared<NotesTodoStore>(std::move(path), JournalSize::kOlderVersionsMaxBytes))
    , m_writer(std::make_unique<BackgroundFileWriter>(
          m_store->path(), [store = m_store](const QByteArray &bytes) { return store->write(bytes); }))
    , m_stallTimer(new QTimer(this))
    , m_watcher(new QFileSystemWatcher(this))
{
    connect(m_writer.get(), &BackgroundFileWriter::written, this, &JournalSaver::writeFinished);
    m_stallTimer->setSingleShot(true);
    m_stallTimer->setInterval(kStalledMs);
    connect(m_stallTimer, &QTimer::timeout, this, &JournalSaver::writeStalled);
    // Inotify: nothing runs until something changes.
    connect(m_watcher, &QFileSystemWatcher::fileChanged, this, &JournalSaver::fileChanged);
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, &JournalSaver::fileChanged);
}

JournalSaver::~JournalSaver() = default;

const QString &JournalSaver::path() const
{
    return m_store->path();
}

std::optional<NotesTodoData> JournalSaver::load()
{
    std::optional<NotesTodoData> loaded = m_store->load();
    m_loaded = true;
    watchFile();
    return loaded;
}

void JournalSaver::save(const NotesTodoData &data)
{
    // The copy shares its text with the live journal until the next edit; it is encoded on
    // the writer's thread, and only if no newer one replaces it first.
    m_lastSubmitted = m_writer->submitJob([store = m_store, data, basis = m_basis] {
        return store->write(NotesTodoDocument::write(data), basis);
    });
    m_newest = m_lastSubmitted;
    m_status.submitted(m_lastSubmitted);
    if (!m_stallTimer->isActive())
        m_stallTimer->start();
}

bool JournalSaver::waitForSaved(int ms)
{
    return m_writer->waitForIdle(ms);
}

void JournalSaver::checkFile()
{
    if (!m_loaded)
        return;
    // A look now could miss what the write under way does, or be replaced by it.
    if (!m_writer->isIdle()) {
        m_checkAgain = true;
        return;
    }
    m_lastRefresh = m_writer->submitLook([store = m_store, basis = m_basis] { return store->refresh(basis); });
    m_newest = m_lastRefresh;
}

void JournalSaver::takeBasis(const QByteArray &bytes)
{
    m_basis = NotesTodoStore::basisOf(bytes);
}

void JournalSaver::refuseInput(bool aboveLimit)
{
    const QString before = m_status.text();
    m_status.refused(aboveLimit);
    showStatus(before);
}

void JournalSaver::watchFile()
{
    // The file and its folder: a replacement by rename ends the file's watch, and a file
    // made where none was shows only in the folder. A linked journal: the file it points to.
    const QString target = AppFiles::finalTarget(m_store->path());
    QStringList paths{QFileInfo(m_store->path()).absolutePath(), QFileInfo(target).absolutePath(), target};
    paths.removeDuplicates();
    const QStringList watched = m_watcher->files() + m_watcher->directories();
    for (const QString &path : std::as_const(paths)) {
        if (!watched.contains(path) && QFileInfo::exists(path))
            m_watcher->addPath(path);
    }
}

void JournalSaver::fileChanged()
{
    watchFile();
    checkFile();
}

void JournalSaver::writeFinished(quint64 sequence, const BackgroundFileWriter::Outcome &outcome)
{
    const bool newest = sequence == m_newest;
    if (sequence == m_lastSubmitted) {
        m_stallTimer->stop();
    } else if (sequence != m_lastRefresh) {
        m_stallTimer->start(); // a write finished: the disk answers
    }
    if (sequence != m_lastRefresh) {
        const QString before = m_status.text();
        const bool startsFailing = m_status.finished(sequence, outcome);
        showStatus(before);
        if (startsFailing)
            Q_EMIT failingStarted(); // once per run: typing on a full disk would ring at every key
        if (outcome.written())
            watchFile(); // the first save makes the folder
    }
    // What the file holds beyond the panel's journal shows once nothing newer is on its way.
    if (newest && !outcome.onDisk.isEmpty())
        Q_EMIT foundOnDisk(outcome.onDisk);
    if (m_checkAgain && m_writer->isIdle()) {
        m_checkAgain = false;
        checkFile();
    }
}

void JournalSaver::writeStalled()
{
    if (m_writer->isIdle())
        return;
    const QString before = m_status.text();
    m_status.stalled();
    showStatus(before);
}

void JournalSaver::showStatus(const QString &before)
{
    if (m_status.text() != before)
        Q_EMIT statusChanged(m_status.text());
}
