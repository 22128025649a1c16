// A picture holder placed inside a picture box of its owner, showing up to eight numbers, visible only in
// a chosen set of application states. The widgets belong to the GUI controller.
#pragma once

#include "common/wizard/stateBoundPanel.h"

#include <array>
#include <string>

class applicationInterface;

namespace RIR
{
namespace GUI
{
class guiController;
class label;
class picturebox;
} // namespace GUI
} // namespace RIR

class gStumpsHolder : public stateBoundPanel
{
public:
    static const int labelCount = 8;

    gStumpsHolder() = default;
    ~gStumpsHolder() override = default;

    // Loads the image pack into the main window's texture storage, then opens "gStumpsHolder.zui" under
    // the prefix "gStumpsHolder_"; false when either fails (the descriptor is not opened without the pack)
    // or a part is missing.
    bool widgetInit(RIR::GUI::guiController* controller, applicationInterface* application);
    // Marks the visibility rule dirty, so it is evaluated again.
    void update();
    // Shows the holder inside box, centred, and gives box the texture of GUI icon 26.
    void connect(RIR::GUI::picturebox* box);
    // Label index (0 to 7) shows value and becomes visible; other indices are ignored.
    void setText(int value, int index);
    // Detaches the holder from its parents and hides the labels.
    void onNew();

    RIR::GUI::picturebox* pictureHolder = nullptr;
    std::array<RIR::GUI::label*, labelCount> labels{};

protected:
    std::string imagePack = "gStumpsHolderRes.zip";
};
