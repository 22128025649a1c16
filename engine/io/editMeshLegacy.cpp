// The older binary mesh file: positions and polygons only, little-endian, no magic.
//
//   V (i32) | V x (x, y, z) floats | F (i32) | F x (n (u32), n vertex ids (u32))
#include "engine/mesh/editMesh.h"

#include "engine/io/byteOrder.h"
#include "engine/io/meshFileSteps.h"

#include <iostream>

namespace RIR
{
namespace MESH
{

bool editMesh::writeMesh(std::vector<char>& bytes, bool all) const
{
    const unsigned nv = vn();
    // New numbers of the vertices written; all of them keep theirs.
    std::vector<unsigned> newId;
    unsigned written = nv;
    if (!all)
    {
        newId.assign(nv, invalidIndex);
        for (unsigned f = 0; f < fn(); ++f)
            for (unsigned k = 0; !isFaceDeleted(f) && k < F2VNUM(f); ++k)
                if (F2V(f, k) < nv)
                    newId[F2V(f, k)] = 0;
        written = 0;
        for (unsigned v = 0; v < nv; ++v)
            if (newId[v] == 0)
                newId[v] = written++;
    }
    // A written face naming a vertex that is not there would make a file nobody can read.
    unsigned liveFaces = 0;
    for (unsigned f = 0; f < fn(); ++f)
    {
        if (!all && isFaceDeleted(f))
            continue;
        ++liveFaces;
        for (unsigned k = 0; k < F2VNUM(f); ++k)
            if (F2V(f, k) >= nv)
                return false;
    }

    IO::byteWriter out(bytes);
    out.i32(std::int32_t(written));
    for (unsigned v = 0; v < nv; ++v)
        if (all || newId[v] != invalidIndex)
        {
            out.f32(verts[v].position.x);
            out.f32(verts[v].position.y);
            out.f32(verts[v].position.z);
        }
    out.i32(std::int32_t(liveFaces));
    for (unsigned f = 0; f < fn(); ++f)
    {
        if (!all && isFaceDeleted(f))
            continue;
        out.u32(F2VNUM(f));
        for (unsigned k = 0; k < F2VNUM(f); ++k)
            out.u32(all ? F2V(f, k) : newId[F2V(f, k)]);
    }
    return true;
}

bool editMesh::readMesh(const char* data, std::uint32_t length, std::int32_t& position)
{
    if (!data || position < 0 || std::uint32_t(position) > length)
        return false;
    // Checking pass: every count and id fits the data and the vertices.
    IO::byteReader in(data, length, size_t(position));
    size_t nv = 0, nf = 0;
    if (!in.count32(12, nv))
        return false;
    const size_t positions = in.position();
    in.skip(12 * nv);
    if (!in.count32(4, nf))
        return false;
    const size_t faceData = in.position();
    size_t cornerTotal = 0;
    for (size_t f = 0; f < nf; ++f)
    {
        std::uint32_t n;
        if (!in.u32(n) || !in.has(n, 4))
            return false;
        for (std::uint32_t k = 0; k < n; ++k)
        {
            std::uint32_t id;
            if (!in.u32(id) || id >= nv)
                return false;
        }
        cornerTotal += n;
    }
    position = std::int32_t(in.position());

    // Applying pass.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(data) + positions;
    verts.resize(nv, vert{});
    for (size_t v = 0; v < nv; ++v, p += 12)
        verts[v].position(IO::loadF32LE(p), IO::loadF32LE(p + 4), IO::loadF32LE(p + 8));
    p = reinterpret_cast<const unsigned char*>(data) + faceData;
    faces.resize(nf, face{});
    corners.assign(cornerTotal, faceWEdgeRecord{});
    std::uint32_t first = 0;
    for (size_t f = 0; f < nf; ++f)
    {
        const std::uint32_t n = IO::loadU32LE(p);
        p += 4;
        faces[f].cornerCount = n;
        faces[f].firstCorner = first;
        for (std::uint32_t k = 0; k < n; ++k, p += 4)
            corners[first + k] = faceWEdgeRecord{std::uint32_t(f), IO::loadU32LE(p), 0, 0, 0};
        first += n;
    }
    afterRawLoad();

    SYSTEM::timer clock;
    computeEVEF();
    std::cout << " editMesh::readMesh::computeEdges done in " << clock.elapsed() << " msecs" << std::endl;
    computeVE(true);
    computeNormalizedFaceNormals();
    computeNormalizedVertexNormals();
    return true;
}

bool editMesh::save(const char* path, bool all)
{
    SYSTEM::timer clock;
    std::vector<char> bytes;
    return writeMesh(bytes, all) && IO::detail::saveMeshImage(path, bytes, clock);
}

bool editMesh::load(const char* path)
{
    return IO::detail::loadMeshImage(*this, path,
                                     [&](const char* data, std::uint32_t length)
                                     {
                                         std::int32_t position = 0;
                                         return readMesh(data, length, position);
                                     });
}

} // namespace MESH
} // namespace RIR
