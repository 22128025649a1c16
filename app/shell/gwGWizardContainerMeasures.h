// The free measures (state 1093): the framework's measures tool on the open case. It draws the case's
// two arches as the case's shown-models choice says and keeps the measures in the current model set:
// they come from it when the step shows and go back to it only with Next, so Cancel stores nothing.
#pragma once

#include "common/tools/gwMeasures.h"

class gwGWizardContainerMeasures : public gwWizardContainerMeasures
{
public:
    gwGWizardContainerMeasures(RIR::SYSTEM::winBase* parent, RIR::CAM::trackballNode* trackball)
        : gwWizardContainerMeasures(parent, trackball)
    {
    }

    // The base's show, Prev disabled and Next enabled, then the current model set's distances and
    // angles as the editor's measures.
    void show() override;
    using gwWizardContainerMeasures::show;
    // The upper arch (first model of the first group) when the case shows it or both, the lower
    // (second model) likewise, their visible flags left as set; then the measures. A model the main
    // window did not add is not drawn.
    void renderScene(RIR::RENDERING::renderingContext* ctx) override;

protected:
    // Every measure of at least two points, in order, replaces the current model set's measures; then
    // onNew and state 0.
    void onNext(const RIR::SYSTEM::INPUT::inputEvent* event) override;
};
