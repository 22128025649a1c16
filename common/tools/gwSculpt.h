// The sculpt tool: the sculpt panel and its brush attached to the models of the container's main
// groups, so the user adds, removes or smooths material on them directly (with the brush's own undo);
// Next only ends the tool, leaving the meshes as they are.
#pragma once

#include "common/frame/boundHandlers.h"
#include "common/tools/gwToolStep.h"
#include "common/wizard/gSculpt.h"
#include "engine/editing/modifiers/sculptDescriptor.h"

class gwSculpt : public gwToolStep
{
public:
    gwSculpt(RIR::SYSTEM::winBase* parent, RIR::CAM::trackballNode* trackball);
    ~gwSculpt() override;

    // The base init, the panel on this window with its brush switched on, the holder's callbacks;
    // false only when the base init fails (a panel that cannot be built leaves the tool without it).
    bool init() override;
    void setGuiLanguage() override;
    // On the container's show worker: every main model in the descriptor (group 0 first), the view
    // framed on all models, then the descriptor given to the panel for the tool state.
    void show() override;
    using gwToolStep::show;
    void onNew() override;
    void onNext(const RIR::SYSTEM::INPUT::inputEvent* event) override;
    virtual void delegateSave();
    // The trackball turns round the surface point under the middle click.
    void onChangeRotationCenter(const RIR::SYSTEM::INPUT::inputEvent* event);
    RIR::GUI::toolbox* getToolbox() const { return sculptToolbox.toolbox; }
    RIR::GUI::widget* getToolboxWidget() const override;

    gSculpt sculptToolbox;
    RIR::MESH::EDITING::MODIFIER::sculptDescriptor descriptor;

protected:
    bool widgetsInit() override;
    void onLastMileRender() override;

private:
    boundHandlers handlers;
};

class gwWizardContainerSculpt : public gwModelToolContainer
{
public:
    static constexpr std::uint32_t TOOL_STATE = 1087;

    gwWizardContainerSculpt(RIR::SYSTEM::winBase* parent, RIR::CAM::trackballNode* trackball, unsigned groups);

    gwSculpt* getStep() const { return static_cast<gwSculpt*>(toolStep); }

protected:
    gwToolStep* makeStep() override;
    // The holder's drawing is suspended from just before the show worker starts until the step is shown.
    void beforeShowWorker() override;
    void afterStepShown() override;
};
