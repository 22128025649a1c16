// The local-origin step of the separation wizard (state 106): every segmented tooth shows its frame
// (two axis arrows at its crown centre) and its root. A tooth picked from the list or by a double
// click gets the rotation gizmo on its frame and the root length box; a changed frame or length
// rebuilds that tooth's root, apply-to-all gives every tooth the box's length. Next stores the frames
// and roots into S on a worker and ends the wizard in state 0.
#pragma once

#include "common/wizard/gSetValue.h"
#include "app/segmentation/gwSeparationStep.h"
#include "engine/editing/manipulators/globalManipulator.h"
#include "engine/editing/manipulators/globalManipulatorArrow.h"

namespace RIR
{
namespace GUI
{
class combobox;
class item;
class panel;
class picturebox;
class separator;
class slider;
class toolbox;
} // namespace GUI
namespace SYSTEM
{
class thread;
}
} // namespace RIR

class gwCutToothLocalOrigo : public gwSeparationStep
{
public:
    static constexpr int NO_TOOTH = -1;
    // The root length box's range, step and the value every show starts from.
    static constexpr float ROOT_MIN = 1.0f, ROOT_MAX = 30.0f, ROOT_STEP = 1.0f, ROOT_START = 5.0f;

    gwCutToothLocalOrigo(RIR::SYSTEM::winBase* parent, RIR::CAM::trackballNode* trackball,
                         gwWizardContainerSeparation* container);
    // Waits for the worker of the last Next.
    ~gwCutToothLocalOrigo() override;

    // The base init, then the toolbox, the root length box and the gizmo.
    bool init() override;
    void setGuiLanguage() override;
    // Runs each time state 106 is entered: S's teeth loaded (roots built where missing), W filled
    // from S, no tooth selected.
    void show() override;
    using gWinInterface::show;
    void onNew() override;
    // The list emptied, nothing selected, the box reset, the worker retired.
    void invalidateStep();
    // Starts the job that stores frames and roots into S.
    void onNext(const RIR::SYSTEM::INPUT::inputEvent* event) override;

    void onToothSelected(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onPickTooth(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onManipulatorMoved();
    void onRootLengthChanged();
    void onApplyToAll(const RIR::SYSTEM::INPUT::inputEvent* event);
    // No tooth selected, the gizmo reset, off and hidden.
    void deselect();
    // The worker of Next.
    void delegateJob();
    // Waits until the worker of the last Next has returned.
    void waitForWorker() override;

    RIR::MESH::EDITING::MANIPULATOR::globalManipulatorArrow axisArrowY;
    RIR::MESH::EDITING::MANIPULATOR::globalManipulatorArrow axisArrowX;
    RIR::MESH::EDITING::MANIPULATOR::globalManipulator frameGizmo;
    // Position in the tooth list of the tooth being edited, NO_TOOTH for none.
    int selectedTooth = NO_TOOTH;
    RIR::SYSTEM::thread* jobThread = nullptr;
    gSetValue rootLengthBox;
    RIR::GUI::toolbox* toolbox = nullptr;
    RIR::GUI::panel* panelUpper = nullptr;
    RIR::GUI::panel* panelLower = nullptr;
    RIR::GUI::picturebox* picTeeth = nullptr;
    RIR::GUI::picturebox* picGingiva = nullptr;
    RIR::GUI::slider* sliderTeeth = nullptr;
    RIR::GUI::slider* sliderGingiva = nullptr;
    RIR::GUI::separator* separator = nullptr;
    RIR::GUI::combobox* toothCombo = nullptr;
    RIR::GUI::panel* panelApplyToAll = nullptr;
    RIR::GUI::item* applyToAllItem = nullptr;

protected:
    bool widgetsInit() override;
    // Only while the step is shown: the base keys, then Escape deselects (not while a job runs).
    void onAbsKeyUp(const RIR::SYSTEM::INPUT::inputEvent* event) override;
    // Nothing while busy; otherwise the frames' arrows, the rooted teeth, the gum and the gizmo.
    void onLastMileRender() override;

private:
    // The tooth at position p selected: the gizmo on its frame, the box on its root length.
    void selectPosition(int position);
    // The selected tooth's root built again from its frame and length.
    void rebuildSelectedRoot();
    // The world matrix under which the tooth at position p is drawn: translation to its crown centre.
    RIR::MATH::matrix4<float> crownTranslation(unsigned position) const;
    // W's rooted models 0 to 15, then S's gum.
    std::vector<editMeshNode*> recentreMeshes() const override;
    void onModifierActiveChange();

    RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate> activeListener;
};
