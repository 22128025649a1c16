// The teeth-measures tool: a wizard container under the name "gTMS", its step not built yet, so it stays hidden.
#pragma once

#include "common/wizard/gwWizardContainer.h"

class gwWizardContainerTMS : public gwWizardContainer
{
public:
    gwWizardContainerTMS(RIR::SYSTEM::winBase* parent, RIR::CAM::trackballNode* trackball)
        : gwWizardContainer(parent, "gTMS", trackball)
    {
    }
};
