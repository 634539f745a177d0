#include "storybookheader.h"

#include "../platform/fitting.h"
#include "storybookpalette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// A fixed square that draws its picture scaled to fit, centred, keeping its proportions.
class HeaderIcon : public QWidget {
public:
    HeaderIcon(QImage image, QWidget *parent)
        : QWidget(parent)
        , m_image(std::move(image))
    {
        setFixedSize(54, 54);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_image.isNull())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(Fitting::fittedRect(QSizeF(m_image.size()), QRectF(rect())), m_image);
    }

private:
    QImage m_image;
};

} // namespace

QWidget *storybookHeader(const ArtFolder &art, const QString &icon, const QString &title, const QString &subtitle)
{
    auto *row = new QWidget;
    // Read fresh each time: each panel builds its header once.
    const QImage image = art.read(icon + QStringLiteral(".png"));
    auto *iconView = new HeaderIcon(image, row);
    iconView->setAccessibleName(QString()); // decoration: the title says it all

    const QFont titleFont = Storybook::headerTitleFont();
    QLabel *titleLabel = Storybook::inkLabel(title, Storybook::titleInk(), &titleFont, row);
    titleLabel->setWordWrap(true); // a longer title (another language) takes a second line
    const QFont subtitleFont = Storybook::headerSubtitleFont();
    QLabel *subtitleLabel = Storybook::inkLabel(subtitle, Storybook::subtitleInk(), &subtitleFont, row);
    subtitleLabel->setWordWrap(true);

    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);
    column->addWidget(titleLabel);
    column->addWidget(subtitleLabel);

    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(iconView, 0, Qt::AlignVCenter);
    layout->addLayout(column, 1);
    layout->setAlignment(column, Qt::AlignVCenter);
    return row;
}
