// What the steps that put a line of points on one arch share (the local origin's guess and placement,
// the arch measure): their framing of the shown arches, the settings of their point editor, their
// snapshots of the line, and their enable rules,
// the step window visible in its own state, Undo with at least two records (the bottom one is the
// step's starting point) and Redo with one, both only in that state while nothing is busy. Each rule
// is an engine over "CURRENT_STATE", "BUSY" and the step's own "UNDO_SIZE" or "REDO_SIZE", so it is
// recomputed when one of them changes.
#pragma once

#include "engine/math/matrix4.h"
#include "engine/editing/modifiers/polylineControlPointPositionModifier.h"
#include "engine/editing/modifiers/polylineDescriptor.h"
#include "engine/system/engine.h"
#include "engine/system/undoRedoStack.h"

#include <memory>

class applicationInterface;
class applicationStateManagerInterface;
class gToolboxHelp;
class gwAppWindowInterface;

namespace RIR
{
namespace GUI
{
class widget;
}
namespace MESH
{
namespace EDITING
{
class editMeshNode;
}
} // namespace MESH
} // namespace RIR

// The main window's projection, then the arches the case shows (its arch selection and open mouth,
// under the current model set's open-mouth transforms) centred with half a unit for their diagonal.
void frameShownArches(gwAppWindowInterface& step, applicationInterface* application);
// The same framing of the given pair of arches instead of the case's, the view centred on the origin
// while the mouth is open.
void frameArchPair(gwAppWindowInterface& step, applicationInterface* application,
                   RIR::MESH::EDITING::editMeshNode* upper, RIR::MESH::EDITING::editMeshNode* lower);
// Both arches of the current model set in their normal rendering, as the case shows them (its arch
// selection and open mouth, under the set's open-mouth transforms) with that world matrix; false, with
// nothing drawn, without a case, a model set or a rendering context.
bool drawShownArches(gwAppWindowInterface& step, applicationInterface* application,
                     const RIR::MATH::matrix4<float>& world);
// The step's command column: its toolbox, then the main window's help toolbox with the sample picture
// shown and the key picture hidden; the trackball's own gizmo hidden. The help toolbox, or null.
gToolboxHelp* showStepPanels(gwAppWindowInterface& step, RIR::GUI::widget* toolbox,
                             applicationInterface* application, const char* sample);

// The point editor of a line on the step's arch: curve and markers of 1 drawn, points at least 5 apart
// added one click after the other at the end only, no occlusion test, the left button with or without
// Shift, registered on the step's window. maxPoints NONE sets no limit.
void setUpArchLineEditor(RIR::MESH::EDITING::MODIFIER::polylineControlPointPositionModifier& editor,
                         gwAppWindowInterface& step, unsigned maxPoints);
// A snapshot of line onto the stack, apply undoing and redoing it, unless the top snapshot holds the
// same points; false when nothing was pushed.
bool recordLineSnapshot(RIR::SYSTEM::undoRedoStack& stack, const RIR::MESH::EDITING::MODIFIER::polylineDescriptor* line,
                        const RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate>& apply);

// Both arches of the current model set in the normal rendering, as the case shows them, then the line
// editor, into the step's window.
void drawArchesAndLine(gwAppWindowInterface& step, applicationInterface* application,
                       RIR::MESH::EDITING::MODIFIER::polylineControlPointPositionModifier& editor);
// The editor emptied and put back on line (the line's meshes stay).
void reattachLine(RIR::MESH::EDITING::MODIFIER::polylineControlPointPositionModifier& editor,
                  RIR::MESH::EDITING::MODIFIER::polylineDescriptor& line);
// The snapshot's points become line and the editor's; nothing without a snapshot.
void restoreLine(RIR::MESH::EDITING::MODIFIER::polylineControlPointPositionModifier& editor,
                 RIR::MESH::EDITING::MODIFIER::polylineDescriptor& line, const void* snapshot);
// While the editor holds a point the view stays still.
void holdViewWhilePicked(gwAppWindowInterface& step,
                         const RIR::MESH::EDITING::MODIFIER::polylineControlPointPositionModifier& editor);

class localOrigoStepRules
{
public:
    // The rules of that state over the manager and the stack, each the master of its target; false,
    // binding nothing, without a manager.
    bool bind(applicationStateManagerInterface* states, unsigned long state,
              RIR::SYSTEM::field<bool>* visible, RIR::SYSTEM::field<bool>* undo,
              RIR::SYSTEM::field<bool>* redo, RIR::SYSTEM::undoRedoStack& stack);

private:
    std::unique_ptr<RIR::SYSTEM::engine<bool>> make(const char* sizeName,
                                                    RIR::SYSTEM::field<unsigned int>* size);
    void compute(void* computed);

    applicationStateManagerInterface* manager = nullptr;
    RIR::SYSTEM::undoRedoStack* undoStack = nullptr;
    unsigned long ownState = 0;
    std::unique_ptr<RIR::SYSTEM::engine<bool>> visibleRule, undoRule, redoRule;
};
