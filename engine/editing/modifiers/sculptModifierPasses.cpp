// The falloff and the five passes of one brush step. Candidates are the faces of the face-tree
// leaves the brush sphere touches; the exact test is per vertex. Vertex bit VERT_SCRATCH marks the
// vertices of the step, VERT_MARK the corners whose normal was renewed and FACE_SCRATCH the faces
// done; the last two passes clear them all.
#include "engine/editing/modifiers/sculptModifier.h"

#include "engine/geometry/distance.h"
#include "engine/meshnode/editMeshNode.h"
#include "engine/spatial/spatialIndexingInterface.h"

#include <cmath>

namespace RIR
{
namespace MESH
{
namespace EDITING
{
namespace MODIFIER
{

namespace
{

using P3 = MATH::point3<float>;

float falloff(float t)
{
    return t * t * (3.0f - 2.0f * t);
}

bool isLocked(const std::vector<std::uint32_t>* bits, unsigned v)
{
    return bits && v / 32 < bits->size() && ((*bits)[v / 32] >> (v % 32)) & 1u;
}

} // namespace

float sculptModifier::smoothStep(float R, float k, float d)
{
    return smoothStepOpt(R, k, R - d);
}

float sculptModifier::smoothStepOpt(float R, float k, float s)
{
    if (s <= 0.0f)
        return 0.0f;
    if (s >= R)
        return 1.0f;
    return falloff(s * k);
}

void sculptModifier::getDisplacementVector(const P3& direction, float scale, float distance, float& amplitude,
                                           P3& displacement) const
{
    amplitude = scale * brushStep.cV();
    if (useFalloff.cV())
        amplitude *= smoothStep(brushRadius.cV(), inverseRadius, distance);
    displacement = direction * amplitude;
}

void sculptModifier::vertexNeighbourAverage(const editMesh& mesh, unsigned v, P3& average)
{
    P3 sum(0, 0, 0);
    unsigned count = 0;
    for (unsigned k = 0; k < mesh.V2ENUM(v); ++k)
    {
        const unsigned e = mesh.V2E(v, k);
        if (mesh.isEdgeDeleted(e))
            continue;
        sum = sum + mesh.vPos(mesh.E2V(e, 0)) + mesh.vPos(mesh.E2V(e, 1));
        count += 2;
    }
    average = count ? sum / float(count) : P3(0, 0, 0);
}

template <class Visit>
void sculptModifier::forEachCandidate(faceTree* tree, const leafList& leaves, Visit&& visit)
{
    std::vector<unsigned> faces;
    for (unsigned leaf : leaves)
    {
        faces.clear();
        tree->getLeafElements(leaf, faces);
        for (unsigned f : faces)
            visit(f);
    }
}

template <class Visit> void sculptModifier::forEachFaceAround(const editMesh& mesh, unsigned v, Visit&& visit)
{
    for (unsigned k = 0; k < mesh.V2ENUM(v); ++k)
    {
        const unsigned e = mesh.V2E(v, k);
        for (unsigned j = 0; j < mesh.E2FNUM(e); ++j)
            visit(mesh.E2F(e, j).faceId());
    }
}

template <class Visit>
void sculptModifier::forEachCandidateVertex(faceTree* tree, const leafList& leaves, const editMesh& mesh,
                                            Visit&& visit) const
{
    seen.assign(mesh.vn(), 0);
    forEachCandidate(tree, leaves,
                     [&](unsigned f)
                     {
                         for (unsigned k = 0; k < mesh.F2VNUM(f); ++k)
                         {
                             const unsigned v = mesh.F2V(f, k);
                             if (seen[v])
                                 continue;
                             seen[v] = 1;
                             visit(v);
                         }
                     });
}

P3 sculptModifier::computeAreaNormal(faceTree* tree, const leafList& leaves, const editMesh& mesh) const
{
    P3 sum(0, 0, 0);
    forEachCandidateVertex(tree, leaves, mesh,
                           [&](unsigned v)
                           {
                               if ((mesh.vPos(v) - out.center).squaredLength() < radiusSquared)
                                   sum += mesh.vNor(v);
                           });
    return sum.normalize();
}

P3 sculptModifier::pushed(const editMesh& mesh, unsigned v, unsigned target, float d2) const
{
    const P3& p = mesh.vPos(v);
    P3 D;
    switch (directionMode.cV())
    {
    case SCULPT_DIRECTION_AREA_NORMAL:
        D = out.normal;
        break;
    case SCULPT_DIRECTION_VERTEX_NORMAL:
        D = mesh.vNor(v);
        break;
    case SCULPT_DIRECTION_FIELD:
    {
        const std::vector<P3>* field = entryOf(descriptor->directions, target);
        if (!field || v >= field->size())
            return p;
        D = (*field)[v];
        break;
    }
    default:
        // No direction is defined for other modes: the vertex stays.
        return p;
    }
    float amplitude = 0.0f;
    P3 displacement;
    getDisplacementVector(D, 1.0f, std::sqrt(d2), amplitude, displacement);
    const P3 moved = p + displacement * out.sign;
    const editMeshNode* reference = out.referenceNode;
    if (!clampToReference.cV() || !reference || v >= reference->vn())
        return moved;
    const P3& P0 = reference->vPos(v);
    const float e = MATH::distance<float>::signedPoint3Point3(P0, reference->vNor(v), moved);
    const float F = e < minOffset.cV() ? minOffset.cV() : (e > maxOffset.cV() ? maxOffset.cV() : e);
    return F != e ? P0 + D * F : moved;
}

P3 sculptModifier::smoothed(const editMesh& mesh, unsigned v) const
{
    const P3& p = mesh.vPos(v);
    P3 average;
    vertexNeighbourAverage(mesh, v, average);
    const P3 moved = p + (average - p) * smoothFactor.cV();
    const editMeshNode* reference = out.referenceNode;
    if (!reference || smoothPenetrative.cV() || v >= reference->vn())
        return moved;
    const P3& P0 = reference->vPos(v);
    return MATH::distance<float>::signedPoint3Point3(P0, reference->vNor(v), moved) < 0.0f ? P0 : moved;
}

void sculptModifier::doOperatorStep1(faceTree* tree, const leafList& leaves, unsigned target)
{
    editMesh& mesh = descriptor->targets[target]->getEditMesh();
    editMesh* mirror = out.mirrorNode ? &out.mirrorNode->getEditMesh() : nullptr;
    const std::vector<std::uint32_t>* locked = entryOf(descriptor->lockedVertices, target);
    sculptStrokeRecord* stroke =
        recordUndo.cV() && target < strokeRecords.size() ? &strokeRecords[target] : nullptr;
    const bool moving = operation == SCULPT_ADD_REMOVE || operation == SCULPT_SMOOTH;
    forEachCandidateVertex(tree, leaves, mesh,
                           [&](unsigned v)
                           {
                               if (isLocked(locked, v) || mesh.getVertFlag(v, editMesh::VERT_SCRATCH))
                                   return;
                               const float d2 = (mesh.vPos(v) - out.center).squaredLength();
                               if (!(d2 < radiusSquared))
                                   return;
                               out.touchedVertices[v] = 1;
                               const bool recorded = stroke && v < stroke->touchedVertexMask.size();
                               if (recorded && !stroke->touchedVertexMask[v])
                               {
                                   ++stroke->touchedVertexCount;
                                   stroke->touchedVertexMask[v] = 1;
                                   stroke->oldPositions[v] = mesh.vPos(v);
                                   stroke->oldVertexSelection[v] = mesh.isVertSelected(v);
                               }
                               mesh.setVertFlag(v, editMesh::VERT_SCRATCH);
                               if (operation == SCULPT_ADD_REMOVE)
                                   mesh.vPos(v) = pushed(mesh, v, target, d2);
                               else if (operation == SCULPT_SMOOTH)
                                   mesh.vPos(v) = smoothed(mesh, v);
                               else if (operation == SCULPT_SELECT_VERTICES)
                                   setVertexSelection(mesh, mirror, v, invertOperation == 0);
                               if (moving && mirror && v < mirror->vn())
                                   mirror->vPos(v) = mesh.vPos(v);
                               // Also for the selections (position unchanged): every record holds real
                               // positions.
                               if (recorded)
                                   stroke->newPositions[v] = mesh.vPos(v);
                           });
}

unsigned sculptModifier::doOperatorStep2(faceTree* tree, const leafList& leaves, unsigned target)
{
    editMesh& mesh = descriptor->targets[target]->getEditMesh();
    editMesh* mirror = out.mirrorNode ? &out.mirrorNode->getEditMesh() : nullptr;
    sculptStrokeRecord* stroke =
        recordUndo.cV() && target < strokeRecords.size() ? &strokeRecords[target] : nullptr;
    unsigned counter = 0;
    auto visitFace = [&](unsigned f)
    {
        if (mesh.getFaceFlag(f, editMesh::FACE_SCRATCH))
            return;
        if (stroke && f < stroke->touchedFaceMask.size() && !stroke->touchedFaceMask[f])
        {
            ++stroke->touchedFaceCount;
            stroke->touchedFaceMask[f] = 1;
            stroke->oldFaceSelection[f] = mesh.isFaceSelected(f);
        }
        if (operation == SCULPT_ADD_REMOVE || operation == SCULPT_SMOOTH)
        {
            mesh.computeNormalizedFaceNormal(f);
            if (mirror && f < mirror->fn())
                mirror->fNor(f) = mesh.fNor(f);
        }
        else if (operation == SCULPT_SELECT_FACES)
        {
            ++counter;
            setFaceSelection(mesh, mirror, f, invertOperation == 0);
        }
        mesh.setFaceFlag(f, editMesh::FACE_SCRATCH);
        out.touchedFaces[f] = 1;
        steppedFaces.push_back(f);
    };
    forEachCandidateVertex(tree, leaves, mesh,
                           [&](unsigned v)
                           {
                               if (mesh.getVertFlag(v, editMesh::VERT_SCRATCH))
                                   forEachFaceAround(mesh, v, visitFace);
                           });
    return counter;
}

void sculptModifier::clearFlagsAndUpdateVertexNormals(faceTree* tree, const leafList& leaves, unsigned target)
{
    editMesh& mesh = descriptor->targets[target]->getEditMesh();
    const bool selection = operation == SCULPT_SELECT_VERTICES || operation == SCULPT_SELECT_FACES;
    std::vector<unsigned> renewed;
    auto visitFace = [&](unsigned g)
    {
        for (unsigned j = 0; j < mesh.F2VNUM(g); ++j)
        {
            const unsigned w = mesh.F2V(g, j);
            if (mesh.getVertFlag(w, editMesh::VERT_MARK))
                continue;
            mesh.setVertFlag(w, editMesh::VERT_MARK);
            if (!selection)
                renewed.push_back(w);
        }
        mesh.unsetFaceFlag(g, editMesh::FACE_SCRATCH);
    };
    forEachCandidateVertex(tree, leaves, mesh,
                           [&](unsigned v)
                           {
                               if (mesh.getVertFlag(v, editMesh::VERT_SCRATCH))
                                   forEachFaceAround(mesh, v, visitFace);
                           });
    // Face normals are final here, so the corners' normals can be renewed together.
    mesh.computeNormalizedVertexNormals(renewed);
    for (unsigned w : renewed)
        setMirrorVertexNormal(w);
}

void sculptModifier::setVertexSelection(editMesh& mesh, editMesh* mirror, unsigned v, bool on)
{
    for (editMesh* m : {&mesh, mirror})
        if (m && on)
            m->selectVert(v);
        else if (m)
            m->deselectVert(v);
}

void sculptModifier::setFaceSelection(editMesh& mesh, editMesh* mirror, unsigned f, bool on)
{
    for (editMesh* m : {&mesh, mirror})
        if (m && on)
            m->selectFace(f);
        else if (m)
            m->deselectFace(f);
}

void sculptModifier::setMirrorVertexNormal(unsigned v)
{
    editMeshNode* mirror = out.mirrorNode;
    if (mirror && v < mirror->vn() && v < out.targetNode->vn())
        mirror->vNor(v) = out.targetNode->vNor(v);
}

void sculptModifier::clearFaceFlag0(faceTree* tree, const leafList& leaves, editMesh& mesh)
{
    forEachCandidate(tree, leaves,
                     [&](unsigned f)
                     {
                         for (unsigned k = 0; k < mesh.F2VNUM(f); ++k)
                         {
                             const unsigned v = mesh.F2V(f, k);
                             if (!mesh.getVertFlag(v, editMesh::VERT_SCRATCH))
                                 continue;
                             forEachFaceAround(mesh, v,
                                               [&](unsigned g)
                                               {
                                                   for (unsigned j = 0; j < mesh.F2VNUM(g); ++j)
                                                       mesh.unsetVertFlag(mesh.F2V(g, j),
                                                                          editMesh::VERT_MARK);
                                               });
                         }
                     });
}

void sculptModifier::clearVertexFlagModifier(faceTree* tree, const leafList& leaves, editMesh& mesh)
{
    forEachCandidate(tree, leaves,
                     [&](unsigned f)
                     {
                         for (unsigned k = 0; k < mesh.F2VNUM(f); ++k)
                             mesh.unsetVertFlag(mesh.F2V(f, k), editMesh::VERT_SCRATCH);
                     });
}

} // namespace MODIFIER
} // namespace EDITING
} // namespace MESH
} // namespace RIR
