#pragma once

#include <QObject>
#include <QString>

#include <functional>

class PetArt;
class PetWindow;
class QImage;
class QTimer;

// What the pet window shows: the frame on show, decoded at the window's pixel size and decoded
// again when that size changes, and the timer that paces a sitting owl's blinks.
class PetStage : public QObject {
    Q_OBJECT
public:
    /// A stage showing pictures of `art`; `blinkFired` runs each time the blink timer fires.
    PetStage(PetArt &art, std::function<void()> blinkFired, QObject *parent = nullptr);

    /// The window frames are shown in from now on; the art is decoded at its pixel size.
    void setWindow(PetWindow *window);
    /// Shows one frame, falling back to other art when it cannot be loaded.
    void display(const QString &name, const QStringList &fallbacks);
    /// Shows an image already decoded for `name` (a null image shows nothing).
    void showImage(const QString &name, const QImage &image);
    /// The art file whose image the window shows now; empty when it shows none.
    const QString &shownFrame() const { return m_shownFrame; }

    /// (Re)starts the blink timer to fire once after `ms` milliseconds.
    void scheduleBlink(int ms);
    /// Stops a pending blink.
    void stopBlink();
    /// The single-shot blink timer.
    QTimer *blinkTimer() const { return m_blinkTimer; }

private:
    void updateDecodeSize();

    PetArt &m_art;
    PetWindow *m_window = nullptr;
    QTimer *m_blinkTimer;
    QString m_shownFrame;
};
