#pragma once

#include "core/geometry/frame.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <array>
#include <optional>

// The ring menu's fixed layout, in the panel's own coordinates (origin at the bottom-left,
// y up, 520 × 470), and its placement on the screen.
namespace RingLayout {

inline constexpr double kWidth = 520;
inline constexpr double kHeight = 470;
inline constexpr double kButtonSize = 64;
/// Opacity of the Sit and Sleep button and caption while their action does not apply.
inline constexpr double kDisabledOpacity = 0.42;

enum class Action { Sit, Settings, Sleep, Notes, Quit, Showcase };

struct Entry {
    Action action;
    const char *imageFile;
    const char *title; // untranslated: shown through tr() in the "RingMenuWindow" context
    const char *tooltip;
    QPointF centre;
    QPointF cordAnchor; // where the button's cord leaves the branch
};

/// The six ring actions in the order they are built.
const std::array<Entry, 6> &entries();

/// The 64 × 64 button around an entry's centre.
Frame buttonFrame(QPointF centre);
/// The caption under the button: 104 × 18, its top 8 points below the button.
Frame captionFrame(QPointF centre);

/// A cord from the branch to a button, as a cubic Bézier curve.
struct Cord {
    QPointF from;
    QPointF control1;
    QPointF control2;
    QPointF to;
};
/// The cord of each entry, in table order: from the anchor to one point above the button.
QList<Cord> cords();
/// The curve between two points: dipping as it leaves the branch, dropping straight onto the button.
Cord cord(QPointF from, QPointF to);
/// The point of a cord at t (0 at its anchor, 1 at the button).
QPointF pointAt(const Cord &cord, double t);
/// The part of a cord from t to the button, as a curve of its own.
Cord tail(const Cord &cord, double t);

/// Where the branch picture is drawn in a view `width` wide.
Frame branchFrame(double width);

/// The story owl button and its website badge.
inline constexpr Frame kStoryOwlFrame{218, 199, 84, 72};
inline constexpr Frame kBadgeFrame{286, 254, 18, 18};

/// The panel's centre for an owl window `pet`: the owl's centre, moved so that the whole
/// panel lies inside the usable area where possible (the right and top edges win in an
/// area too small). Without a usable area, the pet window's own frame serves as one.
QPointF clampedCentre(const Frame &pet, const std::optional<Frame> &visible);
/// The panel's frame around a centre.
Frame menuFrame(QPointF centre);

/// A frame of the panel in widget coordinates (y down from the panel's top).
QRectF toWidget(const Frame &frame, double panelHeight = kHeight);
/// A point of the panel in widget coordinates.
QPointF toWidget(QPointF point, double panelHeight = kHeight);

/// The story owl's pose `seconds` into its animation: the vertical position of its centre
/// (panel coordinates, y up) and its rotation in radians; the cycle lasts 4.2 s and passes
/// through m, m + 5, m, m − 5 with rotations 0, −0.052, 0, 0.052, smoothly.
struct OwlPose {
    double centreY;
    double rotation;
};
OwlPose storyOwlPose(double seconds);
inline constexpr double kStoryOwlCycleSeconds = 4.2;

} // namespace RingLayout
