#pragma once

#include "core/geometry/owlplace.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

class BackgroundFileWriter;

// The small state file that remembers where the owl was left, "<state folder>/Tovik/place.json":
// read once at start, rewritten after each drag on a thread of its own, so that a slow disk
// never holds up the owl. Not a setting: losing it only costs the owl its corner.
class OwlPlaceStore {
public:
    /// A store for the file at `path`; an empty path remembers nothing. Nothing is read yet.
    explicit OwlPlaceStore(QString path);
    /// Waits a bounded time for the last write (see BackgroundFileWriter).
    ~OwlPlaceStore();

    /// Where the file lives under the user's state folder; empty when that folder is unknown.
    static QString pathIn(const QString &stateFolder);

    /// Reads the places kept in the file; a missing or damaged file keeps none.
    void load();
    /// Where a window of `width` × `height` starts on `screens`; none when no place applies.
    std::optional<Frame> startFrame(const QList<OwlPlace::Screen> &screens, double width, double height) const;
    /// Remembers `window` as the owl's place on `screens` and has the file written when that
    /// changed anything.
    void remember(const Frame &window, const QList<OwlPlace::Screen> &screens);
    /// The places kept, most recent first.
    const QList<OwlPlace::Spot> &spots() const { return m_spots; }
    /// Waits up to `ms` milliseconds for the writes asked for so far; answers whether they ended.
    bool waitForWritten(int ms);

private:
    QString m_path;
    QList<OwlPlace::Spot> m_spots;
    QByteArray m_written = OwlPlace::write({}); // m_spots as the file holds them
    std::unique_ptr<BackgroundFileWriter> m_writer; // made on the first write
};
