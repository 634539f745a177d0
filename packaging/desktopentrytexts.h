#pragma once

// The desktop entry's and the software catalogue's texts, here for the translators only:
// lupdate collects them with the program's own, and the build writes each translation into
// the installed entry ("Comment[de]=…") and metadata (cmake/DesktopTranslations.cmake).
// Nothing compiles this file; keep each text as it stands in packaging/*.in.

#include <QtGlobal>

inline constexpr const char *kDesktopEntryTexts[] = {
    QT_TRANSLATE_NOOP("DesktopEntry", "Desktop Companion"),
    QT_TRANSLATE_NOOP("DesktopEntry", "A small owl that keeps you company on your desktop"),
    //: search words for the desktop's launcher, each followed by a semicolon
    QT_TRANSLATE_NOOP("DesktopEntry", "owl;pet;companion;desktop;"),
    QT_TRANSLATE_NOOP("DesktopEntry", "Settings"),
    QT_TRANSLATE_NOOP("DesktopEntry", "Notes & To-Dos"),
    QT_TRANSLATE_NOOP("DesktopEntry", "Showcase"),
    QT_TRANSLATE_NOOP("DesktopEntry", "Hide Tovik"),
    QT_TRANSLATE_NOOP("DesktopEntry", "Show Tovik"),
};
