/*
 * Remembers where the owl's window stood for each arrangement of screens and finds that place
 * again. spotOf turns a window into a spot relative to one screen, withSpot puts it at the head of
 * the list, and write and read carry the list to and from JSON. frameAt goes the other way, from a
 * spot to a window, and answers only when the same arrangement is present and the owl would still
 * be within reach.
 */
#include "core/geometry/owlplace.h"

#include "core/geometry/petgeometry.h"

#include <nlohmann/json.hpp>

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace OwlPlace {

namespace {

using json = nlohmann::json;

// Both sides must be positive: rectangles 10 apart across and 20 apart upward give -10 and -20,
// whose product would pass for an area of 200.
double overlapArea(const Frame &a, const Frame &b)
{
    const double w = std::min(a.maxX(), b.maxX()) - std::max(a.minX(), b.minX());
    const double h = std::min(a.maxY(), b.maxY()) - std::max(a.minY(), b.minY());
    return w > 0 && h > 0 ? w * h : 0;
}

// Far beyond any desktop, and well inside what whole numbers hold.
constexpr double kFarthest = 1e7;

bool isPlace(const json &value)
{
    return value.is_number() && std::abs(value.get<double>()) <= kFarthest;
}

// The far edges are left out, so a point on the border between two adjoining screens belongs to
// one of them: with screens from 0 to 1920 and from 1920 to 3840, x = 1920 is on the second.
bool contains(const Frame &area, double x, double y)
{
    return x >= area.minX() && x < area.maxX() && y >= area.minY() && y < area.maxY();
}

QString number(double value)
{
    return QString::number(qRound64(value));
}

} // namespace

// The text is the key spots are saved and looked up under, so changing its form would orphan the
// saved ones. A screen "A" of 1920x1080 at the origin reads "A@0,0,1920x1080".
QString arrangementOf(const QList<Screen> &screens)
{
    QStringList parts;
    for (const Screen &screen : screens) {
        parts.append(screen.name + QLatin1Char('@') + number(screen.frame.x) + QLatin1Char(',') + number(screen.frame.y)
                     + QLatin1Char(',') + number(screen.frame.width) + QLatin1Char('x') + number(screen.frame.height));
    }
    // Sorted so that the same screens listed in another order give the same key.
    parts.sort();
    return parts.join(QLatin1Char(';'));
}

// The screen holding the picture's centre wins at once; failing that, the one the picture overlaps
// most. A picture that touches no screen has no spot.
std::optional<Spot> spotOf(const Frame &window, const QList<Screen> &screens)
{
    const Frame picture = PetGeometry::pictureFrame(window);
    const Screen *home = nullptr;
    double most = 0;
    for (const Screen &screen : screens) {
        if (contains(screen.frame, picture.midX(), picture.midY())) {
            home = &screen;
            break;
        }
        if (const double area = overlapArea(picture, screen.frame); area > most) {
            most = area;
            home = &screen;
        }
    }
    if (!home)
        return std::nullopt;
    // Measured from the window's middle and bottom edge, not its corner, so the owl keeps its
    // footing when its size changes. A window 200 wide at x 2000, y 50 on a screen starting at
    // 1920, 0 gives 180, 50.
    return Spot{arrangementOf(screens), home->name, window.midX() - home->frame.x, window.minY() - home->frame.y};
}

std::optional<Frame> frameAt(const QList<Spot> &spots, const QList<Screen> &screens, double width, double height)
{
    const QString arrangement = arrangementOf(screens);
    const auto spot = std::find_if(spots.begin(), spots.end(),
                                   [&](const Spot &s) { return s.arrangement == arrangement; });
    if (spot == spots.end())
        return std::nullopt;
    const auto screen = std::find_if(screens.begin(), screens.end(),
                                     [&](const Screen &s) { return s.name == spot->screen; });
    if (screen == screens.end() || !std::isfinite(spot->x) || !std::isfinite(spot->y))
        return std::nullopt;
    // Undoes spotOf: 1920 + 180 - 100 puts a window 200 wide back at 2000, while one 300 wide
    // starts at 1950 with the same middle.
    const Frame window{screen->frame.x + spot->x - width / 2, screen->frame.y + spot->y, width, height};
    // Enough of the owl to grab it again, as after a drop.
    if (!(PetGeometry::pulledBackOnScreen(window, screen->usable) == window))
        return std::nullopt;
    return window;
}

// Keeps one spot for each arrangement added this way, the newest first, so that cutting the list
// to kMaxSpots drops those set longest ago.
QList<Spot> withSpot(QList<Spot> spots, const Spot &spot)
{
    spots.removeIf([&](const Spot &s) { return s.arrangement == spot.arrangement; });
    spots.prepend(spot);
    if (spots.size() > kMaxSpots)
        spots.resize(kMaxSpots);
    return spots;
}

QByteArray write(const QList<Spot> &spots)
{
    // Written in this order, read in any.
    using ordered = nlohmann::ordered_json;
    ordered places = ordered::array();
    for (const Spot &spot : spots) {
        // Whole points: a place needs no finer grain, and integers read back exactly.
        places.push_back(ordered{{"screens", spot.arrangement.toStdString()},
                              {"screen", spot.screen.toStdString()},
                              {"x", qRound64(spot.x)},
                              {"y", qRound64(spot.y)}});
    }
    const std::string text = ordered{{"places", places}}.dump();
    return QByteArray(text.data(), qsizetype(text.size()));
}

QList<Spot> read(const QByteArray &bytes)
{
    // Text that is not JSON yields a discarded value instead of an exception; it is no object, so
    // the answer is an empty list.
    const json doc = json::parse(bytes.cbegin(), bytes.cend(), nullptr, /*allow_exceptions=*/false);
    QList<Spot> spots;
    if (!doc.is_object())
        return spots;
    const auto places = doc.find("places");
    if (places == doc.end() || !places->is_array())
        return spots;
    for (const json &place : *places) {
        if (!place.is_object())
            continue;
        const auto screens = place.find("screens");
        const auto screen = place.find("screen");
        const auto x = place.find("x");
        const auto y = place.find("y");
        // A faulty entry is skipped by itself and the others still count. The types are tested
        // before get, which would throw on a wrong one.
        if (screens == place.end() || screen == place.end() || x == place.end() || y == place.end()
            || !screens->is_string() || !screen->is_string() || !isPlace(*x) || !isPlace(*y))
            continue;
        spots.append(Spot{QString::fromStdString(screens->get<std::string>()),
                          QString::fromStdString(screen->get<std::string>()), x->get<double>(), y->get<double>()});
        // Entries come in file order, which write keeps, so the ones left beyond the limit are the
        // oldest.
        if (spots.size() == kMaxSpots)
            break;
    }
    return spots;
}

} // namespace OwlPlace
