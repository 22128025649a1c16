// The practice-system integration mode: started by a practice system, the program hides the menu items
// the practice system takes over, names the window after its patient and opens that patient's case.
// Nothing starts the mode yet, so it stays inactive and applying it changes nothing.
#pragma once

class applicationInterface;

class thirdPartyIntegration
{
public:
    bool isActive() const { return active; }
    // Inactive: nothing.
    void apply(applicationInterface*) {}

private:
    bool active = false;
};
