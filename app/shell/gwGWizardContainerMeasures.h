// The free-measures tool: the framework's measures container.
#pragma once

#include "common/tools/gwMeasures.h"

class gwGWizardContainerMeasures : public gwWizardContainerMeasures
{
public:
    gwGWizardContainerMeasures(RIR::SYSTEM::winBase* parent, RIR::CAM::trackballNode* trackball)
        : gwWizardContainerMeasures(parent, trackball)
    {
    }
};
