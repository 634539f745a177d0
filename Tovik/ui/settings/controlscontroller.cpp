#include "ui/settings/controlscontroller.h"

#include "core/settings/settingsdocument.h"

#include "core/settings/settingslimits.h"
#include "ui/panels/storybookcanvasview.h"
#include "ui/panels/storybookheader.h"
#include "ui/panels/storybookpalette.h"
#include "ui/settings/namedcombobox.h"
#include "ui/settings/scaledslider.h"
#include "core/settings/settingsform.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>
#include <utility>

namespace {

// Every control of a step row carries the row's index under this property.
constexpr char kTag[] = "tag";

qsizetype tagOf(const QObject *control)
{
    bool ok = false;
    const qsizetype tag = control ? control->property(kTag).toLongLong(&ok) : -1;
    return ok ? tag : -1;
}

QString rowName(const char *pattern, qsizetype index)
{
    return QCoreApplication::translate("ControlsController", pattern).arg(index + 1);
}

// The controls of a step row that take the keyboard focus, in the row's order, with the
// pattern of each one's accessible name. The "sec" label between them takes none.
struct RowControl {
    int position; // in the row's layout
    const char *name;
};
constexpr RowControl kRowControls[] = {
    {0, QT_TRANSLATE_NOOP("ControlsController", "Step %1 move")},
    {1, QT_TRANSLATE_NOOP("ControlsController", "Step %1 seconds")},
    {3, QT_TRANSLATE_NOOP("ControlsController", "Move step %1 up")},
    {4, QT_TRANSLATE_NOOP("ControlsController", "Move step %1 down")},
    {5, QT_TRANSLATE_NOOP("ControlsController", "Remove step %1")},
};

QWidget *rowControl(QWidget *row, const RowControl &control)
{
    QLayoutItem *item = row->layout()->itemAt(control.position);
    return item ? item->widget() : nullptr;
}

// Gives the row's controls the index and the names of the step at `index`.
void numberRow(QWidget *row, qsizetype index)
{
    for (const RowControl &control : kRowControls) {
        QWidget *widget = rowControl(row, control);
        widget->setProperty(kTag, index);
        widget->setAccessibleName(rowName(control.name, index));
    }
}

// Puts `chain` into the Tab order one after another, behind the first.
void chainTabOrder(const QList<QWidget *> &chain)
{
    for (qsizetype i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain.at(i - 1), chain.at(i));
}

QList<QWidget *> tabStops(QWidget *row)
{
    QList<QWidget *> stops;
    for (const RowControl &control : kRowControls)
        stops.append(rowControl(row, control));
    return stops;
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

// The units the read-outs and the step rows show.
QString secondsUnit()
{
    return QCoreApplication::translate("ControlsController", "sec", "short for seconds, after a number");
}

QString sizeUnit()
{
    return QCoreApplication::translate("ControlsController", "px", "short for pixels, after a number");
}

QLineEdit *numberField(qint64 value, int width)
{
    auto *field = new QLineEdit(QString::number(value));
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    field->setFixedWidth(width);
    return field;
}

} // namespace

ControlsController::ControlsController(const Settings &settings, QList<Move> availableMoves,
                                       std::function<void(const Settings &)> onSave, ArtFolder art,
                                       QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_saved(settings)
    , m_availableMoves(std::move(availableMoves))
    , m_onSave(std::move(onSave))
    , m_art(std::move(art))
    , m_root(new StorybookCanvasView)
    , m_sequence(new QWidget(m_root))
    , m_sequenceScroll(new StepListScroll(m_root))
    , m_sitField(new QLineEdit(m_root))
    , m_sleepField(new QLineEdit(m_root))
    , m_idleIntervalSlider(new QSlider(Qt::Horizontal, m_root))
    , m_idleIntervalLabel(new QLabel(
          SettingsForm::readOut(double(SettingsLimits::kIdleFrameInterval.fallback), secondsUnit()), m_root))
    , m_sizeSlider(new ScaledSlider(kSizeSliderScale, sizeUnit(), m_root))
    , m_sizeLabel(new QLabel(SettingsForm::readOut(double(SettingsLimits::kPetSize.fallback), sizeUnit()),
                             m_root))
    , m_status(new StatusLine(m_root))
{
    constexpr SettingsLimits::Bounded interval = SettingsLimits::kIdleFrameInterval;
    constexpr SettingsLimits::Bounded size = SettingsLimits::kPetSize;
    m_idleIntervalSlider->setRange(int(interval.lowest), int(interval.highest));
    m_idleIntervalSlider->setValue(int(interval.fallback));
    m_sizeSlider->setRange(int(size.lowest) * kSizeSliderScale, int(size.highest) * kSizeSliderScale);
    m_sizeSlider->setValue(int(size.fallback) * kSizeSliderScale);
    m_root->installEventFilter(this);
}

ControlsController::~ControlsController()
{
    // Until makeView() hands the panel over, the controller owns it.
    if (!m_viewMade)
        delete m_root.data();
}

QLabel *ControlsController::label(const QString &text) const
{
    return Storybook::inkLabel(text, Storybook::labelInk());
}

QWidget *ControlsController::horizontal(const QList<QWidget *> &views, int spacing) const
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget *view : views)
        layout->addWidget(view, 0, Qt::AlignVCenter);
    return row;
}

