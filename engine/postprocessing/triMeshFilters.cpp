// Scanner filters of the scan triangle mesh: range-map cleaning, cropping at an axis plane, the
// rotary-table cylinder and the viewing-angle confidence test. Faces are marked, then removed in
// one compaction.
#include "engine/postprocessing/triMesh.h"

#include "engine/geometry/intersection.h"

#include <cmath>
#include <limits>

namespace RIR
{
namespace MESH
{
namespace POSTPROCESSING
{

namespace
{

float faceArea(const triMesh& m, unsigned f)
{
    return 0.5f * (m.vPos(f, 1) - m.vPos(f, 0)).cross(m.vPos(f, 2) - m.vPos(f, 0)).length();
}

// The low byte of x truncated toward zero; 0 for a value that is not finite or lies beyond the
// 32-bit range (the integer such a conversion gives on this hardware has a zero low byte).
unsigned lowByteOfTruncation(float x)
{
    if (!std::isfinite(x) || !(std::fabs(x) < 2147483648.0f))
        return 0;
    return unsigned(std::int32_t(x)) & 0xffu;
}

} // namespace

unsigned triMesh::filterRangeMap(unsigned& edgeRemoved, unsigned& areaRemoved, unsigned& piecesRemoved,
                                 unsigned areaLevel, unsigned pieceFaces, float maxEdgeLength)
{
    edgeRemoved = areaRemoved = piecesRemoved = 0;
    const unsigned nf = fn();
    if (nf == 0)
        return 0;
    std::vector<bool> mask(nf, false);
    const float limit = maxEdgeLength * maxEdgeLength;
    for (unsigned f = 0; f < nf; ++f)
        for (unsigned k = 0; k < 3; ++k)
        {
            const float length = (vPos(f, (k + 1) % 3) - vPos(f, k)).squaredLength();
            if (!(length > 0.0f) || length >= limit)
            {
                mask[f] = true;
                ++edgeRemoved;
                break;
            }
        }
    std::vector<float> areas(nf);
    float sum = 0.0f;
    for (unsigned f = 0; f < nf; ++f)
        sum += areas[f] = faceArea(*this, f);
    const float mean = sum / float(nf);
    float lo = std::numeric_limits<float>::max(), hi = std::numeric_limits<float>::min();
    for (unsigned f = 0; f < nf; ++f)
        if (!mask[f])
        {
            lo = std::min(lo, areas[f] - mean);
            hi = std::max(hi, areas[f] - mean);
        }
    for (unsigned f = 0; f < nf; ++f)
        if (!mask[f] && lowByteOfTruncation((areas[f] - mean - lo) / (hi - lo) * 255.0f) >= areaLevel)
        {
            mask[f] = true;
            ++areaRemoved;
        }
    if (edgeRemoved + areaRemoved > 0)
        removeFace(mask, 0);
    if (pieceFaces != 0)
        piecesRemoved = removeIsolatePieces(pieceFaces);
    removeDuplicateVertices();
    return edgeRemoved + areaRemoved;
}

void triMesh::crop(int axis, float value)
{
    if (axis < 0 || axis > 2)
        return;
    clearAxisAlignedBoundingBoxRef();
    clearAxisAlignedBoundingBoxVert();
    std::vector<bool> mask(fn(), false);
    unsigned marked = 0;
    for (unsigned f = 0; f < fn(); ++f)
        if (!(vPos(f, 0)[axis] > value && vPos(f, 1)[axis] > value && vPos(f, 2)[axis] > value))
        {
            mask[f] = true;
            ++marked;
        }
    if (marked > 0)
    {
        removeFace(mask, marked);
        clearFaceFlags();
    }
    removeUnReferenceVertex();
    clearSpatialIndexing();
    clearFaceFaceTopology();
}

unsigned triMesh::removeFacesOutsideRotaryTable(const point& axisStart, const point& axisEnd, float radius,
                                                const MATH::matrix4<float>& matrix)
{
    transform(matrix);
    std::vector<bool> mask(fn(), false);
    unsigned marked = 0;
    for (unsigned f = 0; f < fn(); ++f)
    {
        const point centroid = (vPos(f, 1) + vPos(f, 0) + vPos(f, 2)) * 0.33333334f;
        if (!MATH::intersection<float>::isPoint3InCylinder3(centroid, axisStart, axisEnd, radius))
        {
            mask[f] = true;
            ++marked;
        }
    }
    return marked ? removeFace(mask, marked) : 0;
}

unsigned triMesh::removeFacesByConfidence(const point& viewDirection, float maxAngle)
{
    computeVertexFaceNormalizedNormals(false);
    const double pi = 4.0 * std::atan(1.0);
    std::vector<bool> mask(fn(), false);
    unsigned marked = 0;
    for (unsigned f = 0; f < fn() && hasFN(); ++f)
    {
        const float s = fNor(f) * viewDirection;
        const double angle = !(s > -1.0f) ? pi : s >= 1.0f ? 0.0 : std::acos(double(s));
        if (float(angle * 180.0 / pi) > maxAngle)
        {
            mask[f] = true;
            ++marked;
        }
    }
    return marked ? removeFace(mask, marked) : 0;
}

} // namespace POSTPROCESSING
} // namespace MESH
} // namespace RIR
