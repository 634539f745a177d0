/*
 * Passes frames from the art to the window and remembers the name of the one on show. When the
 * window's pixel edge changes, that name lets the frame be decoded again at the new size.
 */
#include "ui/owl/petstage.h"

#include "ui/owl/petwindow.h"
#include "ui/art/petart.h"

#include <QTimer>

PetStage::PetStage(PetArt &art, std::function<void()> blinkFired, QObject *parent)
    : QObject(parent)
    , m_art(art)
    , m_blinkTimer(new QTimer(this))
{
    m_blinkTimer->setSingleShot(true);
    connect(m_blinkTimer, &QTimer::timeout, this, std::move(blinkFired));
}

void PetStage::setWindow(PetWindow *window)
{
    // Must be set before updateDecodeSize(), which uses m_window unchecked; window must therefore
    // not be null.
    m_window = window;
    updateDecodeSize();
    connect(window, &PetWindow::imagePixelEdgeChanged, this, &PetStage::updateDecodeSize);
}

void PetStage::display(const QString &name, const QStringList &fallbacks)
{
    // The name that comes back with the image is kept, not the one asked for, so a later decode
    // asks for the picture actually shown.
    const auto [shownName, shown] = m_art.imageOrFallback(name, fallbacks);
    showImage(shownName, shown);
}

void PetStage::showImage(const QString &name, const QImage &image)
{
    m_shownFrame = image.isNull() ? QString() : name;
    if (m_window)
        m_window->showImage(image);
}

void PetStage::scheduleBlink(int ms)
{
    m_blinkTimer->start(ms); // restarts a running one
}

void PetStage::stopBlink()
{
    m_blinkTimer->stop();
}

void PetStage::updateDecodeSize()
{
    const int edge = m_window->imagePixelEdge();
    if (edge == m_art.cache().decodeEdge())
        return;
    m_art.cache().setDecodeSize(edge, m_window->imagePixelRatio());
    // The frame on show is decoded again at the new size.
    if (!m_shownFrame.isEmpty())
        m_window->showImage(m_art.image(m_shownFrame));
}
