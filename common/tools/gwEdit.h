// The face selection and deletion tool: faces of one or more models selected with a rectangle dragged
// with Shift and the left button, the selection cleared, inverted or deleted, and every change of the
// selection undone and redone through the container's history of face-flag records. The container is
// abstract: a tool built on it supplies endWork and what ends the tool after Next.
#pragma once

#include "common/frame/boundHandlers.h"
#include "common/tools/gwToolContainer.h"
#include "common/tools/gwToolModelFiles.h"
#include "common/tools/gwToolStep.h"
#include "common/tools/selectionTool.h"
#include "engine/system/undoRedoStack.h"

#include <string>
#include <vector>

namespace RIR
{
namespace GUI
{
class button;
class item;
class panel;
class picturebox;
class separator;
class toolbox;
class widgetgroup;
} // namespace GUI
} // namespace RIR

class gwWizardContainerEdit;

class gwEdit : public gwToolStep
{
public:
    gwEdit(RIR::SYSTEM::winBase* parent, RIR::CAM::trackballNode* trackball);
    ~gwEdit() override;

    // The base init, then the three left-drag handlers.
    bool init() override;
    void setGuiLanguage() override {}
    // The container's pending models read, the view framed on the models shown (the last box while
    // busy), then the scene.
    void draw() override;
    // The camera on this window, free rotation round the origin, the zoom kept.
    void show() override;
    using gwToolStep::show;
    void onNew() override {}
    // Render flag 32 leaves the settings' mesh render flags.
    void onNext(const RIR::SYSTEM::INPUT::inputEvent* event) override;
    bool widgetsEngineInit() override { return true; }
    RIR::GUI::widget* getToolboxWidget() const override { return nullptr; }

    // Shift and the left button start a rectangle; its release selects the faces it covers.
    void onMouseLeftDragEnter(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onMouseLeftDrag(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onMouseLeftDragLeave(const RIR::SYSTEM::INPUT::inputEvent* event);

    gwWizardContainerEdit* container = nullptr;
    selectionTool tool;
    RIR::MATH::axisAlignedBox3<float> box;

protected:
    void onLastMileRender() override;
    // The view keys, then Delete while the Delete button is enabled.
    void onAbsKeyUp(const RIR::SYSTEM::INPUT::inputEvent* event) override;
    void onUndo(const RIR::SYSTEM::INPUT::inputEvent* event) override;
    void onRedo(const RIR::SYSTEM::INPUT::inputEvent* event) override;

private:
    bool shiftHeld();
    boundHandlers handlers;
};

class gwWizardContainerEdit : public gwToolContainer
{
public:
    static constexpr std::uint32_t TOOL_STATE = 1095;

    gwWizardContainerEdit(RIR::SYSTEM::winBase* parent, RIR::CAM::trackballNode* trackball);
    ~gwWizardContainerEdit() override;

    // What the tool built on this one does when its job ends.
    virtual void endWork() = 0;

    void setGuiLanguage() override;
    // The steps hidden, the data tree hidden, the history emptied, then the step shown.
    void show() override;
    using gwToolContainer::show;
    // The models, their files and the history dropped; the end-of-job event reset.
    void onNew() override;

    // A model read from file at the next draw; a hidden one takes part in selection only.
    void addModel(const std::string& file, bool hidden);
    // Reads the pending models; when any was read, the starting record goes on the history.
    void load();
    void onDeleteSel(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onClearSel(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onInvertSel(const RIR::SYSTEM::INPUT::inputEvent* event);
    // One step back or forward in the history; the models show the flags put back.
    void onUndo(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onRedo(const RIR::SYSTEM::INPUT::inputEvent* event);
    // A face-flag record of every model, holding their state now.
    void pushRecord();

    std::vector<RIR::MESH::EDITING::editMeshNode*> getModels() const;
    bool isHiddenInView(std::size_t model) const { return hiddenInView[model]; }
    gwEdit* getStep() const { return step; }

    gwEdit* step = nullptr;
    RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate> cancelDelegate;
    RIR::SYSTEM::undoRedoStack undoStack{0xA00000};
    RIR::GUI::toolbox* toolbox = nullptr;
    RIR::GUI::widgetgroup* commandGroup = nullptr;
    RIR::GUI::item* buttonDeleteSel = nullptr;
    RIR::GUI::item* buttonClearSel = nullptr;
    RIR::GUI::item* buttonInvertSel = nullptr;
    RIR::GUI::button* buttonBackFacesMode = nullptr;
    RIR::GUI::separator* separatorEdit = nullptr;
    RIR::GUI::panel* panelSupportKey = nullptr;
    RIR::GUI::picturebox* pictureSupportKey = nullptr;
    RIR::GUI::separator* separatorEdit1 = nullptr;
    RIR::GUI::panel* panelUndoRedo = nullptr;
    RIR::GUI::item* buttonUndo = nullptr;
    RIR::GUI::item* buttonRedo = nullptr;

protected:
    bool widgetsInit() override;
    // On Yes: onNew, the cancel delegate, the cancel state, render flag 32 cleared.
    void onCancel(const RIR::SYSTEM::INPUT::inputEvent* event) override;

private:
    static void setRenderFlag(applicationInterface* app, bool on);
    void onUndoEvent(const RIR::SYSTEM::INPUT::inputEvent* event) { onUndo(event); }
    void onRedoEvent(const RIR::SYSTEM::INPUT::inputEvent* event) { onRedo(event); }
    void afterHistoryStep();
    // The selected faces of every model deleted or deselected; a record when there were any.
    void dropSelection(bool deleteFaces);
    RIR::SYSTEM::undoRedoRecordBase* makeRecord() const;

    gwToolModelFiles files;
    std::vector<bool> hiddenInView;
    boundHandlers handlers;

    friend class gwEdit;
};
