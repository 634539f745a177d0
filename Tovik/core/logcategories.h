#pragma once

#include <QLoggingCategory>

// Where the program explains on standard error why it fell back to defaults. Silenced
// like any Qt category, e.g. QT_LOGGING_RULES="tovik.*=false".

/// Files that exist but are not read (the settings file, notes): "tovik.files".
Q_DECLARE_LOGGING_CATEGORY(tovikFiles)
/// Artwork that cannot be found or decoded: "tovik.art".
Q_DECLARE_LOGGING_CATEGORY(tovikArt)
