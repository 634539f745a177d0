#include "ui/panels/storybookheader.h"

#include "ui/panels/accessiblerole.h"
#include "core/geometry/fitting.h"
#include "ui/panels/textfitting.h"
#include "ui/panels/storybookpalette.h"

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

// The header's one-line title. A title longer than the room (another language's words) is
// set smaller, down to kLeastPixelSize, rather than widening the panel or being cut.
class HeaderTitle : public QLabel {
public:
    HeaderTitle(const QString &text, const QFont &font, const QColor &ink, QWidget *parent)
        : QLabel(parent)
        , m_font(font)
    {
        // The page's heading, which a screen reader's heading keys jump to; set before the
        // text, whose change already asks for the label's accessibility.
        AccessibleRole::set(this, QAccessible::Heading);
        setAccessibleName(text);
        setTextFormat(Qt::PlainText);
        QPalette colours = palette();
        colours.setColor(QPalette::WindowText, ink);
        setPalette(colours);
        setFont(font);
        setText(text);
        setWordWrap(false);
    }

    QSize minimumSizeHint() const override
    {
        QFont least = m_font;
        least.setPixelSize(kLeastPixelSize);
        return {QFontMetrics(least).horizontalAdvance(text()), QLabel::minimumSizeHint().height()};
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        const QFont fitted = TextFitting::shrunkToWidth(m_font, text(), contentsRect().width(), kLeastPixelSize);
        if (fitted != font())
            setFont(fitted);
    }

private:
    static constexpr int kLeastPixelSize = 16;

    QFont m_font;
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
    QLabel *titleLabel = new HeaderTitle(title, titleFont, Storybook::titleInk(), row);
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
