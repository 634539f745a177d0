#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

// Hands web addresses to the desktop's opener program without waiting for it. The opener
// runs apart from this process: it is never killed, not even when the program quits, and it
// is never left behind as a zombie. Some openers exit only when the browser they started
// does, so the outcome may come much later.
class UrlOpener : public QObject {
    Q_OBJECT
public:
    /// Called on this object's thread with whether the opener exited without error.
    using Finished = std::function<void(bool)>;

    /// An opener running `program` (a name on the PATH, or a path) with the address as its
    /// one argument; empty stands for the desktop's, see desktopOpener().
    explicit UrlOpener(QString program = QString(), QObject *parent = nullptr);
    ~UrlOpener() override;

    /// The desktop's opener: xdg-open on the PATH, or else the program that the BROWSER
    /// environment variable names; empty when there is neither.
    static QString desktopOpener();

    /// Starts the opener on `url` and returns at once, answering whether it started.
    /// `finished`, when set, later learns whether it exited without error, unless this
    /// object is gone by then.
    bool open(const QUrl &url, Finished finished);

private:
    QString m_program;
};
