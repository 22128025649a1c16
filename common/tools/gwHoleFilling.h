// The hole-filling tool: meshes read from PLY files, shown in one step window, and on Fill each of
// them cleaned and every hole closed on the container's worker while the step keeps drawing them from
// their last render cache. The container is abstract: a host program derives from it, gives endWork
// and supplies the "winHoleFillingRes.zui" descriptor among its resources.
#pragma once

#include "common/frame/boundHandlers.h"
#include "common/tools/gwStackTool.h"
#include "common/tools/gwToolModelFiles.h"

#include <cstdint>
#include <string>

namespace RIR
{
namespace GUI
{
class item;
class panel;
class separator;
class toolbox;
class widgetgroup;
} // namespace GUI
} // namespace RIR

class gwWizardContainerHoleFilling;

class gwHoleFilling : public gwStackToolStep
{
public:
    gwHoleFilling(RIR::SYSTEM::winBase* parent, RIR::CAM::trackballNode* trackball);

    // Reads the pending models, frames the union of their boxes (kept while "BUSY"), then the base draw.
    void draw() override;

    gwWizardContainerHoleFilling* holeFillingContainer = nullptr;

protected:
    // Every model, or the host's endWork once the end-of-job event is signalled.
    void onLastMileRender() override;
};

class gwWizardContainerHoleFilling : public gwStackToolContainer
{
public:
    using editMeshNode = RIR::MESH::EDITING::editMeshNode;
    static constexpr std::uint32_t TOOL_STATE = 1092;
    static constexpr unsigned UNDO_CAP = 0xFA00000;

    gwWizardContainerHoleFilling(RIR::SYSTEM::winBase* parent, RIR::CAM::trackballNode* trackball);
    ~gwWizardContainerHoleFilling() override;

    // A pending model for the PLY file, on the renderer of this window's rendering context.
    void addModel(const std::string& path);
    // Reads the pending models and gives them the settings' selected-face colour; once one was read,
    // a face-flag record of all models goes on the undo stack.
    void load();
    // The step shown at once (not on a worker), the history cleared.
    void show() override;
    using gwToolContainer::show;
    void onNew() override;
    void setGuiLanguage() override;
    // Starts delegateFill on the worker with "BUSY" set.
    void onFill(const RIR::SYSTEM::INPUT::inputEvent* event);
    // Each model in turn cleaned and filled, progress 1 to 99 for each, 100 after the last.
    virtual void delegateFill();

    gwHoleFilling* getStep() const { return step; }
    std::size_t modelCount() const { return files.modelCount(); }
    editMeshNode* getModel(std::size_t index) const { return files.getModel(index); }
    RIR::GUI::toolbox* getToolbox() const { return toolbox; }
    RIR::GUI::item* getFillItem() const { return buttonFill; }
    RIR::GUI::item* getUndoItem() const { return buttonUndo; }
    RIR::GUI::item* getRedoItem() const { return buttonRedo; }

protected:
    bool widgetsInit() override;

private:
    void cleanAndFill(editMeshNode& model);

    gwHoleFilling* step = nullptr;
    gwToolModelFiles files;
    RIR::GUI::toolbox* toolbox = nullptr;
    RIR::GUI::widgetgroup* commandGroup = nullptr;
    RIR::GUI::item* buttonFill = nullptr;
    RIR::GUI::separator* separatorEdit = nullptr;
    RIR::GUI::panel* panelUndoRedo = nullptr;
    RIR::GUI::item* buttonUndo = nullptr;
    RIR::GUI::item* buttonRedo = nullptr;
    boundHandlers handlers;
};
