// The placement step of the local-origin tool (state 5): both arches with a move-and-turn gizmo held
// at the world origin. Each drag moves the arches by the inverse of the drag, so they come into the
// frame the user sees, and is one action on the step's undo stack (undone by its own inverse); the
// six-view panel shows the arches as the gizmo moves. Next marks the model set's local origin done
// and offers to save the case; Cancel puts back the arches as they were before the step.
#pragma once

#include "app/shell/localOrigoSteps.h"
#include "common/frame/boundHandlers.h"
#include "common/wizard/gwAppWindowInterface.h"
#include "engine/editing/manipulators/standardManipulator.h"
#include "engine/math/matrix4.h"
#include "engine/meshnode/editMeshNode.h"
#include "engine/system/undoRedoStack.h"

namespace RIR
{
namespace GUI
{
class item;
class slider;
class toolbox;
class widgetgroup;
} // namespace GUI
} // namespace RIR

class gw6View;
class gwWizardContainerLO;
class orthoWorkSheet;

class gwLocalOrigo : public gwAppWindowInterface
{
public:
    using editMeshNode = RIR::MESH::EDITING::editMeshNode;
    using manipulatorState = RIR::MESH::EDITING::MANIPULATOR::globalManipulatorState;
    using matrix4 = RIR::MATH::matrix4<float>;
    static constexpr unsigned long OWN_STATE = 5;

    gwLocalOrigo(RIR::SYSTEM::winBase* parent, RIR::CAM::trackballNode* trackball);
    ~gwLocalOrigo() override;

    void setGuiLanguage() override;
    // The main window's projection, both arches framed, then the scene.
    void draw() override;
    // Keeps the arches for Cancel, moves them by guessMatrix, fills the six views and pushes the bottom
    // (identity) record.
    void show() override;
    using gwAppWindowInterface::show;
    // Gizmo, history, kept arches and six views back to their start; both sliders opaque.
    void onNew() override;
    void onPrev(const RIR::SYSTEM::INPUT::inputEvent* event) override;
    // The model set's local origin done, then the save question; state 0 whatever the answer.
    void onNext(const RIR::SYSTEM::INPUT::inputEvent* event) override;
    // The arches as show found them, before guessMatrix.
    void onCancel(const RIR::SYSTEM::INPUT::inputEvent* event) override;
    void onUndo(const RIR::SYSTEM::INPUT::inputEvent* event) override;
    void onRedo(const RIR::SYSTEM::INPUT::inputEvent* event) override;
    // One more action that takes the arches back to where show put them (in state 5 only).
    void onReset(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onShowHide6View(const RIR::SYSTEM::INPUT::inputEvent* event);
    // The end of a drag: a gizmo that moved records its state and moves the arches by its inverse.
    void onManipulatorReleased();
    // While the gizmo is held the view stays still.
    void onManipulatorPicked();
    // Both arches moved by m, the gizmo back at identity round them and the six views refilled.
    void applyTransform(const matrix4& m);
    // The gizmo reset and sized to the arches' box.
    void fitManipulatorToArches();
    // The slider values as the overlay draws them: 255 becomes 254 while the other arch is translucent.
    static void overlayAlphas(float upper, float lower, unsigned char& upperAlpha, unsigned char& lowerAlpha);

    // The placement's starting frame: the guess's result, or identity when the placement is chosen
    // directly from the main window.
    matrix4 guessMatrix;
    editMeshNode savedModels[2];
    RIR::MESH::EDITING::MANIPULATOR::standardManipulator manipulator;
    RIR::SYSTEM::undoRedoStack undoStack{0xA00000};
    // The container the step asks its questions through; set by the container.
    gwWizardContainerLO* container = nullptr;
    RIR::GUI::toolbox* toolbox = nullptr;
    RIR::GUI::widgetgroup* commandGroup = nullptr;
    RIR::GUI::item* buttonReset = nullptr;
    RIR::GUI::item* button6View = nullptr;
    RIR::GUI::item* buttonUndo = nullptr;
    RIR::GUI::item* buttonRedo = nullptr;
    RIR::GUI::slider* sliderUpper = nullptr;
    RIR::GUI::slider* sliderLower = nullptr;
    gw6View* sixView = nullptr;

protected:
    // The descriptor, the six-view panel, the gizmo and the rules; false when a part is missing.
    bool widgetsInit() override;
    // The gizmo through the arches, then the arches and the gizmo in the scene's depth.
    void onLastMileRender() override;

private:
    orthoWorkSheet* openCase() const;
    editMeshNode* arch(unsigned index) const;
    void pushRecord(const manipulatorState& state);
    // The undo and the redo of a record: its matrix, or the matrix's inverse.
    void applyStateTransform(void* record);
    void applyStateInverseTransform(void* record);
    // Both arches as copies in the six views, drawn opaque with the default material.
    void fillSixView();
    // The six views follow the gizmo while it moves.
    void syncSixView();
    void renderArches(RIR::RENDERING::renderingContext* context, unsigned char upperAlpha, unsigned char lowerAlpha);
    void showInformation(unsigned textId, unsigned int icon);

    localOrigoStepRules rules;
    RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate> pickListener;
    RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate> moveListener;
    boundHandlers handlers;
};
