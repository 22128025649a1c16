// The local-origin tool: a wizard container under the name "gLocalOrigo", its guess and placement steps not built yet, so it stays hidden.
#pragma once

#include "common/wizard/gwWizardContainer.h"

class gwWizardContainerLO : public gwWizardContainer
{
public:
    gwWizardContainerLO(RIR::SYSTEM::winBase* parent, RIR::CAM::trackballNode* trackball)
        : gwWizardContainer(parent, "gLocalOrigo", trackball)
    {
    }
};
