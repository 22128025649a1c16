// An editable mesh's first three corners of every face as a CGAL surface mesh, for the benchmarks
// that run CGAL beside the engine.
#pragma once

#include "engine/mesh/editMesh.h"

#include <vector>

namespace roveze_bench
{

template <class Surface> Surface toSurfaceMesh(const RIR::MESH::editMesh& m)
{
    using point = typename Surface::Point;
    Surface s;
    std::vector<typename Surface::Vertex_index> v;
    for (unsigned i = 0; i < m.vn(); ++i)
        v.push_back(s.add_vertex(point(m.vPos(i).x, m.vPos(i).y, m.vPos(i).z)));
    for (unsigned f = 0; f < m.fn(); ++f)
        s.add_face(v[m.F2V(f, 0)], v[m.F2V(f, 1)], v[m.F2V(f, 2)]);
    return s;
}

} // namespace roveze_bench
