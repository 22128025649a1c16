#include "engine/mesh/meshInterface.h"

#include "engine/geometry/plane3.h"
#include "engine/io/safeFile.h"
#include "engine/renderer/renderer.h"
#include "engine/spatial/spatialIndexingInterface.h"

#include <algorithm>
#include <cmath>
#include <locale>
#include <sstream>
#include <unordered_set>

namespace RIR
{
namespace MESH
{

namespace
{

// A face side keyed by its two vertex ids, smaller first.
std::uint64_t sideKey(unsigned a, unsigned b)
{
    return a < b ? (std::uint64_t(a) << 32) | b : (std::uint64_t(b) << 32) | a;
}

// Calls side(a, b) for every side of the live faces, in face and corner order.
template <class Side> void forEachLiveSide(const meshInterface& m, Side side)
{
    for (unsigned f = 0; f < m.fn(); ++f)
    {
        if (m.isFaceDeleted(f))
            continue;
        const unsigned c = m.f2vNum(f);
        for (unsigned k = 0; k < c; ++k)
            side(m.fV(f, k), m.fV(f, (k + 1) % c));
    }
}

// A live face of three or more corners, all naming vertices of the mesh.
bool isUsablePolygon(const meshInterface& m, unsigned f)
{
    if (m.isFaceDeleted(f) || m.f2vNum(f) < 3)
        return false;
    for (unsigned k = 0; k < m.f2vNum(f); ++k)
        if (m.fV(f, k) >= m.vn())
            return false;
    return true;
}

bool saveText(const std::ostringstream& out, const std::string& path)
{
    const std::string text = out.str();
    return IO::saveFileSafely(path, text.data(), text.size());
}

} // namespace

// ---------------------------------------------------------------- lifetime

meshInterface::meshInterface()
{
    setDisplayDefaults();
}

meshInterface::meshInterface(RENDERING::renderer* r) : rendererRef(r)
{
    setDisplayDefaults();
}

meshInterface::~meshInterface() = default;

void meshInterface::setDisplayDefaults()
{
    using RENDERING::RENDERSTATE::blendstate;
    const CORE::color emissive(0, 0, 0, 0), ambient(50, 50, 50, 50), specular(32, 32, 32, 255);
    material.set(emissive, ambient, CORE::color(86, 220, 255, 255), specular, 1.0f, emissive, ambient,
                 CORE::color(255, 255, 175, 255), specular, 1.0f);
    blendState.set(false, blendstate::SB_SRC_ALPHA, blendstate::DB_ONE_MINUS_SRC_ALPHA);
    pointSizeState.set(1.0f);
}

// ---------------------------------------------------------------- defaults

void meshInterface::getvPos(unsigned, float&, float&, float&) const {}

void meshInterface::setvPos(unsigned, float, float, float) {}

unsigned& meshInterface::noEdgeRecordValue()
{
    noEdgeRecord = NO_EDGE_RECORD;
    return noEdgeRecord;
}

unsigned& meshInterface::vE(unsigned, unsigned)
{
    return noEdgeRecordValue();
}

namespace
{

// What the const edge reads hand out: a constant, so that readers on several threads write nothing.
const unsigned NO_EDGE = meshInterface::NO_EDGE_RECORD;

} // namespace

const unsigned& meshInterface::vE(unsigned, unsigned) const
{
    return NO_EDGE;
}

unsigned meshInterface::vENum(unsigned) const
{
    return 0;
}

unsigned& meshInterface::eV(unsigned, unsigned)
{
    return noEdgeRecordValue();
}

const unsigned& meshInterface::eV(unsigned, unsigned) const
{
    return NO_EDGE;
}

unsigned meshInterface::eF(unsigned, unsigned) const
{
    return 0;
}

unsigned meshInterface::eFNum(unsigned) const
{
    return 0;
}

bool meshInterface::hasBBRef() const
{
    return !boxRef.cV().isNull();
}

bool meshInterface::hasBBVert() const
{
    return !boxVert.cV().isNull();
}

unsigned meshInterface::f2vNum(unsigned) const
{
    return 3;
}

bool meshInterface::hasVertFlags() const
{
    return true;
}

bool meshInterface::hasEdgeFlags() const
{
    return true;
}

bool meshInterface::clearForRewrite(unsigned, unsigned)
{
    return clear();
}

void meshInterface::vertexNormalResize(unsigned) {}

unsigned meshInterface::getSelFn() const
{
    return 0;
}

unsigned meshInterface::getSelVn() const
{
    return 0;
}

void meshInterface::clearAxisAlignedBoundingBoxRef()
{
    boxRef.setValue(MATH::axisAlignedBox3<float>());
}

void meshInterface::clearAxisAlignedBoundingBoxVert()
{
    boxVert.setValue(MATH::axisAlignedBox3<float>());
}

void meshInterface::setVertexColor(unsigned char r, unsigned char g, unsigned char b, unsigned char a)
{
    setVertexColor(CORE::color(r, g, b, a));
}

bool meshInterface::isFaceDeleted(unsigned) const
{
    return false;
}

bool meshInterface::isVertexSelected(unsigned) const
{
    return false;
}

bool meshInterface::isVertexDeleted(unsigned) const
{
    return false;
}

void meshInterface::selectVert(unsigned) {}

void meshInterface::deselectVert(unsigned) {}

void meshInterface::deselectAllVertices() {}

void meshInterface::invertVertexSelection() {}

void meshInterface::resizeFvData(unsigned) {}

void meshInterface::resizeVertFlags(unsigned) {}

void meshInterface::computeVertexFlags() {}

void meshInterface::computeEdgeFlags() {}

// ---------------------------------------------------------------- own implementations

bool meshInterface::pickRay(int x, int y, MATH::point3<float>& origin, MATH::point3<float>& direction)
{
    return RENDERING::renderer::pickRay(x, y, viewportSnapshot, cameraSnapshot, transformSnapshot, origin,
                                        direction);
}

void meshInterface::markBoundaryVertex(std::vector<unsigned char>& bytes) const
{
    bytes.assign(vn(), 0);
    std::unordered_set<std::uint64_t> met;
    forEachLiveSide(*this,
                    [&](unsigned a, unsigned b)
                    {
                        const bool first = met.insert(sideKey(a, b)).second;
                        for (unsigned v : {a, b})
                        {
                            if (v >= bytes.size())
                                continue;
                            if (first)
                                bytes[v] = 1;
                            else if (bytes[v] < 255)
                                ++bytes[v];
                        }
                    });
}

void meshInterface::markBorderVertex(std::vector<bool>& border) const
{
    border.assign(vn(), false);
    // The sides listed under their smaller end (a side whose smaller end is no vertex marks none);
    // a larger end met once in its list is a side run along once.
    const std::size_t n = border.size();
    std::vector<unsigned> start(n + 1, 0);
    forEachLiveSide(*this, [&](unsigned a, unsigned b) {
        if (std::min(a, b) < n)
            ++start[std::min(a, b) + 1];
    });
    for (std::size_t v = 0; v < n; ++v)
        start[v + 1] += start[v];
    std::vector<unsigned> larger(start[n]), fill(start.begin(), start.end() - 1);
    forEachLiveSide(*this, [&](unsigned a, unsigned b) {
        if (std::min(a, b) < n)
            larger[fill[std::min(a, b)]++] = std::max(a, b);
    });
    for (std::size_t v = 0; v < n; ++v)
    {
        const auto first = larger.begin() + start[v], last = larger.begin() + start[v + 1];
        std::sort(first, last);
        for (auto run = first; run != last;)
        {
            const auto end = std::upper_bound(run, last, *run);
            if (end - run == 1)
            {
                border[v] = true;
                if (*run < n)
                    border[*run] = true;
            }
            run = end;
        }
    }
}

unsigned meshInterface::selectBorderVerdex()
{
    std::vector<bool> border;
    markBorderVertex(border);
    unsigned selected = 0;
    for (unsigned v = 0; v < unsigned(border.size()); ++v)
        if (border[v])
        {
            selectVert(v);
            ++selected;
        }
    return selected;
}

float meshInterface::computeAverageLengthEdge() const
{
    double sum = 0.0;
    std::uint64_t sides = 0;
    for (unsigned f = 0; f < fn(); ++f)
    {
        const unsigned c = f2vNum(f);
        if (isFaceDeleted(f) || c < 2)
            continue;
        for (unsigned k = 0; k < c; ++k)
        {
            sum += double((vPos(fV(f, (k + 1) % c)) - vPos(fV(f, k))).length());
            ++sides;
        }
    }
    return sides ? float(sum / double(sides)) : 0.0f;
}

bool meshInterface::inflate(float distance)
{
    if (!hasVN())
        computeVertexFaceNormalizedNormals(false);
    if (!hasVN())
        return false;
    for (unsigned v = 0; v < vn(); ++v)
    {
        if (isVertexDeleted(v))
            continue;
        MATH::point3<float> n = vNor(v);
        n.normalize();
        vPos(v) += n * distance;
    }
    clearAxisAlignedBoundingBoxRef();
    clearAxisAlignedBoundingBoxVert();
    clearFaceNormal();
    clearVertexNormal();
    clearSpatialIndexing();
    return true;
}

bool meshInterface::makeQuad(const MATH::plane3<float>& plane, float s)
{
    const MATH::point3<float>& n = plane.normal;
    if (!std::isfinite(n.x) || !std::isfinite(n.y) || !std::isfinite(n.z) || !std::isfinite(plane.d) ||
        !std::isfinite(s) || n.squaredLength() == 0.0f)
        return false;
    MATH::point3<float> corners[4];
    plane.makeVertex(s, corners);
    makeQuad(corners[0], corners[1], corners[2], corners[3]);
    return true;
}

bool meshInterface::importFromMeshInterface(const meshInterface* source)
{
    if (!source || source == this)
        return false;
    const unsigned nv = source->vn(), nf = source->fn();
    clear();
    facesReserve(nf);
    vertexReserve(nv);
    for (unsigned v = 0; v < nv; ++v)
        addVertex(source->vPos(v));
    for (unsigned f = 0; f < nf; ++f)
    {
        if (!isUsablePolygon(*source, f))
            continue;
        for (unsigned k = 1; k + 1 < source->f2vNum(f); ++k)
            addTriFace(source->fV(f, 0), source->fV(f, k), source->fV(f, k + 1));
    }
    if (nv && source->hasVN())
    {
        vertexNormalResize(nv);
        for (unsigned v = 0; v < nv; ++v)
            vNor(v) = source->vNor(v);
    }
    if (nv && source->hasVC())
    {
        // Sizes the colours on every mesh kind; each is overwritten next.
        setVertexColor(source->vCol(0));
        for (unsigned v = 1; v < nv; ++v)
            vCol(v) = source->vCol(v);
    }
    return true;
}

bool meshInterface::getClosestVertex(const MATH::point3<float>& p, const float& radius, float& distance,
                                     MATH::point3<float>& position, unsigned& vertex)
{
    if (vn() == 0 || fn() == 0)
        return false;
    if (!hasFaceSpatial())
        computeFABBTree(fn() / 16);
    MATH::SPATIAL::spatialIndexingInterface<float>* tree = getFaceSpatial();
    if (!tree)
        return false;
    float surfaceDistance;
    MATH::point3<float> surfacePoint;
    unsigned face = 0;
    if (!tree->getClosestPoint(p, radius, surfaceDistance, surfacePoint, face) || face >= fn())
        return false;
    float best = radius;
    unsigned nearest = 0;
    bool found = false;
    for (unsigned k = 0; k < f2vNum(face); ++k)
    {
        const unsigned v = fV(face, k);
        if (v >= vn())
            continue;
        const float d = (vPos(v) - p).length();
        if (d < best)
        {
            best = d;
            nearest = v;
            found = true;
        }
    }
    if (!found)
        return false;
    distance = best;
    position = vPos(nearest);
    vertex = nearest;
    return true;
}

// ---------------------------------------------------------------- plain-text writers

bool meshInterface::writeObjToFile(const std::string& path) const
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    for (unsigned v = 0; v < vn(); ++v)
        out << "v " << vPos(v).x << " " << vPos(v).y << " " << vPos(v).z << "\n";
    for (unsigned f = 0; f < fn(); ++f)
    {
        if (!isUsablePolygon(*this, f))
            continue;
        out << "f";
        for (unsigned k = 0; k < f2vNum(f); ++k)
            out << " " << std::uint64_t(fV(f, k)) + 1;
        out << "\n";
    }
    return saveText(out, path);
}

bool meshInterface::writeBnptsToFile(const std::string& path) const
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    const bool normals = hasVN();
    for (unsigned v = 0; v < vn(); ++v)
    {
        if (isVertexDeleted(v))
            continue;
        out << vPos(v).x << " " << vPos(v).y << " " << vPos(v).z;
        if (normals)
            out << " " << vNor(v).x << " " << vNor(v).y << " " << vNor(v).z;
        out << "\n";
    }
    return saveText(out, path);
}

} // namespace MESH
} // namespace RIR
