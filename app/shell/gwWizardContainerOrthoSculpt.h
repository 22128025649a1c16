// The ortho sculpt tool: the framework's sculpt container with two model groups (upper and lower arch),
// whose step is the ortho sculpt step on the main window's trackball.
#pragma once

#include "app/shell/gwOrthoSculpt.h"

class gwWizardContainerOrthoSculpt : public gwWizardContainerSculpt
{
public:
    gwWizardContainerOrthoSculpt(RIR::SYSTEM::winBase* parent, RIR::CAM::trackballNode* trackball);

    gwOrthoSculpt* getStep() const { return static_cast<gwOrthoSculpt*>(toolStep); }

protected:
    gwToolStep* makeStep() override;
};
