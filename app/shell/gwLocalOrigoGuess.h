// The first step of the local-origin tool (state 4): the user chooses the upper or the lower arch and
// puts three points on it; Next turns them into a first guess of the working frame, which the
// placement step applies to both arches. Each finished edit is a snapshot on the step's undo stack.
#pragma once

#include "app/shell/localOrigoSteps.h"
#include "common/frame/boundHandlers.h"
#include "common/wizard/gwAppWindowInterface.h"
#include "engine/editing/modifiers/polylineControlPointPositionModifier.h"
#include "engine/editing/modifiers/polylineDescriptor.h"
#include "engine/math/matrix4.h"
#include "engine/system/undoRedoStack.h"

namespace RIR
{
namespace GUI
{
class buttongroup;
class item;
class toolbox;
class widgetgroup;
} // namespace GUI
} // namespace RIR

class gwLocalOrigo;
class orthoWorkSheet;

// The frame of three points clicked on an arch, in order: their midpoint m of the first and the last
// goes to the origin, the direction from the first to the last becomes +x, and the frame is turned
// half round x so that the arch's occlusal side faces the view (row-vector points).
RIR::MATH::matrix4<float> localOrigoGuessFrame(const RIR::MATH::point3<float>& p0,
                                               const RIR::MATH::point3<float>& p1,
                                               const RIR::MATH::point3<float>& p2);

class gwLocalOrigoGuess : public gwAppWindowInterface
{
public:
    using polylineDescriptor = RIR::MESH::EDITING::MODIFIER::polylineDescriptor;
    static constexpr unsigned long OWN_STATE = 4;
    static constexpr unsigned POINTS = 3;

    gwLocalOrigoGuess(RIR::SYSTEM::winBase* parent, RIR::CAM::trackballNode* trackball);
    ~gwLocalOrigoGuess() override;

    // The base init, then "gwLocalOrigoGuess.zui", the point editor and the rules; false when the
    // descriptor or one of its widgets is missing.
    bool init() override;
    void setGuiLanguage() override;
    // The main window's projection, the shown arch framed, then the scene.
    void draw() override;
    // Afresh on the arch the case shows: no point, one empty snapshot, the arch's sample picture.
    void show() override;
    using gwAppWindowInterface::show;
    // No point, no mesh, no history.
    void onNew() override;
    void onPrev(const RIR::SYSTEM::INPUT::inputEvent*) override {}
    // The frame of the three points becomes the placement's starting matrix; both arches, state 5.
    void onNext(const RIR::SYSTEM::INPUT::inputEvent* event) override;
    void onUndo(const RIR::SYSTEM::INPUT::inputEvent* event) override;
    void onRedo(const RIR::SYSTEM::INPUT::inputEvent* event) override;
    // The points removed (the arch stays), then a snapshot.
    void onClear(const RIR::SYSTEM::INPUT::inputEvent* event);
    // The other arch chosen: the points and the history go and the step starts on that arch.
    void onArchChanged(const RIR::SYSTEM::INPUT::inputEvent* event);
    // A snapshot of the points unless the top one already holds the same points.
    void recordPolyline();
    // While a point is held the view stays still.
    void onPointPicked();

    // The step the frame is handed to; set by the container.
    gwLocalOrigo* placement = nullptr;
    RIR::SYSTEM::undoRedoStack undoStack{0xA00000};
    RIR::MESH::EDITING::MODIFIER::polylineControlPointPositionModifier pointModifier{false};
    polylineDescriptor loLine;
    RIR::GUI::toolbox* toolbox = nullptr;
    RIR::GUI::widgetgroup* commandGroup = nullptr;
    RIR::GUI::item* buttonClear = nullptr;
    RIR::GUI::item* buttonUndo = nullptr;
    RIR::GUI::item* buttonRedo = nullptr;
    RIR::GUI::buttongroup* archGroup = nullptr;
    RIR::GUI::item* itemUpper = nullptr;
    RIR::GUI::item* itemLower = nullptr;

protected:
    void onLastMileRender() override;
    // Visible in state 4; Undo and Redo over the step's own stack.
    bool widgetsEngineInit();

private:
    orthoWorkSheet* openCase() const;
    // The record's points become the working polyline and the editor's.
    void applyPolyline(void* record);
    // The arch's mesh becomes the only target of the points, the editor takes the line, a snapshot.
    void startOnArch(unsigned long arch);
    void showSample(unsigned long arch);
    static const char* sampleOf(unsigned long arch);

    localOrigoStepRules rules;
    RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate> pickListener;
    boundHandlers handlers;
};
