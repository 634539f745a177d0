#include "ui/settings/steplisteditor.h"

#include "core/settings/settingsform.h"
#include "core/settings/settingslimits.h"
#include "ui/panels/storybookpalette.h"
#include "ui/settings/namedcombobox.h"
#include "ui/settings/stepnumbering.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

// Puts `chain` into the Tab order one after another, behind the first.
void chainTabOrder(const QList<QWidget *> &chain)
{
    for (qsizetype i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain.at(i - 1), chain.at(i));
}

// The step list's scroll area: as high as its largest height where the panel has room, and
// the first to give up height where a small screen shrinks the panel (its rows scroll).
class StepListScroll : public QScrollArea {
public:
    explicit StepListScroll(QWidget *parent)
        : QScrollArea(parent)
    {
    }
    QSize sizeHint() const override { return {QScrollArea::sizeHint().width(), maximumHeight()}; }
};

} // namespace

StepListEditor::StepListEditor(QList<Step> &steps, QList<Move> availableMoves, QWidget *viewParent,
                               QObject *parent)
    : QObject(parent)
    , m_steps(steps)
    , m_availableMoves(std::move(availableMoves))
    , m_sequence(new QWidget(viewParent))
    , m_scroll(new StepListScroll(viewParent))
{
}

void StepListEditor::makeRows(QWidget *tabBefore)
{
    if (m_addStepButton)
        return;
    m_tabBefore = tabBefore;
    // Rows from the top, scrolling inside a fixed height.
    auto *rowsLayout = new QVBoxLayout(m_sequence);
    rowsLayout->setContentsMargins(0, 0, 0, 0);
    rowsLayout->setSpacing(7);
    rowsLayout->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_scroll->setWidget(m_sequence);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_sequence->setAutoFillBackground(false);
    m_scroll->setMaximumHeight(225);
    m_scroll->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The rows join the Tab order as they are made: before the button below them.
    for (qsizetype i = 0; i < m_steps.size(); ++i)
        appendRow(i);

    const QString addTitle = tr("+ Add step");
    m_addStepButton = new QPushButton(addTitle);
    m_addStepButton->setAccessibleName(addTitle);
    connect(m_addStepButton, &QPushButton::clicked, this, &StepListEditor::addStep);
    updateAddStepButton();
}

QWidget *StepListEditor::makeRow(qsizetype index, const Step &step)
{
    auto *row = new QWidget;
    StepNumbering::startRow(row, index);
    auto *popUp = new NamedComboBox(row);
    // The pop-up shows the moves' titles; the step keeps the move itself.
    for (Move move : m_availableMoves)
        popUp->addItem(Moves::title(move), QVariant::fromValue(static_cast<int>(move)));
    popUp->setCurrentIndex(popUp->findData(static_cast<int>(step.move)));
    popUp->setFixedWidth(150);
    connect(popUp, &QComboBox::currentIndexChanged, this, [this, popUp] { changeMove(popUp); });

    auto *duration = new QLineEdit(QString::number(step.seconds), row);
    duration->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    duration->setFixedWidth(58);
    connect(duration, &QLineEdit::editingFinished, this, [this, duration] { changeDuration(duration); });

    struct RowButton {
        const char *title;
        const char *tooltip;
        void (StepListEditor::*action)(QAbstractButton *);
    };
    static const RowButton kButtons[] = {
        {"\u2191", QT_TR_NOOP("Move up"), &StepListEditor::moveUp},
        {"\u2193", QT_TR_NOOP("Move down"), &StepListEditor::moveDown},
        {"\u2212", QT_TR_NOOP("Remove step"), &StepListEditor::removeStep},
    };
    QLabel *unit = Storybook::inkLabel(tr("sec", "short for seconds, after a number"), Storybook::labelInk());
    QList<QWidget *> views{popUp, duration, unit};
    for (std::size_t i = 0; i < std::size(kButtons); ++i) {
        const RowButton &kind = kButtons[i];
        auto *rowButton = new QPushButton(QString::fromUtf8(kind.title), row);
        rowButton->setToolTip(tr(kind.tooltip));
        // As narrow as the title allows; the same in every row, so measured once.
        if (m_rowButtonWidths[i] == 0) {
            const int side = rowButton->sizeHint().height();
            m_rowButtonWidths[i] =
                std::max(side, rowButton->fontMetrics().horizontalAdvance(rowButton->text()) + 16);
        }
        rowButton->setFixedWidth(m_rowButtonWidths[i]);
        rowButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        const auto action = kind.action;
        connect(rowButton, &QPushButton::clicked, this, [this, rowButton, action] { (this->*action)(rowButton); });
        views.append(rowButton);
    }
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(7);
    for (QWidget *view : views)
        layout->addWidget(view, 0, Qt::AlignVCenter);
    return row;
}

QList<QWidget *> StepListEditor::rows() const
{
    QList<QWidget *> result;
    QLayout *layout = m_sequence->layout();
    for (int i = 0; layout && i < layout->count(); ++i) {
        if (QWidget *row = layout->itemAt(i)->widget())
            result.append(row);
    }
    return result;
}

