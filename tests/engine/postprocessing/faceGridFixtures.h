// Scan meshes moved as a whole, for the face-grid comparisons.
#pragma once

#include "tests/engine/postprocessing/triMeshFixtures.h"

namespace roveze_test
{

inline triMesh moved(triMesh m, const P3& by)
{
    for (P3& p : m.getVertexPositionVector())
        p = p + by;
    return m;
}

} // namespace roveze_test
