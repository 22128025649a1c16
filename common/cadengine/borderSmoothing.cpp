#include "common/cadengine/borderSmoothing.h"

#include "engine/algo/measurementDistance.h"
#include "engine/mesh/editMesh.h"
#include "engine/meshnode/editMeshNode.h"

#include <algorithm>
#include <cfloat>
#include <cstdint>

namespace RIR
{
namespace CADENGINE
{

using MATH::point3;

void refineBorderToStitch(const std::vector<point3<float>>& outline, float maxLength,
                          std::vector<point3<float>>& refined)
{
    refined = outline;
    const float limit = maxLength * maxLength;
    bool inserted = true;
    while (inserted)
    {
        inserted = false;
        const size_t n = refined.size();
        std::vector<point3<float>> next;
        next.reserve(2 * n);
        for (size_t i = 0; i < n; ++i)
        {
            const point3<float>& a = refined[i];
            const point3<float>& b = refined[(i + 1) % n];
            next.push_back(a);
            if ((b - a).squaredLength() > limit)
            {
                next.push_back((a + b) * 0.5f);
                inserted = true;
            }
        }
        refined.swap(next);
    }
}

void smoothSelectedVert(MESH::editMesh& mesh, unsigned passes)
{
    std::vector<unsigned> vertices, edges;
    std::vector<unsigned char> marked(mesh.en(), 0);
    for (unsigned v = 0; v < mesh.vn(); ++v)
    {
        if (mesh.isVertDeleted(v) || !mesh.isVertSelected(v))
            continue;
        vertices.push_back(v);
        for (unsigned k = 0; k < mesh.V2ENUM(v); ++k)
        {
            const unsigned e = mesh.V2E(v, k);
            if (mesh.isEdgeValid(e) && !mesh.isEdgeDeleted(e) && !marked[e])
            {
                marked[e] = 1;
                edges.push_back(e);
            }
        }
    }
    if (vertices.empty() || passes == 0)
        return;
    std::sort(edges.begin(), edges.end());
    std::vector<point3<float>> sums;
    std::vector<unsigned> counts;
    std::vector<unsigned char> pins;
    mesh.smooth(edges, vertices, sums, counts, pins, true, passes);
}

void relaxStitchedBorder(const MESH::EDITING::editMeshNode& reference, std::vector<unsigned>& seam,
                         MESH::EDITING::editMeshNode& node, const std::vector<unsigned>& kept, unsigned rings)
{
    MESH::editMesh& mesh = node.getEditMesh();
    mesh.computeEdges(false);
    mesh.computeVE(true);
    node.deselectAllVertices();
    mesh.checkMeshState();
    std::vector<point3<float>> saved(seam.size());
    for (size_t i = 0; i < seam.size(); ++i)
        if (seam[i] < mesh.vn())
        {
            mesh.selectVert(seam[i]);
            saved[i] = mesh.vPos(seam[i]);
        }
    for (unsigned r = 0; r < rings; ++r)
        mesh.selectVertexOneRing();
    for (unsigned v : kept)
        if (mesh.isVertexValid(v))
            mesh.deselectVert(v);
    for (unsigned v : seam)
        if (v < mesh.vn())
            mesh.deselectVert(v);

    smoothSelectedVert(mesh, 100);
    mesh.computeNormalizedNormals();
    if (mesh.getSelVn() > 0)
    {
        // Only the selected vertices move, so only they are looked up.
        std::vector<unsigned> band;
        std::vector<point3<float>> points;
        for (unsigned v = 0; v < mesh.vn(); ++v)
            if (mesh.isVertSelected(v))
            {
                band.push_back(v);
                points.push_back(mesh.vPos(v));
            }
        std::vector<point3<float>> closest;
        std::vector<std::uint32_t> faces;
        MESH::ALGO::MEASUREMENT::distance::computeClosestPoints(points, &reference, FLT_MAX, closest, faces, nullptr);
        for (std::size_t i = 0; i < band.size() && i < closest.size(); ++i)
            mesh.vPos(band[i]) = closest[i];
    }
    for (size_t i = 0; i < seam.size(); ++i)
        if (seam[i] < mesh.vn())
            mesh.vPos(seam[i]) = saved[i];
}

void relaxStitchedBorder(const MESH::EDITING::editMeshNode& reference, std::vector<unsigned>& seam,
                         MESH::EDITING::editMeshNode& node)
{
    relaxStitchedBorder(reference, seam, node, {}, 5);
}

} // namespace CADENGINE
} // namespace RIR
