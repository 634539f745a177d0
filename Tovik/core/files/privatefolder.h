#pragma once

#include <QString>

// Folders only the current user can enter, for files no one else may reach or plant (the
// one-owl lock and its socket). They are made and checked without following symbolic
// links, so that a link planted by someone else never leads Tovik into another folder.
namespace PrivateFolder {

/// Makes sure the absolute `path` is a folder of the current user that no one else can
/// enter or swap: creates it (0700) when missing and takes group and other access away
/// from one of ours. Refuses a relative path, a symbolic link, anything but a folder, a
/// folder of another user and one whose parent others could rename it in. Answers an
/// empty text when the folder is fit, otherwise why it is not.
QString ensure(const QString &path);

/// The folder for the current session's private files: `name` inside $XDG_RUNTIME_DIR or,
/// failing that, inside <temp>/runtime-<user> (where the toolkit keeps them too), each made
/// and checked by ensure(). Empty when neither is fit; `problem` then says why.
QString inRuntimeFolder(const QString &name, QString *problem);

} // namespace PrivateFolder
