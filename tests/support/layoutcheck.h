#pragma once

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTabBar>

#include <algorithm>

// What a person would see wrong in a laid-out window: controls outside it or cut off by
// what holds them, squeezed, overlapping, lists that cannot scroll to their end, and texts
// wider than the room they are given. Each fault comes back as a line that names the control.
namespace LayoutCheck {

inline bool isControl(const QWidget *widget)
{
    return qobject_cast<const QLabel *>(widget) || qobject_cast<const QAbstractButton *>(widget)
        || qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QComboBox *>(widget)
        || qobject_cast<const QAbstractSlider *>(widget) || qobject_cast<const QAbstractScrollArea *>(widget)
        || qobject_cast<const QTabBar *>(widget);
}

/// The controls of `window` that show with it.
inline QList<QWidget *> controls(QWidget *window)
{
    QList<QWidget *> found;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (w->isVisibleTo(window) && isControl(w))
            found.append(w);
    }
    return found;
}

// Where a control is laid out: the window, or the content of the innermost scroll area whose
// visible area holds it (scrolling brings it into view).
inline QWidget *scopeOf(QWidget *control, QWidget *window)
{
    for (QWidget *w = control->parentWidget(); w && w != window; w = w->parentWidget()) {
        auto *scroll = qobject_cast<QScrollArea *>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr);
        if (scroll && w->parentWidget() == scroll->viewport())
            return w; // the scroll area's content
    }
    return window;
}

inline QString describe(const QWidget *w)
{
    QString text;
    if (auto *label = qobject_cast<const QLabel *>(w))
        text = label->text();
    else if (auto *button = qobject_cast<const QAbstractButton *>(w))
        text = button->text();
    else if (auto *field = qobject_cast<const QLineEdit *>(w))
        text = field->text();
    if (text.isEmpty())
        text = w->accessibleName();
    return QStringLiteral("%1 \"%2\"").arg(QString::fromUtf8(w->metaObject()->className()), text.left(40));
}

