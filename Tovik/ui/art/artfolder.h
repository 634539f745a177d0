#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// The artwork folder: the pictures the program draws, by file name. A plain value, cheap to
// copy; every part that draws art reads it through one of these, so what counts as present
// and how a picture is decoded are decided here alone.
class ArtFolder {
public:
    /// No art: nothing is present and nothing reads.
    ArtFolder() = default;
    /// The art in the folder `path` (empty: no art).
    explicit ArtFolder(QString path);

    /// The folder; empty when there is no art.
    const QString &path() const { return m_path; }
    bool isEmpty() const { return m_path.isEmpty(); }

    /// Whether `name` is a regular file in the folder (symbolic links followed). A folder, a
    /// FIFO or a device of that name is not art: reading it would fail or block.
    bool has(const QString &name) const;

    /// The picture `name`, decoded; null when it is not there or cannot be decoded. With a
    /// non-empty `size` (device pixels) a larger picture is decoded straight down to fit inside
    /// it, proportions kept, and a smaller one keeps its own size. The image carries the
    /// device pixel ratio `ratio`.
    QImage read(const QString &name, QSize size = {}, qreal ratio = 1) const;

    friend bool operator==(const ArtFolder &, const ArtFolder &) = default;

private:
    QString m_path;
};
