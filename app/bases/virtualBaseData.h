// What the steps of the virtual-base tool hand to each other: per arch (0 upper, 1 lower, the mesh
// order of the model set) the outline drawn on it, the arch trimmed along that outline with the vertex
// loop of its new border, the arch joined to its solid base, and the base's open-mouth placement.
#pragma once

#include "engine/editing/modifiers/polylineDescriptor.h"
#include "engine/math/matrix4.h"
#include "engine/meshnode/editMeshNode.h"

#include <cstdint>
#include <vector>

class virtualBaseData
{
public:
    using polylineDescriptor = RIR::MESH::EDITING::MODIFIER::polylineDescriptor;
    using editMeshNode = RIR::MESH::EDITING::editMeshNode;

    static constexpr unsigned UPPER = 0;
    static constexpr unsigned LOWER = 1;
    static constexpr unsigned ARCHES = 2;

    virtualBaseData();
    virtual ~virtualBaseData();
    virtualBaseData(const virtualBaseData&) = delete;
    virtualBaseData& operator=(const virtualBaseData&) = delete;

    // Both outlines without points or meshes, the four models without faces, both loops empty and both
    // placements the identity.
    virtual void onNew();
    void reset() { onNew(); }

    polylineDescriptor outline[ARCHES];
    editMeshNode trimmedArch[ARCHES];
    std::vector<std::uint32_t> outlineVertices[ARCHES];
    editMeshNode baseModel[ARCHES];
    RIR::MATH::matrix4<float> openMouthTransform[ARCHES];
};
