#pragma once

#include "settings.h"

#include <QByteArray>

#include <optional>

namespace SettingsDocument {

/// Reads a settings document. Missing or null keys take their defaults; a value of
/// the wrong type anywhere fails the whole document (no partial result).
std::optional<Settings> read(const QByteArray &json);

/// Writes the settings as one compact JSON object, keys in declared order.
QByteArray write(const Settings &settings);

} // namespace SettingsDocument
