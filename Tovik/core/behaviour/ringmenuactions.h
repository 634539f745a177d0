#pragma once

// What the ring menu's buttons ask of the rest of the program.
class RingMenuActions {
public:
    virtual ~RingMenuActions() = default;

    /// Sits down at once.
    virtual void showSit() = 0;
    /// Falls asleep at once.
    virtual void showSleep() = 0;
    /// Opens the settings panel.
    virtual void openControls() = 0;
    /// Opens the journal panel.
    virtual void openNotesTodo() = 0;
    /// Opens the showcase panel.
    virtual void openShowcase() = 0;
    /// Opens the story website.
    virtual void openQuillory() = 0;
    /// Ends the program.
    virtual void terminate() = 0;
    /// Closes the menu (a right press on it).
    virtual void dismissRingMenu() = 0;
};
