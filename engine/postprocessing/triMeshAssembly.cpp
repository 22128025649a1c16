// Filling the scan triangle mesh from other meshes, files and arrays, and its primitives.
#include "engine/postprocessing/triMesh.h"

#include "engine/io/ioProgress.h"
#include "engine/math/matrix3.h"
#include "engine/math/quaternion.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>

namespace RIR
{
namespace MESH
{
namespace POSTPROCESSING
{

using MATH::matrix4;

namespace
{

constexpr float FLOAT_MAX = std::numeric_limits<float>::max();

matrix4<float> identity()
{
    matrix4<float> m;
    m.setIdentity();
    return m;
}

MATH::axisAlignedBox3<float> boxOf(const std::vector<MATH::point3<float>>& points, std::size_t first = 0,
                                   std::size_t end = std::size_t(-1))
{
    MATH::axisAlignedBox3<float> box;
    box.setNull();
    for (std::size_t i = first; i < points.size() && i < end; ++i)
        box.add(points[i]);
    return box;
}

// The box of the corners of every face.
MATH::axisAlignedBox3<float> referencedBoxOf(const triMesh& m)
{
    MATH::axisAlignedBox3<float> box;
    box.setNull();
    for (unsigned v : m.getFaceIndexVector())
        box.add(m.vPos(v));
    return box;
}

// The centroid of points [first, end); the largest float on every axis when there are none.
MATH::point3<float> centroidOf(const std::vector<MATH::point3<float>>& points, std::size_t first,
                               std::size_t end)
{
    if (first >= end)
        return MATH::point3<float>(FLOAT_MAX, FLOAT_MAX, FLOAT_MAX);
    MATH::point3<float> sum(0.0f, 0.0f, 0.0f);
    for (std::size_t i = first; i < end; ++i)
        sum += points[i];
    return sum * (1.0f / float(end - first));
}

float pi()
{
    return 4.0f * std::atan(1.0f);
}

bool usableAxis(float x, float y, float z)
{
    return std::isfinite(x) && std::isfinite(y) && std::isfinite(z) && (x != 0.0f || y != 0.0f || z != 0.0f);
}

} // namespace

matrix4<float> triMesh::linearPart(const matrix4<float>& m)
{
    matrix4<float> linear(m);
    linear(3, 0) = linear(3, 1) = linear(3, 2) = 0.0f;
    linear(0, 3) = linear(1, 3) = linear(2, 3) = 0.0f;
    linear(3, 3) = 1.0f;
    return linear;
}

// ---------------------------------------------------------------- merging

bool triMesh::merge(std::vector<const triMesh*> sources, std::vector<matrix4<float>> matrices, bool rebuild,
                    SYSTEM::callBack* progress)
{
    if (matrices.size() < sources.size())
        return false;
    for (const triMesh* s : sources)
        if (!s)
            return false;
    if (rebuild)
    {
        IO::detail::setProgress(progress, 1.0f);
        clear();
    }
    else
    {
        sources.push_back(this);
        matrices.resize(sources.size() - 1);
        matrices.push_back(world());
        world().setIdentity();
        clearAxisAlignedBoundingBoxRef();
        clearAxisAlignedBoundingBoxVert();
    }
    const std::size_t m = sources.size();
    bool withVN = m > 0, withFN = m > 0, withVC = m > 0;
    std::size_t vertices = 0, faces = 0;
    for (const triMesh* s : sources)
    {
        withVN = withVN && s->hasVN();
        withFN = withFN && s->hasFN();
        withVC = withVC && s->hasVC();
        vertices += s->vn();
        faces += s->fn();
    }
    const float share = m ? 50.0f / float(m) : 0.0f;
    std::vector<point> newPositions, newNormals, newFaceNormals;
    std::vector<CORE::color> newColors;
    std::vector<unsigned> newFaces;
    newPositions.reserve(vertices);
    newFaces.reserve(3 * faces);
    std::vector<unsigned> offsets(m, 0);
    MATH::axisAlignedBox3<float> ref, all;
    ref.setNull();
    all.setNull();
    for (std::size_t i = 0; i < m; ++i)
    {
        const triMesh& s = *sources[i];
        const matrix4<float>& t = matrices[i];
        const matrix4<float> linear = linearPart(t);
        MATH::axisAlignedBox3<float> box = s.hasBBRef() ? s.getBoxRef() : referencedBoxOf(s);
        box.transform(t);
        ref.add(box);
        box = s.hasBBVert() ? s.getBoxVert() : boxOf(s.positions);
        box.transform(t);
        all.add(box);
        offsets[i] = unsigned(newPositions.size());
        for (unsigned j = 0; j < s.vn(); ++j)
        {
            if (progress)
                IO::detail::stepProgress(
                    progress, std::max<std::uint64_t>(
                                  1, std::uint64_t(float(j) * share / float(s.vn()) + float(i) * share)));
            newPositions.push_back(s.positions[j] * t);
            if (withVN)
                newNormals.push_back(s.vertexNormals[j] * linear);
            if (withVC)
                newColors.push_back(s.vertexColors[j]);
        }
    }
    for (std::size_t i = 0; i < m; ++i)
    {
        const triMesh& s = *sources[i];
        const matrix4<float> linear = linearPart(matrices[i]);
        for (unsigned f = 0; f < s.fn(); ++f)
        {
            if (progress)
                IO::detail::stepProgress(
                    progress, std::uint64_t(50.0f + float(i) * share + float(f) * share / float(s.fn())));
            for (unsigned k = 0; k < 3; ++k)
                newFaces.push_back(s.fV(f, k) + offsets[i]);
            if (withFN)
                newFaceNormals.push_back(s.faceNormals[f] * linear);
        }
    }
    positions.swap(newPositions);
    vertexNormals.swap(newNormals);
    vertexColors.swap(newColors);
    faceIndices.swap(newFaces);
    faceNormals.swap(newFaceNormals);
    boxRef.V() = ref;
    boxVert.V() = all;
    if (rebuild)
        IO::detail::setProgress(progress, 100.0f);
    return true;
}

bool triMesh::buildFrom(const std::vector<triMesh*>& meshes, const std::vector<matrix4<float>>& matrices,
                        SYSTEM::callBack* progress)
{
    return merge(std::vector<const triMesh*>(meshes.begin(), meshes.end()), matrices, true, progress);
}

bool triMesh::buildFrom(const std::vector<triMesh*>& meshes, SYSTEM::callBack* progress)
{
    std::vector<matrix4<float>> matrices;
    for (const triMesh* m : meshes)
        matrices.push_back(m ? m->world() : identity());
    return buildFrom(meshes, matrices, progress);
}

bool triMesh::buildFrom(const std::vector<triMesh>& meshes, const std::vector<matrix4<float>>& matrices,
                        SYSTEM::callBack* progress)
{
    std::vector<const triMesh*> sources;
    for (const triMesh& m : meshes)
        sources.push_back(&m);
    return merge(sources, matrices, true, progress);
}

bool triMesh::buildFrom(const std::vector<triMesh>& meshes, SYSTEM::callBack* progress)
{
    return buildFrom(meshes, std::vector<matrix4<float>>(meshes.size(), identity()), progress);
}

bool triMesh::add(const std::vector<triMesh*>& meshes, const std::vector<matrix4<float>>& matrices)
{
    return merge(std::vector<const triMesh*>(meshes.begin(), meshes.end()), matrices, false, nullptr);
}

bool triMesh::add(const std::vector<triMesh*>& meshes)
{
    std::vector<matrix4<float>> matrices;
    for (const triMesh* m : meshes)
        matrices.push_back(m ? m->world() : identity());
    return add(meshes, matrices);
}

bool triMesh::add(const triMesh* mesh, const matrix4<float>& matrix)
{
    return merge({mesh}, {matrix}, false, nullptr);
}

bool triMesh::add(const triMesh* mesh)
{
    return mesh && add(mesh, mesh->world());
}

void triMesh::buildFromFiles(const std::vector<std::string>& paths)
{
    clear();
    for (const std::string& path : paths)
    {
        triMesh read;
        if (!read.readFromFile(path, nullptr))
            continue;
        const unsigned offset = vn();
        positions.insert(positions.end(), read.positions.begin(), read.positions.end());
        for (unsigned v : read.faceIndices)
            faceIndices.push_back(v + offset);
    }
}

bool triMesh::subset(const triMesh& source, const std::vector<unsigned>& faces, triMesh& target,
                     bool withColours)
{
    if (faces.empty())
        return true;
    for (unsigned f : faces)
        if (f >= source.fn())
            return false;
    if (&source == &target)
    {
        triMesh copy(source);
        return subset(copy, faces, target, withColours);
    }
    std::vector<unsigned> map(source.vn(), 0xFFFFFFFFu);
    unsigned used = 0;
    for (unsigned f : faces)
        for (unsigned k = 0; k < 3; ++k)
            if (source.fV(f, k) < source.vn() && map[source.fV(f, k)] == 0xFFFFFFFFu)
                map[source.fV(f, k)] = used++;
    std::fill(map.begin(), map.end(), 0xFFFFFFFFu);
    target.clear();
    target.vertexReserve(used);
    const bool colours = withColours && source.hasVC();
    MATH::axisAlignedBox3<float>& box = target.boxRef.V();
    for (unsigned f : faces)
        for (unsigned k = 0; k < 3; ++k)
        {
            const unsigned v = source.fV(f, k);
            if (v >= source.vn() || map[v] != 0xFFFFFFFFu)
                continue;
            map[v] = target.addVertex(source.positions[v]);
            if (colours)
                target.vertexColors.push_back(source.vertexColors[v]);
            box.add(source.positions[v]);
        }
    target.facesReserve(unsigned(faces.size()));
    for (unsigned f : faces)
        target.addTriFace(map[source.fV0(f)], map[source.fV1(f)], map[source.fV2(f)]);
    return true;
}

bool triMesh::subsetFromSelectedFace(const triMesh& source, triMesh& target, bool withColours)
{
    if (!source.hasFaceFlags())
        return true;
    std::vector<unsigned> faces;
    for (unsigned f = 0; f < source.fn(); ++f)
        if (source.faceFlags[f].isFlagSet(0x01))
            faces.push_back(f);
    return subset(source, faces, target, withColours);
}

void triMesh::importFrom(const float* xyz, unsigned vertexCount, const unsigned* indices, unsigned indexCount,
                         const unsigned char* rgba, unsigned colourCount)
{
    clear();
    if (xyz && vertexCount > 0)
    {
        positions.reserve(vertexCount);
        for (std::size_t i = 0; i < vertexCount; ++i)
            positions.emplace_back(xyz[3 * i], xyz[3 * i + 1], xyz[3 * i + 2]);
    }
    if (rgba && colourCount > 0)
    {
        vertexColors.reserve(colourCount);
        for (std::size_t i = 0; i < colourCount; ++i)
            vertexColors.emplace_back(rgba[4 * i], rgba[4 * i + 1], rgba[4 * i + 2], rgba[4 * i + 3]);
    }
    if (indices && indexCount > 0)
        faceIndices.assign(indices, indices + indexCount);
}

// ---------------------------------------------------------------- primitives

void triMesh::makeQuad(const point& p0, const point& p1, const point& p2, const point& p3)
{
    clear();
    vertexReserve(4);
    addVertex(p0);
    addVertex(p1);
    addVertex(p2);
    addVertex(p3);
    addQuadFace(0, 1, 2, 3);
    computeVertexFaceNormalizedNormals(false);
}

void triMesh::makeCube()
{
    clear();
    vertexReserve(8);
    static const float corners[8][3] = {{0, 0, 1}, {1, 0, 1}, {1, 0, 0}, {0, 0, 0},
                                        {0, 1, 1}, {1, 1, 1}, {1, 1, 0}, {0, 1, 0}};
    for (const auto& c : corners)
        addVertex(c[0] - 0.5f, c[1] - 0.5f, c[2] - 0.5f);
    facesReserve(12);
    static const unsigned quads[6][4] = {{3, 2, 1, 0}, {0, 1, 5, 4}, {1, 2, 6, 5},
                                         {2, 3, 7, 6}, {3, 0, 4, 7}, {4, 5, 6, 7}};
    for (const auto& q : quads)
        addQuadFace(q[0], q[1], q[2], q[3]);
    computeVertexFaceNormalizedNormals(false);
}

void triMesh::makeSphere(unsigned slices, unsigned stacks)
{
    clear();
    const float p = pi();
    const unsigned rings = stacks > 0 ? stacks - 1 : 0;
    const unsigned n = slices * rings;
    vertexReserve(n + 2);
    for (unsigned i = 0; i < slices; ++i)
    {
        const float theta = 2.0f * p * float(i) / float(slices);
        for (unsigned j = 1; j < stacks; ++j)
        {
            const float phi = (float(j) / float(stacks) - 0.5f) * p;
            addVertex(0.5f * std::cos(phi) * std::cos(theta), 0.5f * std::sin(phi),
                      0.5f * std::cos(phi) * std::sin(theta));
        }
    }
    for (unsigned i = 0; i < slices; ++i)
        for (unsigned k = 0; k + 1 < rings; ++k)
        {
            const unsigned d = i * rings + k;
            addQuadFace(d + 1, (d + rings + 1) % n, (d + rings) % n, d);
        }
    if (rings == 0)
        return;
    std::vector<unsigned> top, bottom;
    for (unsigned i = slices; i-- > 0;)
        top.push_back(i * rings + rings - 1);
    for (unsigned i = 0; i < slices; ++i)
        bottom.push_back(i * rings);
    addVertex(0.0f, 0.5f, 0.0f);
    addVertex(0.0f, -0.5f, 0.0f);
    for (unsigned m = 1; m <= slices; ++m)
    {
        addTriFace(top[m % slices], n, top[m - 1]);
        addTriFace(bottom[m % slices], n + 1, bottom[m - 1]);
    }
    computeVertexFaceNormalizedNormals(false);
}

void triMesh::placeAlongAxis(float x, float y, float z)
{
    point axis(x, y, z);
    axis.normalize();
    MATH::quaternion<float> q;
    q.align(point(0.0f, 1.0f, 0.0f), axis);
    MATH::matrix3<float> rotation;
    q.ToMatrix(rotation);
    const point centre = boxOf(positions).getCenter();
    for (point& v : positions)
        v = (v - centre) * rotation;
    computeVertexFaceNormalizedNormals(false);
}

void triMesh::makeCone(unsigned segments, float x, float y, float z)
{
    if (!usableAxis(x, y, z))
    {
        std::cout << "triMesh::makeCone: the axis is zero or not finite, the mesh is left unchanged"
                  << std::endl;
        return;
    }
    clear();
    const unsigned n = segments;
    vertexReserve(n + 2);
    const float p = pi();
    for (unsigned i = 0; i < n; ++i)
    {
        const float theta = float(i) * 2.0f * p / float(n);
        addVertex(0.5f * std::sin(theta), -0.5f, 0.5f * std::cos(theta));
        addTriFace(i, (i + 1) % n, n);
        addTriFace(n + 1, (i + 1) % n, i);
    }
    addVertex(0.0f, 0.5f, 0.0f);
    addVertex(centroidOf(positions, 0, n));
    placeAlongAxis(x, y, z);
}

void triMesh::makeCylinder(unsigned heightSegments, unsigned segments, float x, float y, float z)
{
    if (!usableAxis(x, y, z))
    {
        std::cout << "triMesh::makeCylinder: the axis is zero or not finite, the mesh is left unchanged"
                  << std::endl;
        return;
    }
    clear();
    const unsigned s = heightSegments, n = segments;
    vertexReserve(n * (s + 1) + 2);
    const float p = pi();
    float h = 0.0f;
    for (unsigned r = 0; r < s; ++r)
    {
        for (unsigned i = 1; i <= n; ++i)
        {
            const float theta = float(i - 1) * 2.0f * p / float(n);
            addVertex(0.5f * std::sin(theta), h, 0.5f * std::cos(theta));
            addQuadFace(r * n + i - 1, r * n + (i % n), (r + 1) * n + (i % n), (r + 1) * n + i - 1);
        }
        h += 1.0f / float(s);
    }
    for (unsigned i = 0; i < n; ++i)
    {
        const float theta = float(i) * 2.0f * p / float(n);
        addVertex(0.5f * std::sin(theta), h, 0.5f * std::cos(theta));
    }
    const unsigned v = vn(), last = s * n;
    for (unsigned i = 1; i <= n; ++i)
    {
        addTriFace(v, i % n, i - 1);
        addTriFace(last + i - 1, last + (i % n), v + 1);
    }
    const point bottomCentre = centroidOf(positions, 0, n), topCentre = centroidOf(positions, last, last + n);
    addVertex(bottomCentre);
    addVertex(topCentre);
    placeAlongAxis(x, y, z);
}

} // namespace POSTPROCESSING
} // namespace MESH
} // namespace RIR
