// What the three separation steps share: the case's segmentation descriptor of the current arch (S),
// the arch's up vector, the view that frames a box with the x axis mirrored, and the workers' life.
#pragma once

#include "engine/geometry/axisAlignedBox3.h"
#include "engine/math/matrix4.h"
#include "engine/math/point3.h"
#include "engine/meshnode/editMeshNode.h"
#include "engine/system/delegate.h"

#include <vector>

class applicationInterface;
class orthoModelSet;
class orthoWorkSheet;
class toothSegmentationDescriptor;

namespace SEPARATION
{

using point3 = RIR::MATH::point3<float>;
using matrix4 = RIR::MATH::matrix4<float>;
using editMeshNode = RIR::MESH::EDITING::editMeshNode;

// The application states of the drawing, acceptance and local-origin steps.
const unsigned long DRAW_STATE = 103;
const unsigned long ACCEPT_STATE = 104;
const unsigned long LOCAL_ORIGO_STATE = 106;

// The case's arch being separated (0 upper, 1 lower); 0 without a case.
unsigned currentArch(applicationInterface* app);
// The case's current model set; null without one.
orthoModelSet* currentSet(applicationInterface* app);
// S: the current model set's descriptor of the current arch; null without a case.
toothSegmentationDescriptor* caseDescriptor(applicationInterface* app);
// (0, 1, 0) for the upper arch, (0, -1, 0) otherwise.
point3 archUp(unsigned arch);
// The view mode of the arch: 1 (from the top) for the upper arch, 0 for the lower.
int archViewMode(unsigned arch);
// Translation by -centre, then scale (-0.5/diagonal, 0.5/diagonal, 0.5/diagonal).
matrix4 framing(const point3& centre, float diagonal);
float diagonalOf(const RIR::MATH::axisAlignedBox3<float>& box);
// The diagonal of the box of the current model set's mesh of the arch; 1 without one.
float archDiagonal(applicationInterface* app);
// Gives the mesh the main window's renderer and the settings' shading and render flags.
void drawWithMainRenderer(editMeshNode* mesh, applicationInterface* app);
} // namespace SEPARATION

namespace RIR
{
namespace SYSTEM
{
class thread;
}
} // namespace RIR

namespace SEPARATION
{
// Returns once the worker, if it was started, has returned.
void waitFor(RIR::SYSTEM::thread* worker);
// Waits until the worker has returned, deletes it and leaves null (a thread object detaches when
// deleted, so it must not go while it runs).
void retireWorker(RIR::SYSTEM::thread*& worker);
// A new worker that runs job, created suspended; the previous one retired first.
RIR::SYSTEM::thread* newWorker(RIR::SYSTEM::thread*& worker, const RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate>& job);
} // namespace SEPARATION

namespace SEPARATION
{
// The set-up toolbar's layer lists refilled from the current model set (the caller holds the GUI mutex).
void fillLayerComboboxes(applicationInterface* app);
} // namespace SEPARATION
