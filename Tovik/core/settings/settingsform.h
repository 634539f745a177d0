#pragma once

#include "core/settings/settings.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// What the settings panel does with what the user typed and dragged, without any widget:
// reading numbers, the slider read-outs, the record "Save" hands over, and the edits of the
// movement sequence.
namespace SettingsForm {

/// The whole text as a decimal integer: an optional "+" or "-", then one or more digits 0-9
/// and nothing else (no spaces), within the signed 64-bit range; none otherwise.
std::optional<qint64> parseInteger(const QString &text);

/// As parseInteger, except that a number beyond the signed 64-bit range answers the end of
/// the range it lies beyond ("99999999999999999999" is the largest value, not no number).
std::optional<qint64> parseSaturatedInteger(const QString &text);

/// A slider value made whole: the nearest integer, halves away from zero (2.5 → 3).
qint64 roundedReadOut(double value);

/// A slider's read-out: the value made whole, a space and `unit` ("6 sec", "401 px").
QString readOut(double value, QStringView unit);

/// The sit threshold "Save" stores for the text of the "Sit after" field: the default when it
/// is no number, else the number kept in SettingsLimits::kSitAfter (so that sleeping can come
/// after); a number too large or too small for any range is kept there too.
qint64 sitAfterFrom(const QString &text);

/// The sleep threshold "Save" stores for the "Sleep after" text, given the stored `sitAfter`:
/// max(default, sitAfter + 1) when it is no number, and never below sitAfter + 1; a number
/// beyond the 64-bit range is taken as the end of it.
qint64 sleepAfterFrom(const QString &text, qint64 sitAfter);

/// The seconds a committed duration text means: the shortest step (1) when it does not parse,
/// never less.
qint64 secondsFrom(const QString &text);

/// The record "Save" hands over: `settings` with the two thresholds read from their texts, the
/// size and idle interval made whole from the sliders and kept in their ranges, and every
/// step lasting at least one second.
Settings savedSettings(Settings settings, const QString &sitText, const QString &sleepText,
                       double sizeValue, double idleIntervalValue);

// --- the movement sequence; each answers whether the list changed ---

/// Appends the step a new row starts with (idle for 10 seconds), unless the sequence already
/// holds as many steps as a settings file may (SettingsLimits::kMaxSteps).
bool addStep(QList<Step> &steps);
/// Whether one more step may be added.
bool canAddStep(const QList<Step> &steps);
/// Swaps step `index` with the one above it; nothing for the first row or a stale index.
bool moveUp(QList<Step> &steps, qsizetype index);
/// Swaps step `index` with the one below it; nothing for the last row or a stale index.
bool moveDown(QList<Step> &steps, qsizetype index);
/// Removes step `index`, unless it is the only one left or the index is stale.
bool removeStep(QList<Step> &steps, qsizetype index);
/// Gives step `index` the move `move`; nothing for a stale index or when it has it already.
bool changeMove(QList<Step> &steps, qsizetype index, Move move);
/// Gives step `index` the duration the committed text means (at least 1 second).
bool changeDuration(QList<Step> &steps, qsizetype index, const QString &text);

} // namespace SettingsForm
