/*
 * Gives the panels their colours, fonts, ink labels and light palette. A font request passes a
 * face name to namedFont, which turns it into weight and slant, finds a serif family and builds
 * the font, or hands back the caller's fallback when either step fails. The header and section
 * helpers go through that same path with a bold or regular system font as the fallback. Nothing is
 * cached here, so fonts and colours are worked out anew on each call.
 */
#include "ui/panels/storybookpalette.h"

#include "ui/panels/bundledfonts.h"

#include <QFontDatabase>
#include <QLabel>
#include <optional>

namespace Storybook {

QColor parchment() { return QColor::fromRgbF(0.95f, 0.92f, 0.85f, 1.0f); }
// Translucent, as dotInk is, so the visible shade depends on what lies beneath. On opaque
// parchment the red channel comes to 0.73 × 0.44 + 0.95 × 0.56, about 0.85.
QColor borderInk() { return QColor::fromRgbF(0.73f, 0.60f, 0.39f, 0.44f); }
QColor dotInk() { return QColor::fromRgbF(0.79f, 0.64f, 0.39f, 0.42f); }
QColor titleInk() { return QColor::fromRgbF(0.22f, 0.25f, 0.36f, 1.0f); }
QColor subtitleInk() { return QColor::fromRgbF(0.42f, 0.40f, 0.38f, 1.0f); }
QColor sectionInk() { return QColor::fromRgbF(0.29f, 0.32f, 0.43f, 1.0f); }
QColor labelInk() { return QColor::fromRgbF(0.27f, 0.28f, 0.34f, 1.0f); }
QColor controlInk() { return QColor::fromRgbF(0.46f, 0.41f, 0.34f, 1.0f); }
QColor mutedControlInk() { return QColor::fromRgbF(0.66f, 0.62f, 0.55f, 1.0f); }

namespace {

struct Face {
    QFont::Weight weight;
    bool italic;
};

// The PostScript-style names the panels ask for, as weight and slant of the serif.
std::optional<Face> faceOf(const QString &name)
{
    if (name == QLatin1String("Baskerville"))
        return Face{QFont::Normal, false};
    if (name == QLatin1String("Baskerville-SemiBold"))
        return Face{QFont::DemiBold, false};
    if (name == QLatin1String("Baskerville-Italic"))
        return Face{QFont::Normal, true};
    // The match is exact and case-sensitive; any other name ends up as the fallback in namedFont.
    return std::nullopt;
}

// The installed serif (macOS has Baskerville itself), else the bundled one.
QString serifFamily()
{
    // Must run before the families are listed, or a font it registers would be missing from the
    // list.
    BundledFonts::registerPending();
    const QStringList families = QFontDatabase::families();
    // The order is the preference: with both families present, the first one wins.
    for (const QString &family : {QStringLiteral("Baskerville"), QStringLiteral("Libre Baskerville")}) {
        if (families.contains(family))
            return family;
    }
    return {};
}

} // namespace

QFont namedFont(const QString &name, int pixelSize, const QFont &fallback)
{
    const std::optional<Face> face = faceOf(name);
    // The family is looked up only for a known name, so past the check below `face` always holds a
    // value.
    const QString family = face ? serifFamily() : QString();
    if (family.isEmpty())
        return fallback;
    QFont font(family);
    font.setPixelSize(pixelSize);
    font.setWeight(face->weight);
    font.setItalic(face->italic);
    return font;
}

QFont systemFont(int pixelSize, QFont::Weight weight)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

QFont headerTitleFont()
{
    return namedFont(QStringLiteral("Baskerville-SemiBold"), 25, systemFont(24, QFont::Bold));
}

QFont headerSubtitleFont()
{
    return namedFont(QStringLiteral("Baskerville"), 13, systemFont(13));
}

QFont sectionFont(int pixelSize, int fallbackPixelSize)
{
    // The two sizes differ because the fallback is returned as it is, never resized: sizes 19 and
    // 16 give the serif at 19 or the bold system font at 16.
    return namedFont(QStringLiteral("Baskerville-SemiBold"), pixelSize, systemFont(fallbackPixelSize, QFont::Bold));
}

QLabel *inkLabel(const QString &text, const QColor &ink, const QFont *font, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    if (font)
        label->setFont(*font);
    // Only WindowText changes in this copy. Set without a colour group, it applies to the disabled
    // state too, so a disabled label keeps its ink.
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, ink);
    label->setPalette(colours);
    return label;
}

QPalette palette()
{
    // Every role is set, so nothing of a dark desktop theme shows through.
    const QColor ink = QColor::fromRgbF(0.13f, 0.13f, 0.15f);
    const QColor paper = QColor::fromRgbF(1.0f, 0.99f, 0.96f);
    const QColor button = QColor::fromRgbF(0.98f, 0.96f, 0.91f);
    const QColor muted = QColor::fromRgbF(0.55f, 0.53f, 0.50f);
    const QColor highlight = QColor::fromRgbF(0.29f, 0.40f, 0.62f);
    // The arguments go by position: window text, button, light, dark, mid, text, bright text,
    // base, window.
    QPalette p(ink, button, QColor::fromRgbF(1, 1, 1), QColor::fromRgbF(0.62f, 0.57f, 0.48f),
               QColor::fromRgbF(0.80f, 0.76f, 0.68f), ink, QColor::fromRgbF(1, 1, 1), paper, parchment());
    p.setColor(QPalette::ButtonText, ink);
    p.setColor(QPalette::AlternateBase, QColor::fromRgbF(0.97f, 0.95f, 0.90f));
    p.setColor(QPalette::Highlight, highlight);
    p.setColor(QPalette::HighlightedText, QColor::fromRgbF(1, 1, 1));
    p.setColor(QPalette::ToolTipBase, paper);
    p.setColor(QPalette::ToolTipText, ink);
    p.setColor(QPalette::PlaceholderText, muted);
    p.setColor(QPalette::Link, highlight);
    // darker(120) divides the brightness by 1.2, here from 0.62 to about 0.52.
    p.setColor(QPalette::LinkVisited, highlight.darker(120));
    p.setColor(QPalette::Shadow, QColor::fromRgbF(0.35f, 0.30f, 0.22f));
    // These must follow the calls above: setColor without a group writes all groups, so a later
    // ButtonText call would undo the muted disabled colour.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        p.setColor(QPalette::Disabled, role, muted);
    }
    p.setColor(QPalette::Disabled, QPalette::Base, parchment());
    p.setColor(QPalette::Disabled, QPalette::Highlight, muted);
    return p;
}

} // namespace Storybook
