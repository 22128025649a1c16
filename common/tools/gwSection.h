// The 3-D page of the section tool: the container's models, framed with their auxiliary models, with
// the black section outlines and, when the grid is on, the patch of the section plane. The main page's
// transparency chooses opaque models, blended models drawn through each other, or the outlines alone.
#pragma once

#include "common/frame/boundHandlers.h"
#include "common/wizard/gwAppWindowInterface.h"
#include "engine/geometry/axisAlignedBox3.h"

class gwWizardContainerSection;

class gwSection : public gwAppWindowInterface
{
public:
    gwSection(RIR::SYSTEM::winBase* parent, RIR::CAM::trackballNode* trackball, gwWizardContainerSection* container);
    ~gwSection() override;

    // The base init without the logo; the wheel goes to the main page's plane move.
    bool init() override;
    void setGuiLanguage() override {}
    // Pending model files read, the view framed on every model, then the scene.
    void draw() override;
    // Shown with the trackball's scale kept.
    void show() override;
    using gwAppWindowInterface::show;
    void onNew() override {}
    void renderAuxModels();
    bool widgetsEngineInit() { return true; }

    // Shared by the tool's pages: a node drawn under the page's view transform, and the page shown with
    // its trackball's scale kept.
    static void drawInView(gwAppWindowInterface& page, RIR::SG::node& node);
    static void showKeepingScale(gwAppWindowInterface& page);

    gwWizardContainerSection* container;
    RIR::MATH::axisAlignedBox3<float> box;

    // After the scene: what the page draws (see the class comment).
    void onLastMileRender() override;

protected:
    void onUndo(const RIR::SYSTEM::INPUT::inputEvent*) override {}
    void onRedo(const RIR::SYSTEM::INPUT::inputEvent*) override {}

private:
    void onWheel(const RIR::SYSTEM::INPUT::inputEvent* event);
    void drawInView(RIR::SG::node& node) { drawInView(*this, node); }

    boundHandlers handlers;
};
