#include "engine/editing/modifiers/meshPointLists.h"

#include "engine/io/safeFile.h"
#include "engine/meshnode/editMeshNode.h"

#include <cmath>
#include <limits>

namespace RIR
{
namespace MESH
{
namespace EDITING
{
namespace UTILS
{

using P3 = MATH::point3<float>;

void genExtrudedVolume(const std::vector<P3>& points, editMeshNode& node, const P3& direction, float length,
                       std::vector<unsigned>& faceTags)
{
    const unsigned n = unsigned(points.size());
    const float size = std::sqrt(direction[0] * direction[0] + direction[1] * direction[1] +
                                 direction[2] * direction[2]);
    P3 offset(0, 0, 0);
    if (size > 0)
        offset = P3(direction[0] / size * length, direction[1] / size * length, direction[2] / size * length);

    faceTags.clear();
    faceTags.reserve(4 * n);
    P3 centroid(std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
                std::numeric_limits<float>::max());
    if (n > 0)
    {
        centroid = P3(0, 0, 0);
        for (const P3& p : points)
            centroid += p;
        centroid = P3(centroid[0] / float(n), centroid[1] / float(n), centroid[2] / float(n));
    }

    editMesh& mesh = node.getEditMesh();
    mesh.expandVertexArray(3 * n + 2);
    mesh.expandFaceArray(6 * n);
    mesh.expandFVArray(18 * n);

    std::vector<unsigned> ring[3];
    for (int j = 0; j < 3; ++j)
    {
        const float sign = float(j - 1);
        const P3 shift(offset[0] * sign, offset[1] * sign, offset[2] * sign);
        const bool cap = j != 1;
        const unsigned centre = node.vn();
        if (cap)
            node.addVertex(centroid + shift);
        for (const P3& p : points)
            ring[j].push_back(node.addVertex(p + shift));
        if (!cap)
            continue;
        for (unsigned k = 0; k < n; ++k)
        {
            node.addTriFace(centre, centre + 1 + k, centre + 1 + (k + 1) % n);
            faceTags.push_back(centre);
        }
    }
    for (int band = 0; band < 2; ++band)
    {
        const std::vector<unsigned>& a = ring[band];
        const std::vector<unsigned>& b = ring[band + 1];
        for (unsigned k = 0; k < n; ++k)
        {
            const unsigned k1 = (k + 1) % n;
            node.addTriFace(a[k], a[k1], b[k1]);
            node.addTriFace(a[k], b[k1], b[k]);
            faceTags.push_back(ring[1][k]);
            faceTags.push_back(ring[1][k]);
        }
    }
    mesh.checkMeshState();
}

void genExtrudedVolume(const std::vector<P3>& points, editMeshNode& node, const P3& direction, float length)
{
    std::vector<unsigned> tags;
    genExtrudedVolume(points, node, direction, length, tags);
}

namespace
{

template <class Read>
void copyOut(const editMeshNode& node, std::vector<P3>& out, Read read)
{
    out.clear();
    out.reserve(node.vn());
    for (unsigned v = 0; v < node.vn(); ++v)
        out.push_back(read(v));
}

template <class Read>
void copyOut(const editMeshNode& node, const std::vector<unsigned>& ids, std::vector<P3>& out, Read read)
{
    out.clear();
    out.reserve(ids.size());
    for (unsigned v : ids)
        out.push_back(v < node.vn() ? read(v) : P3(0, 0, 0));
}

template <class Write> void copyIn(editMeshNode& node, const std::vector<P3>& values, Write write)
{
    if (values.size() < node.vn())
        return;
    for (unsigned v = 0; v < node.vn(); ++v)
        write(v) = values[v];
}

template <class Write>
void copyIn(editMeshNode& node, const std::vector<unsigned>& ids, const std::vector<P3>& values, Write write)
{
    if (values.size() < ids.size())
        return;
    for (unsigned v : ids)
        if (v >= node.vn())
            return;
    for (std::size_t k = 0; k < ids.size(); ++k)
        write(ids[k]) = values[k];
}

} // namespace

void getMeshVertexPositions(const editMeshNode& node, std::vector<P3>& points)
{
    copyOut(node, points, [&](unsigned v) { return node.vPos(v); });
}

void getMeshVertexPositions(const editMeshNode& node, const std::vector<unsigned>& ids, std::vector<P3>& points)
{
    copyOut(node, ids, points, [&](unsigned v) { return node.vPos(v); });
}

void getMeshVertexNormals(const editMeshNode& node, std::vector<P3>& normals)
{
    copyOut(node, normals, [&](unsigned v) { return node.vNor(v); });
}

void getMeshVertexNormals(const editMeshNode& node, const std::vector<unsigned>& ids, std::vector<P3>& normals)
{
    copyOut(node, ids, normals, [&](unsigned v) { return node.vNor(v); });
}

void setMeshVertexPositions(editMeshNode& node, const std::vector<P3>& points)
{
    copyIn(node, points, [&](unsigned v) -> P3& { return node.vPos(v); });
}

void setMeshVertexPositions(editMeshNode& node, const std::vector<unsigned>& ids, const std::vector<P3>& points)
{
    copyIn(node, ids, points, [&](unsigned v) -> P3& { return node.vPos(v); });
}

void setMeshVertexNormals(editMeshNode& node, const std::vector<P3>& normals)
{
    copyIn(node, normals, [&](unsigned v) -> P3& { return node.vNor(v); });
}

void setMeshVertexNormals(editMeshNode& node, const std::vector<unsigned>& ids, const std::vector<P3>& normals)
{
    copyIn(node, ids, normals, [&](unsigned v) -> P3& { return node.vNor(v); });
}

bool savePolyhedron(const std::vector<P3>& points, std::stringstream& out)
{
    out.clear();
    for (const P3& p : points)
        out << "v " << p[0] << " " << p[1] << " " << p[2] << "\n";
    out << "f";
    for (std::size_t i = 1; i <= points.size(); ++i)
        out << " " << i;
    out << "\n";
    return true;
}

bool savePolyhedron(const std::vector<P3>& points, const std::string& path)
{
    std::stringstream text;
    savePolyhedron(points, text);
    const std::string content = text.str();
    return IO::saveFileSafely(path, content.data(), content.size());
}

} // namespace UTILS
} // namespace EDITING
} // namespace MESH
} // namespace RIR
