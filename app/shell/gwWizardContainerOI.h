// The occlusion-inspection tool: a wizard container under the name "gOI", its step not built yet, so it stays hidden.
#pragma once

#include "common/wizard/gwWizardContainer.h"

class gwWizardContainerOI : public gwWizardContainer
{
public:
    gwWizardContainerOI(RIR::SYSTEM::winBase* parent, RIR::CAM::trackballNode* trackball)
        : gwWizardContainer(parent, "gOI", trackball)
    {
    }
};
