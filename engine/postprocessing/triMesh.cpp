// Construction, copying, clearing, colours, flags, normals, boxes, trees and transforms of the
// scan triangle mesh.
#include "engine/postprocessing/triMesh.h"

#include "engine/renderer/renderer.h"
#include "engine/renderer/renderingContext.h"
#include "engine/spatial/aabbtreeTriMesh.h"


namespace RIR
{
namespace MESH
{
namespace POSTPROCESSING
{

using MATH::SPATIAL::aabbtreeTriMeshFaceWrap;
using MATH::SPATIAL::aabbtreeTriMeshVertWrap;

namespace
{

template <class T> void release(std::vector<T>& v)
{
    std::vector<T>().swap(v);
}

} // namespace

triMesh::triMesh()
{
    worldMatrix.V().setIdentity();
    boxRef.V().setNull();
    boxVert.V().setNull();
}

triMesh::triMesh(RENDERING::renderer* r) : meshInterface(r)
{
    worldMatrix.V().setIdentity();
    boxRef.V().setNull();
    boxVert.V().setNull();
}

triMesh::triMesh(const triMesh& other)
    : meshInterface(other), SG::node(other), positions(other.positions), vertexNormals(other.vertexNormals),
      vertexColors(other.vertexColors), faceIndices(other.faceIndices), faceNormals(other.faceNormals),
      faceFlags(other.faceFlags), f2fList(other.f2fList), f2fStart(other.f2fStart), f2fCount(other.f2fCount)
{
}

triMesh& triMesh::operator=(const triMesh& other)
{
    if (this == &other)
        return *this;
    discard();
    clearSpatialIndexing();
    meshInterface::operator=(other);
    SG::node::operator=(other);
    positions = other.positions;
    vertexNormals = other.vertexNormals;
    vertexColors = other.vertexColors;
    faceIndices = other.faceIndices;
    faceNormals = other.faceNormals;
    faceFlags = other.faceFlags;
    f2fList = other.f2fList;
    f2fStart = other.f2fStart;
    f2fCount = other.f2fCount;
    cachedShading = NOT_CACHED;
    return *this;
}

triMesh::~triMesh()
{
    clear();
}

bool triMesh::clear()
{
    const bool discarded = discard();
    release(positions);
    release(vertexNormals);
    release(vertexColors);
    release(faceIndices);
    release(faceNormals);
    release(faceFlags);
    clearFaceFaceTopology();
    clearAxisAlignedBoundingBoxRef();
    clearAxisAlignedBoundingBoxVert();
    clearSpatialIndexing();
    worldMatrix.V().setIdentity();
    return discarded;
}

bool triMesh::clearForRewrite(unsigned vertexCount, unsigned faceCount)
{
    std::vector<point> keptPositions, keptNormals;
    std::vector<unsigned> keptCorners;
    std::vector<SYSTEM::flags<char>> keptFlags;
    const auto keep = [](auto& list, auto& kept, std::size_t coming)
    {
        if (list.capacity() <= 2 * coming)
            kept.swap(list);
    };
    keep(positions, keptPositions, vertexCount);
    keep(vertexNormals, keptNormals, vertexCount);
    keep(faceIndices, keptCorners, 3 * std::size_t(faceCount));
    keep(faceFlags, keptFlags, faceCount);
    const bool discarded = clear();
    const auto giveBack = [](auto& list, auto& kept)
    {
        kept.clear();
        list.swap(kept);
    };
    giveBack(positions, keptPositions);
    giveBack(vertexNormals, keptNormals);
    giveBack(faceIndices, keptCorners);
    giveBack(faceFlags, keptFlags);
    return discarded;
}

void triMesh::swap(triMesh& other)
{
    const bool distinct = this != &other;
    if (distinct)
    {
        positions.swap(other.positions);
        vertexNormals.swap(other.vertexNormals);
        vertexColors.swap(other.vertexColors);
        faceIndices.swap(other.faceIndices);
        faceNormals.swap(other.faceNormals);
        std::swap(boxRef.V(), other.boxRef.V());
        std::swap(boxVert.V(), other.boxVert.V());
    }
    clearSpatialIndexing();
    other.clearSpatialIndexing();
    if (distinct)
    {
        std::swap(worldMatrix.V(), other.worldMatrix.V());
        faceFlags.swap(other.faceFlags);
        f2fStart.swap(other.f2fStart);
        f2fList.swap(other.f2fList);
        f2fCount.swap(other.f2fCount);
        std::swap(viewportSnapshot, other.viewportSnapshot);
        std::swap(cameraSnapshot, other.cameraSnapshot);
        std::swap(transformSnapshot, other.transformSnapshot);
    }
    discard();
    other.discard();
}

// ---------------------------------------------------------------- elements

unsigned triMesh::addVertex(const point& p)
{
    positions.push_back(p);
    return unsigned(positions.size() - 1);
}

void triMesh::addTriFace(unsigned a, unsigned b, unsigned c)
{
    faceIndices.push_back(a);
    faceIndices.push_back(b);
    faceIndices.push_back(c);
}

void triMesh::addQuadFace(unsigned a, unsigned b, unsigned c, unsigned d)
{
    addTriFace(a, b, c);
    addTriFace(a, c, d);
}

void triMesh::setVertexColor(const CORE::color& c)
{
    vertexColors.assign(vn(), c);
}

void triMesh::setVertexColor(const CORE::color& base, const CORE::color& selected)
{
    setVertexColor(base);
    if (!hasFaceFlags())
        return;
    for (unsigned f = 0; f < fn(); ++f)
        if (faceFlags[f].isFlagSet(0x01))
            for (unsigned k = 0; k < 3; ++k)
                vCol(f, k) = selected;
}

void triMesh::setVertexColor(unsigned char r, unsigned char g, unsigned char b, std::uint32_t a,
                             unsigned char r2, unsigned char g2, unsigned char b2, std::uint32_t a2)
{
    setVertexColor(CORE::color(r, g, b, static_cast<unsigned char>(a & 0xffu)),
                   CORE::color(r2, g2, b2, static_cast<unsigned char>(a2 & 0xffu)));
}

void triMesh::clearVertexNormal()
{
    release(vertexNormals);
}

void triMesh::clearFaceNormal()
{
    release(faceNormals);
}

void triMesh::clearVertexColor()
{
    release(vertexColors);
}

void triMesh::clearFaceFlags()
{
    release(faceFlags);
}

void triMesh::resizeFaceFlags(unsigned n)
{
    faceFlags.clear();
    faceFlags.resize(n);
}

void triMesh::computeFaceFlags()
{
    faceFlags.resize(fn());
}

void triMesh::deselectAllFaces()
{
    if (!hasFaceFlags())
        return;
    for (SYSTEM::flags<char>& f : faceFlags)
        f.clearFlag(0x01);
}

void triMesh::invertSelectedFaces()
{
    if (!hasFaceFlags())
    {
        selectAllFaces();
        return;
    }
    for (SYSTEM::flags<char>& f : faceFlags)
        f.setFlag(0x01, !f.isFlagSet(0x01));
}

// ---------------------------------------------------------------- normals and boxes

void triMesh::computeNormals(bool force, bool unit)
{
    if (fn() == 0 || vn() == 0 || (hasFN() && hasVN() && !force))
        return;
    std::vector<point> sums(vn(), point(0.0f, 0.0f, 0.0f));
    std::vector<point> normals;
    normals.reserve(fn());
    MATH::axisAlignedBox3<float>& ref = boxRef.V();
    MATH::axisAlignedBox3<float>& all = boxVert.V();
    ref.setNull();
    all.setNull();
    for (unsigned f = 0; f < fn(); ++f)
    {
        const point &p = vPos(f, 0), &q = vPos(f, 1), &r = vPos(f, 2);
        ref.add(p);
        ref.add(q);
        ref.add(r);
        point n = (p - r).cross(q - r);
        for (unsigned k = 0; k < 3; ++k)
            sums[fV(f, k)] += n;
        if (unit)
            n.normalize();
        normals.push_back(n);
    }
    for (const point& p : positions)
        all.add(p);
    if (unit)
        for (point& n : sums)
            n.normalize();
    vertexNormals.swap(sums);
    faceNormals.swap(normals);
}

void triMesh::computeVertexFaceNormals(bool force)
{
    computeNormals(force, false);
}

void triMesh::computeVertexFaceNormalizedNormals(bool force)
{
    computeNormals(force, true);
}

const MATH::axisAlignedBox3<float>& triMesh::computedBoundingBoxRef(bool force)
{
    MATH::axisAlignedBox3<float>& box = boxRef.V();
    if (box.isNull() || force)
    {
        box.setNull();
        for (unsigned v : faceIndices)
            box.add(positions[v]);
    }
    return box;
}

const MATH::axisAlignedBox3<float>& triMesh::computedBoundingBoxVert(bool force)
{
    MATH::axisAlignedBox3<float>& box = boxVert.V();
    if (box.isNull() || force)
    {
        box.setNull();
        for (const point& p : positions)
            box.add(p);
    }
    return box;
}

void triMesh::transform(const MATH::matrix4<float>& m)
{
    clearAxisAlignedBoundingBoxRef();
    clearAxisAlignedBoundingBoxVert();
    clearSpatialIndexing();
    MATH::axisAlignedBox3<float>& all = boxVert.V();
    for (point& p : positions)
    {
        p = p * m;
        all.add(p);
    }
    const MATH::matrix4<float> linear = linearPart(m);
    if (hasVN())
        for (point& n : vertexNormals)
            n = n * linear;
    if (hasFN())
        for (point& n : faceNormals)
            n = n * linear;
}

void triMesh::reverseFaceOrder(bool flipNormals)
{
    for (unsigned f = 0; f < fn(); ++f)
        std::swap(fV0(f), fV2(f));
    if (flipNormals && hasFN())
        for (point& n : faceNormals)
            n = n * -1.0f;
    else
        clearFaceNormal();
    if (flipNormals && hasVN())
        for (point& n : vertexNormals)
            n = n * -1.0f;
    else
        clearVertexNormal();
}

// ---------------------------------------------------------------- trees

void triMesh::computeVABBTree(unsigned leafSize)
{
    if (vn() == 0)
        return;
    delete vertexTree;
    auto* tree = new aabbtreeTriMeshVertWrap<float>(this);
    vertexTree = tree;
    tree->construct(leafSize);
}

void triMesh::computeFABBTree(unsigned leafSize)
{
    if (fn() == 0)
        return;
    delete faceTree;
    auto* tree = new aabbtreeTriMeshFaceWrap<float>(this);
    faceTree = tree;
    tree->constructUsingBBox(leafSize);
}

void triMesh::clearSpatialIndexing()
{
    delete faceTree;
    faceTree = nullptr;
    delete vertexTree;
    vertexTree = nullptr;
}

// ---------------------------------------------------------------- smoothing

void triMesh::laplacianSmoothing(unsigned iterations)
{
    for (unsigned it = 0; it < iterations; ++it)
    {
        std::vector<point> sums(positions);
        std::vector<std::uint32_t> counts(vn(), 1);
        for (unsigned f = 0; f < fn(); ++f)
            for (unsigned k = 0; k < 3; ++k)
            {
                const unsigned a = fV(f, k), b = fV(f, (k + 1) % 3);
                sums[a] += positions[b];
                sums[b] += positions[a];
                ++counts[a];
                ++counts[b];
            }
        for (unsigned v = 0; v < vn(); ++v)
            positions[v] = sums[v] * (1.0f / float(counts[v]));
    }
    clearAxisAlignedBoundingBoxRef();
    clearAxisAlignedBoundingBoxVert();
    clearFaceNormal();
    clearVertexNormal();
    clearSpatialIndexing();
}

void triMesh::hCLaplacianSmoothing(unsigned iterations)
{
    std::vector<unsigned char> border;
    markBoundaryVertex(border);
    struct record
    {
        point sum{0, 0, 0};
        point difference{0, 0, 0};
        std::int32_t count = 0;
    };
    std::vector<record> records;
    // Every side of every face, twice where both ends hold border byte 1.
    auto forEachSide = [&](auto&& visit)
    {
        for (unsigned f = 0; f < fn(); ++f)
            for (unsigned k = 0; k < 3; ++k)
            {
                const unsigned a = fV(f, k), b = fV(f, (k + 1) % 3);
                visit(a, b);
                if (border[a] == 1 && border[b] == 1)
                    visit(a, b);
            }
    };
    for (unsigned it = 0; it < iterations; ++it)
    {
        records.assign(vn(), record());
        forEachSide(
            [&](unsigned a, unsigned b)
            {
                records[a].sum += positions[b];
                records[b].sum += positions[a];
                ++records[a].count;
                ++records[b].count;
            });
        for (record& r : records)
            if (r.count)
                r.sum = r.sum / float(r.count);
        forEachSide(
            [&](unsigned a, unsigned b)
            {
                records[a].difference += records[b].sum - positions[b];
                records[b].difference += records[a].sum - positions[a];
            });
        for (unsigned v = 0; v < vn(); ++v)
        {
            record& r = records[v];
            if (!r.count)
                continue;
            r.difference = r.difference / float(r.count);
            positions[v] = r.sum - (r.sum - positions[v]) * 0.5f + r.difference * 0.5f;
        }
    }
    clearAxisAlignedBoundingBoxRef();
    clearAxisAlignedBoundingBoxVert();
    clearFaceNormal();
    clearVertexNormal();
    clearSpatialIndexing();
}

// ---------------------------------------------------------------- render bookkeeping

void triMesh::updateRenderMatrix(RENDERING::renderingContext* ctx)
{
    if (!ctx || !ctx->renderer)
        return;
    const RENDERING::renderer& r = *ctx->renderer;
    cameraSnapshot = r.getCurrentCameraState();
    transformSnapshot = r.getCurrentTransformState();
    viewportSnapshot = r.getCurrentViewportState();
}

void triMesh::draw(RENDERING::renderingContext* ctx)
{
    render(ctx);
}

bool triMesh::isCached() const
{
    return rendererRef != nullptr && cachedShading == std::uint32_t(shading.cV());
}

bool triMesh::discard()
{
    if (!rendererRef)
        return false;
    rendererRef->addVertexDeclarationToDiscardList(&declaration);
    rendererRef->addVertexBufferToDiscardList(&positionBuffer);
    rendererRef->addVertexBufferToDiscardList(&normalBuffer);
    rendererRef->addVertexBufferToDiscardList(&colorBuffer);
    rendererRef->addIndexBufferToDiscardList(&faceIndexBuffer);
    cachedShading = NOT_CACHED;
    return true;
}

} // namespace POSTPROCESSING
} // namespace MESH
} // namespace RIR
