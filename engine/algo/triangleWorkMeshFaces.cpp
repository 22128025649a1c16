#include "engine/algo/triangleWorkMesh.h"

#include <algorithm>

namespace RIR
{
namespace MESH
{
namespace ALGO
{

namespace
{

float squaredDistance(const triangleWorkMesh::point& a, const triangleWorkMesh::point& b)
{
    return (a - b).squaredLength();
}

} // namespace

void triangleWorkMesh::buildFacesFromStrips()
{
    if (!faces.empty() || strips.empty())
        return;
    std::size_t total = 0;
    for (std::size_t i = 0; i < strips.size();)
    {
        const std::int32_t n = strips[i];
        if (n < 0 || i + 1 + std::size_t(n) > strips.size())
            break;
        total += n > 2 ? std::size_t(n - 2) : 0;
        i += 1 + std::size_t(n);
    }
    faces.reserve(total);
    for (std::size_t i = 0; i < strips.size();)
    {
        const std::int32_t n = strips[i];
        if (n < 0 || i + 1 + std::size_t(n) > strips.size())
            break;
        const std::int32_t* s = &strips[i + 1];
        for (std::int32_t k = 0; k + 2 < n; ++k)
            faces.push_back(k % 2 == 0 ? face{{s[k], s[k + 1], s[k + 2]}} : face{{s[k + 1], s[k], s[k + 2]}});
        i += 1 + std::size_t(n);
    }
}

void triangleWorkMesh::buildFacesFromGrid()
{
    const std::int32_t w = gridWidth, h = gridHeight;
    if (w < 1 || h < 1 || grid.size() < std::size_t(w) * std::size_t(h))
        return;
    for (std::int32_t& e : grid)
    {
        if (e < 0 || std::size_t(e) >= vertices.size())
            e = -1;
        else if (vertices[std::size_t(e)].x == 0.0f && vertices[std::size_t(e)].y == 0.0f &&
                 vertices[std::size_t(e)].z == 0.0f)
            e = -1;
    }
    auto at = [&](std::int32_t r, std::int32_t c) { return grid[std::size_t(r) * std::size_t(w) + std::size_t(c)]; };
    std::size_t extra = 0;
    for (std::int32_t r = 0; r + 1 < h; ++r)
        for (std::int32_t c = 0; c + 1 < w; ++c)
        {
            const int present = (at(r, c) >= 0) + (at(r, c + 1) >= 0) + (at(r + 1, c) >= 0) + (at(r + 1, c + 1) >= 0);
            extra += present == 4 ? 2 : present == 3 ? 1 : 0;
        }
    faces.reserve(faces.size() + extra);
    for (std::int32_t r = 0; r + 1 < h; ++r)
        for (std::int32_t c = 0; c + 1 < w; ++c)
        {
            const std::int32_t tl = at(r, c), tr = at(r, c + 1), bl = at(r + 1, c), br = at(r + 1, c + 1);
            const int present = (tl >= 0) + (tr >= 0) + (bl >= 0) + (br >= 0);
            if (present == 4)
            {
                const auto p = [&](std::int32_t v) { return vertices[std::size_t(v)]; };
                if (squaredDistance(p(bl), p(tr)) > squaredDistance(p(br), p(tl)))
                {
                    faces.push_back({{tl, tr, br}});
                    faces.push_back({{tl, br, bl}});
                }
                else
                {
                    faces.push_back({{tl, tr, bl}});
                    faces.push_back({{tr, br, bl}});
                }
            }
            else if (present == 3)
            {
                if (tl < 0)
                    faces.push_back({{tr, br, bl}});
                else if (tr < 0)
                    faces.push_back({{tl, br, bl}});
                else if (bl < 0)
                    faces.push_back({{tl, tr, br}});
                else
                    faces.push_back({{tl, tr, bl}});
            }
        }
    removeLongSlivers();
}

void triangleWorkMesh::removeLongSlivers()
{
    ensureFaces();
    const float m = medianEdgeLength();
    const float limit = (4.0f * m) * (4.0f * m);
    std::vector<bool> mask(faces.size(), false);
    bool any = false;
    for (std::size_t i = 0; i < faces.size(); ++i)
    {
        const point &p0 = vertices[std::size_t(faces[i][0])], &p1 = vertices[std::size_t(faces[i][1])],
                    &p2 = vertices[std::size_t(faces[i][2])];
        const float a = squaredDistance(p0, p1), b = squaredDistance(p1, p2), c = squaredDistance(p2, p0);
        if (a < limit && b < limit && c < limit)
            continue;
        const float s = std::min(a, std::min(b, c));
        const float t = a + b + c - 2.0f * s;
        mask[i] = t * t * s / (4.0f * a * b * c) >= 0.85f;
        any = any || mask[i];
    }
    if (any)
        removeMarkedFaces(mask);
}

void triangleWorkMesh::removeMarkedFaces(const std::vector<bool>& mask)
{
    const bool facesWereEmpty = faces.empty(), hadStrips = !strips.empty();
    ensureFaces();
    if (faces.empty())
        return;
    strips.clear();
    clearDerived();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < faces.size(); ++i)
        if (i >= mask.size() || !mask[i])
            faces[kept++] = faces[i];
    if (kept == faces.size())
        return;
    faces.resize(kept);
    if (hadStrips)
        buildStrips();
    if (facesWereEmpty)
        faces.clear();
    boundingSphere.valid = false;
}

void triangleWorkMesh::computeFaceFaceAdjacency()
{
    if (!acrossEdge.empty())
        return;
    computeAdjacentFaces();
    acrossEdge.assign(faces.size(), {{-1, -1, -1}});
    for (std::size_t i = 0; i < faces.size(); ++i)
        for (int e = 0; e < 3; ++e)
        {
            if (acrossEdge[i][e] != -1)
                continue;
            const std::int32_t g = faces[i][(e + 1) % 3], f = faces[i][(e + 2) % 3];
            const std::vector<std::int32_t>& aroundF = adjacentFaces[std::size_t(f)];
            for (std::int32_t o : adjacentFaces[std::size_t(g)])
            {
                if (std::size_t(o) == i || std::find(aroundF.begin(), aroundF.end(), o) == aroundF.end())
                    continue;
                const face& other = faces[std::size_t(o)];
                const int k = other[0] == g ? 0 : other[1] == g ? 1 : 2;
                if (other[(k + 2) % 3] != f)
                    continue;
                acrossEdge[i][e] = o;
                acrossEdge[std::size_t(o)][(k + 1) % 3] = std::int32_t(i);
                break;
            }
        }
}

void triangleWorkMesh::loadFromArrays(const std::vector<point>& positions, const std::vector<std::uint32_t>& indices)
{
    vertices = positions;
    faces.clear();
    faces.reserve(indices.size() / 3);
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3)
        faces.push_back({{std::int32_t(indices[i]), std::int32_t(indices[i + 1]), std::int32_t(indices[i + 2])}});
    clearDerived();
}

void triangleWorkMesh::storeToArrays(std::vector<point>& positions, std::vector<std::uint32_t>& indices) const
{
    positions = vertices;
    indices.clear();
    indices.reserve(faces.size() * 3);
    for (const face& f : faces)
        for (int k = 0; k < 3; ++k)
            indices.push_back(std::uint32_t(f[k]));
}

void triangleWorkMesh::loadPositionsAndFaces(const meshInterface& source)
{
    vertices.resize(source.vn());
    for (unsigned v = 0; v < source.vn(); ++v)
        vertices[v] = source.vPos(v);
    faces.clear();
    const unsigned vn = source.vn();
    for (unsigned f = 0; f < source.fn(); ++f)
    {
        if (source.isFaceDeleted(f))
            continue;
        const unsigned a = source.fV(f, 0), b = source.fV(f, 1), c = source.fV(f, 2);
        // As in the loaders: a face naming a vertex that does not exist is left out.
        if (a < vn && b < vn && c < vn)
            faces.push_back({{std::int32_t(a), std::int32_t(b), std::int32_t(c)}});
    }
    clearDerived();
}

bool triangleWorkMesh::writeToMeshInterface(meshInterface* target, unsigned firstSelected) const
{
    return writeToMeshInterface(target, firstSelected, {}, {});
}

bool triangleWorkMesh::writeToMeshInterface(meshInterface* target, unsigned firstSelected,
                                            const std::vector<point>& moreVertices,
                                            const std::vector<face>& moreFaces) const
{
    if (!target)
        return false;
    const unsigned vn = unsigned(vertices.size() + moreVertices.size()),
                   fn = unsigned(faces.size() + moreFaces.size());
    target->clearForRewrite(vn, fn);
    target->deselectAllFaces();
    target->deselectAllVertices();
    target->vertexReserve(vn);
    target->vertexNormalResize(vn);
    target->resizeVertFlags(vn);
    target->facesReserve(fn);
    target->resizeFvData(fn);
    target->resizeFaceFlags(fn);
    for (const std::vector<point>* list : {&vertices, &moreVertices})
        for (const point& p : *list)
            target->addVertex(p.x, p.y, p.z);
    unsigned i = 0;
    for (const std::vector<face>* list : {&faces, &moreFaces})
        for (const face& f : *list)
        {
            const bool selected = i++ >= firstSelected;
            if (f[0] == f[1] || f[1] == f[2] || f[0] == f[2])
                continue;
            target->addTriFace(unsigned(f[0]), unsigned(f[1]), unsigned(f[2]));
            if (selected)
                target->selectFace(target->fn() - 1);
        }
    return true;
}

} // namespace ALGO
} // namespace MESH
} // namespace RIR
