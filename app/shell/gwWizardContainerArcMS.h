// The arch-measures tool: a wizard container under the name "gMS", its step not built yet, so it stays hidden.
#pragma once

#include "common/wizard/gwWizardContainer.h"

class gwWizardContainerArcMS : public gwWizardContainer
{
public:
    gwWizardContainerArcMS(RIR::SYSTEM::winBase* parent, RIR::CAM::trackballNode* trackball)
        : gwWizardContainer(parent, "gMS", trackball)
    {
    }
};
