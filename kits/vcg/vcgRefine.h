// Edge refinement of the VCG-style work mesh: every edge longer than a threshold is split once by
// a new vertex placed by a midpoint rule, and each face is re-triangulated by which of its edges
// were split. Needs the face-face rings of the live faces (updateFaceFaceTopology); the rings and
// border flags are stale afterwards.
#pragma once

#include "kits/vcg/vcgMesh.h"

namespace RIR
{
namespace THIRD_PARTY
{
namespace VCG
{

// The per-face record of one refinement pass: which edges are split and by which new vertex.
struct RefinedFaceData
{
    bool ep[3] = {false, false, false};
    CVertexO* vp[3] = {nullptr, nullptr, nullptr};
};

enum class MIDPOINT_RULE
{
    // The 8-point butterfly scheme (interpolating); 4 points on a border edge. Sets no normal.
    BUTTERFLY,
    // The edge midpoint with the normalised sum of the end normals.
    LINEAR
};

// Places the new vertex nv of edge z of face f by the rule (position, colour, and for the linear
// rule normal and quality).
void placeMidpoint(MIDPOINT_RULE rule, const CFaceO& f, int z, CVertexO& nv);

// One pass: splits every edge of a live face whose squared length exceeds squaredThreshold; with
// selectedOnly only edges of selected faces whose faces across are selected too. A face with one,
// two or three split edges becomes 2, 3 or 4 triangles (two split edges take the shorter inner
// diagonal); new faces are selected when selectedOnly or their face was. True when a split was made.
bool refineE(vcgMesh& m, MIDPOINT_RULE rule, float squaredThreshold, bool selectedOnly);

// FLAG_BORDER0..2 of every live face from its rings.
void updateFlagsFaceBorder(vcgMesh& m);
// Every live vertex gets the sum of the unnormalised normals of the live faces round it, then
// (normalise) its unit normal when longer than 0.
void updatePerVertexNormals(vcgMesh& m, bool normalise);

} // namespace VCG
} // namespace THIRD_PARTY
} // namespace RIR
