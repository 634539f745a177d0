#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The poses a movement sequence can contain, in the order they are offered.
enum class Move { Idle, Walk, Think, Coaching, Happy, Surprised, Sad };

namespace Moves {

/// All seven moves in declaration order.
const QList<Move> &allCases();
/// The text a move is stored under ("idle", "walk", ...).
QString rawValue(Move move);
/// The title the settings editor shows for a move, in the user's language.
QString title(Move move);
/// The art file names that play while the move is active, in playing order.
QStringList frames(Move move);
/// The move whose raw value equals the text exactly, or none.
std::optional<Move> fromRawValue(const QString &text);

} // namespace Moves
