// The section tool (state 1091): the framework's section container on the open case, without the
// overbite and overjet display. Its saved sections come from the current model set when the step shows
// and go back to it only with Next, always as copies, so Cancel leaves the stored ones as they were.
#pragma once

#include "common/tools/gwWizardContainerSection.h"

class gwOrthoWizardContainerSection : public gwWizardContainerSection
{
public:
    gwOrthoWizardContainerSection(RIR::SYSTEM::winBase* parent, RIR::CAM::trackballNode* trackball,
                                  bool showOverBiteOverJet)
        : gwWizardContainerSection(parent, trackball, showOverBiteOverJet)
    {
    }

    // The saved sections replaced by copies of the current model set's, in order; then the base's show.
    void show() override;
    using gwWizardContainerSection::show;

protected:
    // The current model set's sections replaced by copies of the saved ones, in list order; then onNew
    // and state 0.
    void onNext(const RIR::SYSTEM::INPUT::inputEvent* event) override;
};