QPushButton *ControlsController::button(const QString &title, void (ControlsController::*action)())
{
    auto *pushButton = new QPushButton(title);
    pushButton->setAccessibleName(title);
    connect(pushButton, &QPushButton::clicked, this, action);
    return pushButton;
}

QWidget *ControlsController::makeView()
{
    if (m_viewMade)
        return m_root;
    m_viewMade = true;
    QWidget *root = m_root;

    auto *column = new QVBoxLayout(root);
    column->setContentsMargins(28, 24, 28, 22);
    column->setSpacing(12);

    column->addWidget(storybookHeader(m_art, QStringLiteral("ring-settings"),
                                      tr("Tovik\u2019s little control room"),
                                      tr("Shape how your explorer moves, rests, and dreams.")));

    // The thresholds: "Save" reads them.
    for (auto [field, value, name] : {std::tuple{m_sitField, m_settings.sitAfter, tr("Sit after")},
                                      std::tuple{m_sleepField, m_settings.sleepAfter, tr("Sleep after")}}) {
        field->setText(QString::number(value));
        field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        field->setFixedWidth(65);
        field->setAccessibleName(name);
        QLabel *caption = label(name);
        caption->setBuddy(field); // read out with the field
        QLabel *unit = label(tr("sec idle", "after a number of seconds without being touched"));
        column->addWidget(horizontal({caption, field, unit}, 8), 0, Qt::AlignLeft);
    }
    // The panel opens with the focus here, and what is typed first replaces the value (Tab selects
    // a field's text by itself; the window's first focus does not).
    m_sitField->selectAll();

    m_idleIntervalSlider->setValue(int(SettingsLimits::kIdleFrameInterval.clamped(m_settings.idleFrameInterval)));
    m_idleIntervalSlider->setTickPosition(QSlider::TicksBelow);
    m_idleIntervalSlider->setTickInterval(1);
    m_idleIntervalSlider->setSingleStep(1);
    m_idleIntervalSlider->setPageStep(5);
    m_idleIntervalSlider->setFixedWidth(285);
    m_idleIntervalSlider->setAccessibleName(tr("Idle pose interval"));
    connect(m_idleIntervalSlider, &QSlider::valueChanged, this, [this] { changeIdleInterval(m_idleIntervalSlider); });
    changeIdleInterval(m_idleIntervalSlider);
    QLabel *idleCaption = label(tr("Idle pose interval"));
    idleCaption->setBuddy(m_idleIntervalSlider);
    column->addWidget(horizontal({idleCaption, m_idleIntervalSlider, m_idleIntervalLabel}, 10), 0, Qt::AlignLeft);

    m_sizeSlider->setValue(int(SettingsLimits::kPetSize.clamped(m_settings.petSize)) * kSizeSliderScale);
    m_sizeSlider->setTickPosition(QSlider::NoTicks);
    m_sizeSlider->setSingleStep(kSizeSliderScale);
    m_sizeSlider->setPageStep(10 * kSizeSliderScale);
    m_sizeSlider->setFixedWidth(285);
    m_sizeSlider->setAccessibleName(tr("Pet size"));
    connect(m_sizeSlider, &QSlider::valueChanged, this, [this] { changeSize(m_sizeSlider); });
    changeSize(m_sizeSlider);
    QLabel *sizeCaption = label(tr("Pet size"));
    sizeCaption->setBuddy(m_sizeSlider);
    column->addWidget(horizontal({sizeCaption, m_sizeSlider, m_sizeLabel}, 10), 0, Qt::AlignLeft);

    auto *separator = new QFrame;
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);
    column->addWidget(separator);

    const QFont sectionFont = Storybook::sectionFont(18, 16);
    QLabel *sectionTitle = Storybook::inkLabel(tr("Movement sequence"), Storybook::sectionInk(), &sectionFont);
    column->addWidget(sectionTitle, 0, Qt::AlignLeft);
    // Wraps rather than widening the panel where a language says it at greater length.
    auto *sequenceHelp = new QLabel(tr("Steps loop in order. Choose a move and duration for each step."));
    sequenceHelp->setWordWrap(true);
    column->addWidget(sequenceHelp);

    // The step list: rows from the top, scrolling inside a fixed height.
    auto *rowsLayout = new QVBoxLayout(m_sequence);
    rowsLayout->setContentsMargins(0, 0, 0, 0);
    rowsLayout->setSpacing(7);
    rowsLayout->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_sequenceScroll->setWidget(m_sequence);
    m_sequenceScroll->setWidgetResizable(true);
    m_sequenceScroll->setFrameShape(QFrame::NoFrame);
    m_sequenceScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_sequenceScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_sequenceScroll->setFocusPolicy(Qt::NoFocus);
    m_sequenceScroll->viewport()->setAutoFillBackground(false);
    m_sequence->setAutoFillBackground(false);
    m_sequenceScroll->setMaximumHeight(225);
    m_sequenceScroll->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    column->addWidget(m_sequenceScroll);
    // The rows join the Tab order as they are made: before the buttons below them.
    for (qsizetype i = 0; i < m_settings.steps.size(); ++i)
        appendRow(i);
    // On a small screen the list shrinks to two rows before the panel as a whole must scroll.
    const QList<QWidget *> made = rows();
    const int rowHeight = (made.isEmpty() ? static_cast<QWidget *>(m_sitField) : made.first())->sizeHint().height();
    m_sequenceScroll->setMinimumHeight(std::min(225, 2 * rowHeight + 7));

    m_addStepButton = button(tr("+ Add step"), &ControlsController::addStep);
    column->addWidget(m_addStepButton, 0, Qt::AlignLeft);
    updateAddStepButton();

    // "Save" keeps its place at the row's end whatever the status says: the status takes the
    // width before it and wraps there, in a height kept for two lines.
    m_saveButton = button(tr("Save"), &ControlsController::save);
    m_status->setWordWrap(true);
    m_status->setMinimumHeight(2 * m_status->fontMetrics().lineSpacing());
    m_status->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto *bottomRow = new QWidget;
    auto *bottom = new QHBoxLayout(bottomRow);
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->setSpacing(10);
    bottom->addWidget(m_status, 1);
    bottom->addWidget(m_saveButton, 0, Qt::AlignTop);
    column->addWidget(bottomRow);
    // The column may end above the bottom margin.
    column->addStretch(1);

    // Tab follows the panel from top to bottom: the rows are in order already.
    const QList<QWidget *> all = rows();
    chainTabOrder({m_sitField, m_sleepField, m_idleIntervalSlider, m_sizeSlider});
    if (!all.isEmpty())
        chainTabOrder({m_sizeSlider, tabStops(all.first()).first()});
    chainTabOrder({all.isEmpty() ? m_sizeSlider : tabStops(all.last()).last(), m_addStepButton, m_saveButton});
    return root;
}