QList<QWidget *> StepListEditor::tabStops(QWidget *row)
{
    return StepNumbering::focusControls(row);
}

QWidget *StepListEditor::appendRow(qsizetype index)
{
    QWidget *row = makeRow(index, m_steps.at(index));
    static_cast<QBoxLayout *>(m_sequence->layout())->addWidget(row, 0, Qt::AlignLeft);
    if (m_sequence->isVisible()) // else it shows with the panel
        row->show();
    return row;
}

void StepListEditor::swapRows(qsizetype upper)
{
    // The lower row moves above the upper one, with its controls, their focus and whatever
    // is typed in them; both take their new numbers.
    auto *layout = static_cast<QBoxLayout *>(m_sequence->layout());
    const QList<QWidget *> all = rows();
    QWidget *above = all.at(upper);
    QWidget *below = all.at(upper + 1);
    layout->removeWidget(below);
    layout->insertWidget(int(upper), below, 0, Qt::AlignLeft);
    StepNumbering::setIndex(below, upper);
    StepNumbering::setIndex(above, upper + 1);
    QWidget *before = upper > 0 ? tabStops(all.at(upper - 1)).last() : m_tabBefore;
    chainTabOrder(QList<QWidget *>{before} + tabStops(below) + tabStops(above));
}

void StepListEditor::removeRow(qsizetype index)
{
    QList<QWidget *> all = rows();
    QWidget *row = all.takeAt(index);
    // The row may be in the middle of sending the action that led here: it is hidden and its
    // controls disowned at once, and deleted once that action has returned.
    m_sequence->layout()->removeWidget(row);
    StepNumbering::setIndex(row, -1);
    row->hide();
    row->deleteLater();
    for (qsizetype i = index; i < all.size(); ++i)
        StepNumbering::setIndex(all.at(i), i);
}

void StepListEditor::updateAddStepButton()
{
    const bool canAdd = SettingsForm::canAddStep(m_steps);
    m_addStepButton->setEnabled(canAdd);
    m_addStepButton->setToolTip(
        canAdd ? tr("Adds a %n-second %1 step. Choose a move from its pop-up menu.",
                    "%1 is the move's name, as in its pop-up menu", SettingsLimits::kNewStepSeconds)
                     .arg(Moves::title(SettingsLimits::kNewStepMove).toLower())
               : tr("The sequence is full: it holds at most %n steps.", nullptr, SettingsLimits::kMaxSteps));
}

void StepListEditor::addStep()
{
    if (!SettingsForm::addStep(m_steps))
        return;
    const qsizetype index = m_steps.size() - 1;
    QWidget *row = appendRow(index);
    // Made after the button below the list: into the Tab order behind the row above it.
    QWidget *before = index > 0 ? tabStops(rows().at(index - 1)).last() : m_tabBefore;
    chainTabOrder(QList<QWidget *>{before} + tabStops(row));
    updateAddStepButton();

    // Bring the layout up to date now, then show the end of the list, where the new row is.
    m_sequence->layout()->activate();
    QEvent layoutRequest(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(m_scroll, &layoutRequest);
    const int contentHeight = m_sequence->sizeHint().height();
    const int visibleHeight = m_scroll->viewport()->height();
    m_scroll->verticalScrollBar()->setValue(std::max(0, contentHeight - visibleHeight));

    Q_EMIT stepAdded();
}

void StepListEditor::changeMove(QComboBox *sender)
{
    if (!sender || sender->currentIndex() < 0)
        return;
    SettingsForm::changeMove(m_steps, StepNumbering::indexOf(sender), static_cast<Move>(sender->currentData().toInt()));
}

void StepListEditor::changeDuration(QLineEdit *sender)
{
    if (!sender)
        return;
    // The field keeps what was typed, whatever was stored.
    SettingsForm::changeDuration(m_steps, StepNumbering::indexOf(sender), sender->text());
}

void StepListEditor::moveUp(QAbstractButton *sender)
{
    const qsizetype i = StepNumbering::indexOf(sender);
    if (!SettingsForm::moveUp(m_steps, i))
        return;
    swapRows(i - 1); // the pressed button moves up with its row and keeps the focus
}

void StepListEditor::moveDown(QAbstractButton *sender)
{
    const qsizetype i = StepNumbering::indexOf(sender);
    if (!SettingsForm::moveDown(m_steps, i))
        return;
    swapRows(i); // the pressed button moves down with its row and keeps the focus
}

void StepListEditor::removeStep(QAbstractButton *sender)
{
    const qsizetype i = StepNumbering::indexOf(sender);
    const bool hadFocus = sender && sender->hasFocus();
    if (!SettingsForm::removeStep(m_steps, i))
        return;
    removeRow(i);
    updateAddStepButton();
    // The focus goes on to the "−" now in the removed row's place (or of the new last row) when
    // the pressed one had it: a mouse click or the keyboard, not a screen reader's action.
    if (hadFocus && m_sequence->isVisible())
        tabStops(rows().at(std::min(i, m_steps.size() - 1))).last()->setFocus(Qt::OtherFocusReason);
}
