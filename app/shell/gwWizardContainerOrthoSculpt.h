// The ortho sculpt tool: the framework's sculpt container with two model groups (upper and lower arch).
#pragma once

#include "common/tools/gwSculpt.h"

class gwWizardContainerOrthoSculpt : public gwWizardContainerSculpt
{
public:
    gwWizardContainerOrthoSculpt(RIR::SYSTEM::winBase* parent, RIR::CAM::trackballNode* trackball)
        : gwWizardContainerSculpt(parent, trackball, 2)
    {
    }
};
