#pragma once

#include "core/geometry/frame.h"

#include <QMetaType>
#include <QString>

// Frames in a QTest data table.
Q_DECLARE_METATYPE(Frame)

// Frames as text, for tables that write the expected frame as "(x, y, width, height)".
namespace TestFrames {

/// The frame as "(x, y, width, height)"; numbers in QString::arg's short form.
inline QString show(const Frame &f)
{
    return QStringLiteral("(%1, %2, %3, %4)").arg(f.x).arg(f.y).arg(f.width).arg(f.height);
}

} // namespace TestFrames
