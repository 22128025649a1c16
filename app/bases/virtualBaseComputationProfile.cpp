#include "app/bases/archProfileBuilder.h"
#include "app/bases/baseHeightProfiles.h"
#include "app/bases/baseOutlineNodes.h"
#include "app/bases/virtualBaseComputation.h"
#include "engine/editing/modifiers/bSplineCurveNode.h"

namespace RIR
{
namespace ORTHOENGINE
{

using P3 = MATH::point3<float>;
using MESH::EDITING::editMeshNode;
using MESH::EDITING::MODIFIER::polylineDescriptor;

// What tells the upper profile builder from the lower one.
struct virtualBaseComputation::profileArch
{
    P3 direction;
    // The rim's height in the base frame for a flat border or an arch without hull points.
    float flatRimHeight;
    editMeshNode virtualBaseComputation::*base;
    baseParameterSet virtualBaseComputation::*parameters;
    void (virtualBaseComputation::*copyParameters)(baseParameterSet&, baseDescriptor&);
    bool (*buildOutline)(virtualBaseComputation&, baseDescriptor&, editMeshNode*);
    bool (*buildOutlineFromShape)(virtualBaseComputation&, baseDescriptor&, editMeshNode*);
    bool (*projectBorder)(virtualBaseComputation&, const baseDescriptor&, const std::vector<P3>&,
                          const std::vector<P3>&, editMeshNode&, std::vector<P3>&, std::vector<unsigned>&);
    std::vector<int> virtualBaseComputation::*borderFlags;
    // The work node's rim vertices under the outline corners. The lower ones name corners only for
    // the rounded outline of 7 arc points, the curveResolution while a base is edited.
    unsigned firstShapePoint;
    unsigned shapePointCount;
    fittedBorder virtualBaseComputation::*fitted;
};

const virtualBaseComputation::profileArch& virtualBaseComputation::profileArchOf(bool upper)
{
    static const profileArch arches[2] = {
        {P3(0, 0, -1), 13.0f, &virtualBaseComputation::upperBase, &virtualBaseComputation::upperParameters,
         &virtualBaseComputation::copyUpperParameters, &buildUpperOutlineNode, &buildUpperOutlineNodeFromShape,
         &projectBorderOntoUpperOutline, &virtualBaseComputation::upperBorderFlags, 7, 7,
         &virtualBaseComputation::upperFitted},
        {P3(0, 0, 1), -13.0f, &virtualBaseComputation::lowerBase, &virtualBaseComputation::lowerParameters,
         &virtualBaseComputation::copyLowerParameters, &buildLowerOutlineNode, &buildLowerOutlineNodeFromShape,
         &projectBorderOntoLowerOutline, &virtualBaseComputation::lowerBorderFlags, 20, 6,
         &virtualBaseComputation::lowerFitted},
    };
    return arches[upper ? 0 : 1];
}

void virtualBaseComputation::buildArchProfile(editMeshNode& node, std::vector<P3> points, std::vector<unsigned> faces,
                                              P3 direction, std::vector<P3>& rimPoints,
                                              std::vector<unsigned>& rimFaces, std::string /*name*/,
                                              std::vector<unsigned>& rimLoop, std::vector<unsigned>& pointMap)
{
    ORTHOENGINE::buildArchProfile(node, points, faces, direction, rimPoints, rimFaces, rimLoop, pointMap);
}

void virtualBaseComputation::buildUpperProfile(const std::vector<P3>& hull, baseDescriptor& descriptor,
                                               polylineDescriptor& border, virtualBaseBorderModifier& modifier,
                                               editMeshNode& work, bool fitted, bool refit)
{
    buildProfile(profileArchOf(true), hull, descriptor, border, modifier, work, fitted, refit);
}

void virtualBaseComputation::buildLowerProfile(const std::vector<P3>& hull, baseDescriptor& descriptor,
                                               polylineDescriptor& border, virtualBaseBorderModifier& modifier,
                                               editMeshNode& work, bool fitted, bool refit)
{
    buildProfile(profileArchOf(false), hull, descriptor, border, modifier, work, fitted, refit);
}

void virtualBaseComputation::fitUpperProfile(const std::vector<P3>& hull, baseDescriptor& descriptor,
                                             polylineDescriptor& border, virtualBaseBorderModifier& modifier,
                                             editMeshNode& work, editMeshNode& base, const P3& direction, bool fitted,
                                             bool refit)
{
    fitProfile(profileArchOf(true), hull, descriptor, border, modifier, work, base, direction, fitted, refit);
}

void virtualBaseComputation::fitLowerProfile(const std::vector<P3>& hull, baseDescriptor& descriptor,
                                             polylineDescriptor& border, virtualBaseBorderModifier& modifier,
                                             editMeshNode& work, editMeshNode& base, const P3& direction, bool fitted,
                                             bool refit)
{
    fitProfile(profileArchOf(false), hull, descriptor, border, modifier, work, base, direction, fitted, refit);
}

void virtualBaseComputation::readBorderFlags(const virtualBaseBorderModifier& modifier, std::vector<int>& flags)
{
    flags.clear();
    for (const auto& record : modifier.heightOnly)
        flags.push_back(record.isFlagSet(virtualBaseBorderModifier::HEIGHT_ONLY) ? 1 : 0);
}

void virtualBaseComputation::buildProfile(const profileArch& arch, const std::vector<P3>& hull,
                                          baseDescriptor& descriptor, polylineDescriptor& border,
                                          virtualBaseBorderModifier& modifier, editMeshNode& work, bool fitted,
                                          bool refit)
{
    fitProfile(arch, hull, descriptor, border, modifier, work, this->*arch.base, arch.direction, fitted, refit);
    readBorderFlags(modifier, this->*arch.borderFlags);
    std::vector<P3> shapePoints;
    for (unsigned v = arch.firstShapePoint; v < arch.firstShapePoint + arch.shapePointCount && v < work.vn(); ++v)
        shapePoints.push_back(work.getEditMesh().vPos(v) * baseFrame);
    modifier.setArrows(shapePoints);
}

namespace
{

// The rim as the border load takes it: B and the rim points into model coordinates, and the marks
// (height only) for the outline node's own rim corners. corners names each rim point's vertex when
// it has one entry per rim point; otherwise the first half of B's vertex count is marked.
void loadRim(virtualBaseComputation& step, std::vector<P3> rim, const std::vector<unsigned>& faces,
             const std::vector<unsigned>& corners, polylineDescriptor& border, virtualBaseBorderModifier& modifier,
             editMeshNode& base)
{
    base.transform(step.baseFrame);
    for (P3& p : rim)
        p = p * step.baseFrame;
    const unsigned n = base.vn();
    std::vector<unsigned> marks(rim.size(), 0);
    const bool byCorner = corners.size() == rim.size();
    for (unsigned k = 0; k < rim.size(); ++k)
        marks[k] = byCorner ? (corners[k] >= n / 2 && corners[k] < n) : k < n / 2;
    loadBorder(step, rim, marks, faces, border, base, modifier, 0);
}

std::vector<P3> vertexPositions(const editMeshNode& node)
{
    const MESH::editMesh& mesh = node.getEditMesh();
    std::vector<P3> out;
    out.reserve(mesh.vn());
    for (unsigned v = 0; v < mesh.vn(); ++v)
        out.push_back(mesh.vPos(v));
    return out;
}

void borderOf(const polylineDescriptor& border, std::vector<P3>& points, std::vector<unsigned>& faces)
{
    points.clear();
    faces.clear();
    for (const auto& cp : border.controlPoints)
    {
        points.push_back(cp.position);
        faces.push_back(cp.face);
    }
}

// Rays from the hull points horizontally away from the hull's centre in the xy plane.
std::vector<P3> outwardDirections(const std::vector<P3>& hull)
{
    P3 centre(0, 0, 0);
    for (const P3& p : hull)
        centre = centre + P3(p.x, p.y, 0);
    centre = centre / float(hull.size());
    std::vector<P3> out;
    for (const P3& p : hull)
    {
        P3 d = P3(p.x, p.y, 0) - centre;
        d.normalize();
        out.push_back(d);
    }
    return out;
}

} // namespace

void virtualBaseComputation::fitProfile(const profileArch& arch, const std::vector<P3>& hull,
                                        baseDescriptor& descriptor, polylineDescriptor& border,
                                        virtualBaseBorderModifier& modifier, editMeshNode& work, editMeshNode& base,
                                        const P3& direction, bool fitted, bool refit)
{
    fittedBorder& kept = this->*arch.fitted;
    std::vector<P3> outline;
    // The fit's rim and marks loaded and remembered with the outline they reshaped.
    const auto loadAndKeep = [&](const std::vector<P3>& rim, const std::vector<unsigned>& rimFaces,
                                 const std::vector<unsigned>& corners) {
        loadRim(*this, rim, rimFaces, corners, border, modifier, base);
        kept.valid = true;
        kept.outline = outline;
        kept.frame = baseFrame;
        kept.reshaped = work.getEditMesh();
        kept.rim = rim;
        kept.rimFaces = rimFaces;
        kept.corners = corners;
        borderOf(border, kept.borderPoints, kept.borderFaces);
    };
    std::vector<P3> rim;
    std::vector<unsigned> rimFaces, rimLoop, pointMap;
    if (flatBorder || (!fitted && hull.empty()))
    {
        if (flatBorder)
        {
            (this->*arch.copyParameters)(this->*arch.parameters, descriptor);
            arch.buildOutline(*this, descriptor, &work);
        }
        kept.valid = false;
        base.clone(&work);
        boundaryLoopAtHeight(work, arch.flatRimHeight, rim, rimFaces);
        loadRim(*this, rim, rimFaces, {}, border, modifier, base);
        return;
    }
    if (fitted)
    {
        (this->*arch.copyParameters)(this->*arch.parameters, descriptor);
        arch.buildOutline(*this, descriptor, &work);
        outline = vertexPositions(work);
        std::vector<P3> borderPoints;
        std::vector<unsigned> borderFaces;
        borderOf(border, borderPoints, borderFaces);
        // The outline the last fit reshaped, in the same frame, and the border as that fit left it.
        if (kept.valid && kept.frame == baseFrame && kept.outline == outline && kept.borderPoints == borderPoints &&
            kept.borderFaces == borderFaces)
        {
            base.clone(&work);
            work.getEditMesh() = kept.reshaped;
            work.invalidateRenderData();
            loadRim(*this, kept.rim, kept.rimFaces, kept.corners, border, modifier, base);
            return;
        }
        if (refit)
        {
            editMeshNode moved;
            moved.clone(&work);
            moved.transform(baseFrame);
            std::vector<P3> carried;
            transferBorder(base, moved, border, carried);
            for (size_t k = 0; k < border.controlPoints.size() && k < carried.size(); ++k)
            {
                border.controlPoints[k].position.x = carried[k].x;
                border.controlPoints[k].position.z = carried[k].z;
            }
        }
        base.clone(&work);
        const MATH::matrix4<float> toBase = baseFrame.getTranspose();
        std::vector<P3> points;
        std::vector<unsigned> faces;
        for (const auto& cp : border.controlPoints)
        {
            points.push_back(cp.position * toBase);
            faces.push_back(cp.face);
        }
        buildArchProfile(work, points, faces, direction, rim, rimFaces, "", rimLoop, pointMap);
        loadAndKeep(rim, rimFaces, {});
        return;
    }
    kept.valid = false;
    if (!arch.buildOutlineFromShape(*this, descriptor, &work))
        return;
    outline = vertexPositions(work);
    const std::vector<P3> directions = outwardDirections(hull);
    base.clone(&work);
    std::vector<P3> hits;
    std::vector<unsigned> hitFaces;
    bool ok = castRays(hull, directions, work.getEditMesh(), hits, hitFaces);
    if (!ok)
        ok = arch.projectBorder(*this, descriptor, hull, directions, work, hits, hitFaces);
    base.clone(&work);
    if (!hits.empty() && ok)
    {
        std::vector<P3> kept(hits.size());
        std::vector<unsigned> keptIndices(hits.size());
        const int count = MESH::EDITING::bSplineCurveNode::simplify(0.5f, hits.data(), int(hits.size()), kept.data(),
                                                                    keptIndices.data());
        kept.resize(size_t(count));
        std::vector<unsigned> keptFaces;
        for (int j = 0; j < count; ++j)
            keptFaces.push_back(hitFaces[keptIndices[size_t(j)]]);
        buildArchProfile(work, kept, keptFaces, direction, rim, rimFaces, "", rimLoop, pointMap);
        if (rim.empty())
        {
            work.clone(&base);
            work.getEditMesh().computeEdges(false);
            work.getEditMesh().computeVE(true);
            boundaryLoopAtHeight(work, arch.flatRimHeight, rim, rimFaces);
        }
    }
    else
        boundaryLoopAtHeight(work, arch.flatRimHeight, rim, rimFaces);
    loadAndKeep(rim, rimFaces, rimLoop);
}

void virtualBaseComputation::applyUpperBaseProfile(editMeshNode& node)
{
    applyBaseHeightProfile(upperBaseHeightProfile(), overallHeight.cV(), node);
}

void virtualBaseComputation::applyLowerBaseProfile(editMeshNode& node)
{
    applyBaseHeightProfile(lowerBaseHeightProfile(), overallHeight.cV(), node);
}

} // namespace ORTHOENGINE
} // namespace RIR