inline QString rectText(QRect r)
{
    return QStringLiteral("(%1,%2 %3×%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

/// Controls outside `window` (or a scroll area's content), cut off, squeezed or overlapping,
/// and scroll areas that cannot reach all of their content.
inline QStringList placementFaults(QWidget *window)
{
    QStringList faults;
    const QList<QWidget *> all = controls(window);
    QHash<QWidget *, QWidget *> scopes;
    for (QWidget *control : all) {
        QWidget *scope = scopeOf(control, window);
        scopes.insert(control, scope);
        const QRect r(control->mapTo(scope, QPoint()), control->size());
        // Inside the window, or inside a scroll area's content that scrolling can bring into view.
        if (!scope->rect().contains(r))
            faults << describe(control) + QStringLiteral(" at ") + rectText(r) + QStringLiteral(" outside ")
                    + rectText(scope->rect());
        // Not cut off by anything it lies in (a layout given less than its least size pushes
        // its last items out of its widget).
        for (QWidget *outer = control->parentWidget(); outer && outer != scope; outer = outer->parentWidget()) {
            const QRect inOuter(control->mapTo(outer, QPoint()), control->size());
            if (!outer->rect().contains(inOuter))
                faults << describe(control) + QStringLiteral(" at ") + rectText(inOuter) + QStringLiteral(" cut off by ")
                        + describe(outer) + QStringLiteral(" ") + rectText(outer->rect());
        }
        // Not squeezed below the least size its layout grants it.
        const int least = std::min(control->maximumHeight(), control->minimumHeight() > 0
                                                                 ? control->minimumHeight()
                                                                 : control->minimumSizeHint().height());
        if (control->height() < least)
            faults << describe(control) + QStringLiteral(" squeezed to ") + rectText(r);
    }
    // Each scroll area can bring all of its content into view.
    for (QScrollArea *scroll : window->findChildren<QScrollArea *>()) {
        if (!scroll->isVisibleTo(window) || !scroll->widget())
            continue;
        const QSize reach =
            scroll->viewport()->size()
            + QSize(scroll->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff ? 0 : scroll->horizontalScrollBar()->maximum(),
                    scroll->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff ? 0 : scroll->verticalScrollBar()->maximum());
        if (scroll->widget()->width() > reach.width() || scroll->widget()->height() > reach.height())
            faults << describe(scroll) + QStringLiteral(" cannot reach all of ") + rectText(scroll->widget()->rect());
    }
    // No two controls side by side overlap.
    for (qsizetype i = 0; i < all.size(); ++i) {
        for (qsizetype j = i + 1; j < all.size(); ++j) {
            QWidget *a = all.at(i);
            QWidget *b = all.at(j);
            QWidget *scope = scopes.value(a);
            if (scope != scopes.value(b) || a->isAncestorOf(b) || b->isAncestorOf(a))
                continue;
            const QRect ra(a->mapTo(scope, QPoint()), a->size());
            const QRect rb(b->mapTo(scope, QPoint()), b->size());
            if (ra.intersects(rb))
                faults << describe(a) + QStringLiteral(" ") + rectText(ra) + QStringLiteral(" overlaps ") + describe(b)
                        + QStringLiteral(" ") + rectText(rb);
        }
    }
    return faults;
}

// The width a text takes on one line, mnemonics and their "&&" counted as shown.
inline int advance(const QFontMetrics &metrics, QString text)
{
    text.replace(QLatin1String("&&"), QLatin1String("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    int widest = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

/// Texts that do not fit where they are drawn: a label's text (wrapped where it wraps), a
/// button's title, a field's placeholder, a pop-up's longest item, a tab's title.
inline QStringList textFaults(QWidget *window)
{
    QStringList faults;
    auto fault = [&faults](const QWidget *w, int needed, int room) {
        faults << describe(w) + QStringLiteral(" needs %1 but has %2").arg(needed).arg(room);
    };
    for (QWidget *w : controls(window)) {
        if (auto *label = qobject_cast<QLabel *>(w)) {
            if (label->text().isEmpty() || label->textFormat() == Qt::RichText)
                continue;
            const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(),
                                                              -label->margin());
            if (label->wordWrap()) {
                const int height = label->heightForWidth(label->width());
                if (height > label->height())
                    fault(label, height, label->height());
            } else if (const int needed = advance(label->fontMetrics(), label->text()); needed > room.width()) {
                fault(label, needed, room.width());
            }
        } else if (qobject_cast<QPushButton *>(w) || qobject_cast<QCheckBox *>(w)) {
            auto *button = static_cast<QAbstractButton *>(w);
            if (button->text().isEmpty())
                continue;
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = button->text();
            const QStyle::SubElement contents = qobject_cast<QCheckBox *>(w) ? QStyle::SE_CheckBoxContents
                                                                              : QStyle::SE_PushButtonContents;
            const int room = button->style()->subElementRect(contents, &option, button).width();
            if (const int needed = advance(button->fontMetrics(), button->text()); needed > room)
                fault(button, needed, room);
        } else if (auto *field = qobject_cast<QLineEdit *>(w)) {
            // The field's own text is the user's and scrolls; its placeholder must show whole.
            if (field->placeholderText().isEmpty() || qobject_cast<QComboBox *>(field->parentWidget()))
                continue;
            const int room = field->width() - 2 * field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) - 4;
            if (const int needed = advance(field->fontMetrics(), field->placeholderText()); needed > room)
                fault(field, needed, room);
        } else if (auto *popUp = qobject_cast<QComboBox *>(w)) {
            QStyleOptionComboBox option;
            option.initFrom(popUp);
            const int room =
                popUp->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, popUp).width();
            for (int i = 0; i < popUp->count(); ++i) {
                if (const int needed = advance(popUp->fontMetrics(), popUp->itemText(i)); needed > room)
                    fault(popUp, needed, room);
            }
        } else if (auto *tabs = qobject_cast<QTabBar *>(w)) {
            // A tab given less than its title and the style's padding elides the title.
            const int padding = tabs->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, tabs);
            for (int i = 0; i < tabs->count(); ++i) {
                if (const int needed = advance(tabs->fontMetrics(), tabs->tabText(i)) + padding;
                    needed > tabs->tabRect(i).width())
                    fault(tabs, needed, tabs->tabRect(i).width());
            }
        }
    }
    return faults;
}

} // namespace LayoutCheck
