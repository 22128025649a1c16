// The built-in height profiles of the two base shapes: the second vertex ring of a two-ring shape
// is lifted to one level taken from the overall height, each ring edge is cut into a fixed number
// of pieces and every ring vertex and cut vertex is moved along y by a tabulated amount (downwards
// for the lower base, which faces the other way).
#pragma once

#include "engine/meshnode/editMeshNode.h"

#include <vector>

namespace RIR
{
namespace ORTHOENGINE
{

struct baseHeightProfile
{
    // The shape the profile applies to: vertexCount vertices, the ring firstRingVertex onwards.
    unsigned vertexCount;
    unsigned firstRingVertex;
    // +1 upper, -1 lower.
    float sign;
    // One amount per ring vertex.
    std::vector<float> ringAmounts;
    // Per ring edge i (ring vertex i to i + 1, the last closing to 0), the amounts of the vertices
    // cut into it, from vertex i onwards.
    std::vector<std::vector<float>> edgeAmounts;
};

// The upper shape: 14 vertices, ring 7 to 13. The lower shape: 26 vertices, ring 13 to 25.
const baseHeightProfile& upperBaseHeightProfile();
const baseHeightProfile& lowerBaseHeightProfile();

// Applies the profile to node's mesh when it has exactly the profile's vertex count, with the ring
// first set to y = sign (overallHeight / 2 - 13 - the largest edge amount); true when applied.
// Another vertex count leaves the node as it was. Ring vertices that share no edge keep theirs uncut.
bool applyBaseHeightProfile(const baseHeightProfile& profile, float overallHeight,
                            MESH::EDITING::editMeshNode& node);

} // namespace ORTHOENGINE
} // namespace RIR
