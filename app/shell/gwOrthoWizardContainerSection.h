// The section tool: the framework's section container, without the overbite and overjet display.
#pragma once

#include "common/tools/gwWizardContainerSection.h"

class gwOrthoWizardContainerSection : public gwWizardContainerSection
{
public:
    gwOrthoWizardContainerSection(RIR::SYSTEM::winBase* parent, RIR::CAM::trackballNode* trackball)
        : gwWizardContainerSection(parent, trackball, false)
    {
    }
};
