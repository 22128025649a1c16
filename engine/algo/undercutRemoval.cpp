#include "engine/algo/undercutRemoval.h"

#include "engine/mesh/editMesh.h"
#include "engine/mesh/editMeshIntersectOpt.h"
#include "engine/system/callBack.h"

#include <cmath>
#include <iostream>
#include <vector>

namespace RIR
{
namespace MESH
{
namespace ALGO
{
namespace REMESHING
{

namespace
{
constexpr unsigned MAX_REFINEMENTS = 11;

void report(SYSTEM::callBack* progress, float value)
{
    if (progress)
        progress->setValue(value);
}
} // namespace

bool undercutGridSizing(const MATH::axisAlignedBox3<float>& box, float step, undercutGridLayout& layout)
{
    if (!(step > 0.0f) || !std::isfinite(step) || box.isNull())
        return false;
    for (int axis = 0; axis < 3; ++axis)
        if (!std::isfinite(box.min[axis]) || !std::isfinite(box.max[axis]))
            return false;
    const float b = std::max(box.dimX(), box.dimZ());
    double side = step;
    if (step < b)
        do
            side *= 2.0;
        while (side < double(b));
    double half = side / 20.0 + side / 2.0;
    layout.side = side;
    layout.halfSide = float(half);
    float a = layout.halfSide;
    layout.refinements = 0;
    while (a > step && layout.refinements < MAX_REFINEMENTS)
    {
        a /= 2.0f;
        ++layout.refinements;
    }
    // The grid starts above the model: at twice its top when that lies above 0, otherwise one step
    // higher than the model is tall above its top.
    const float maxY = box.max.y;
    layout.top = maxY > 0.0f ? 2.0f * maxY : maxY + (maxY - box.min.y) + step;
    return true;
}

void projectGridOnEditMesh(editMesh& target, const MATH::axisAlignedBox3<float>& box, float step, editMesh& output,
                           SYSTEM::callBack* progress)
{
    undercutGridLayout layout;
    if (!undercutGridSizing(box, step, layout))
        return;
    target.computeEVEF();
    target.computeVE(true);
    target.computeVABBTree(1);
    target.computeFABBTree(1);
    target.checkMeshState();
    std::cout << "maxXZ " << std::max(box.dimX(), box.dimZ()) << " " << layout.side << std::endl;

    const MATH::point3<float> c = box.getCenter();
    const float a = layout.halfSide, top = layout.top, minY = box.min.y;
    output.addVertex(c.x - a, top, c.z - a);
    output.addVertex(c.x + a, top, c.z - a);
    output.addVertex(c.x + a, top, c.z + a);
    output.addVertex(c.x - a, top, c.z + a);
    output.addFace(nullptr, 0, false);
    output.makeQuadFace(0, 1, 2, 3, output.fn() - 1, false);
    output.checkMeshState();
    output.computeEVEF();
    output.computeVE(true);
    for (unsigned j = 1; j <= layout.refinements; ++j)
    {
        output.refine(false);
        report(progress, float(j));
    }
    std::cout << "projectMeshGridOnMesh,  numRefIters " << layout.refinements << std::endl;

    const MATH::point3<float> down(0.0f, -1.0f, 0.0f);
    const unsigned n = output.vn();
    const float increment = float(90 - int(layout.refinements)) / float(n);
    float running = 0.0f;
    long previous = 0;
    emiost workspace;
    std::vector<bool> hit(n, false);
    for (unsigned k = 0; k < n; ++k)
    {
        MATH::point3<float> point;
        unsigned face = 0;
        if (editMeshIntersectOptFAABBTNoTim(target, workspace, MATH::ray3<float>(output.vPos(k), down), 0xFFFFFFFFu,
                                            point, face))
        {
            output.vPos(k) = point;
            hit[k] = true;
        }
        running += increment;
        const long whole = long(running);
        if (whole != previous && whole % 10 == 0)
        {
            report(progress, float(whole));
            std::cout << "RIR::MESH::ALGO::REMESHING::projectGridOnMeshDirY: " << whole << std::endl;
        }
        previous = whole;
    }
    for (unsigned k = 0; k < n; ++k)
        if (!hit[k])
        {
            output.vPos(k).y = minY;
            output.selectVert(k);
        }
    // Left selected: the missed vertices without a hit vertex in their one-ring.
    output.invertVertexSelection();
    output.selectVertexOneRing();
    output.invertVertexSelection();
    std::vector<unsigned> far;
    for (unsigned k = 0; k < n; ++k)
        if (output.isVertSelected(k) && !output.isVertDeleted(k))
            far.push_back(k);
    for (unsigned k : far)
        output.deleteVertex(k);
    output.reverseFaceOrder();
    report(progress, 95.0f);
    output.compactVertices();
    output.compactFaces();
    output.deselectAllVertices();
    output.deselectAllFaces();
    for (unsigned k = 0; k < output.vn(); ++k)
        if (output.vPos(k).y == minY)
            output.selectVert(k);
}

} // namespace REMESHING
} // namespace ALGO
} // namespace MESH
} // namespace RIR
