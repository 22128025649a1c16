#include "engine/renderer/mesh.h"
#include "engine/renderer/renderer.h"

#include <unordered_map>

namespace RIR
{
namespace MESH
{

using D = RENDERING::vertexDeclaration;
using MATH::point2;
using MATH::point3;
using MATH::point4;

namespace
{

struct keyHash
{
    std::size_t operator()(const faceContainer::maskKey& k) const
    {
        std::size_t h = 1469598103934665603ull;
        for (int v : k)
            h = (h ^ std::size_t(std::uint32_t(v))) * 1099511628211ull;
        return h;
    }
};

// Key entry -> the component whose array it names.
VC keyComponent(const D& d, int entry)
{
    static const VC fixed[10] = {D::VC_NONE, D::VC_NOR3F, D::VC_TAN3F, D::VC_BIN3F, D::VC_NONE,
                                 D::VC_NONE, D::VC_NONE,  D::VC_NONE,  D::VC_NONE,  D::VC_COL4B};
    if (entry == 0)
        return d.whichVertexComponentPOS();
    if (entry >= 4 && entry <= 8)
    {
        const VC units[5] = {d.whichVertexComponentTC0(), d.whichVertexComponentTC1(),
                             d.whichVertexComponentTC2(), d.whichVertexComponentTC3(),
                             d.whichVertexComponentTC4()};
        return units[entry - 4];
    }
    return fixed[entry];
}

} // namespace

mesh::mesh() = default;

mesh::mesh(RENDERING::renderer* r) : resourceBase(r) {}

mesh::mesh(RENDERING::renderer* r, const RENDERING::vertexDeclaration& d) : resourceBase(r)
{
    setVertexDeclaration(d);
}

mesh::mesh(RENDERING::renderer* r, int mask) : resourceBase(r)
{
    setVertexDeclarationMaskComponent(mask);
}

mesh::~mesh()
{
    discard();
    box.setNull();
    vertexData.clear();
    faceData.clear();
}

bool mesh::setVertexDeclaration(const RENDERING::vertexDeclaration& d)
{
    return setVertexDeclarationMaskComponent(d.getMaskComponent());
}

bool mesh::setVertexDeclarationMaskComponent(int mask)
{
    const D wanted(mask);
    if (!wanted.isValid())
        return false;
    clear();
    declaration.setMaskComponent(wanted.getMaskComponent());
    return true;
}

bool mesh::clear()
{
    discard();
    box.setNull();
    vertexData.clear();
    faceData.clear();
    return true;
}

bool mesh::isCached() const
{
    return gpu() && gpu()->isCachedVertexBuffer(&buffer);
}

bool mesh::discard()
{
    if (!gpu())
        return false;
    gpu()->addVertexDeclarationToDiscardList(&declaration);
    gpu()->addVertexBufferToDiscardList(&buffer);
    for (auto& lod : lods)
        lod->discard();
    return true;
}

bool mesh::cache()
{
    if (!gpu())
        return false;
    discard();
    if (!buffer.setMaskComponent(declaration.getMaskComponent()))
        return false;
    if (lods.empty())
        lods.push_back(std::make_unique<lodGeometry>(gpu()));
    lodGeometry& level = *lods.front();
    level.targetRenderer = gpu();
    level.faceCount = faceData.fn();

    std::vector<float> positions, normals, tangents, binormals, texture[5];
    std::vector<unsigned char> colours;
    std::uint32_t vertexCount = 0;
    const bool cached =
        faceData.fn() > 0 &&
        createBuffer(positions, normals, tangents, binormals, texture, colours, level.indices, vertexCount) &&
        cacheElements(positions, normals, tangents, binormals, texture, colours, vertexCount) &&
        level.cache();
    if (!cached)
        discard();
    return cached;
}

bool mesh::cacheElements(const std::vector<float>& positions, const std::vector<float>& normals,
                         const std::vector<float>& tangents, const std::vector<float>& binormals,
                         const std::vector<float> (&texture)[5], const std::vector<unsigned char>& colours,
                         std::uint32_t vertexCount)
{
    if (!gpu()->cacheVertexDeclaration(&declaration))
        return false;
    struct element
    {
        VC component;
        const void* data;
    };
    const element order[] = {
        {declaration.whichVertexComponentPOS(), positions.data()},
        {D::VC_COL4B, colours.data()},
        {D::VC_NOR3F, normals.data()},
        {D::VC_BIN3F, binormals.data()},
        {D::VC_TAN3F, tangents.data()},
        {declaration.whichVertexComponentTC0(), texture[0].data()},
        {declaration.whichVertexComponentTC1(), texture[1].data()},
        {declaration.whichVertexComponentTC2(), texture[2].data()},
        {declaration.whichVertexComponentTC3(), texture[3].data()},
        {declaration.whichVertexComponentTC4(), texture[4].data()},
    };
    for (const element& e : order)
        if (declaration.isVertexComponent(e.component) &&
            !gpu()->cacheVertexBufferElement(&buffer, e.component, e.data, vertexCount))
            return false;
    return true;
}

bool mesh::createBuffer(std::vector<float>& positions, std::vector<float>& normals,
                        std::vector<float>& tangents, std::vector<float>& binormals,
                        std::vector<float> (&texture)[5], std::vector<unsigned char>& colours,
                        std::vector<std::uint32_t>& indices, std::uint32_t& vertexCount) const
{
    const std::size_t corners = std::size_t(faceData.fn()) * 3;
    // Output array of each key entry, the slot it reads and its values per vertex.
    std::vector<float>* floatOut[10] = {&positions,  &normals,    &tangents,   &binormals,  &texture[0],
                                        &texture[1], &texture[2], &texture[3], &texture[4], nullptr};
    int slots[10];
    unsigned values[10] = {};
    for (int e = 0; e < 10; ++e)
    {
        const VC c = keyComponent(declaration, e);
        slots[e] = declaration.isVertexComponent(c) ? vertexBufferContainer::slotOf(c) : -1;
        unsigned bytes = 0;
        D::getComponentSize(c, values[e], bytes);
    }
    for (std::vector<float>* out : floatOut)
        if (out)
            out->clear();
    colours.clear();
    indices.clear();
    for (int e = 0; e < 9; ++e)
        if (slots[e] >= 0)
            floatOut[e]->reserve(corners * (e == 0 || e >= 4 ? 4 : 3));
    if (slots[9] >= 0)
        colours.reserve(corners * 4);
    indices.reserve(corners);
    vertexCount = 0;

    unsigned sizes[10];
    for (int e = 0; e < 10; ++e)
        sizes[e] = slots[e] >= 0 ? vertexData.slotSize(slots[e]) : 0;

    std::unordered_map<faceContainer::maskKey, std::uint32_t, keyHash> known;
    known.reserve(corners);
    const faceContainer::maskKey keyAt = faceData.keyPositions();
    faceContainer::maskKey key;
    for (unsigned f = 0; f < faceData.fn(); ++f)
        for (unsigned k = 0; k < 3; ++k)
        {
            faceData.keyOf(f, k, keyAt, key);
            const auto found = known.emplace(key, vertexCount);
            if (!found.second)
            {
                indices.push_back(found.first->second);
                continue;
            }
            for (int e = 0; e < 10; ++e)
            {
                if (key[std::size_t(e)] < 0)
                    continue;
                const unsigned i = unsigned(key[std::size_t(e)]);
                if (slots[e] < 0 || i >= sizes[e])
                    return false;
                const void* element = vertexData.slotElement(slots[e], i);
                if (e == 9)
                {
                    const auto* bytes = static_cast<const unsigned char*>(element);
                    colours.insert(colours.end(), bytes, bytes + 4);
                }
                else
                {
                    const auto* v = static_cast<const float*>(element);
                    floatOut[e]->insert(floatOut[e]->end(), v, v + values[e]);
                }
            }
            indices.push_back(vertexCount++);
        }
    return true;
}

bool mesh::render()
{
    if (!gpu())
        return false;
    if (!isCached() && !cache())
        return false;
    if (currentLod >= lods.size())
        return false;
    lodGeometry& g = *lods[currentLod];
    if (g.strips.empty())
        return gpu()->renderIndexedGeometry(&declaration, &buffer, &g.listBuffer,
                                            RENDERING::renderer::DM_TRIANGLES, unsigned(g.indices.size()));
    return gpu()->renderIndexedGeometry(&declaration, &buffer, g.stripBuffers.data(),
                                        unsigned(g.stripBuffers.size()),
                                        RENDERING::renderer::DM_TRIANGLE_STRIP, g.stripLengths.data());
}

// ---- normals ----

void mesh::computeFaceNormal(point3<float>& n, const point3<float>& p0, const point3<float>& p1,
                             const point3<float>& p2, bool normalize, bool flip)
{
    const point3<float> a = p1 - p0;
    const point3<float> b = p2 - p0;
    n = point3<float>(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - b.x * a.y);
    if (flip)
        n = -n;
    if (normalize)
        n.normalize();
}

void mesh::computeFaceNormal(point3<float>& n, const point2<float>& p0, const point2<float>& p1,
                             const point2<float>& p2, bool normalize, bool flip)
{
    computeFaceNormal(n, point3<float>(p0.x, p0.y, 0.0f), point3<float>(p1.x, p1.y, 0.0f),
                      point3<float>(p2.x, p2.y, 0.0f), normalize, flip);
}

void mesh::computeFaceNormal(point3<float>& n, const point4<float>& p0, const point4<float>& p1,
                             const point4<float>& p2, bool normalize, bool flip)
{
    computeFaceNormal(n, point3<float>(p0.x, p0.y, p0.z), point3<float>(p1.x, p1.y, p1.z),
                      point3<float>(p2.x, p2.y, p2.z), normalize, flip);
}

point3<float> mesh::computeFaceNormal(unsigned face, bool normalize, bool flip)
{
    point3<float> n(0.0f, 0.0f, 0.0f);
    const VC pos = declaration.whichVertexComponentPOS();
    const int slot = vertexBufferContainer::slotOf(pos);
    if (pos == D::VC_NONE || face >= faceData.fn())
        return n;
    const unsigned size = vertexData.slotSize(slot);
    const unsigned i0 = faceData.get(face, 0, pos), i1 = faceData.get(face, 1, pos),
                   i2 = faceData.get(face, 2, pos);
    // A corner past the positions gives no normal.
    if (i0 >= size || i1 >= size || i2 >= size)
        return faceData.getNormal(face) = n;
    if (pos == D::VC_POS2F)
        computeFaceNormal(n, vertexData.getPos2f(i0), vertexData.getPos2f(i1), vertexData.getPos2f(i2),
                          normalize, flip);
    else if (pos == D::VC_POS3F)
        computeFaceNormal(n, vertexData.getPos3f(i0), vertexData.getPos3f(i1), vertexData.getPos3f(i2),
                          normalize, flip);
    else
        computeFaceNormal(n, vertexData.getPos4f(i0), vertexData.getPos4f(i1), vertexData.getPos4f(i2),
                          normalize, flip);
    return faceData.getNormal(face) = n;
}

void mesh::computeFaceVertexNormal(bool normalize, bool flip)
{
    if (!declaration.isVertexComponent(D::VC_NOR3F))
        return;
    const unsigned count = vertexData.getNor3fSize();
    for (unsigned i = 0; i < count; ++i)
        vertexData.getNor3f(i).setZero();
    for (unsigned f = 0; f < faceData.fn(); ++f)
    {
        const point3<float> n = computeFaceNormal(f, normalize, flip);
        for (unsigned k = 0; k < 3; ++k)
        {
            const unsigned i = faceData.get(f, k, D::VC_NOR3F);
            if (i < count)
                vertexData.getNor3f(i) += n;
        }
    }
    if (normalize)
        for (unsigned i = 0; i < count; ++i)
            vertexData.getNor3f(i).normalize();
}

void mesh::computeTBNMatrix(const point3<float>& p0, const point3<float>& p1, const point3<float>& p2,
                            const point2<float>& t0, const point2<float>& t1, const point2<float>& t2,
                            point3<float>& tangent, point3<float>& binormal, point3<float>& normal)
{
    const point3<float> p[3] = {p0, p1, p2};
    const point2<float> t[3] = {t0, t1, t2};
    computeTBNMatrix(p, t, tangent, binormal, normal);
}

void mesh::computeTBNMatrix(const point3<float> p[3], const point2<float> t[3], point3<float>& tangent,
                            point3<float>& binormal, point3<float>& normal)
{
    const point3<float> e1 = p[1] - p[0];
    const point3<float> e2 = p[2] - p[0];
    const float ds1 = t[1].x - t[0].x, dt1 = t[1].y - t[0].y;
    const float ds2 = t[2].x - t[0].x, dt2 = t[2].y - t[0].y;
    const float r = ds1 * dt2 - ds2 * dt1;
    if (r > -0.0001f && r < 0.0001f)
    {
        tangent = point3<float>(1.0f, 0.0f, 0.0f);
        binormal = point3<float>(0.0f, 1.0f, 0.0f);
        normal = point3<float>(0.0f, 0.0f, 1.0f);
        return;
    }
    const point3<float> T = (e1 * dt2 - e2 * dt1) / r;
    const point3<float> B = (e2 * ds1 - e1 * ds2) / r;
    const point3<float> N = T.cross(B);
    const point3<float> bn = B.cross(N), nt = N.cross(T), tb = T.cross(B);
    const float det = T.x * bn.x + T.y * bn.y + T.z * bn.z;
    tangent = point3<float>(bn.x, -nt.x, tb.x) / det;
    binormal = point3<float>(-bn.y, nt.y, -tb.y) / det;
    normal = point3<float>(bn.z, -nt.z, tb.z) / det;
    tangent.normalize();
    binormal.normalize();
    normal.normalize();
}

} // namespace MESH
} // namespace RIR
