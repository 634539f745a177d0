#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QString>

class QLabel;
class QStyle;
class QWidget;

// The storybook look shared by the panels: colours, fonts and the light palette.
namespace Storybook {

QColor parchment();   ///< page and window background
QColor borderInk();   ///< the page's border line
QColor dotInk();      ///< the page's two dots
QColor titleInk();    ///< header titles
QColor subtitleInk(); ///< header subtitles
QColor sectionInk();  ///< section titles inside panels
QColor labelInk();    ///< field captions
QColor controlInk();  ///< outlines that show where a control is: check boxes, scroll-bar handles
QColor mutedControlInk(); ///< the same on a disabled control

/// The named face ("Baskerville-SemiBold", "Baskerville", "Baskerville-Italic") at `pixelSize`
/// when it is available (bundled or installed), otherwise `fallback`.
QFont namedFont(const QString &name, int pixelSize, const QFont &fallback);
/// The system font at `pixelSize` with `weight`.
QFont systemFont(int pixelSize, QFont::Weight weight = QFont::Normal);
/// Header title: Baskerville SemiBold 25, or the bold system font at 24.
QFont headerTitleFont();
/// Header subtitle: Baskerville 13, or the system font at 13.
QFont headerSubtitleFont();
/// A section title: Baskerville SemiBold at `pixelSize`, or the bold system font at `fallbackPixelSize`.
QFont sectionFont(int pixelSize, int fallbackPixelSize);

/// A plain-text label in `ink`, in `font` when one is given (the panel's font otherwise).
QLabel *inkLabel(const QString &text, const QColor &ink, const QFont *font = nullptr, QWidget *parent = nullptr);

/// The light palette of every panel, whatever the desktop's theme.
QPalette palette();

} // namespace Storybook
