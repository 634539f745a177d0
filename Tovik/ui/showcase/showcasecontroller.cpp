#include "ui/showcase/showcasecontroller.h"

#include "ui/panels/storybookcanvasview.h"
#include "ui/panels/storybookheader.h"
#include "ui/panels/statusline.h"
#include "ui/panels/storybookpalette.h"
#include "core/geometry/fitting.h"
#include "ui/showcase/showcasecardview.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// A 250 × 144 picture area with rounded corners; the picture is scaled to fit inside, never
// cropped. Without a picture the area stays empty but keeps its size.
class PreviewView : public QWidget {
public:
    PreviewView(QImage image, QWidget *parent)
        : QWidget(parent)
        , m_image(std::move(image))
    {
        setFixedSize(250, 144);
        setAttribute(Qt::WA_TransparentForMouseEvents); // a click on it is a click on the card
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_image.isNull())
            return;
        QPainter painter(this);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), 11, 11);
        painter.setClipPath(clip);
        painter.drawImage(Fitting::fittedRect(QSizeF(m_image.size()), QRectF(rect())), m_image);
    }

private:
    QImage m_image;
};

QLabel *cardLabel(const QString &text, const QFont &font, const QColor &ink, QWidget *parent)
{
    QLabel *label = Storybook::inkLabel(text, ink, &font, parent);
    label->setAlignment(Qt::AlignHCenter);
    label->setAttribute(Qt::WA_TransparentForMouseEvents); // a click on it is a click on the card
    return label;
}

} // namespace

ShowcaseController::ShowcaseController(QString hubURL, QString yoskURL, ArtFolder art, Opener open,
                                       QObject *parent)
    : QObject(parent)
    , m_hubURL(std::move(hubURL))
    , m_yoskURL(std::move(yoskURL))
    , m_art(std::move(art))
    , m_open(std::move(open))
    , m_unplacedStatus(std::make_unique<StatusLine>())
    , m_status(m_unplacedStatus.get())
{
}

ShowcaseController::~ShowcaseController() = default;

QWidget *ShowcaseController::makeView()
{
    auto *root = new StorybookCanvasView;
    auto *column = new QVBoxLayout(root);
    column->setContentsMargins(28, 24, 28, 22);
    column->setSpacing(12);

    column->addWidget(storybookHeader(m_art, QStringLiteral("ring-showcase"),
                                      tr("Tovik\u2019s storybook"),
                                      tr("Choose a little doorway to visit a live world.")));

    // The two fixed-width cards and their gap take 574 of the row's 594 points: the pair
    // stays centred, 10 points in from each side.
    auto *cardRow = new QWidget(root);
    cardRow->setFixedHeight(300);
    auto *cards = new QHBoxLayout(cardRow);
    cards->setContentsMargins(0, 0, 0, 0);
    cards->setSpacing(14);
    cards->addStretch(1);
    cards->addWidget(card(QStringLiteral("QUENDRA App Hub"), tr("Your creative app hub", "under the name of a website"),
                          QStringLiteral("showcase-hub.png"), m_hubURL),
                     0, Qt::AlignTop);
    cards->addWidget(card(QStringLiteral("YOSK PRODUCTION"), tr("AI film studio", "under the name of a website"),
                          QStringLiteral("showcase-yosk.jpg"), m_yoskURL),
                     0, Qt::AlignTop);
    cards->addStretch(1);
    column->addWidget(cardRow);

    m_status->setParent(root);
    m_unplacedStatus.release(); // the view owns it now
    column->addWidget(m_status);
    column->addStretch(1);
    return root;
}

ShowcaseCardView *ShowcaseController::card(const QString &title, const QString &detail, const QString &preview,
                                           const QString &url)
{
    auto *view = new ShowcaseCardView(title, url);

    auto *previewView = new PreviewView(m_art.read(preview), view);
    QLabel *titleLabel = cardLabel(
        title, Storybook::namedFont(QStringLiteral("Baskerville-SemiBold"), 19, Storybook::systemFont(18, QFont::Bold)),
        Storybook::titleInk(), view);
    QLabel *detailLabel =
        cardLabel(detail, Storybook::namedFont(QStringLiteral("Baskerville-Italic"), 14, Storybook::systemFont(14)),
                  QColor::fromRgbF(0.44f, 0.40f, 0.35f, 1.0f), view);
    detailLabel->setWordWrap(true);

    auto *content = new QVBoxLayout(view);
    content->setContentsMargins(12, 12, 12, 12);
    content->setSpacing(9);
    content->addStretch(1);
    content->addWidget(previewView, 0, Qt::AlignHCenter);
    content->addWidget(titleLabel, 0, Qt::AlignHCenter);
    // The card's whole width, so that a longer detail wraps onto a second line (the label
    // centres its lines) instead of being cut to one.
    content->addWidget(detailLabel);
    content->addStretch(1);

    connect(view, &QAbstractButton::clicked, this, [this, view] { openCard(view); });
    return view;
}

void ShowcaseController::openCard(ShowcaseCardView *card)
{
    bool started = false;
    if (card && !card->url().isEmpty()) {
        const QUrl url(card->url(), QUrl::StrictMode);
        if (url.isValid() && !url.isRelative() && m_open) {
            // Before the opener runs: whatever it shows comes after.
            Q_EMIT opening();
            const QPointer<ShowcaseController> guard(this);
            started = m_open(url, [guard](bool opened) {
                if (guard && !opened)
                    guard->showOpenFailed();
            });
        }
    }
    if (!started)
        showOpenFailed();
}

void ShowcaseController::showOpenFailed()
{
    m_status->setStatus(tr("Could not open item"));
    Q_EMIT openFailed();
}
