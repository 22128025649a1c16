// The screen-space edit tool: the first main model of the container's first group, cleaned when the
// tool is shown, gets faces marked with lassos drawn over the view and deleted; the group's other
// models are shown for reference. Next writes the edited model back to its PLY file on a worker and
// ends in the next state; a write that fails is reported and the tool stays as it is.
#pragma once

#include "common/frame/boundHandlers.h"
#include "common/tools/gwToolStep.h"
#include "common/tools/sel2DModifier.h"
#include "engine/system/field.h"

#include <cstdint>

class gw2DEditWithPolyline : public gwToolStep
{
public:
    using editMeshNode = RIR::MESH::EDITING::editMeshNode;

    gw2DEditWithPolyline(RIR::SYSTEM::winBase* parent, RIR::CAM::trackballNode* trackball);
    ~gw2DEditWithPolyline() override;

    void setGuiLanguage() override;
    // On the main thread before the show worker: the window shown, "BUSY" set, the help panel set up
    // as the step's only panel.
    void preGuishow();
    // On the show worker: models read when still pending, the edited model cleaned, the lasso armed on
    // it, "BUSY" cleared.
    void show() override;
    using gwToolStep::show;
    void onNew() override;
    // Next is allowed again (under the GUI mutex).
    void invalidate();
    void invalidateNextSteps() {}
    // While not busy, the view framed on the edited model and the group's auxiliary models.
    void draw() override;
    void addNextEngineParams(RIR::SYSTEM::engine<bool>* e) override;
    // Next is allowed and the edited model has a face left.
    bool evaluateNextEngineParams(RIR::SYSTEM::engine<bool>* e) override;
    // Starts the save on the container's worker with "BUSY" set.
    void onNext(const RIR::SYSTEM::INPUT::inputEvent* event) override;
    void delegateSave();
    void updateMeshOfCurrentPolyline(editMeshNode* mesh, RIR::SYSTEM::callBack* progress);
    // The first main model of group 0; null when there is none.
    editMeshNode* editedMesh() const;
    RIR::GUI::widget* getToolboxWidget() const override { return nullptr; }

    sel2DModifier selection;
    RIR::SYSTEM::field<bool> canNext{false};

protected:
    bool widgetsInit() override;
    void onLastMileRender() override;

private:
    // The Next rule reads the face count, which no field reports: it is recomputed after a delete.
    void onFacesDeleted(const RIR::SYSTEM::INPUT::inputEvent* event);
    boundHandlers handlers;
};

class gwWizardContainer2DEditWithPolyline : public gwModelToolContainer
{
public:
    static constexpr std::uint32_t TOOL_STATE = 1088;

    gwWizardContainer2DEditWithPolyline(RIR::SYSTEM::winBase* parent, RIR::CAM::trackballNode* trackball);

    gw2DEditWithPolyline* getStep() const { return static_cast<gw2DEditWithPolyline*>(toolStep); }
    virtual void endWork() {}

protected:
    gwToolStep* makeStep() override;
    void prepareStepShow() override;
    void onPrev(const RIR::SYSTEM::INPUT::inputEvent*) override {}
};
