#include "ui/panels/textfitting.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QString>

namespace TextFitting {

QFont shrunkToWidth(const QFont &font, const QString &text, int width, int leastPixelSize)
{
    QFont fitted = font;
    // A font given in points has its pixel size only once resolved.
    int size = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    fitted.setPixelSize(size);
    while (size > leastPixelSize && QFontMetrics(fitted).horizontalAdvance(text) > width)
        fitted.setPixelSize(--size);
    return fitted;
}

} // namespace TextFitting
