/*
 * Builds and runs the settings panel. The constructor creates the controls under one root widget,
 * and makeView() fills them from the settings, lays them out and passes the root to the caller.
 * Step rows write into m_settings.steps as they are committed, while the two fields and the
 * sliders are read only when save() or hasUnsavedEdits() turns them into a record through
 * SettingsForm. save() hands that record to the callback, and the owner answers through
 * saveFinished(), which sets the status line. An event filter on the root adds saving by Return
 * and the reminder shown after the panel is hidden.
 */
#include "ui/settings/controlscontroller.h"

#include "core/settings/settingsdocument.h"

#include "core/settings/settingslimits.h"
#include "ui/panels/storybookcanvasview.h"
#include "ui/panels/storybookheader.h"
#include "ui/panels/storybookpalette.h"
#include "ui/settings/scaledslider.h"
#include "core/settings/settingsform.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>
#include <utility>

namespace {

// Puts `chain` into the Tab order one after another, behind the first.
void chainTabOrder(const QList<QWidget *> &chain)
{
    // Starts at the second widget, so a chain of none or one changes nothing; three widgets make
    // two links.
    for (qsizetype i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain.at(i - 1), chain.at(i));
}

// The units the read-outs show.
QString secondsUnit()
{
    // A free function has no tr(), so the class name is given by hand to keep the text in the same
    // translation context as the panel's other strings.
    return QCoreApplication::translate("ControlsController", "sec", "short for seconds, after a number");
}

QString sizeUnit()
{
    return QCoreApplication::translate("ControlsController", "px", "short for pixels, after a number");
}

} // namespace

// The initialisers rely on the order the members are declared in: m_settings comes first because
// the step list keeps a reference to its steps, and m_root precedes the widgets that take it as
// parent. Assigning to m_settings as a whole is fine, since the list inside it stays at the same
// place.
ControlsController::ControlsController(const Settings &settings, QList<Move> availableMoves,
                                       std::function<void(const Settings &)> onSave, ArtFolder art,
                                       QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_saved(settings)
    , m_onSave(std::move(onSave))
    , m_art(std::move(art))
    , m_root(new StorybookCanvasView)
    , m_stepList(std::make_unique<StepListEditor>(m_settings.steps, std::move(availableMoves), m_root))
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
    // The range goes in before the value, because a slider forces its value into the range it has
    // at that moment, and a new QSlider only reaches 99.
    m_idleIntervalSlider->setRange(int(interval.lowest), int(interval.highest));
    m_idleIntervalSlider->setValue(int(interval.fallback));
    // Bounds and value are multiplied by the scale: with 100 steps to a pixel, a size of 280 is
    // the slider value 28000.
    m_sizeSlider->setRange(int(size.lowest) * kSizeSliderScale, int(size.highest) * kSizeSliderScale);
    m_sizeSlider->setValue(int(size.fallback) * kSizeSliderScale);
    m_root->installEventFilter(this);
    connect(m_stepList.get(), &StepListEditor::stepAdded, this,
            [this] { setStatus(tr("Step added \u00b7 choose a move")); });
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

// The new row has no parent yet; adding the views to its layout makes it their parent, and the row
// in turn gets one when the caller adds it to the column.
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
    // A second call builds nothing and returns the same root, or null if the new owner has deleted
    // it by then, as m_root is a QPointer.
    if (m_viewMade)
        return m_root;
    // From here the destructor leaves the root alone, and the event filter starts to react when
    // the panel is hidden.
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
    // The value was set before the signal was connected, and setting an unchanged value emits
    // nothing, so the read-out is brought up to date by hand. Otherwise it could go on showing the
    // fallback.
    changeIdleInterval(m_idleIntervalSlider);
    QLabel *idleCaption = label(tr("Idle pose interval"));
    idleCaption->setBuddy(m_idleIntervalSlider);
    column->addWidget(horizontal({idleCaption, m_idleIntervalSlider, m_idleIntervalLabel}, 10), 0, Qt::AlignLeft);

    m_sizeSlider->setValue(int(SettingsLimits::kPetSize.clamped(m_settings.petSize)) * kSizeSliderScale);
    m_sizeSlider->setTickPosition(QSlider::NoTicks);
    // An arrow key moves the size by one whole pixel (100 steps) and a page key by ten (1000
    // steps), while dragging can still stop in between.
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

    // The step list, then its "+ Add step".
    m_stepList->makeRows(m_sizeSlider);
    // makeRows() has to run before this point: it puts the rows into the scroll area and creates
    // the add button, which is null until then.
    column->addWidget(sequenceScroll());
    // On a small screen the list shrinks to two rows before the panel as a whole must scroll.
    const QList<QWidget *> made = rows();
    // With no steps there is no row to measure, so the sit field stands in for one.
    const int rowHeight = (made.isEmpty() ? static_cast<QWidget *>(m_sitField) : made.first())->sizeHint().height();
    // Two rows and the 7 between them: rows 30 high give 67. The cap equals the list's largest
    // height, so very tall rows cannot push the minimum above the maximum.
    sequenceScroll()->setMinimumHeight(std::min(225, 2 * rowHeight + 7));
    column->addWidget(addStepButton(), 0, Qt::AlignLeft);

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
    // The order is set only now because setTabOrder() links widgets of the same window, and the
    // controls have all joined the panel by this point.
    chainTabOrder({m_sitField, m_sleepField, m_idleIntervalSlider, m_sizeSlider});
    // The step rows sit between the size slider and the add button. Without rows, the next chain
    // runs from the slider straight to the button.
    if (!all.isEmpty())
        chainTabOrder({m_sizeSlider, StepListEditor::tabStops(all.first()).first()});
    chainTabOrder({all.isEmpty() ? m_sizeSlider : StepListEditor::tabStops(all.last()).last(), addStepButton(),
                   m_saveButton});
    return root;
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
    // Converted before dividing, so that a slider value of 28050 gives 280.5; dividing whole
    // numbers would give 280.
    return double(m_sizeSlider->value()) / kSizeSliderScale;
}

