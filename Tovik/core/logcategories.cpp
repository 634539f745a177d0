#include "core/logcategories.h"

// Only warnings and worse are printed unless the user asks for more.
Q_LOGGING_CATEGORY(tovikFiles, "tovik.files", QtWarningMsg)
Q_LOGGING_CATEGORY(tovikArt, "tovik.art", QtWarningMsg)
