// A step object over two point arches whose outline points span x -30 .. 30 and y -25 .. 20 in the
// base frame (which maps a model point (x, y, z) to (-x, z, y)).
#pragma once

#include "app/bases/virtualBaseComputation.h"

#include <vector>

namespace roveze_test
{

struct archPair
{
    archPair()
    {
        using P3 = RIR::MATH::point3<float>;
        const P3 base[] = {P3(-30, -25, 0), P3(30, -25, 0), P3(30, 20, 0), P3(-30, 20, 0), P3(0, 0, 0)};
        std::vector<unsigned> outline;
        for (const P3& b : base)
        {
            outline.push_back(upper.addVertex(P3(-b.x, b.z, b.y)));
            lower.addVertex(P3(-b.x, b.z, b.y));
        }
        c.setArches(&upper, outline, &lower, outline);
    }
    RIR::MESH::EDITING::editMeshNode upper, lower;
    RIR::ORTHOENGINE::virtualBaseComputation c;
};

} // namespace roveze_test
