#include "ui/journal/reminderchooser.h"

#include "core/reminders/reminderchoices.h"
#include "ui/panels/accessiblerole.h"
#include "ui/panels/storybookpalette.h"

#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QTimeZone>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QTimeZone zoneOf(const QDateTime &now)
{
    return now.timeSpec() == Qt::TimeZone ? now.timeZone() : QTimeZone::systemTimeZone();
}

bool isPlainKey(const QKeyEvent *key, std::initializer_list<int> keys)
{
    return (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier
           && std::find(keys.begin(), keys.end(), key->key()) != keys.end();
}

} // namespace

ReminderChooser::ReminderChooser(std::function<QDateTime()> clock, QWidget *parent)
    : QFrame(parent, Qt::Popup)
    , m_clock(std::move(clock))
{
    AccessibleRole::set(this, QAccessible::PopupMenu);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setPalette(Storybook::palette());
    setAutoFillBackground(true);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(10, 8, 10, 10);
    column->setSpacing(6);
    const QFont headingFont = Storybook::sectionFont(15, 14);
    column->addWidget(Storybook::inkLabel(tr("Remind me", "the reminder chooser's heading"), Storybook::sectionInk(),
                                          &headingFont, this));

    auto entry = [this, column](const QString &text) {
        auto *button = new QPushButton(text, this);
        button->installEventFilter(this);
        column->addWidget(button);
        return button;
    };
    m_inOneHour = entry(tr("In 1 hour"));
    connect(m_inOneHour, &QPushButton::clicked, this, [this] { pick(ReminderChoices::inOneHour(m_clock())); });
    m_evening = entry(tr("This evening"));
    connect(m_evening, &QPushButton::clicked, this, [this] {
        // The evening hour may have begun while the chooser stood open.
        if (const std::optional<QDateTime> evening = ReminderChoices::thisEvening(m_clock()))
            pick(*evening);
        else
            close();
    });
    m_tomorrow = entry(tr("Tomorrow morning"));
    connect(m_tomorrow, &QPushButton::clicked, this, [this] { pick(ReminderChoices::tomorrowMorning(m_clock())); });

    auto *fieldRow = new QHBoxLayout;
    fieldRow->setSpacing(6);
    m_field = new QDateTimeEdit(this);
    m_field->setAccessibleName(tr("Reminder date and time"));
    m_field->setDisplayFormat(QLocale().dateTimeFormat(QLocale::ShortFormat));
    m_field->installEventFilter(this);
    fieldRow->addWidget(m_field, 1);
    m_set = new QPushButton(tr("Set", "sets the reminder to the date and time in the field"), this);
    m_set->setAccessibleName(tr("Set reminder to this date and time"));
    m_set->installEventFilter(this);
    connect(m_set, &QPushButton::clicked, this, &ReminderChooser::pickFieldTime);
    fieldRow->addWidget(m_set);
    column->addLayout(fieldRow);

    m_clear = entry(tr("Clear reminder"));
    connect(m_clear, &QPushButton::clicked, this, [this] { pick(QDateTime()); });
}

void ReminderChooser::open(QWidget *bell, const QDateTime &current, const QString &name)
{
    setAccessibleName(name);
    const QDateTime now = m_clock();
    const QLocale locale;
    const std::optional<QDateTime> evening = ReminderChoices::thisEvening(now);
    m_evening->setVisible(evening.has_value());
    // Each entry tells the time it stands for, on hovering and to a screen reader.
    m_inOneHour->setToolTip(ReminderChoices::label(ReminderChoices::inOneHour(now), now, locale));
    if (evening)
        m_evening->setToolTip(ReminderChoices::label(*evening, now, locale));
    m_tomorrow->setToolTip(ReminderChoices::label(ReminderChoices::tomorrowMorning(now), now, locale));
    m_clear->setVisible(current.isValid());
    // The field starts at the reminder set, or an hour from now, as the clock on the wall reads.
    const QDateTime shown = (current.isValid() ? current : ReminderChoices::inOneHour(now)).toTimeZone(zoneOf(now));
    m_field->setDateTime(QDateTime(shown.date(), shown.time()));
    adjustSize();
    place(bell);
    // Set before showing too: the window, once active, hands the focus to the entry it
    // last had, not to the first.
    m_inOneHour->setFocus(Qt::TabFocusReason);
    show();
    m_inOneHour->setFocus(Qt::TabFocusReason);
    // The focused entry is marked from the start, as after a key: it may have been opened by one.
    setAttribute(Qt::WA_KeyboardFocusChange);
}

void ReminderChooser::place(QWidget *bell)
{
    // Under the bell, its right edge at the bell's (the rows' controls end at the right),
    // above it where the screen has no room below; always inside the screen.
    const QSize size = sizeHint();
    QPoint where = bell->mapToGlobal(QPoint(bell->width() - size.width(), bell->height()));
    if (const QScreen *screen = bell->screen()) {
        const QRect room = screen->availableGeometry();
        if (where.y() + size.height() > room.bottom() + 1)
            where.setY(bell->mapToGlobal(QPoint(0, 0)).y() - size.height());
        where.setX(std::clamp(where.x(), room.left(), std::max(room.left(), room.right() + 1 - size.width())));
        where.setY(std::clamp(where.y(), room.top(), std::max(room.top(), room.bottom() + 1 - size.height())));
    }
    move(where);
}

void ReminderChooser::pick(const QDateTime &at)
{
    close();
    Q_EMIT chosen(at);
}

void ReminderChooser::pickFieldTime()
{
    // The field's date and time as the clock on the wall reads them, with that zone's offset then.
    const QDateTime now = m_clock();
    pick(ReminderChoices::withOffset(QDateTime(m_field->date(), m_field->time(), zoneOf(now)), now));
}

bool ReminderChooser::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QFrame::eventFilter(watched, event);
    // Return picks the focused entry, and in the field sets its time, as its "Set" does. Not
    // through the buttons' "default" look, which would stay on an entry left by Escape. (Up
    // and Down walk the entries by themselves, round from either end, as the buttons hand the
    // focus on; in the field they change its value, and Tab leaves it.)
    if (isPlainKey(static_cast<QKeyEvent *>(event), {Qt::Key_Return, Qt::Key_Enter})) {
        if (watched == m_field) {
            pickFieldTime();
            return true;
        }
        if (auto *button = qobject_cast<QPushButton *>(watched)) {
            if (!static_cast<QKeyEvent *>(event)->isAutoRepeat())
                button->click();
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}