void ControlsController::save()
{
    // The current record goes in as the base, so the steps already committed in the rows are at
    // hand along with what the fields and sliders show.
    m_settings = SettingsForm::savedSettings(m_settings, m_sitField->text(), m_sleepField->text(), sizeValue(),
                                             m_idleIntervalSlider->value());
    if (!m_onSave) {
        setStatus(tr("Saved")); // nobody to hand the record to: nothing to wait for
        return;
    }
    m_saved = m_settings;
    // Before the hand-over, which may report at once.
    setStatus(tr("Saving\u2026"));
    // The callback receives a temporary copy, which ends with the call: a receiver that needs the
    // record later must copy it.
    m_onSave(Settings(m_settings));
}

// Only the file's name is shown, not its folder: a path ending in "old/settings.bak" reads
// "settings.bak". Both texts are filled in by one arg() call, so a "%1" within the file name is
// not replaced in turn.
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
    // Builds the record that save() would build, but stores nothing. Both records are compared as
    // written out, so a difference that would not show in the document is no edit.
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
    // A text field emits editingFinished on Return and then lets the key travel on to its parents,
    // so a duration being typed is committed to its step before the save here reads the record.
    if (watched == m_root && event->type() == QEvent::KeyPress) {
        // What reaches the panel itself: no control took it (a push button presses itself).
        const auto *key = static_cast<QKeyEvent *>(event);
        // Enter on the number pad carries the keypad modifier, which is masked out; with Shift,
        // Ctrl or Alt held the key does not save.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            // A key held down saves once; its repeats are still consumed.
            if (!key->isAutoRepeat())
                save();
            return true;
        }
    }
    // The comparison comes last, so the records are built only when a finished panel is being
    // hidden. The event itself is not consumed.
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
