#include "ui/ringmenu/ringmenuart.h"

RingMenuArt::RingMenuArt(ArtFolder folder)
    : m_folder(std::move(folder))
{
}

QImage RingMenuArt::picture(const QString &fileName) const
{
    const auto found = m_pictures.constFind(fileName);
    if (found != m_pictures.constEnd())
        return *found;
    // The art is drawn at twice its size in points, for sharp HiDPI screens.
    const QImage image = m_folder.read(fileName, {}, 2.0);
    m_pictures.insert(fileName, image); // a missing picture is not looked for again
    return image;
}

QImage RingMenuArt::prepared(const BackdropKey &key, const std::function<QImage()> &make) const
{
    if (m_preparedKey != key || m_prepared.isNull()) {
        m_prepared = QImage(); // the last one goes before the next is made
        m_prepared = make();
        m_preparedKey = key;
    }
    return m_prepared;
}

std::optional<RingMenuArt::Shapes> RingMenuArt::shapes(const CutKey &key) const
{
    if (m_shapesKey != key)
        return std::nullopt;
    return m_shapes;
}

void RingMenuArt::storeShapes(const CutKey &key, const Shapes &shapes) const
{
    m_shapesKey = key;
    m_shapes = shapes;
}
