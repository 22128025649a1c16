// The local-origin tool: a wizard container under the name "gLocalOrigo", its guess and placement steps not
// built yet, so it stays hidden.
#pragma once

#include "common/wizard/gwWizardContainer.h"
#include "engine/math/matrix4.h"

class gwWizardContainerLO : public gwWizardContainer
{
public:
    gwWizardContainerLO(RIR::SYSTEM::winBase* parent, RIR::CAM::trackballNode* trackball)
        : gwWizardContainer(parent, "gLocalOrigo", trackball)
    {
        visible.setValue(false);
    }

    // The placement's starting frame: the guess's result, or identity when the placement is chosen
    // directly from the main window.
    RIR::MATH::matrix4<float> guessMatrix;
};
