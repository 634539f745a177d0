#pragma once

#include <QString>

// The folders the program reads its artwork from and keeps its files in.
namespace AppFiles {

/// The user's data folder ($XDG_DATA_HOME, ~/.local/share; Application Support on macOS).
QString dataFolder();

/// The artwork folder: beside the binary in a build tree, under the install prefix
/// after installation, inside the bundle on macOS. Empty when none is found, which is
/// reported with one warning line in the "tovik.art" category.
QString resourceFolder();

/// The user's state folder, for what the program keeps between runs that is neither a
/// setting nor a document ($XDG_STATE_HOME, ~/.local/state); empty without a home.
QString stateFolder();

} // namespace AppFiles
