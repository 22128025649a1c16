// Checks and meshes shared by the CAD engine's closing tests.
#pragma once

#include "common/cadengine/holeFilling.h"
#include "engine/algo/selfIntersection.h"
#include "engine/mesh/editMesh.h"
#include "engine/meshnode/editMeshNode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
    EXPECT_EQ(RIR::CADENGINE::trivialHoleFilling(copy, loops), RIR::CADENGINE::HOLE_FILLING_OK);
    return loops.size();
}

// How often each directed side (from, to) of the live faces occurs.
inline std::map<std::pair<unsigned, unsigned>, int> directedSides(const RIR::MESH::editMesh& m)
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
    return sides;
}

// Every directed side of the live faces appears once and its reverse once: closed, every edge in
// two faces, consistently oriented.
inline bool isClosedAndOriented(const RIR::MESH::editMesh& m)
{
    const std::map<std::pair<unsigned, unsigned>, int> sides = directedSides(m);
    for (const auto& s : sides)
    {
        const auto back = sides.find({s.first.second, s.first.first});
        if (s.second != 1 || back == sides.end() || back->second != 1)
            return false;
    }
    return !sides.empty();
}

// Every side of the live faces shared with exactly one other, whichever way the two run: closed, every
// edge in two faces, the orientation not asked.
inline bool isClosed(const RIR::MESH::editMesh& m)
{
    const std::map<std::pair<unsigned, unsigned>, int> sides = directedSides(m);
    for (const auto& s : sides)
    {
        const auto back = sides.find({s.first.second, s.first.first});
        if (s.second + (back == sides.end() ? 0 : back->second) != 2)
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
template <class Pred> void cutFacesWhere(RIR::MESH::editMesh& m, Pred pred)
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

namespace roveze_test
{

// The live faces lying in the plane across d through level (every corner within 1e-3 of it) whose
// normal points the other way than most of them do: the folds of a flat base.
inline unsigned foldedBaseFaces(const RIR::MESH::editMesh& m, const RIR::MATH::point3<float>& d, float level)
{
    std::vector<float> facing;
    for (unsigned f = 0; f < m.fn(); ++f)
    {
        if (m.isFaceDeleted(f) || m.F2VNUM(f) < 3)
            continue;
        bool inPlane = true;
        for (unsigned k = 0; k < m.F2VNUM(f); ++k)
            inPlane = inPlane && std::fabs(m.vPos(m.F2V(f, k)).dot(d) - level) < 1e-3f;
        const RIR::MATH::point3<float>& a = m.vPos(m.F2V(f, 0));
        if (inPlane)
            facing.push_back((m.vPos(m.F2V(f, 1)) - a).cross(m.vPos(m.F2V(f, 2)) - a).dot(d));
    }
    const unsigned down =
        unsigned(std::count_if(facing.begin(), facing.end(), [](float s) { return s < 0.0f; }));
    const unsigned up =
        unsigned(std::count_if(facing.begin(), facing.end(), [](float s) { return s > 0.0f; }));
    return std::min(down, up);
}

// The faces that cross another face they share no corner with (the self-intersection search).
inline unsigned selfIntersectingFaces(const RIR::MESH::EDITING::editMeshNode& node)
{
    RIR::MESH::EDITING::editMeshNode unused;
    return RIR::MESH::ALGO::computeRemoveSelfIntersaction(node, unused, 1, 0, nullptr);
}

} // namespace roveze_test
