// EM2, the engine's own mesh file: the magic, then tagged sections, all little-endian.
//
//   "RIR_EM2_FF_V00" | tag count payload | tag count payload | ...
//
// Counts are element counts (flag sections: bytes; channel sections: the name's length, then
// the name, an element count and the elements). Edges and adjacency are never stored.
#include "engine/mesh/editMesh.h"

#include "engine/io/byteOrder.h"
#include "engine/io/meshFileSteps.h"

#include <cstring>
#include <iostream>

namespace RIR
{
namespace MESH
{

namespace
{

const char EM2_MAGIC[] = "RIR_EM2_FF_V00";
constexpr size_t EM2_MAGIC_SIZE = 14;

enum EM2_TAG : std::int32_t
{
    EM2_POSITIONS = 0,
    EM2_VERTEX_COLORS = 1,
    EM2_VERTEX_NORMALS = 2,
    EM2_VERTEX_FLAGS = 3,
    EM2_FACES = 4,
    EM2_FACE_NORMALS = 5,
    EM2_FACE_COLORS = 6,
    EM2_FACE_FLAGS = 7,
    EM2_EDGE_FLAGS = 10,
    EM2_FLOAT_CHANNEL = 11,
    EM2_UCHAR_CHANNEL = 12,
    EM2_UINT_CHANNEL = 13
};

void section(IO::byteWriter& out, std::int32_t tag, size_t count)
{
    out.i32(tag);
    out.i32(static_cast<std::int32_t>(count));
}

void points(IO::byteWriter& out, const MATH::point3<float>& p)
{
    out.f32(p.x);
    out.f32(p.y);
    out.f32(p.z);
}

void colorBytes(IO::byteWriter& out, const CORE::color& c)
{
    out.u8(c.r);
    out.u8(c.g);
    out.u8(c.b);
    out.u8(c.a);
}

template <class T> void channelValue(IO::byteWriter& out, T v);
template <> void channelValue<float>(IO::byteWriter& out, float v)
{
    out.f32(v);
}
template <> void channelValue<unsigned int>(IO::byteWriter& out, unsigned int v)
{
    out.u32(v);
}
template <> void channelValue<unsigned char>(IO::byteWriter& out, unsigned char v)
{
    out.u8(v);
}

template <class T>
void channels(IO::byteWriter& out, std::int32_t tag, const std::vector<editMesh::memAuxData<T>*>& list)
{
    for (const editMesh::memAuxData<T>* c : list)
    {
        if (!c)
            continue;
        section(out, tag, c->name.size());
        out.bytes(c->name.data(), c->name.size());
        out.i32(static_cast<std::int32_t>(c->data.size()));
        for (T v : c->data)
            channelValue(out, v);
    }
}

// One section found by the checking pass, applied by the second pass.
struct em2Section
{
    std::int32_t tag;
    size_t count;       // elements (flag sections: bytes; channels: elements after the name)
    size_t payload;     // offset of the elements
    size_t nameOffset;  // channels only
    size_t nameLength;  // channels only
    size_t cornerTotal; // faces only
};

size_t elementSize(std::int32_t tag)
{
    switch (tag)
    {
    case EM2_POSITIONS:
    case EM2_VERTEX_NORMALS:
    case EM2_FACE_NORMALS:
        return 12;
    case EM2_VERTEX_COLORS:
    case EM2_FACE_COLORS:
    case EM2_FLOAT_CHANNEL:
    case EM2_UINT_CHANNEL:
        return 4;
    case EM2_VERTEX_FLAGS:
    case EM2_FACE_FLAGS:
    case EM2_EDGE_FLAGS:
    case EM2_UCHAR_CHANNEL:
        return 1;
    default:
        return 0;
    }
}

bool isKnownTag(std::int32_t tag)
{
    return tag == EM2_FACES || elementSize(tag) != 0;
}

// The faces section: every corner count and its ids must lie in the data.
bool checkFaces(IO::byteReader& in, em2Section& s)
{
    // Each face takes at least its 4-byte corner count.
    if (!in.count32(4, s.count))
        return false;
    s.payload = in.position();
    s.cornerTotal = 0;
    for (size_t f = 0; f < s.count; ++f)
    {
        std::uint32_t n;
        if (!in.u32(n) || !in.has(n, 4))
            return false;
        in.skip(size_t(n) * 4);
        s.cornerTotal += n;
    }
    return true;
}

// A corner names a vertex that is there; in a face flagged deleted it may also hold the
// invalid index (what the kernel leaves there when it removes the vertices only such faces use).
bool cornerFits(std::uint32_t id, size_t vertexCount, bool faceDeleted, unsigned invalidIndex)
{
    return id < vertexCount || (faceDeleted && id == invalidIndex);
}

bool checkChannel(IO::byteReader& in, em2Section& s)
{
    if (!in.count32(1, s.nameLength))
        return false;
    s.nameOffset = in.position();
    in.skip(s.nameLength);
    if (!in.count32(elementSize(s.tag), s.count))
        return false;
    s.payload = in.position();
    in.skip(s.count * elementSize(s.tag));
    return true;
}

// Whether the faces after the load (those of the last faces section, or the mesh's own) name
// only vertices that are there.
bool facesFit(const editMesh& m, const char* data, const em2Section* faceData, const em2Section* flagData,
              size_t vertexCount, size_t faceCount)
{
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(data);
    // The face flags after the load: the last flags section, or those the mesh holds.
    const auto deleted = [&](size_t f)
    {
        if (flagData)
            return f < flagData->count && (bytes[flagData->payload + f] & editMesh::FACE_DELETED) != 0;
        return m.isFaceDeleted(unsigned(f));
    };
    if (!faceData)
    {
        // The mesh's own faces stay; the vertices may have changed under them.
        for (unsigned f = 0; f < std::min<size_t>(faceCount, m.fn()); ++f)
            for (unsigned k = 0; k < m.F2VNUM(f); ++k)
                if (!cornerFits(m.F2V(f, k), vertexCount, deleted(f), m.getMaxValue()))
                    return false;
        return true;
    }
    const unsigned char* p = bytes + faceData->payload;
    for (size_t f = 0; f < faceData->count; ++f)
    {
        const std::uint32_t n = IO::loadU32LE(p);
        p += 4;
        // Faces cut away by a later, shorter face normals section do not count.
        const bool kept = f < faceCount;
        for (std::uint32_t k = 0; k < n; ++k, p += 4)
            if (kept && !cornerFits(IO::loadU32LE(p), vertexCount, deleted(f), m.getMaxValue()))
                return false;
    }
    return true;
}

} // namespace

bool editMesh::checkEm2Magic(const char* bytes)
{
    return bytes && std::memcmp(bytes, EM2_MAGIC, EM2_MAGIC_SIZE) == 0;
}

bool editMesh::writeMesh2(std::vector<char>& bytes, const saveConfig& config, SYSTEM::callBack*) const
{
    IO::byteWriter out(bytes);
    out.bytes(EM2_MAGIC, EM2_MAGIC_SIZE);
    const size_t nv = verts.size(), nf = faces.size(), ne = edges.size();
    if (config.vertexPositions)
    {
        section(out, EM2_POSITIONS, nv);
        for (const vert& v : verts)
            points(out, v.position);
    }
    if (config.vertexNormals)
    {
        section(out, EM2_VERTEX_NORMALS, nv);
        for (const vert& v : verts)
            points(out, v.normal);
    }
    if (config.vertexColors)
    {
        section(out, EM2_VERTEX_COLORS, nv);
        for (const vert& v : verts)
            colorBytes(out, v.col);
    }
    const auto flagSection =
        [&](bool chosen, std::int32_t tag, const std::vector<unsigned char>& flags, size_t n)
    {
        if (!chosen || flags.size() != n)
            return;
        section(out, tag, n);
        out.bytes(flags.data(), n);
    };
    flagSection(config.vertexFlags, EM2_VERTEX_FLAGS, vFlags, nv);
    flagSection(config.faceFlags, EM2_FACE_FLAGS, fFlags, nf);
    flagSection(config.edgeFlags, EM2_EDGE_FLAGS, eFlags, ne);
    if (config.faces)
    {
        section(out, EM2_FACES, nf);
        for (const face& f : faces)
        {
            out.u32(f.cornerCount);
            for (unsigned k = 0; k < f.cornerCount; ++k)
                out.u32(corners[f.firstCorner + k].vertex);
        }
    }
    if (config.faceNormals)
    {
        section(out, EM2_FACE_NORMALS, nf);
        for (const face& f : faces)
            points(out, f.normal);
    }
    if (config.faceColors && fCol.size() == nf)
    {
        section(out, EM2_FACE_COLORS, nf);
        for (const CORE::color& c : fCol)
            colorBytes(out, c);
    }
    if (config.ucharChannels)
        channels(out, EM2_UCHAR_CHANNEL, auxUChar);
    if (config.uintChannels)
        channels(out, EM2_UINT_CHANNEL, auxUInt);
    if (config.floatChannels)
        channels(out, EM2_FLOAT_CHANNEL, auxFloat);
    return true;
}

// Two passes: the first checks every section against the data and the resulting mesh against
// its own vertex count, the second applies the sections. So a file that fails changes nothing.
// An unknown tag is skipped on its own 4 bytes, so that files of other versions keep in step.
bool editMesh::readMesh2(const char* data, std::uint32_t length, std::int32_t& position, SYSTEM::callBack*,
                         bool skipMagic)
{
    if (!data || position < 0 || std::uint32_t(position) > length)
        return false;
    IO::byteReader in(data, length, size_t(position));
    if (!skipMagic)
    {
        if (length < EM2_MAGIC_SIZE || in.remaining() < EM2_MAGIC_SIZE ||
            !checkEm2Magic(reinterpret_cast<const char*>(in.here())))
            return false;
        in.skip(EM2_MAGIC_SIZE);
    }

    // ---- checking pass
    std::vector<em2Section> sections;
    size_t vertexCount = verts.size(), faceCount = faces.size();
    const em2Section* lastFaces = nullptr;
    const em2Section* lastFaceFlags = nullptr;
    while (in.position() + 1 < length)
    {
        em2Section s{};
        if (!in.i32(s.tag))
            return false;
        if (!isKnownTag(s.tag))
            continue;
        bool ok;
        if (s.tag == EM2_FACES)
        {
            ok = checkFaces(in, s);
        }
        else if (s.tag >= EM2_FLOAT_CHANNEL)
            ok = checkChannel(in, s);
        else
        {
            ok = in.count32(elementSize(s.tag), s.count);
            s.payload = in.position();
            ok = ok && in.skip(s.count * elementSize(s.tag));
        }
        if (!ok)
            return false;
        if (s.tag <= EM2_VERTEX_NORMALS)
            vertexCount = s.count;
        if (s.tag == EM2_FACES || s.tag == EM2_FACE_NORMALS)
            faceCount = s.count;
        sections.push_back(s);
    }
    for (const em2Section& s : sections)
    {
        if (s.tag == EM2_FACES)
            lastFaces = &s;
        if (s.tag == EM2_FACE_FLAGS)
            lastFaceFlags = &s;
    }
    if (!facesFit(*this, data, lastFaces, lastFaceFlags, vertexCount, faceCount))
        return false;

    // ---- applying pass
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(data);
    for (const em2Section& s : sections)
    {
        const unsigned char* p = bytes + s.payload;
        switch (s.tag)
        {
        case EM2_POSITIONS:
        case EM2_VERTEX_NORMALS:
            verts.resize(s.count, vert{});
            for (size_t i = 0; i < s.count; ++i, p += 12)
            {
                MATH::point3<float>& target = s.tag == EM2_POSITIONS ? verts[i].position : verts[i].normal;
                target(IO::loadF32LE(p), IO::loadF32LE(p + 4), IO::loadF32LE(p + 8));
            }
            break;
        case EM2_VERTEX_COLORS:
            verts.resize(s.count, vert{});
            for (size_t i = 0; i < s.count; ++i, p += 4)
                verts[i].col = CORE::color(p[0], p[1], p[2], p[3]);
            break;
        case EM2_VERTEX_FLAGS:
        case EM2_FACE_FLAGS:
        case EM2_EDGE_FLAGS:
        {
            std::vector<unsigned char>& flags = s.tag == EM2_VERTEX_FLAGS ? vFlags
                                                : s.tag == EM2_FACE_FLAGS ? fFlags
                                                                          : eFlags;
            flags.assign(p, p + s.count);
            break;
        }
        case EM2_FACES:
        {
            faces.resize(s.count, face{});
            corners.assign(s.cornerTotal, faceWEdgeRecord{});
            std::uint32_t first = 0;
            for (size_t f = 0; f < s.count; ++f)
            {
                const std::uint32_t n = IO::loadU32LE(p);
                p += 4;
                faces[f].cornerCount = n;
                faces[f].firstCorner = first;
                for (std::uint32_t k = 0; k < n; ++k, p += 4)
                {
                    corners[first + k].face = std::uint32_t(f);
                    corners[first + k].vertex = IO::loadU32LE(p);
                }
                first += n;
            }
            break;
        }
        case EM2_FACE_NORMALS:
            faces.resize(s.count, face{});
            for (size_t i = 0; i < s.count; ++i, p += 12)
                faces[i].normal(IO::loadF32LE(p), IO::loadF32LE(p + 4), IO::loadF32LE(p + 8));
            break;
        case EM2_FACE_COLORS:
            fCol.resize(s.count);
            for (size_t i = 0; i < s.count; ++i, p += 4)
                fCol[i] = CORE::color(p[0], p[1], p[2], p[3]);
            break;
        case EM2_FLOAT_CHANNEL:
        {
            memAuxData<float>& c = addAuxFloatData(std::string(data + s.nameOffset, s.nameLength));
            c.data.resize(s.count);
            for (size_t i = 0; i < s.count; ++i, p += 4)
                c.data[i] = IO::loadF32LE(p);
            break;
        }
        case EM2_UINT_CHANNEL:
        {
            memAuxData<unsigned int>& c = addAuxUIntData(std::string(data + s.nameOffset, s.nameLength));
            c.data.resize(s.count);
            for (size_t i = 0; i < s.count; ++i, p += 4)
                c.data[i] = IO::loadU32LE(p);
            break;
        }
        case EM2_UCHAR_CHANNEL:
            addAuxUCharData(std::string(data + s.nameOffset, s.nameLength)).data.assign(p, p + s.count);
            break;
        }
    }
    position = std::int32_t(in.position());
    if (!sections.empty())
        afterRawLoad();
    return true;
}

bool editMesh::saveEm2(const char* path, bool, SYSTEM::callBack* progress) const
{
    return saveEm2(path, saveConfig(), progress);
}

bool editMesh::saveEm2(const char* path, const saveConfig& config, SYSTEM::callBack* progress) const
{
    SYSTEM::timer clock;
    std::vector<char> bytes;
    writeMesh2(bytes, config, progress);
    return IO::detail::saveMeshImage(path, bytes, clock);
}

bool editMesh::loadEm2(const char* path, SYSTEM::callBack* progress, bool skipMagic)
{
    return IO::detail::loadMeshImage(*this, path,
                                     [&](const char* data, std::uint32_t length)
                                     {
                                         std::int32_t position = 0;
                                         return readMesh2(data, length, position, progress, skipMagic);
                                     });
}

} // namespace MESH
} // namespace RIR
