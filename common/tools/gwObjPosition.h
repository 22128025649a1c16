// The step window of the object-position tool: draws the container's models and the gizmo, picks
// models to connect them to the object manipulator, moves the connected models by constrained drags
// (Shift: translation in the screen plane; Ctrl: rotation about the view direction) and offers six
// standard views and a constrain switch. The main view can be split into two or four child views,
// each a gwObjPosition with its own camera and toolbar, all showing the same models and gizmo.
// Whatever a click picks is handed to the container's hooks.
#pragma once

#include "common/frame/boundHandlers.h"
#include "common/tools/gwToolStep.h"
#include "engine/geometry/axisAlignedBox3.h"
#include "engine/math/matrix4.h"
#include "engine/math/point3.h"
#include "engine/system/delegate.h"
#include "engine/system/sharedPointer.h"

#include <string>

class gwWizardContainerObjPosition;

namespace RIR
{
namespace GUI
{
class item;
class label;
class widgetgroup;
} // namespace GUI
} // namespace RIR

class gwObjPosition : public gwToolStep
{
public:
    using point3 = RIR::MATH::point3<float>;
    static const int CHILD_VIEWS = 4;

    gwObjPosition(const std::string& name, RIR::SYSTEM::winBase* window, RIR::CAM::trackballNode* trackball,
                  bool mainView);
    ~gwObjPosition() override;

    // The base's init; child views draw over their parent (transparent target and desktop); the logo
    // off; the mouse handlers bound.
    bool init() override;
    void setGuiLanguage() override;
    // The current projection, then the window's scene graph.
    void draw() override;
    void show() override;
    using gwToolStep::show;
    void onNew() override;
    // The base's reset, then the scene box framed (diagonal 0.5, x mirrored).
    void setTrackBallReset() override;
    // Builds no rules: the step is shown by its container.
    bool widgetsEngineInit() override { return true; }
    // The container's tool panel.
    RIR::GUI::widget* getToolboxWidget() const override;

    void connectToManipulator(unsigned index, unsigned group, bool keepOthers);
    void disconnectFromManipulator(unsigned index, unsigned group);
    void onSplit1(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onSplit2(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onSplit4(const RIR::SYSTEM::INPUT::inputEvent* event);
    // The trackball reset and the camera looking from -3 axis at the origin, turning only about axis.
    void setCamRotationConstrained(const point3& axis);
    // The container's pick from this camera's eye; true for a picked model (kind 0).
    bool pickModel(int x, int y, unsigned& index, unsigned& group, point3& hit, unsigned long& kind,
                   void*& userData);
    bool pickModel(int x, int y, unsigned& index, unsigned& group, point3& hit);
    bool pickModel(int x, int y, unsigned& index, unsigned& group);
    // A picked model of an editable group is connected (alone, or added when additive); additive on a
    // connected model disconnects it. Nothing while "BUSY".
    void selectModel(int x, int y, bool additive, unsigned& index, unsigned& group, point3& hit,
                     unsigned long& kind, void*& userData);
    void onMyChangeView(const RIR::SYSTEM::INPUT::inputEvent* event);
    // The gizmo is drawn: not "BUSY", shown by its switch, connected to models that are all visible.
    bool gizmoShown() const;
    // The gizmo under the arch placement of the groups its models belong to (both multiplied when it
    // holds models of both) times world: once through the models, then in the scene's depth. What a
    // drawing delegate calls when gizmoShown.
    void drawGizmo(const RIR::MATH::matrix4<float>& world);
    void onConstrain(const RIR::SYSTEM::INPUT::inputEvent* event);

    bool startTranslationConstrained(int x, int y);
    void translationConstrained(int x, int y);
    void endTranslationConstrained(int x, int y);
    bool startRotationConstrained(int x, int y);
    void rotationConstrained(int x, int y);
    void endRotationConstrained(int x, int y);

    // The sign of the turn from screen direction u to w by their quadrants: false (no turn, the
    // measurement restarts) when the quadrants are neither equal nor neighbours.
    static bool rotationSign(const point3& u, const point3& w, float& sign);
    // The view the second pane of a two-pane split shows: bottom for an upper or both-arch case with
    // closed mouth, else top.
    static CAM_VIEW_MODE secondSplitView(bool openMouth, unsigned long crownSet);

    RIR::MATH::axisAlignedBox3<float> sceneBox;
    RIR::SYSTEM::field<bool> manipulatorShown{false};
    RIR::GUI::label* infoLabel = nullptr;
    gwObjPosition* childViews[CHILD_VIEWS] = {};
    // The same object as gwToolStep's container, with the object-position tool's operations.
    gwWizardContainerObjPosition* container = nullptr;
    // When set, it replaces the drawing of models and gizmo; invoked with the window's world state.
    RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate> drawDelegate;
    std::string windowName;
    bool mainView;
    bool translating = false;
    point3 translationAnchor{0.0f, 0.0f, 0.0f};
    bool rotating = false;
    point3 rotationAxis{0.0f, 0.0f, 0.0f};
    point3 rotationStart{0.0f, 0.0f, 0.0f};
    RIR::GUI::widgetgroup* toolbarView = nullptr;
    RIR::GUI::item* frontView = nullptr;
    RIR::GUI::item* rearView = nullptr;
    RIR::GUI::item* rightView = nullptr;
    RIR::GUI::item* leftView = nullptr;
    RIR::GUI::item* topView = nullptr;
    RIR::GUI::item* bottomView = nullptr;
    RIR::GUI::item* constrainItem = nullptr;

protected:
    bool widgetsInit() override;
    void onLastMileRender() override;
    void onUndo(const RIR::SYSTEM::INPUT::inputEvent* event) override;
    void onRedo(const RIR::SYSTEM::INPUT::inputEvent* event) override;

private:
    void onWinMouseLeftButtonDoubleClick(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onWinMouseLeftButtonClick(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onWinMouseRightButtonClick(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onWinMouseRightButtonDragEnter(const RIR::SYSTEM::INPUT::inputEvent*) {}
    void onWinMouseRightButtonDrag(const RIR::SYSTEM::INPUT::inputEvent*) {}
    void onWinMouseRightButtonDragLeave(const RIR::SYSTEM::INPUT::inputEvent*) {}
    void onWinMouseLeftButtonDragEnter(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onWinMouseLeftButtonDrag(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onWinMouseLeftButtonDragLeave(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onChangeRotationCenter(const RIR::SYSTEM::INPUT::inputEvent* event);

    // The toolbar (and with it the axis widget) is shown: false for a main view split into children.
    bool ownToolsShown() const;
    // The click ended a drag: the pass handed out a drag end (of that button) and then a button up.
    bool endsDrag(RIR::SYSTEM::INPUT::EVENT_TYPE dragEnd, RIR::SYSTEM::INPUT::EVENT_TYPE buttonUp);
    // The key is down and it is the only key down.
    bool keyAlone(int key);
    // The picked model of an editable group, or false.
    bool pickEditable(int x, int y, unsigned& index, unsigned& group, point3& hit);
    void setGizmoEnabled(bool on);
    // The move ends: the gizmo back as shown, the movement recorded.
    void endConstrained(bool& moving);
    void refreshContainer();
    // Shows or hides this window's toolbar and axis widget (the main view while split draws nothing).
    void showOwnTools(bool on);
    // The child's constrain switch to that state (through onConstrain), then its view.
    static void setChildView(gwObjPosition* child, bool constrained, CAM_VIEW_MODE view);
    void placeChild(int i, int vertical, int horizontal);
    void afterSplit();

    boundHandlers handlers;
};
