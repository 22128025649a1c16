// The base kept in step with its border polyline while the user edits that polyline.
#include "app/bases/baseOutlineNodes.h"
#include "app/bases/virtualBaseComputation.h"

#include <algorithm>

namespace RIR
{
namespace ORTHOENGINE
{

namespace
{
using P3 = MATH::point3<float>;
using MESH::EDITING::editMeshNode;
using MESH::EDITING::MODIFIER::polylineDescriptor;

// The rim corners of the arch's base shape, within the work node: 7 to 13 of the 14-vertex upper
// shape, the second half of the lower base node's vertices.
void ringRange(bool upper, const editMeshNode& lowerBase, const editMeshNode& work, unsigned& first, unsigned& end)
{
    const unsigned half = upper ? 7 : lowerBase.vn() / 2;
    first = half;
    end = std::min(2 * half, work.vn());
}

// Where the current control point's vertex stands in the rim loop; 0 when nowhere.
unsigned currentRimIndex(const polylineDescriptor& outline, const std::vector<unsigned>& rimLoop,
                         const std::vector<unsigned>& pointMap, size_t rimPoints)
{
    const unsigned cur = outline.currentControlPoint.cV();
    if (cur >= pointMap.size())
        return 0;
    for (size_t j = 0; j < rimLoop.size() && j < rimPoints; ++j)
        if (rimLoop[j] == pointMap[cur])
            return unsigned(j);
    return 0;
}
} // namespace

void virtualBaseComputation::onUpperBorderRefit() { refitBorder(true); }

void virtualBaseComputation::onLowerBorderRefit() { refitBorder(false); }

void virtualBaseComputation::refitBorder(bool upper)
{
    baseDescriptor* descriptor = upper ? currentUpperDescriptor : currentLowerDescriptor;
    polylineDescriptor* outline = upper ? currentUpperOutline : currentLowerOutline;
    editMeshNode* work = upper ? currentUpperWork : currentLowerWork;
    virtualBaseBorderModifier* border = upper ? currentUpperBorder : currentLowerBorder;
    if (!descriptor || !outline || !work || !border)
        return;
    editMeshNode& base = upper ? upperBase : lowerBase;
    if (upper)
    {
        copyUpperParameters(upperParameters, *descriptor);
        buildUpperOutlineNode(*this, *descriptor, work);
    }
    else
    {
        copyLowerParameters(lowerParameters, *descriptor);
        buildLowerOutlineNode(*this, *descriptor, work);
    }

    // The polyline in the base frame (baseFrame is a rotation, so its transpose is its inverse).
    const MATH::matrix4<float> toBase = baseFrame.getTranspose();
    std::vector<P3> points;
    std::vector<unsigned> faces;
    for (const auto& cp : outline->controlPoints)
    {
        points.push_back(cp.position * toBase);
        faces.push_back(cp.face);
    }
    std::vector<P3> rim;
    std::vector<unsigned> rimFaces, rimLoop, pointMap;
    buildArchProfile(*work, points, faces, upper ? P3(0, 0, -1) : P3(0, 0, 1), rim, rimFaces, upper ? "up" : "down",
                     rimLoop, pointMap);

    unsigned firstRing = 0, endRing = 0;
    ringRange(upper, lowerBase, *work, firstRing, endRing);
    std::vector<unsigned> marks;
    for (unsigned v : rimLoop)
        marks.push_back(v >= firstRing && v < endRing ? 1u : 0u);
    work->getEditMesh().invalidateAllRenderFlags();

    if (border->dragStepCount.cV() > 1 || border->borderEditState.cV() == -1)
    {
        const unsigned current = currentRimIndex(*outline, rimLoop, pointMap, rim.size());
        for (P3& p : rim)
            p = p * baseFrame;
        loadBorder(*this, rim, marks, rimFaces, *outline, base, *border, current);
        readBorderFlags(*border, upper ? upperBorderFlags : lowerBorderFlags);
    }

    std::vector<P3> corners;
    for (unsigned v = firstRing; v < endRing; ++v)
        corners.push_back(work->getEditMesh().vPos(v) * baseFrame);
    border->setArrows(corners);
}

} // namespace ORTHOENGINE
} // namespace RIR
