// Checks and meshes shared by the CAD engine's closing tests.
#pragma once

#include "common/cadengine/holeFilling.h"
#include "engine/mesh/editMesh.h"
#include "engine/meshnode/editMeshNode.h"

#include <map>
#include <set>
#include <utility>
#include <vector>

namespace roveze_test
{

// How many border loops node has, found on a copy so that node stays as it was.
inline std::size_t openLoopCount(const RIR::MESH::EDITING::editMeshNode& node)
{
    RIR::MESH::EDITING::editMeshNode copy;
    copy.clone(&node);
    RIR::CADENGINE::loopList loops;
    RIR::CADENGINE::trivialHoleFilling(copy, loops);
    return loops.size();
}

// Every directed side of the live faces appears once and its reverse once: closed, every edge in
// two faces, consistently oriented.
inline bool isClosedAndOriented(const RIR::MESH::editMesh& m)
{
    std::map<std::pair<unsigned, unsigned>, int> sides;
    for (unsigned f = 0; f < m.fn(); ++f)
    {
        if (m.isFaceDeleted(f))
            continue;
        const unsigned n = m.F2VNUM(f);
        for (unsigned k = 0; k < n; ++k)
            ++sides[{m.F2V(f, k), m.F2V(f, (k + 1) % n)}];
    }
    for (const auto& s : sides)
    {
        const auto back = sides.find({s.first.second, s.first.first});
        if (s.second != 1 || back == sides.end() || back->second != 1)
            return false;
    }
    return !sides.empty();
}

// V - E + F over the vertices the live faces use.
inline int eulerOfReferenced(const RIR::MESH::editMesh& m)
{
    std::set<unsigned> vertices;
    std::set<std::pair<unsigned, unsigned>> edges;
    int faces = 0;
    for (unsigned f = 0; f < m.fn(); ++f)
    {
        if (m.isFaceDeleted(f))
            continue;
        ++faces;
        const unsigned n = m.F2VNUM(f);
        for (unsigned k = 0; k < n; ++k)
        {
            const unsigned a = m.F2V(f, k), b = m.F2V(f, (k + 1) % n);
            vertices.insert(a);
            edges.insert({std::min(a, b), std::max(a, b)});
        }
    }
    return int(vertices.size()) - int(edges.size()) + faces;
}

// A UV sphere of the given radius round the origin, poles on y.
inline void makeSphere(RIR::MESH::EDITING::editMeshNode& node, float radius, unsigned around, unsigned along)
{
    RIR::MESH::editMesh& m = node.getEditMesh();
    m.makeSphere(around, along);
    for (unsigned v = 0; v < m.vn(); ++v)
        m.vPos(v) *= 2.0f * radius;
    m.computeBBox();
}

// Deletes the live faces any of whose corners the predicate takes, selecting their corners.
template <class Pred>
void cutFacesWhere(RIR::MESH::editMesh& m, Pred pred)
{
    m.deselectAllVertices();
    std::vector<unsigned> corners;
    for (unsigned f = 0; f < m.fn(); ++f)
    {
        if (m.isFaceDeleted(f))
            continue;
        bool cut = false;
        for (unsigned k = 0; k < m.F2VNUM(f); ++k)
            cut = cut || pred(m.vPos(m.F2V(f, k)));
        if (!cut)
            continue;
        for (unsigned k = 0; k < m.F2VNUM(f); ++k)
            corners.push_back(m.F2V(f, k));
        m.deleteFace(f);
    }
    for (unsigned v : corners)
        m.selectVert(v);
    m.computeEdges(false);
    m.computeVE(true);
}

} // namespace roveze_test

namespace roveze_test
{

// A w x h grid of unit quads in the plane z = 0 from (x0, 0), added to the mesh.
inline void addQuadGrid(RIR::MESH::editMesh& m, unsigned w, unsigned h, float x0)
{
    const unsigned base = m.vn();
    for (unsigned y = 0; y <= h; ++y)
        for (unsigned x = 0; x <= w; ++x)
            m.addVertex(x0 + float(x), float(y), 0.0f);
    for (unsigned y = 0; y < h; ++y)
        for (unsigned x = 0; x < w; ++x)
        {
            const unsigned a = base + y * (w + 1) + x;
            m.addQuadFace(a, a + 1, a + w + 2, a + w + 1, true);
        }
}

} // namespace roveze_test
