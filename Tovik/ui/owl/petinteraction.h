#pragma once

// What the pet window's pointer handling asks of the behaviour.
class PetInteraction {
public:
    virtual ~PetInteraction() = default;

    /// Wakes a sitting or sleeping owl; answers whether it was resting.
    virtual bool wakeIfResting() = 0;
    /// Resets the inactivity count of an awake owl.
    virtual void petWasInteractedWith() = 0;
    /// Shows the happy pose at once (double and triple clicks).
    virtual void showHappy() = 0;
    /// Settles the window onto the bottom of the usable area when dropped near it.
    virtual void snapPetToDockIfNear() = 0;
    /// Opens the ring menu around the owl, or closes it when open.
    virtual void toggleRingMenu() = 0;
};
