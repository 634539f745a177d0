#pragma once

#include "ui/art/artfolder.h"

#include <QString>

class QWidget;

/// The header row at the top of each panel: a 54 × 54 icon (the art file `icon` + ".png" in
/// `art`, an empty slot when it is missing), a one-line serif title and a wrapping
/// subtitle. The caller takes ownership.
QWidget *storybookHeader(const ArtFolder &art, const QString &icon, const QString &title, const QString &subtitle);
