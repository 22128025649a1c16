// The workflow panel: the steps of a multi-step workflow, each an application state with an icon and
// a name, drawn as up to six icons round a circle with the current step (the step of the current
// state) also in the middle; the caption names the current step. Visible in the states it lists, and
// brought up to date each time its visibility is recomputed while shown.
#pragma once

#include "common/wizard/stateBoundPanel.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class applicationInterface;

namespace RIR
{
namespace GUI
{
class guiController;
class picturebox;
class toolbox;
} // namespace GUI
} // namespace RIR

class gToolboxWorkflow : public stateBoundPanel
{
public:
    struct stepType
    {
        uint32_t state = 0;
        // Texture id of the step's icon.
        std::string picture;
        std::wstring tooltip;
    };
    static const std::size_t PLACES = 6;

    gToolboxWorkflow() = default;
    ~gToolboxWorkflow() override;

    // Loads the descriptor into controller and binds the visibility; false when the descriptor cannot
    // be loaded.
    bool widgetInit(RIR::GUI::guiController* controller, applicationInterface* app);
    void pushStep(const stepType& step);
    // The first step of that state; nothing when there is none.
    void setStepTooltip(uint32_t state, const std::wstring& text);
    // The first step's tooltip, else an empty text.
    const std::wstring& getStepTooltip(uint32_t state) const;
    // Shows the steps round the current one; nothing changes when the current state is no step.
    void update();
    // Every picture emptied and hidden, the caption empty, no steps; the visible states stay.
    void onNew();

    RIR::GUI::toolbox* toolbox = nullptr;
    applicationInterface* application = nullptr;
    std::vector<stepType> steps;
    const std::wstring emptyTooltip;
    // The six places counter-clockwise from the bottom, then the centre.
    RIR::GUI::picturebox* pictures[PLACES + 1] = {};

protected:
    // The index of the first step of the current state.
    bool findCurrent(std::size_t& index) const;
    void updateFromTo(std::size_t first, std::size_t last, std::size_t centre);
    void update(const stepType* const (&places)[PLACES], std::size_t centre);
    void setStep(std::size_t place, const std::string& textureId, const std::wstring& tooltip);
    void computeEngineVisibleDelegate(void* computed) override;

private:
    bool bound() const { return toolbox != nullptr; }
    void clearPicture(RIR::GUI::picturebox* picture);
};
