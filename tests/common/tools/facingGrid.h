// The bumpy grid of the CAD engine tests turned to face a tool step's start view: grid x and y become
// y and z, the bumps stand out along x towards the viewer.
#pragma once

#include "tests/common/cadengine/bumpyArch.h"

namespace roveze_test
{

inline RIR::MATH::point3<float> turnedToView(const RIR::MATH::point3<float>& p)
{
    return RIR::MATH::point3<float>(p.z, p.x, p.y);
}

inline void turnToView(bumpyArch& arch)
{
    RIR::MESH::editMesh& m = arch.node.getEditMesh();
    for (unsigned v = 0; v < m.vn(); ++v)
        m.vPos(v) = turnedToView(m.vPos(v));
    m.computeBBox();
}

// The outline of radius round bump b, turned, on the tool's copy of the grid.
inline RIR::MESH::EDITING::MODIFIER::polylineDescriptor turnedOutline(bumpyArch& arch, unsigned b, float radius,
                                                                      RIR::MESH::meshInterface* model)
{
    RIR::MESH::EDITING::MODIFIER::polylineDescriptor d = arch.outline(b, radius, 24);
    d.meshes.assign(1, model);
    for (auto& cp : d.controlPoints)
        cp.position = turnedToView(cp.position);
    return d;
}

} // namespace roveze_test
