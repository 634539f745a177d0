#pragma once

class QFont;
class QString;

// Setting a line of text smaller where a longer language would not fit its place.
namespace TextFitting {

/// `font` at the largest pixel size, from its own down to `leastPixelSize`, at which `text`
/// is at most `width` pixels wide; at `leastPixelSize` when none is.
QFont shrunkToWidth(const QFont &font, const QString &text, int width, int leastPixelSize);

} // namespace TextFitting
