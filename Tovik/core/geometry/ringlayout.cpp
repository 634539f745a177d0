/*
 * Computes the ring menu's geometry from a fixed table of entries, without keeping any changing
 * state. Entry centres feed the button, caption and cord shapes, and pointAt() and tail() then
 * evaluate or cut a cord. Placement runs from clampedCentre() to menuFrame(), in screen
 * coordinates. Everything else stays in panel coordinates with y up until toWidget() flips it for
 * painting.
 */
#include "core/geometry/ringlayout.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace RingLayout {

const std::array<Entry, 6> &entries()
{
    // Built once, on the first call, so the returned reference stays valid. The macros only mark
    // the texts for translation; the table holds the untranslated literals.
    static const std::array<Entry, 6> table{{
        {Action::Sit, "ring-sit-transparent.png", QT_TRANSLATE_NOOP("RingMenuWindow", "Sit"),
         QT_TRANSLATE_NOOP("RingMenuWindow", "Make Tovik sit"), {178, 322}, {170, 378}},
        {Action::Settings, "ring-settings-transparent.png", QT_TRANSLATE_NOOP("RingMenuWindow", "Settings"),
         QT_TRANSLATE_NOOP("RingMenuWindow", "Adjust Tovik"), {397, 300}, {393, 370}},
        {Action::Sleep, "ring-sleep-transparent.png", QT_TRANSLATE_NOOP("RingMenuWindow", "Sleep"),
         QT_TRANSLATE_NOOP("RingMenuWindow", "Make Tovik sleep"), {62, 250}, {111, 337}},
        {Action::Notes, "ring-notes-transparent.png", QT_TRANSLATE_NOOP("RingMenuWindow", "Notes"),
         QT_TRANSLATE_NOOP("RingMenuWindow", "Open notes and to-dos"), {445, 188}, {450, 300}},
        {Action::Quit, "ring-quit-transparent.png", QT_TRANSLATE_NOOP("RingMenuWindow", "Quit"),
         QT_TRANSLATE_NOOP("RingMenuWindow", "Quit Tovik"), {94, 119}, {88, 276}},
        {Action::Showcase, "ring-showcase-transparent.png", QT_TRANSLATE_NOOP("RingMenuWindow", "Showcase"),
         QT_TRANSLATE_NOOP("RingMenuWindow", "Open showcase"), {195, 115}, {205, 285}},
    }};
    return table;
}

Frame buttonFrame(QPointF centre)
{
    return Frame{centre.x() - 32, centre.y() - 32, kButtonSize, kButtonSize};
}

Frame captionFrame(QPointF centre)
{
    return Frame{centre.x() - 52, centre.y() - 58, 104, 18};
}

Cord cord(QPointF from, QPointF to)
{
    // The second control point lies 52 straight above the end, which makes the curve arrive
    // vertically. The first lies a quarter of the way across and 18 below the start, which gives
    // the dip.
    return Cord{from, QPointF(from.x() + (to.x() - from.x()) * 0.25, from.y() - 18), QPointF(to.x(), to.y() + 52), to};
}

QPointF pointAt(const Cord &c, double t)
{
    const double u = 1 - t;
    return u * u * u * c.from + 3 * u * u * t * c.control1 + 3 * u * t * t * c.control2 + t * t * t * c.to;
}

Cord tail(const Cord &c, double t)
{
    // De Casteljau: the curve from t on is itself a cubic Bézier curve.
    const QPointF a = c.from + (c.control1 - c.from) * t;
    const QPointF b = c.control1 + (c.control2 - c.control1) * t;
    const QPointF d = c.control2 + (c.to - c.control2) * t;
    const QPointF ab = a + (b - a) * t;
    const QPointF bd = b + (d - b) * t;
    // The new start equals pointAt(c, t). At t = 0 the whole cord comes back; at t = 1 all four
    // points fall on its end.
    return Cord{ab + (bd - ab) * t, bd, d, c.to};
}

QList<Cord> cords()
{
    QList<Cord> result;
    for (const Entry &entry : entries())
        result.append(cord(entry.cordAnchor, entry.centre + QPointF(0, 33)));
    return result;
}

Frame branchFrame(double width)
{
    return Frame{-1, 250, width + 2, 175};
}

QPointF clampedCentre(const Frame &pet, const std::optional<Frame> &visible)
{
    const Frame area = visible.value_or(pet);
    const double halfW = kWidth / 2;
    const double halfH = kHeight / 2;
    // With an area from 0 to 1920 and an owl centred at 1800, the centre becomes 1660, so the
    // panel ends exactly at 1920.
    const double x = std::min(std::max(pet.midX(), area.minX() + halfW), area.maxX() - halfW);
    const double y = std::min(std::max(pet.midY(), area.minY() + halfH), area.maxY() - halfH);
    return QPointF(x, y);
}

Frame menuFrame(QPointF centre)
{
    return Frame{centre.x() - kWidth / 2, centre.y() - kHeight / 2, kWidth, kHeight};
}

QRectF toWidget(const Frame &frame, double panelHeight)
{
    // Flipping swaps the edges: the frame's top, maxY, becomes the rectangle's y. The badge, 254
    // to 272, starts at 470 - 272 = 198.
    return QRectF(frame.x, panelHeight - frame.maxY(), frame.width, frame.height);
}

QPointF toWidget(QPointF point, double panelHeight)
{
    return QPointF(point.x(), panelHeight - point.y());
}

namespace {

// A closed loop through evenly spaced key values, interpolated with Catmull-Rom splines:
// it passes through every key value exactly and turns smoothly at each.
double loopSpline(const std::array<double, 4> &keys, double phase)
{
    const double position = phase * keys.size();
    const int i = int(std::floor(position));
    const double t = position - i;
    // Indices wrap both ways, as i - 1 can be -1 and i + 3 can pass the last key.
    auto key = [&](int k) { return keys[std::size_t(((k % 4) + 4) % 4)]; };
    const double p0 = key(i - 1), p1 = key(i), p2 = key(i + 1), p3 = key(i + 2);
    return 0.5 * ((2 * p1) + (-p0 + p2) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t * t
                  + (-p0 + 3 * p1 - 3 * p2 + p3) * t * t * t);
}

} // namespace

OwlPose storyOwlPose(double seconds)
{
    double phase = std::fmod(seconds / kStoryOwlCycleSeconds, 1.0);
    // fmod keeps the sign of its dividend: -1.05 s gives -0.25, which becomes 0.75, the lowest
    // point of the cycle.
    if (phase < 0)
        phase += 1.0;
    const double m = kStoryOwlFrame.midY();
    return OwlPose{loopSpline({m, m + 5, m, m - 5}, phase), loopSpline({0, -0.052, 0, 0.052}, phase)};
}

} // namespace RingLayout
