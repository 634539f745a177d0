#pragma once

#include "core/settings/settings.h"

#include <QStringList>

// Steps written as "idle:12 think:6", for tables that list movement sequences.
namespace TestSteps {

/// The steps a "move:seconds ..." text describes (every move must exist).
inline QList<Step> parse(const QString &text)
{
    QList<Step> steps;
    const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        const QStringList pair = part.split(QLatin1Char(':'));
        steps.append(Step{*Moves::fromRawValue(pair.at(0)), pair.at(1).toLongLong()});
    }
    return steps;
}

/// The steps as "move:seconds ..." text.
inline QString format(const QList<Step> &steps)
{
    QStringList parts;
    for (const Step &step : steps)
        parts.append(Moves::rawValue(step.move) + QLatin1Char(':') + QString::number(step.seconds));
    return parts.join(QLatin1Char(' '));
}

} // namespace TestSteps
