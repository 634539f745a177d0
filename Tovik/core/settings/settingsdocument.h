#pragma once

#include "core/settings/settings.h"
#include "core/settings/settingslimits.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace SettingsDocument {

/// The longest movement sequence a settings file may hold: a document with more steps is not read.
inline constexpr qsizetype kMaxSteps = SettingsLimits::kMaxSteps;

/// Reads a settings document. Missing or null keys take their defaults; a value of
/// the wrong type anywhere, or more than kMaxSteps steps, fails the whole document (no
/// partial result). When it fails and `whyNot` is given, it receives the first fault found,
/// in a few translated words the settings panel shows ("it is not JSON").
std::optional<Settings> read(const QByteArray &json, QString *whyNot = nullptr);

/// Writes the settings as one compact JSON object, keys in declared order.
QByteArray write(const Settings &settings);

} // namespace SettingsDocument
