/*
 * One table ties each move to the text that files store and to the title shown to the user, and
 * the lookups in both directions read it. rawValue() and title() reach a row by index through
 * info(), while fromRawValue() searches the rows by text. The art names stand apart from the
 * table, in the switch of frames(), so a new move needs an entry in both places.
 */
#include "core/settings/move.h"

#include <QCoreApplication>

#include <array>

namespace {

struct MoveInfo {
    Move move;
    const char16_t *raw;
    const char *title; // shown in the settings panel, translated; files keep the raw value
};

// Rows must stand in the enum's order, because info() uses the enum's number as the index:
// Move::Think is 2 and finds the third row. The macro only marks a title for extraction; title()
// translates it when called.
constexpr std::array<MoveInfo, 7> kMoves{{
    {Move::Idle, u"idle", QT_TRANSLATE_NOOP("Moves", "Idle")},
    {Move::Walk, u"walk", QT_TRANSLATE_NOOP("Moves", "Walk")},
    {Move::Think, u"think", QT_TRANSLATE_NOOP("Moves", "Think")},
    {Move::Coaching, u"coaching", QT_TRANSLATE_NOOP("Moves", "Coach")},
    {Move::Happy, u"happy", QT_TRANSLATE_NOOP("Moves", "Happy")},
    {Move::Surprised, u"surprised", QT_TRANSLATE_NOOP("Moves", "Surprised")},
    {Move::Sad, u"sad", QT_TRANSLATE_NOOP("Moves", "Sad")},
}};

const MoveInfo &info(Move move)
{
    return kMoves.at(static_cast<std::size_t>(move));
}

} // namespace

namespace Moves {

const QList<Move> &allCases()
{
    static const QList<Move> all = [] {
        QList<Move> list;
        for (const MoveInfo &m : kMoves)
            list.append(m.move);
        return list;
    }();
    return all;
}

QString rawValue(Move move)
{
    return QString::fromUtf16(info(move).raw);
}

QString title(Move move)
{
    // The context has to match the one in the table's marks, or the title stays untranslated.
    return QCoreApplication::translate("Moves", info(move).title);
}

QStringList frames(Move move)
{
    switch (move) {
    case Move::Idle:
        return {QStringLiteral("idle.webp"), QStringLiteral("idle-happy3.png"), QStringLiteral("idle-playful1.png"), QStringLiteral("idle-relaxed.png")};
    case Move::Walk:
        return {QStringLiteral("walking.webp"), QStringLiteral("walking-1.webp"), QStringLiteral("walking-left-left.webp"),
                QStringLiteral("walking-left-right.webp")};
    case Move::Think:
        return {QStringLiteral("thinking.webp")};
    case Move::Coaching:
        return {QStringLiteral("coaching.webp")};
    case Move::Happy:
        return {QStringLiteral("idle-excited.png"), QStringLiteral("idle-happy3.png")};
    case Move::Surprised:
        return {QStringLiteral("idle_surprised04.png")};
    case Move::Sad:
        return {QStringLiteral("sad.webp"), QStringLiteral("idle-small-sad-01.png")};
    }
    return {};
}

std::optional<Move> fromRawValue(const QString &text)
{
    for (const MoveInfo &m : kMoves) {
        // The comparison is exact, so "Idle" or "idle " finds no move.
        if (text == QStringView(m.raw))
            return m.move;
    }
    return std::nullopt;
}

} // namespace Moves
