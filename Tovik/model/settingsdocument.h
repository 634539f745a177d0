#pragma once

#include "settings.h"
#include "settingslimits.h"

#include <QByteArray>

#include <optional>

namespace SettingsDocument {

/// The longest movement sequence a settings file may hold: a document with more steps is not read.
inline constexpr qsizetype kMaxSteps = SettingsLimits::kMaxSteps;

/// Reads a settings document. Missing or null keys take their defaults; a value of
/// the wrong type anywhere, or more than kMaxSteps steps, fails the whole document (no
/// partial result).
std::optional<Settings> read(const QByteArray &json);

/// Writes the settings as one compact JSON object, keys in declared order.
QByteArray write(const Settings &settings);

} // namespace SettingsDocument
