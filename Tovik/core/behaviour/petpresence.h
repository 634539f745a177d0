#pragma once

#include <functional>
#include <utility>

// Whether the owl is on the screen. The person may hide it, and a fullscreen window in
// front of it may send it aside; it is back only when neither holds.
class PetPresence {
public:
    /// What leaving the screen and returning to it do, and whether the owl exists yet to do either.
    struct Moves {
        std::function<void()> leaveScreen;
        std::function<void()> returnToScreen;
        std::function<bool()> ready;
    };

    explicit PetPresence(Moves moves) : m_moves(std::move(moves)) {}

    /// Hides the owl or shows it again as the person asks; answers whether that changed.
    bool setHidden(bool hidden);
    /// Sends the owl aside for a fullscreen window, or lets it come back.
    void setSteppedAside(bool aside);
    /// Makes the owl's place agree with the two wishes; until the owl exists nothing moves.
    void update();
    /// Whether the person hid the owl.
    bool hidden() const { return m_hidden; }
    /// Whether the owl is off the screen now: hidden, stepped aside, or both.
    bool offScreen() const { return m_offScreen; }

private:
    Moves m_moves;
    bool m_hidden = false;
    bool m_steppedAside = false;
    bool m_offScreen = false;
};
