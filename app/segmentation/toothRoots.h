// A tooth's root: the tooth whose open border (its cut at the gum line) is extruded along the tooth's
// long axis by the root length and smoothed. Used by the segmentation job, the local-origin step, the
// set-up workers and the interproximal reduction.
#pragma once

#include "engine/math/matrix4.h"
#include "engine/math/point3.h"
#include "engine/meshnode/editMeshNode.h"

class applicationInterface;
class iprDescriptor;
class toothSegmentationDescriptor;

// rooted := tooth with its root: the border extruded from the tooth's box centre along
// -(up turned by frame's rotation) by length; then coloured with the tooth colour of the settings.
// A tooth without faces gives an empty rooted model (still coloured).
void buildToothRoot(applicationInterface& app, const RIR::MESH::EDITING::editMeshNode& tooth,
                    const RIR::MATH::point3<float>& up, const RIR::MATH::matrix4<float>& frame, float length,
                    RIR::MESH::EDITING::editMeshNode& rooted);
// Every rooted model of descriptor built again from its tooth model, the slot's local-origin matrix and
// root length; positions without a tooth get an empty rooted model. arch 0 is the upper arch (up +y).
void buildToothRoots(applicationInterface& app, toothSegmentationDescriptor& descriptor, unsigned arch);
// The reduction value of the tooth pair (slotA, slotB) and its two reduced teeth: the pair's record in
// reductions takes value (a record of the pair in either order, else a new one); at each tooth's position
// in descriptor's tooth list (its last one) the reduced stores get a clone of the tooth, drawn with the
// main window's renderer, and its root built with that slot's own matrix and root length. Nothing
// happens when either slot is not in the list.
void storeToothPairValue(applicationInterface& app, toothSegmentationDescriptor& descriptor,
                         iprDescriptor& reductions, const RIR::MATH::point3<float>& up, unsigned slotA,
                         const RIR::MESH::EDITING::editMeshNode& toothA, unsigned slotB,
                         const RIR::MESH::EDITING::editMeshNode& toothB, float value);
