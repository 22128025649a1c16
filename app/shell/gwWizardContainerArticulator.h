// The articulator: an object-position container in state 40 with one model group (upper and lower arch).
#pragma once

#include "common/tools/gwObjPositionContainer.h"

class gwWizardContainerArticulator : public gwWizardContainerObjPosition
{
public:
    static constexpr std::uint32_t TOOL_STATE = 40;

    gwWizardContainerArticulator(RIR::SYSTEM::winBase* parent, RIR::CAM::trackballNode* trackball)
        : gwWizardContainerObjPosition(TOOL_STATE, "gwWizardContainerArticulator_", parent, trackball, 1)
    {
    }
};
