// The base step's shared geometry operations: a descriptor's outline as a flat node in the base
// frame, the border polyline loaded into a border modifier, and border points carried from one
// wall mesh or outline to another of the same face layout. Outline nodes, their meshes and the
// points handed in here are in the base frame unless a wall node's own mesh says otherwise.
#pragma once

#include "app/bases/baseDescriptor.h"
#include "engine/editing/modifiers/polylineDescriptor.h"
#include "engine/mesh/editMesh.h"
#include "engine/meshnode/editMeshNode.h"

#include <vector>

namespace RIR
{
namespace ORTHOENGINE
{

class virtualBaseComputation;
class virtualBaseBorderModifier;

// Where castRays leaves a point and a face its ray missed.
constexpr unsigned NO_FACE = 0xFFFFFFFFu;

// Builds the descriptor's pointed (upper) or rounded (lower, with the step's curveResolution) outline
// prism; with a node, the node gets it moved by planeOffset along z, the step's base frame as its
// transform, shown and flat-shaded, and the step refreshes its height arrows. Either way the
// descriptor's profile becomes the seven corners of the outline. The outline's validity.
bool buildUpperOutlineNode(virtualBaseComputation& step, baseDescriptor& descriptor,
                           MESH::EDITING::editMeshNode* node);
bool buildLowerOutlineNode(virtualBaseComputation& step, baseDescriptor& descriptor,
                           MESH::EDITING::editMeshNode* node);
// The same after the arch's parameter set went into the descriptor.
bool buildUpperOutlineNodeFromShape(virtualBaseComputation& step, baseDescriptor& descriptor,
                                    MESH::EDITING::editMeshNode* node);
bool buildLowerOutlineNodeFromShape(virtualBaseComputation& step, baseDescriptor& descriptor,
                                    MESH::EDITING::editMeshNode* node);

// Per i a ray from points[i] along directions[i] against mesh: out point and face the hit; a miss
// leaves (FLT_MAX, FLT_MAX, FLT_MAX) and NO_FACE. False when any ray missed or the lists differ in
// length (the outputs then hold one miss per point).
bool castRays(const std::vector<MATH::point3<float>>& points, const std::vector<MATH::point3<float>>& directions,
              MESH::editMesh& mesh, std::vector<MATH::point3<float>>& outPoints, std::vector<unsigned>& outFaces);

// Casts the border points onto a scratch outline sized to their extent and carries each hit onto
// the same face of target, whose faces must match the scratch outline's one to one; a point whose
// ray missed keeps its border position. True when every ray hit.
bool projectBorderOntoUpperOutline(virtualBaseComputation& step, const baseDescriptor& descriptor,
                                   const std::vector<MATH::point3<float>>& points,
                                   const std::vector<MATH::point3<float>>& directions,
                                   MESH::EDITING::editMeshNode& target, std::vector<MATH::point3<float>>& outPoints,
                                   std::vector<unsigned>& outFaces);
bool projectBorderOntoLowerOutline(virtualBaseComputation& step, const baseDescriptor& descriptor,
                                   const std::vector<MATH::point3<float>>& points,
                                   const std::vector<MATH::point3<float>>& directions,
                                   MESH::EDITING::editMeshNode& target, std::vector<MATH::point3<float>>& outPoints,
                                   std::vector<unsigned>& outFaces);

// Loads the points (non-zero mark: height only) on wall's faces into descriptor and border, after
// merging neighbours closer than 0.2 until nothing merges; current is the index of the current
// point among the given ones. Lists of differing lengths load nothing.
void loadBorder(virtualBaseComputation& step, const std::vector<MATH::point3<float>>& points,
                const std::vector<unsigned>& marks, const std::vector<unsigned>& faces,
                MESH::EDITING::MODIFIER::polylineDescriptor& descriptor, MESH::EDITING::editMeshNode& wall,
                virtualBaseBorderModifier& border, unsigned current);

// The boundary loop of all of node's faces, each loop vertex moved to z = height; out point k is
// loop vertex k, out face k the first face of its first edge.
void boundaryLoopAtHeight(MESH::EDITING::editMeshNode& node, float height, std::vector<MATH::point3<float>>& outPoints,
                          std::vector<unsigned>& outFaces);

// The polyline's control points carried from their faces of source to the same faces of target,
// by their coordinates along each face's first and last edge; one out point per control point.
void transferBorder(const MESH::EDITING::editMeshNode& source, const MESH::EDITING::editMeshNode& target,
                    const MESH::EDITING::MODIFIER::polylineDescriptor& polyline,
                    std::vector<MATH::point3<float>>& outPoints);

} // namespace ORTHOENGINE
} // namespace RIR
