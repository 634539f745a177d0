#pragma once

#include <functional>
#include <utility>

// Whether the owl is on the screen. The user may put it away, and a fullscreen window in
// front of it may send it aside; it is back only when neither holds.
class PetPresence {
public:
    /// What going away and coming back do, and whether the owl exists yet to do either.
    struct Moves {
        std::function<void()> goAway;
        std::function<void()> comeBack;
        std::function<bool()> ready;
    };

    explicit PetPresence(Moves moves) : m_moves(std::move(moves)) {}

    /// Puts the owl away or brings it back as the user asks; answers whether that changed.
    bool setTuckedAway(bool tuckedAway);
    /// Sends the owl aside for a fullscreen window, or lets it come back.
    void setSteppedAside(bool aside);
    /// Makes the owl's place agree with the two wishes; until the owl exists nothing moves.
    void update();
    /// Whether the user put the owl away.
    bool tuckedAway() const { return m_tuckedAway; }
    /// Whether the owl is off the screen now, put away or stepped aside.
    bool away() const { return m_away; }

private:
    Moves m_moves;
    bool m_tuckedAway = false;
    bool m_steppedAside = false;
    bool m_away = false;
};
