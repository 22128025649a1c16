#include "app/bases/baseSolid.h"

#include "engine/editing/modifiers/meshEditingUtils.h"
#include "engine/mesh/editMesh.h"

#include <cmath>

namespace RIR
{
namespace ORTHOENGINE
{

using MATH::point3;
using MESH::editMesh;

namespace
{

constexpr float RIM_SPACING = 0.2f;
// Rim points nearer than this in the base plane count as one above the other.
constexpr float RIM_STACKED = 0.01f;
// The wall's first and last rings and the end plate's first ring sit this far in from their edge.
constexpr float BAND_INSET = 0.3f;
// The wall minus this much is cut into wallBands bands, the end plate radius into plateBands.
constexpr float WALL_MARGIN = 0.6f;
constexpr unsigned WALL_BANDS = 10;
constexpr unsigned PLATE_BANDS = 5;

void rebuildAdjacency(editMesh& mesh)
{
    mesh.computeEVEF();
    mesh.computeVE(true);
    mesh.checkMeshState();
}

std::vector<unsigned> cornersOf(const editMesh& mesh, unsigned f)
{
    std::vector<unsigned> ids(mesh.F2VNUM(f));
    for (unsigned k = 0; k < ids.size(); ++k)
        ids[k] = mesh.F2V(f, k);
    return ids;
}

// One more ring under the selected face f, its corners then placed at base[j] + dir[j] * offset[j].
void extrudeTo(editMesh& mesh, unsigned f, const std::vector<point3<float>>& base,
               const std::vector<point3<float>>& dir, const std::vector<float>& offset)
{
    mesh.extrudeFaces();
    rebuildAdjacency(mesh);
    for (unsigned j = 0; j < base.size(); ++j)
        mesh.vPos(mesh.F2V(f, j)) = base[j] + dir[j] * offset[j];
}

std::vector<float> scaled(const std::vector<float>& widths, float factor, float add)
{
    std::vector<float> out(widths.size());
    for (size_t j = 0; j < widths.size(); ++j)
        out[j] = widths[j] * factor + add;
    return out;
}

} // namespace

void resampleBaseRim(const std::vector<point3<float>>& points, std::vector<point3<float>>& rim)
{
    rim.clear();
    const size_t n = points.size();
    // The wall and end plate rings run from each rim point straight to the cap plane, so two rim points
    // (nearly) above one another would meet there: of such a pair only the first is kept.
    auto keep = [&rim](const point3<float>& p)
    {
        if (rim.empty() || std::hypot(p.x - rim.back().x, p.y - rim.back().y) >= RIM_STACKED)
            rim.push_back(p);
    };
    for (size_t i = 0; i < n; ++i)
    {
        const point3<float>& a = points[i];
        const point3<float> side = points[(i + 1) % n] - a;
        const float length = side.length();
        keep(a);
        const int k = int(length / RIM_SPACING - 1.0f);
        if (k <= 0)
            continue;
        const point3<float> u = side / length;
        const float h = length / float(k + 1);
        for (int j = 1; j <= k; ++j)
            keep(a + u * (h * float(j)));
    }
}

bool buildBaseSolid(MESH::EDITING::editMeshNode& shapeNode, MESH::EDITING::editMeshNode& solidNode)
{
    editMesh& shape = shapeNode.getEditMesh();
    if (shape.fn() == 0 || shape.F2VNUM(shape.fn() - 1) == 0)
        return false;
    const float zCap = shape.vPos(shape.F2V(shape.fn() - 1, 0)).z;

    shape.removeDuplicateVertices();
    shape.computeEdges(false);
    shape.computeVE(true);
    shape.checkMeshState();
    shape.selectAllFaces();
    std::vector<unsigned> loop;
    MESH::EDITING::UTILS::getVertLoopBoundary(shapeNode, loop);
    shape.deselectAllFaces();
    if (loop.size() < 3)
        return false;
    std::vector<point3<float>> border;
    for (unsigned v : loop)
        border.push_back(shape.vPos(v));
    std::vector<point3<float>> rim;
    resampleBaseRim(border, rim);
    const unsigned m = unsigned(rim.size());

    editMesh& mesh = solidNode.getEditMesh();
    mesh.clear();
    mesh.allocateVertexArray(m);
    std::vector<unsigned> ids(m);
    for (unsigned j = 0; j < m; ++j)
    {
        mesh.addVertex(rim[j]);
        ids[j] = j;
    }
    mesh.addPolyFace(ids, true);
    rebuildAdjacency(mesh);
    mesh.deselectAllFaces();
    const unsigned top = 0;
    mesh.selectFace(top);

    // The wall runs towards the cap plane from each rim point, so one routine serves the lower base
    // (cap below) and the upper one (cap above).
    std::vector<point3<float>> wallDir(m);
    std::vector<float> wallWidth(m);
    for (unsigned j = 0; j < m; ++j)
    {
        const float dz = zCap - rim[j].z;
        wallDir[j] = point3<float>(0, 0, dz > 0 ? 1.0f : (dz < 0 ? -1.0f : 0.0f));
        wallWidth[j] = (std::fabs(dz) - WALL_MARGIN) / float(WALL_BANDS);
    }
    mesh.extrudeFaces();
    rebuildAdjacency(mesh);
    extrudeTo(mesh, top, rim, wallDir, std::vector<float>(m, BAND_INSET));
    for (unsigned o = 1; o <= WALL_BANDS; ++o)
        extrudeTo(mesh, top, rim, wallDir, scaled(wallWidth, float(o), 0.0f));
    extrudeTo(mesh, top, rim, wallDir, scaled(wallWidth, float(WALL_BANDS), BAND_INSET));

    const std::vector<unsigned> capCorners = cornersOf(mesh, top);
    mesh.deleteFace(top);
    mesh.addPolyFace(capCorners, true);
    const unsigned plate = mesh.fn() - 1;
    rebuildAdjacency(mesh);
    std::vector<point3<float>> q(m);
    point3<float> centre(0, 0, 0);
    for (unsigned j = 0; j < m; ++j)
    {
        q[j] = mesh.vPos(capCorners[j]);
        centre = centre + q[j];
    }
    centre = centre / float(m);

    mesh.deselectAllFaces();
    mesh.selectFace(plate);
    std::vector<point3<float>> plateDir(m);
    std::vector<float> plateWidth(m);
    for (unsigned j = 0; j < m; ++j)
    {
        const point3<float> toCentre = centre - q[j];
        const float d = toCentre.length();
        plateDir[j] = d > 0.0f ? toCentre / d : point3<float>(0, 0, 0);
        plateWidth[j] = (d - BAND_INSET) / float(PLATE_BANDS);
    }
    extrudeTo(mesh, plate, q, plateDir, std::vector<float>(m, BAND_INSET));
    for (unsigned d = 1; d < PLATE_BANDS; ++d)
        extrudeTo(mesh, plate, q, plateDir, scaled(plateWidth, float(d), BAND_INSET));

    // The centre vertex waits for the join, which closes the plate around it.
    point3<float> low = mesh.vPos(mesh.F2V(plate, 0)), high = low;
    for (unsigned v : cornersOf(mesh, plate))
    {
        const point3<float>& p = mesh.vPos(v);
        low = point3<float>(std::fmin(low.x, p.x), std::fmin(low.y, p.y), std::fmin(low.z, p.z));
        high = point3<float>(std::fmax(high.x, p.x), std::fmax(high.y, p.y), std::fmax(high.z, p.z));
    }
    mesh.addVertex((low + high) * 0.5f);
    mesh.expandFaceArray(m);
    mesh.expandFVArray(3 * m);

    mesh.reverseFaceOrder();
    mesh.deselectAllFaces();
    rebuildAdjacency(mesh);
    return true;
}

} // namespace ORTHOENGINE
} // namespace RIR
