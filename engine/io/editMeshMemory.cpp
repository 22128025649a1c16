// Raw forms of the mesh that are not exchange formats: the internal arrays moved out to files
// and back, the blob of a face region kept for undo, and a text listing for debugging.
//
// Region blob, little-endian:
//   V (u32) | V x (id u32, x y z floats, flag byte) | F (u32) | N corners (u32) |
//   F x (face id u32, n (u8), n vertex ids u32, flag byte)
#include "engine/mesh/editMesh.h"

#include "engine/io/byteOrder.h"
#include "engine/io/fileBlock.h"
#include "engine/io/safeFile.h"

#include <iostream>
#include <locale>
#include <sstream>

namespace RIR
{
namespace MESH
{

namespace
{

constexpr unsigned MAX_BLOB_CORNERS = 255;

// ---------------------------------------------------------------- records, field by field

void putPoint(IO::byteWriter& out, const MATH::point3<float>& p)
{
    out.f32(p.x);
    out.f32(p.y);
    out.f32(p.z);
}

MATH::point3<float> getPoint(const unsigned char* p)
{
    return MATH::point3<float>(IO::loadF32LE(p), IO::loadF32LE(p + 4), IO::loadF32LE(p + 8));
}

void put(IO::byteWriter& out, const editMesh::vert& v)
{
    putPoint(out, v.normal);
    putPoint(out, v.position);
    out.u8(v.col.r);
    out.u8(v.col.g);
    out.u8(v.col.b);
    out.u8(v.col.a);
    out.u32(v.veFirst);
    out.u32(v.veCount);
}
void get(const unsigned char* p, editMesh::vert& v)
{
    v.normal = getPoint(p);
    v.position = getPoint(p + 12);
    v.col = CORE::color(p[24], p[25], p[26], p[27]);
    v.veFirst = IO::loadU32LE(p + 28);
    v.veCount = IO::loadU32LE(p + 32);
}

void put(IO::byteWriter& out, const editMesh::face& f)
{
    putPoint(out, f.normal);
    out.u32(f.firstCorner);
    out.u32(f.cornerCount);
    out.u16(f.chunkId);
    out.u16(f.reserved16);
}
void get(const unsigned char* p, editMesh::face& f)
{
    f.normal = getPoint(p);
    f.firstCorner = IO::loadU32LE(p + 12);
    f.cornerCount = IO::loadU32LE(p + 16);
    f.chunkId = IO::loadU16LE(p + 20);
    f.reserved16 = IO::loadU16LE(p + 22);
}

void put(IO::byteWriter& out, const editMesh::edge& e)
{
    out.u32(e.v[0]);
    out.u32(e.v[1]);
    out.u32(e.efPacked);
}
void get(const unsigned char* p, editMesh::edge& e)
{
    e.v[0] = IO::loadU32LE(p);
    e.v[1] = IO::loadU32LE(p + 4);
    e.efPacked = IO::loadU32LE(p + 8);
}

void put(IO::byteWriter& out, const editMesh::faceWEdgeRecord& c)
{
    out.u32(c.face);
    out.u32(c.vertex);
    out.u32(c.reserved32);
    out.u16(c.chunkSlot);
    out.u16(c.reserved16);
}
void get(const unsigned char* p, editMesh::faceWEdgeRecord& c)
{
    c.face = IO::loadU32LE(p);
    c.vertex = IO::loadU32LE(p + 4);
    c.reserved32 = IO::loadU32LE(p + 8);
    c.chunkSlot = IO::loadU16LE(p + 12);
    c.reserved16 = IO::loadU16LE(p + 14);
}

void put(IO::byteWriter& out, std::uint32_t u)
{
    out.u32(u);
}
void get(const unsigned char* p, std::uint32_t& u)
{
    u = IO::loadU32LE(p);
}

void put(IO::byteWriter& out, const editMesh::edgeFaceRecord& r)
{
    out.u32(r.packed);
}
void get(const unsigned char* p, editMesh::edgeFaceRecord& r)
{
    r.packed = IO::loadU32LE(p);
}

// ---------------------------------------------------------------- one array per file

// Writes the count and the records; the array is released only once its file is complete.
template <class R> bool moveOut(std::vector<R>& records, const std::string& path)
{
    std::vector<char> bytes;
    bytes.reserve(4 + records.size() * sizeof(R));
    IO::byteWriter out(bytes);
    out.i32(std::int32_t(records.size()));
    for (const R& r : records)
        put(out, r);
    if (!IO::saveFileSafely(path, bytes.data(), bytes.size()))
        return false;
    std::vector<R>().swap(records);
    return true;
}

// Replaces the array with the file's records; false, the array unchanged, when the file cannot
// be read or holds fewer records than its count.
template <class R> bool moveIn(std::vector<R>& records, const std::string& path)
{
    IO::detail::fileBlock file;
    if (!file.read(path))
        return false;
    IO::byteReader in(file.bytes(), file.size());
    size_t count = 0;
    if (!in.count32(sizeof(R), count))
        return false;
    std::vector<R> read(count);
    for (size_t i = 0; i < count; ++i)
        get(file.bytes() + 4 + i * sizeof(R), read[i]);
    records.swap(read);
    return true;
}

} // namespace

void editMesh::serialize(const char* basePath)
{
    if (!basePath)
        return;
    const std::string base = basePath;
    const bool moved = moveOut(verts, base + ".vert");
    const bool all = moved && moveOut(faces, base + ".face") && moveOut(edges, base + ".edge") &&
                     moveOut(corners, base + ".wedge") && moveOut(vertEdges, base + ".ve") &&
                     moveOut(edgeFaces, base + ".ef");
    (void)all;
    if (moved)
        invalidateAllRenderFlags();
}

void editMesh::deserialize(const char* basePath)
{
    if (!basePath)
        return;
    const std::string base = basePath;
    (void)(moveIn(verts, base + ".vert") && moveIn(faces, base + ".face") && moveIn(edges, base + ".edge") &&
           moveIn(corners, base + ".wedge") && moveIn(vertEdges, base + ".ve") &&
           moveIn(edgeFaces, base + ".ef"));
}

// ---------------------------------------------------------------- region blob

unsigned editMesh::getMemorySpaceRequirementsForSavingSelectedRegion() const
{
    return 12 + 17 * selVn + 6 * selFn + 4 * selFvn;
}

unsigned
editMesh::getMemorySpaceRequirementsForSavingSelectedRegion(const std::vector<unsigned>& faceList) const
{
    std::vector<bool> used(vn(), false);
    std::uint64_t vertices = 0, cornerTotal = 0;
    for (unsigned f : faceList)
    {
        if (f >= fn())
            continue;
        cornerTotal += F2VNUM(f);
        for (unsigned k = 0; k < F2VNUM(f); ++k)
        {
            const unsigned v = F2V(f, k);
            if (v < vn() && !used[v])
            {
                used[v] = true;
                ++vertices;
            }
        }
    }
    return unsigned(12 + 17 * vertices + 6 * std::uint64_t(faceList.size()) + 4 * cornerTotal);
}

unsigned editMesh::saveSelectedRegionInMemory(std::vector<char>& blob, std::uint32_t& size)
{
    std::vector<unsigned> chosen;
    chosen.reserve(selFn);
    for (unsigned f = 0; f < fn(); ++f)
        if (isFaceSelected(f))
            chosen.push_back(f);
    return saveSelectedRegionInMemory(chosen, blob, size);
}

// Writes nothing (0) when a face is not there, names a vertex that is not there, or has more
// corners than the one-byte count holds: such a blob could not be read back.
unsigned editMesh::saveSelectedRegionInMemory(const std::vector<unsigned>& faceList, std::vector<char>& blob,
                                              std::uint32_t& size)
{
    size = 0;
    std::vector<bool> used(vn(), false);
    std::uint64_t cornerTotal = 0;
    for (unsigned f : faceList)
    {
        if (f >= fn() || F2VNUM(f) > MAX_BLOB_CORNERS)
            return 0;
        for (unsigned k = 0; k < F2VNUM(f); ++k)
        {
            if (F2V(f, k) >= vn())
                return 0;
            used[F2V(f, k)] = true;
        }
        cornerTotal += F2VNUM(f);
    }
    std::vector<char> bytes;
    IO::byteWriter out(bytes);
    out.u32(0);
    std::uint32_t vertices = 0;
    for (unsigned v = 0; v < vn(); ++v)
        if (used[v])
        {
            out.u32(v);
            putPoint(out, verts[v].position);
            out.u8(vertFlag(v) & static_cast<unsigned char>(~VERT_TEMP));
            ++vertices;
        }
    IO::storeU32LE(reinterpret_cast<unsigned char*>(bytes.data()), vertices);
    out.u32(std::uint32_t(faceList.size()));
    out.u32(std::uint32_t(cornerTotal));
    for (unsigned f : faceList)
    {
        out.u32(f);
        out.u8(static_cast<std::uint8_t>(F2VNUM(f)));
        for (unsigned k = 0; k < F2VNUM(f); ++k)
            out.u32(F2V(f, k));
        out.u8(faceFlag(f));
    }
    // The caller sized the vector; a size taken from stale selection counters is grown.
    if (blob.size() < bytes.size())
        blob.resize(bytes.size());
    std::copy(bytes.begin(), bytes.end(), blob.begin());
    size = std::uint32_t(bytes.size());
    return size;
}

// Checks the whole blob against itself and the mesh first; reads nothing (0) when an id or a
// count does not fit.
unsigned editMesh::loadRegionFromMemory(std::vector<char>& blob, std::uint32_t& size)
{
    size = 0;
    IO::byteReader in(blob.data(), blob.size());
    std::uint32_t vertices = 0, faceCount = 0, cornerTotal = 0;
    if (!in.u32(vertices) || !in.has(vertices, 17))
        return 0;
    const size_t vertexEntries = in.position();
    for (std::uint32_t i = 0; i < vertices; ++i)
    {
        std::uint32_t v;
        if (!in.u32(v) || !in.skip(13) || v >= vn())
            return 0;
    }
    if (!in.u32(faceCount) || !in.u32(cornerTotal) || !in.has(faceCount, 6))
        return 0;
    const size_t faceEntries = in.position();
    std::uint64_t sum = 0;
    for (std::uint32_t i = 0; i < faceCount; ++i)
    {
        std::uint32_t f, v = 0;
        std::uint8_t n;
        if (!in.u32(f) || !in.u8(n) || !in.has(n, 4) || f >= fn())
            return 0;
        for (unsigned k = 0; k < n; ++k)
        {
            if (!in.u32(v) || v >= vn())
                return 0;
        }
        if (!in.skip(1))
            return 0;
        sum += n;
    }
    if (sum != cornerTotal)
        return 0;
    const size_t read = in.position();

    checkMeshState();
    const unsigned char* p = reinterpret_cast<const unsigned char*>(blob.data()) + vertexEntries;
    for (std::uint32_t i = 0; i < vertices; ++i, p += 17)
    {
        const std::uint32_t v = IO::loadU32LE(p);
        verts[v].position = getPoint(p + 4);
        vFlags[v] = p[16];
    }
    // Faces that grew get new records at the end of the corner list.
    std::uint64_t expected = 0, performed = 0;
    p = reinterpret_cast<const unsigned char*>(blob.data()) + faceEntries;
    for (std::uint32_t i = 0; i < faceCount; ++i)
    {
        const unsigned n = p[4];
        if (faces[IO::loadU32LE(p)].cornerCount < n)
            expected += n;
        p += 6 + 4 * n;
    }
    corners.reserve(corners.size() + expected);
    p = reinterpret_cast<const unsigned char*>(blob.data()) + faceEntries;
    for (std::uint32_t i = 0; i < faceCount; ++i)
    {
        const std::uint32_t f = IO::loadU32LE(p);
        const unsigned n = p[4];
        face& record = faces[f];
        if (record.cornerCount < n)
        {
            record.firstCorner = std::uint32_t(corners.size());
            for (unsigned k = 0; k < n; ++k)
                corners.push_back(faceWEdgeRecord{f, IO::loadU32LE(p + 5 + 4 * k), 0, 0, 0});
            performed += n;
        }
        else
            for (unsigned k = 0; k < n; ++k)
                corners[record.firstCorner + k].vertex = IO::loadU32LE(p + 5 + 4 * k);
        record.cornerCount = n;
        fFlags[f] = p[5 + 4 * n];
        p += 6 + 4 * n;
    }
    afterRawLoad();
    std::cout << "--->espected allocations " << expected << ", performed allocations " << performed
              << std::endl;
    size = std::uint32_t(read);
    return size;
}

// ---------------------------------------------------------------- dump

bool editMesh::dump(bool, bool, bool, const std::string& path) const
{
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << "faces\n";
    for (unsigned f = 0; f < fn(); ++f)
    {
        text << " fid " << f << " - ";
        if (isFaceDeleted(f))
            text << " deleted";
        else
            for (unsigned k = 0; k < F2VNUM(f) && faces[f].firstCorner + k < fvn(); ++k)
                text << " " << F2V(f, k);
        text << "\n";
    }
    text << "edges\n";
    for (unsigned e = 0; e < en(); ++e)
    {
        text << " eid " << e << "( " << edges[e].v[0] << ", " << edges[e].v[1] << " ) ";
        for (unsigned k = 0; k < edges[e].faceCount() && edges[e].efBase() + k < edgeFaces.size(); ++k)
            text << " " << E2F(e, k).faceId();
        text << "\n";
    }
    text << "vertices\n";
    for (unsigned v = 0; v < vn(); ++v)
    {
        const MATH::point3<float>& p = verts[v].position;
        text << "vid " << v << "(" << p.x << ", " << p.y << ", " << p.z << ") flag " << unsigned(vertFlag(v))
             << "\n";
    }
    const std::string s = text.str();
    return IO::saveFileSafely(path, s.data(), s.size());
}

} // namespace MESH
} // namespace RIR
