#pragma once

#include <QString>

// Starting Tovik at login: a desktop entry in the user's autostart folder, as the XDG
// autostart convention describes it.
namespace Autostart {

/// The folder session managers start programs from: $XDG_CONFIG_HOME/autostart.
QString folder();

/// The entry's path for the application id `appId` inside `folder`.
QString entryPath(const QString &folder, const QString &appId);

/// The Exec value that runs exactly `program`: quoted and escaped as desktop entries require
/// (a path with a % in it is started through /bin/sh, which GLib-based sessions need).
QString execValue(const QString &program);

/// The desktop entry that starts `program` at login, with the icon `appId`.
QString entryText(const QString &program, const QString &appId);

/// Writes the entry to `path` (creating its folder); answers whether it succeeded.
bool enable(const QString &path, const QString &program, const QString &appId);

/// Removes the entry at `path`; answers whether none is left (a missing one is no error).
bool disable(const QString &path);

} // namespace Autostart
