#include "ui/reminders/reminderbubble.h"

#include "ui/panels/accessiblerole.h"
#include "ui/panels/storybookpalette.h"
#include "ui/panels/storybookstyle.h"
#include "platform/windowplatform.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kRadius = 12;
constexpr int kMargin = 16;
// The gap between the owl's window and the bubble.
constexpr int kGap = 4;
// Wide enough for the four answers in German, narrow enough for a small screen beside the owl.
constexpr int kTextWidth = 340;

QPainterPath bodyPath(const QRect &rect)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
    return path;
}

} // namespace

ReminderBubble::ReminderBubble(WindowPlatform &platform, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_platform(platform)
    , m_style(new StorybookStyle)
{
    m_style->setParent(this);
    setWindowTitle(tr("Tovik reminder"));
    AccessibleRole::set(this, QAccessible::Window);
    // Drawn on paper of its own; without a compositor the window is cut to that paper.
    setAttribute(Qt::WA_TranslucentBackground);
    // It comes up beside the owl without taking the keyboard from what the person types in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setPalette(Storybook::palette());
    setStyle(m_style);

    m_heading = Storybook::inkLabel(QString(), Storybook::titleInk(), nullptr, this);
    m_heading->setFont(Storybook::sectionFont(19, 16));
    // A task's text is the person's own words, never markup.
    const QFont textFont = Storybook::namedFont(QStringLiteral("Baskerville"), 17, Storybook::systemFont(15));
    m_text = Storybook::inkLabel(QString(), Storybook::labelInk(), &textFont, this);
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    m_text->setFixedWidth(kTextWidth);
    m_text->setTextInteractionFlags(Qt::NoTextInteraction);

    m_done = new QPushButton(tr("Done"), this);
    m_done->setAccessibleName(tr("Done: tick the task"));
    m_later = new QPushButton(tr("Later"), this);
    m_later->setToolTip(tr("Remind me again in 10 minutes"));
    m_later->setAccessibleName(tr("Later: remind me again in 10 minutes"));
    m_laterHour = new QPushButton(tr("In 1 hour"), this);
    m_laterHour->setAccessibleName(tr("Remind me again in 1 hour"));
    m_open = new QPushButton(tr("Open journal"), this);
    m_open->setAccessibleName(tr("Open the journal"));
    const std::pair<QPushButton *, Answer> answers[] = {
        {m_done, Answer::Done}, {m_later, Answer::Later}, {m_laterHour, Answer::LaterHour}, {m_open, Answer::OpenJournal}};
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    for (const auto &[button, answer] : answers) {
        button->setStyle(m_style);
        button->setAutoDefault(false);
        button->setFocusPolicy(Qt::StrongFocus);
        connect(button, &QPushButton::clicked, this, [this, answer = answer] { Q_EMIT answered(answer); });
        buttons->addWidget(button);
    }
    m_heading->setStyle(m_style);
    m_text->setStyle(m_style);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin - 4, kMargin, kMargin);
    layout->setSpacing(8);
    layout->addWidget(m_heading);
    layout->addWidget(m_text);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    winId();
    m_platform.prepareCompanionWindow(this);
    connect(&m_platform, &WindowPlatform::compositorChanged, this, &ReminderBubble::updateShape);
}

ReminderBubble::~ReminderBubble() = default;

void ReminderBubble::setReminder(const QString &text, bool missed)
{
    m_heading->setText(missed ? tr("While you were away") : tr("Reminder"));
    m_text->setText(text);
    setAccessibleName(m_heading->text());
    setAccessibleDescription(text);
    adjustSize();
}

void ReminderBubble::showBeside(const QRect &owl, const QRect &usable)
{
    adjustSize();
    move(placeBeside(owl, size(), usable));
    if (isHidden()) {
        m_platform.prepareCompanionWindow(this);
        show();
    }
    raise();
}

QPoint ReminderBubble::placeBeside(const QRect &owl, const QSize &size, const QRect &usable)
{
    int x = owl.right() + 1 + kGap;
    if (x + size.width() > usable.right() + 1)
        x = owl.left() - kGap - size.width();
    // Level with the owl's head, a little below its window's top.
    int y = owl.top() + owl.height() / 6;
    x = std::clamp(x, usable.left(), std::max(usable.left(), usable.right() + 1 - size.width()));
    y = std::clamp(y, usable.top(), std::max(usable.top(), usable.bottom() + 1 - size.height()));
    return {x, y};
}

void ReminderBubble::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Storybook::borderInk(), 1.5));
    painter.setBrush(Storybook::parchment());
    painter.drawPath(bodyPath(rect()));
}

void ReminderBubble::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        Q_EMIT escaped();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ReminderBubble::mousePressEvent(QMouseEvent *event)
{
    // Clicked: now the person wants it, and its buttons are reached by the keyboard.
    m_platform.activate(this);
    QWidget::mousePressEvent(event);
}

void ReminderBubble::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateShape();
}

void ReminderBubble::updateShape()
{
    // Without a compositor translucent pixels are drawn over black: the window is cut to the paper.
    if (m_platform.hasCompositor())
        m_platform.setDrawnShape(this, QRegion(rect()));
    else
        m_platform.setDrawnShape(this, QRegion(bodyPath(rect()).toFillPolygon().toPolygon()));
}
