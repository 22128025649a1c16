// An arch-like tube for the tools' drawing tests and benchmarks: a half ring of radius 25 in the x-z
// plane (moved by z along z), its section 10 wide and 10 high with a bump per crown along it;
// along x around x 2 triangles.
#pragma once

#include "engine/meshnode/editMeshNode.h"

#include <cmath>

namespace roveze_test
{

inline void makeArch(RIR::MESH::EDITING::editMeshNode& node, unsigned along, unsigned around, float z = 0.0f)
{
    RIR::MESH::editMesh& m = node.getEditMesh();
    const float pi = 3.14159265f;
    for (unsigned i = 0; i <= along; ++i)
    {
        const float t = pi * float(i) / float(along);
        const float bump = 1.0f + 0.25f * std::pow(std::sin(7.0f * t), 2.0f);
        for (unsigned j = 0; j < around; ++j)
        {
            const float a = 2.0f * pi * float(j) / float(around);
            const float r = 25.0f + 5.0f * std::cos(a);
            m.addVertex(r * std::cos(t), 5.0f * bump * std::sin(a), r * std::sin(t) + z);
        }
    }
    for (unsigned i = 0; i < along; ++i)
        for (unsigned j = 0; j < around; ++j)
        {
            const unsigned a = i * around + j, b = i * around + (j + 1) % around;
            m.addTriFace(a, b, b + around, true);
            m.addTriFace(a, b + around, a + around, true);
        }
    m.computeBBox();
    node.computeNormals();
}

} // namespace roveze_test
