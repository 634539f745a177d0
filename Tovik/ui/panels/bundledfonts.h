#pragma once

#include <QString>

// The storybook serif ships with the program, so panels look the same on every desktop.
namespace BundledFonts {

/// Registers every font file in `<resourceFolder>/fonts`; answers how many faces loaded.
int registerFonts(const QString &resourceFolder);

/// Names the folder whose fonts registerPending() registers; reads nothing yet, so an owl
/// that never opens a panel never loads them.
void registerOnFirstUse(const QString &resourceFolder);

/// Registers the fonts of the folder registerOnFirstUse() named, the first time only.
void registerPending();

} // namespace BundledFonts
