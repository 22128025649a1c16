#include "app/shell/gwWizardContainerOrthoSculpt.h"

#include "engine/gui/window.h"

gwWizardContainerOrthoSculpt::gwWizardContainerOrthoSculpt(RIR::SYSTEM::winBase* parent,
                                                           RIR::CAM::trackballNode* trackball)
    : gwWizardContainerSculpt(parent, trackball, 2)
{
}

gwToolStep* gwWizardContainerOrthoSculpt::makeStep()
{
    return new gwOrthoSculpt(static_cast<RIR::GUI::window*>(this), stepTrackball);
}
