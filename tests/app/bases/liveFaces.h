// Counting what a mesh edit left alive.
#pragma once

#include "engine/mesh/editMesh.h"

namespace roveze_test
{

// The faces not marked deleted.
inline unsigned liveFaces(const RIR::MESH::editMesh& m)
{
    unsigned count = 0;
    for (unsigned f = 0; f < m.fn(); ++f)
        count += m.isFaceDeleted(f) ? 0 : 1;
    return count;
}

} // namespace roveze_test
