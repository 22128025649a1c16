// What the three steps of the separation wizard share: their container and W, the busy test, the
// projection of the main window, the visibility rule of their own state (whose becoming true runs the
// step's show, also when the state is entered again from itself), the recentring of the view on the
// model under a middle click, and the trackball held still while an editor is dragged.
#pragma once

#include "common/frame/boundHandlers.h"
#include "common/wizard/gwAppWindowInterface.h"
#include "engine/meshnode/editMeshNode.h"
#include "engine/system/engine.h"

#include <memory>
#include <vector>

class gwWizardContainerSeparation;
class toothSegmentationDescriptor;

class gwSeparationStep : public gwAppWindowInterface
{
public:
    using editMeshNode = RIR::MESH::EDITING::editMeshNode;

    // Hidden until its rule shows it in state.
    gwSeparationStep(RIR::SYSTEM::winBase* parent, RIR::CAM::trackballNode* trackball,
                     gwWizardContainerSeparation* container, unsigned long state);
    ~gwSeparationStep() override;

    // The container goes before its steps: they forget it and W with it.
    virtual void forgetContainer() { separation = nullptr; }
    // The main window's projection, then the scene graph.
    void draw() override;
    void onPrev(const RIR::SYSTEM::INPUT::inputEvent*) override {}

    // The mesh index of the nearest of meshes under (x, y), or -1.
    int pickNearest(const std::vector<editMeshNode*>& meshes, int x, int y, RIR::MATH::point3<float>& hit);
    // The middle click: unless busy, the view framed on the point of the recentring meshes under the
    // mouse (the trackball's pivot there, its translation reset).
    void onRecenterView(const RIR::SYSTEM::INPUT::inputEvent* event);

protected:
    // W; null without a container.
    toothSegmentationDescriptor* working() const;
    bool busy() const;
    // The visibility rule over "CURRENT_STATE" and the middle click's recentring; false without a state
    // manager.
    bool bindStepRules();
    // The meshes a middle click recentres on.
    virtual std::vector<editMeshNode*> recentreMeshes() const = 0;
    // The window drawn again from a worker: its flags are the main thread's, so under the GUI mutex.
    void refreshFromWorker();
    // The trackball turns unless the editor is both active and visible.
    void holdTrackballWhileEditing(bool active, bool editorVisible);

    gwWizardContainerSeparation* separation;
    const unsigned long stepState;
    // The diagonal the view was framed with, kept for the recentring.
    float viewDiagonal = 1.0f;
    boundHandlers handlers;

private:
    void computeVisible();
    std::unique_ptr<RIR::SYSTEM::engine<bool>> visibleRule;
};
