#pragma once

#include "core/settings/settings.h"
#include "ui/panels/statusline.h"
#include "ui/art/artfolder.h"
#include "ui/settings/steplisteditor.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSlider;
class QWidget;

// The settings panel: edits a private copy of the owl's settings (thresholds, idle pose
// interval, size and movement sequence) and hands the edited record to `onSave` on "Save".
// Nothing reaches the owl before that.
class ControlsController : public QObject {
    Q_OBJECT
public:
    /// A controller editing a copy of `settings`, offering `availableMoves` in each row's
    /// pop-up; `art` holds the header's icon.
    ControlsController(const Settings &settings, QList<Move> availableMoves,
                       std::function<void(const Settings &)> onSave, ArtFolder art,
                       QObject *parent = nullptr);
    ~ControlsController() override;

    /// Builds the panel's content once and returns it; the caller takes ownership.
    QWidget *makeView();

    // --- actions of the controls ---
    /// "+ Add step": appends idle for 10 seconds and scrolls the new row into view; nothing
    /// once the sequence is as long as a settings file may hold (the button is disabled then).
    void addStep() { m_stepList->addStep(); }
    /// A row's pop-up chose a move.
    void changeMove(QComboBox *sender) { m_stepList->changeMove(sender); }
    /// A row's duration field committed its text (Return or leaving the field).
    void changeDuration(QLineEdit *sender) { m_stepList->changeDuration(sender); }
    /// A row's "↑".
    void moveUp(QAbstractButton *sender) { m_stepList->moveUp(sender); }
    /// A row's "↓".
    void moveDown(QAbstractButton *sender) { m_stepList->moveDown(sender); }
    /// A row's "−"; the last remaining step stays.
    void removeStep(QAbstractButton *sender) { m_stepList->removeStep(sender); }
    /// The idle slider moved: only its read-out changes.
    void changeIdleInterval(QSlider *sender);
    /// The size slider moved: only its read-out changes.
    void changeSize(QSlider *sender);
    /// "Save": reads the fields and sliders, hands the record to the save callback, and says
    /// "Saving…" until saveFinished() tells how it went. The fields keep what was typed.
    void save();

    // --- what the owner reports ---
    /// The record last handed over reached the disk (`written`) or did not; `keptAsidePath`
    /// names where an unreadable settings file was kept first (empty when none was).
    void saveFinished(bool written, const QString &keptAsidePath);
    /// The settings file was not used at start: says so, and `why` ("it is not JSON").
    void showIgnoredFile(const QString &why);
    /// Whether the panel shows values other than those last saved (or given at start).
    bool hasUnsavedEdits() const;
    /// The status of a panel closed with edits that were not saved: they are kept for the next
    /// opening, and the owl goes on with the saved ones.
    static QString notSavedYetStatus();


    // --- state, read by tests ---
    /// The edited record (the sequence as last committed in the rows).
    const Settings &settings() const { return m_settings; }
    QLineEdit *sitField() const { return m_sitField; }
    QLineEdit *sleepField() const { return m_sleepField; }
    QSlider *idleIntervalSlider() const { return m_idleIntervalSlider; }
    QLabel *idleIntervalLabel() const { return m_idleIntervalLabel; }
    QSlider *sizeSlider() const { return m_sizeSlider; }
    QLabel *sizeLabel() const { return m_sizeLabel; }
    StatusLine *status() const { return m_status; }
    QWidget *sequence() const { return m_stepList->sequence(); }
    QScrollArea *sequenceScroll() const { return m_stepList->scrollArea(); }
    QPushButton *addStepButton() const { return m_stepList->addStepButton(); }
    QPushButton *saveButton() const { return m_saveButton; }
    /// The step rows now laid out, top to bottom.
    QList<QWidget *> rows() const { return m_stepList->rows(); }

    /// The size slider counts hundredths, so that its read-out rounds real fractions.
    static constexpr int kSizeSliderScale = 100;

protected:
    /// Return anywhere in the panel (a field, a slider) saves, as the panel's default action;
    /// the panel going away with edits not saved marks them so.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *label(const QString &text) const;
    QWidget *horizontal(const QList<QWidget *> &views, int spacing) const;
    QPushButton *button(const QString &title, void (ControlsController::*action)());
    void setStatus(const QString &text);
    double sizeValue() const;

    Settings m_settings;
    Settings m_saved; // as last handed to onSave, or as given
    const std::function<void(const Settings &)> m_onSave;
    const ArtFolder m_art;

    // The panel's root holds every view below until makeView() hands it over.
    QPointer<QWidget> m_root;
    bool m_viewMade = false;
    // Edits m_settings.steps; gone before they are.
    std::unique_ptr<StepListEditor> m_stepList;
    QLineEdit *m_sitField;
    QLineEdit *m_sleepField;
    QSlider *m_idleIntervalSlider;
    QLabel *m_idleIntervalLabel;
    QSlider *m_sizeSlider;
    QLabel *m_sizeLabel;
    StatusLine *m_status;
    QPushButton *m_saveButton = nullptr;
};