QWidget *ControlsController::makeRow(qsizetype index, const Step &step)
{
    auto *popUp = new NamedComboBox;
    // The pop-up shows the moves' titles; the step keeps the move itself.
    for (Move move : m_availableMoves)
        popUp->addItem(Moves::title(move), QVariant::fromValue(static_cast<int>(move)));
    popUp->setCurrentIndex(popUp->findData(static_cast<int>(step.move)));
    popUp->setFixedWidth(150);
    connect(popUp, &QComboBox::currentIndexChanged, this, [this, popUp] { changeMove(popUp); });

    QLineEdit *duration = numberField(step.seconds, 58);
    connect(duration, &QLineEdit::editingFinished, this, [this, duration] { changeDuration(duration); });

    struct RowButton {
        const char *title;
        const char *tooltip;
        void (ControlsController::*action)(QAbstractButton *);
    };
    static const RowButton kButtons[] = {
        {"\u2191", QT_TR_NOOP("Move up"), &ControlsController::moveUp},
        {"\u2193", QT_TR_NOOP("Move down"), &ControlsController::moveDown},
        {"\u2212", QT_TR_NOOP("Remove step"), &ControlsController::removeStep},
    };
    QList<QWidget *> views{popUp, duration, label(secondsUnit())};
    for (std::size_t i = 0; i < std::size(kButtons); ++i) {
        const RowButton &kind = kButtons[i];
        auto *rowButton = new QPushButton(QString::fromUtf8(kind.title));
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
    QWidget *row = horizontal(views, 7);
    numberRow(row, index);
    return row;
}

QList<QWidget *> ControlsController::rows() const
{
    QList<QWidget *> result;
    QLayout *layout = m_sequence->layout();
    for (int i = 0; layout && i < layout->count(); ++i) {
        if (QWidget *row = layout->itemAt(i)->widget())
            result.append(row);
    }
    return result;
}

QWidget *ControlsController::appendRow(qsizetype index)
{
    QWidget *row = makeRow(index, m_settings.steps.at(index));
    static_cast<QBoxLayout *>(m_sequence->layout())->addWidget(row, 0, Qt::AlignLeft);
    if (m_sequence->isVisible()) // else it shows with the panel
        row->show();
    return row;
}

void ControlsController::swapRows(qsizetype upper)
{
    // The lower row moves above the upper one, with its controls, their focus and whatever
    // is typed in them; both take their new numbers.
    auto *layout = static_cast<QBoxLayout *>(m_sequence->layout());
    const QList<QWidget *> all = rows();
    QWidget *above = all.at(upper);
    QWidget *below = all.at(upper + 1);
    layout->removeWidget(below);
    layout->insertWidget(int(upper), below, 0, Qt::AlignLeft);
    numberRow(below, upper);
    numberRow(above, upper + 1);
    QWidget *before = upper > 0 ? tabStops(all.at(upper - 1)).last() : m_sizeSlider;
    chainTabOrder(QList<QWidget *>{before} + tabStops(below) + tabStops(above));
}

void ControlsController::removeRow(qsizetype index)
{
    QList<QWidget *> all = rows();
    QWidget *row = all.takeAt(index);
    // The row may be in the middle of sending the action that led here: it is hidden and its
    // controls disowned at once, and deleted once that action has returned.
    m_sequence->layout()->removeWidget(row);
    for (QWidget *control : row->findChildren<QWidget *>())
        control->setProperty(kTag, -1);
    row->hide();
    row->deleteLater();
    for (qsizetype i = index; i < all.size(); ++i)
        numberRow(all.at(i), i);
}

void ControlsController::updateAddStepButton()
{
    const bool canAdd = SettingsForm::canAddStep(m_settings.steps);
    m_addStepButton->setEnabled(canAdd);
    m_addStepButton->setToolTip(
        canAdd ? tr("Adds a %n-second %1 step. Choose a move from its pop-up menu.",
                    "%1 is the move's name, as in its pop-up menu", SettingsLimits::kNewStepSeconds)
                     .arg(Moves::title(SettingsLimits::kNewStepMove).toLower())
               : tr("The sequence is full: it holds at most %n steps.", nullptr, SettingsLimits::kMaxSteps));
}

void ControlsController::addStep()
{
    if (!SettingsForm::addStep(m_settings.steps))
        return;
    const qsizetype index = m_settings.steps.size() - 1;
    QWidget *row = appendRow(index);
    // Made after the buttons below the list: into the Tab order behind the row above it.
    QWidget *before = index > 0 ? tabStops(rows().at(index - 1)).last() : m_sizeSlider;
    chainTabOrder(QList<QWidget *>{before} + tabStops(row));
    updateAddStepButton();

    // Bring the layout up to date now, then show the end of the list, where the new row is.
    m_sequence->layout()->activate();
    QEvent layoutRequest(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(m_sequenceScroll, &layoutRequest);
    const int contentHeight = m_sequence->sizeHint().height();
    const int visibleHeight = m_sequenceScroll->viewport()->height();
    m_sequenceScroll->verticalScrollBar()->setValue(std::max(0, contentHeight - visibleHeight));

    setStatus(tr("Step added \u00b7 choose a move"));
}

void ControlsController::changeMove(QComboBox *sender)
{
    if (!sender || sender->currentIndex() < 0)
        return;
    SettingsForm::changeMove(m_settings.steps, tagOf(sender), static_cast<Move>(sender->currentData().toInt()));
}

void ControlsController::changeDuration(QLineEdit *sender)
{
    if (!sender)
        return;
    // The field keeps what was typed, whatever was stored.
    SettingsForm::changeDuration(m_settings.steps, tagOf(sender), sender->text());
}

void ControlsController::moveUp(QAbstractButton *sender)
{
    const qsizetype i = tagOf(sender);
    if (!SettingsForm::moveUp(m_settings.steps, i))
        return;
    swapRows(i - 1); // the pressed button moves up with its row and keeps the focus
}

void ControlsController::moveDown(QAbstractButton *sender)
{
    const qsizetype i = tagOf(sender);
    if (!SettingsForm::moveDown(m_settings.steps, i))
        return;
    swapRows(i); // the pressed button moves down with its row and keeps the focus
}

void ControlsController::removeStep(QAbstractButton *sender)
{
    const qsizetype i = tagOf(sender);
    const bool hadFocus = sender && sender->hasFocus();
    if (!SettingsForm::removeStep(m_settings.steps, i))
        return;
    removeRow(i);
    updateAddStepButton();
    // The focus goes on to the "−" now in the removed row's place (or of the new last row) when
    // the pressed one had it: a mouse click or the keyboard, not a screen reader's action.
    if (hadFocus && m_sequence->isVisible())
        tabStops(rows().at(std::min(i, m_settings.steps.size() - 1))).last()->setFocus(Qt::OtherFocusReason);
}

void ControlsController::changeIdleInterval(QSlider *sender)
{
    if (sender)
        m_idleIntervalLabel->setText(SettingsForm::readOut(sender->value(), secondsUnit()));
}

void ControlsController::changeSize(QSlider *sender)
{
    if (sender)
        m_sizeLabel->setText(
            SettingsForm::readOut(double(sender->value()) / kSizeSliderScale, sizeUnit()));
}

double ControlsController::sizeValue() const
{
    return double(m_sizeSlider->value()) / kSizeSliderScale;
}

void ControlsController::save()
{
    m_settings = SettingsForm::savedSettings(m_settings, m_sitField->text(), m_sleepField->text(), sizeValue(),
                                             m_idleIntervalSlider->value());
    if (!m_onSave) {
        setStatus(tr("Saved")); // nobody to hand the record to: nothing to wait for
        return;
    }
    m_saved = m_settings;
    // Before the hand-over, which may report at once.
    setStatus(tr("Saving\u2026"));
    m_onSave(Settings(m_settings));
}

void ControlsController::saveFinished(bool written, const QString &keptAsidePath)
{
    const QString outcome = written ? tr("Saved") : tr("Could not save");
    if (keptAsidePath.isEmpty())
        setStatus(outcome);
    else
        setStatus(tr("%1 \u00b7 the unreadable settings file is kept as %2",
                     "%1 is Saved or Could not save; %2 is a file name")
                      .arg(outcome, QFileInfo(keptAsidePath).fileName()));
}

bool ControlsController::hasUnsavedEdits() const
{
    const Settings shown = SettingsForm::savedSettings(m_settings, m_sitField->text(), m_sleepField->text(),
                                                       sizeValue(), m_idleIntervalSlider->value());
    return SettingsDocument::write(shown) != SettingsDocument::write(m_saved);
}

QString ControlsController::notSavedYetStatus()
{
    return tr("Not saved yet: Save applies these values", "the panel was closed with edits not saved");
}

bool ControlsController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_root && event->type() == QEvent::KeyPress) {
        // What reaches the panel itself: no control took it (a push button presses itself).
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            if (!key->isAutoRepeat())
                save();
            return true;
        }
    }
    if (watched == m_root && event->type() == QEvent::Hide && m_viewMade && hasUnsavedEdits())
        setStatus(notSavedYetStatus());
    return QObject::eventFilter(watched, event);
}

void ControlsController::showIgnoredFile(const QString &why)
{
    setStatus(tr("Settings file not used: %1", "%1 says why, as in: it is not JSON").arg(why));
}

void ControlsController::setStatus(const QString &text)
{
    m_status->setStatus(text);
}
