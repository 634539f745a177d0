#pragma once

#include <QString>

// The storybook serif ships with the program, so panels look the same on every desktop.
namespace BundledFonts {

/// Registers every font file in `<resourceFolder>/fonts`; answers how many faces loaded.
/// Call once at start-up, before any window is built.
int registerFonts(const QString &resourceFolder);

} // namespace BundledFonts
