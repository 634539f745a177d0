/*
 * Turns typed texts and slider values into settings that are within range, and edits the step list
 * in place. Both integer parsers share readDigits() and differ only in what they make of a number
 * beyond 64 bits; the threshold readers use the saturating one, the step duration the strict one.
 * The list edits check the row index before touching the list, so a stale index changes nothing.
 */
#include "core/settings/settingsform.h"

#include "core/settings/settingslimits.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace SettingsForm {

namespace {

constexpr qint64 kMax = std::numeric_limits<qint64>::max();

bool validIndex(const QList<Step> &steps, qsizetype index)
{
    return index >= 0 && index < steps.size();
}

// A decimal integer with its sign, saturated at the ends of the signed 64-bit range;
// `overflowed` says it lay beyond them.
struct Digits {
    qint64 value = 0;
    bool overflowed = false;
};

std::optional<Digits> readDigits(const QString &text)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text.at(i) == u'+' || text.at(i) == u'-')) {
        negative = text.at(i) == u'-';
        ++i;
    }
    // Refuses an empty text as well as a sign with nothing after it.
    if (i == text.size())
        return std::nullopt;
    // The magnitude is gathered unsigned, so that the most negative value fits too.
    const quint64 limit = negative ? quint64(kMax) + 1 : quint64(kMax);
    quint64 magnitude = 0;
    bool overflowed = false;
    for (; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt; // the whole text must be digits, however many
        const quint64 digit = c - u'0';
        // The test comes before the multiplication so that the magnitude never passes the limit.
        // For a positive number at 922337203685477580, a next digit of 7 just fits, while 8
        // overflows. After an overflow the loop still runs on, because a later character that is
        // no digit makes the whole text invalid.
        if (overflowed || magnitude > (limit - digit) / 10)
            overflowed = true;
        else
            magnitude = magnitude * 10 + digit;
    }
    if (overflowed)
        magnitude = limit;
    // The most negative value has no positive counterpart in qint64, so it is returned directly
    // instead of being negated.
    const qint64 value = !negative ? qint64(magnitude)
                         : magnitude == quint64(kMax) + 1 ? std::numeric_limits<qint64>::min()
                                                          : -qint64(magnitude);
    return Digits{value, overflowed};
}

} // namespace

std::optional<qint64> parseInteger(const QString &text)
{
    const std::optional<Digits> digits = readDigits(text);
    if (!digits || digits->overflowed)
        return std::nullopt;
    return digits->value;
}

std::optional<qint64> parseSaturatedInteger(const QString &text)
{
    const std::optional<Digits> digits = readDigits(text);
    if (!digits)
        return std::nullopt;
    return digits->value;
}

qint64 roundedReadOut(double value)
{
    // Slider values are small; the clamp only keeps a wild value from being undefined.
    constexpr double kLimit = 9.0e15;
    return std::llround(std::clamp(value, -kLimit, kLimit));
}

QString readOut(double value, QStringView unit)
{
    QString text = QString::number(roundedReadOut(value));
    text += u' ';
    text += unit;
    return text;
}

qint64 sitAfterFrom(const QString &text)
{
    // An empty text gives 45, "0" gives 1, and a number beyond 64 bits ends at the top of the
    // range, one below the maximum.
    return SettingsLimits::kSitAfter.clamped(parseSaturatedInteger(text).value_or(SettingsLimits::kSitAfter.fallback));
}

qint64 sleepAfterFrom(const QString &text, qint64 sitAfter)
{
    // With sitAfter 45 the lowest is 46, so "10" gives 46 and "abc" gives the default 180. With
    // sitAfter 300, "abc" gives 301, since the default would lie below the sit threshold.
    const qint64 lowest = SettingsLimits::lowestSleepAfter(sitAfter);
    return std::max(lowest,
                    parseSaturatedInteger(text).value_or(std::max(SettingsLimits::kDefaultSleepAfter, lowest)));
}

qint64 secondsFrom(const QString &text)
{
    constexpr qint64 kLowest = SettingsLimits::kMinStepSeconds;
    // The strict parser is used here, so a number beyond 64 bits counts as unparsable and gives
    // one second, not the largest value.
    return std::max(kLowest, parseInteger(text).value_or(kLowest));
}

Settings savedSettings(Settings settings, const QString &sitText, const QString &sleepText,
                       double sizeValue, double idleIntervalValue)
{
    // The sit threshold must be settled first, because the sleep threshold is measured against the
    // stored value and not the typed one: "0" and "1" are saved as 1 and 2.
    settings.sitAfter = sitAfterFrom(sitText);
    settings.sleepAfter = sleepAfterFrom(sleepText, settings.sitAfter);
    settings.petSize = SettingsLimits::kPetSize.clamped(roundedReadOut(sizeValue));
    settings.idleFrameInterval = SettingsLimits::kIdleFrameInterval.clamped(roundedReadOut(idleIntervalValue));
    for (Step &step : settings.steps)
        step.seconds = std::max(SettingsLimits::kMinStepSeconds, step.seconds);
    return settings;
}

bool canAddStep(const QList<Step> &steps)
{
    // Whatever the panel saves must read back.
    return steps.size() < SettingsLimits::kMaxSteps;
}

bool addStep(QList<Step> &steps)
{
    if (!canAddStep(steps))
        return false;
    steps.append(Step{SettingsLimits::kNewStepMove, SettingsLimits::kNewStepSeconds});
    return true;
}

bool moveUp(QList<Step> &steps, qsizetype index)
{
    // Row 0 is a valid index but has no row above it, so it is ruled out separately.
    if (index <= 0 || !validIndex(steps, index))
        return false;
    steps.swapItemsAt(index - 1, index);
    return true;
}

bool moveDown(QList<Step> &steps, qsizetype index)
{
    // Comparing index + 1 with the size covers the last row, a stale index and an empty list at
    // once: in a list of four, index 3 is refused.
    if (index < 0 || index + 1 >= steps.size())
        return false;
    steps.swapItemsAt(index, index + 1);
    return true;
}

bool removeStep(QList<Step> &steps, qsizetype index)
{
    // Requiring two steps keeps the sequence from becoming empty.
    if (steps.size() < 2 || !validIndex(steps, index))
        return false;
    steps.removeAt(index);
    return true;
}

bool changeMove(QList<Step> &steps, qsizetype index, Move move)
{
    if (!validIndex(steps, index) || steps.at(index).move == move)
        return false;
    steps[index].move = move;
    return true;
}

bool changeDuration(QList<Step> &steps, qsizetype index, const QString &text)
{
    if (!validIndex(steps, index))
        return false;
    // A text that does not parse still sets the row, to the one-second minimum.
    steps[index].seconds = secondsFrom(text);
    return true;
}

} // namespace SettingsForm
