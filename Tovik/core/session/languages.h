#pragma once

#include <QString>
#include <QStringList>

class QCoreApplication;

// The language Tovik speaks: the first of the desktop's languages (LANGUAGE, LC_ALL,
// LC_MESSAGES, LANG) it has a translation for, or English, its own, when an English comes first.
namespace Languages {

/// The translation to load for `uiLanguages` (most wanted first, "de-DE" or "de_DE"), out of
/// the `available` ones ("de", "pt_BR"): the whole name, else the language alone; none ("")
/// when English comes first or nothing matches.
QString pick(const QStringList &uiLanguages, const QStringList &available);

/// The translations embedded under ":/i18n" ("tovik_de.qm" gives "de").
QStringList available();

/// Installs Tovik's translation and the toolkit's own (its standard menus and the command
/// line's headings) for the desktop's languages into `app`, which owns them.
void install(QCoreApplication &app);

} // namespace Languages
