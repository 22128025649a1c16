// Placing an item on a tooth: the template's +Y turned onto the smoothed surface normal at the contact
// point, the item lifted until its deepest base vertex touches the surface (or lowered until its nearest
// one does when the whole base floats), and each base vertex moved along the item's Y onto the surface.
// All points and planes are in the coordinates of the tooth mesh.
#include "app/attachments/attachmentModifierInterface.h"

#include "app/attachments/attachmentModifier.h"
#include "app/segmentation/toothSegmentationDescriptor.h"
#include "app/setup/virtualSetupDescriptor.h"
#include "app/setup/virtualSetupModifier.h"
#include "engine/geometry/ray3.h"
#include "engine/meshnode/editMeshNode.h"

#include <algorithm>
#include <cmath>

using namespace RIR;

namespace
{
using point3 = MATH::point3<float>;
using matrix4 = MATH::matrix4<float>;
const unsigned faceTreeLeaf = 40;
// Below any distance a base vertex outside the tooth can have.
const float noneAbove = -10000.0f;

// Spatial queries from a face tree that is up to date.
void useFaceTree(MESH::EDITING::editMeshNode& node)
{
    MESH::editMesh& mesh = node.getEditMesh();
    mesh.setSpatialMode(1);
    if (!mesh.isSpatialIndexingValid())
        mesh.computeFABBTree(faceTreeLeaf);
}

// The tooth's point nearest to p and its face. With no distance limit the face tree visits every face
// when p lies in none of its leaves (a click above the tooth), so the search reaches out step by step:
// a face found within a reach has no nearer face outside it, and the last step has no limit.
bool closestSurfacePoint(MESH::EDITING::editMeshNode& tooth, const point3& p, point3& closest, unsigned& face)
{
    float distance = 0.0f;
    for (float reach = 0.5f; reach < 1e4f; reach *= 4.0f)
        if (tooth.getClosestPoint(p, reach, distance, closest, face))
            return true;
    return tooth.getClosestPoint(p, attachmentModifierInterface::NO_DISTANCE, distance, closest, face);
}

// The rotation that turns +Y onto n (unit length). Opposite to +Y there is no cross product: half a
// turn about X then.
matrix4 rotationOntoNormal(const point3& n)
{
    const point3 up(0, 1, 0);
    const float cosine = std::max(-1.0f, std::min(1.0f, up * n));
    const float degrees = std::acos(cosine) * 180.0f / float(M_PI);
    point3 axis = up.cross(n);
    matrix4 rotation;
    if (axis.length() > 1e-6f)
        rotation.setRotateDeg(degrees, axis.normalize());
    else if (cosine < 0.0f)
        rotation.setRotateDeg(180.0f, point3(1, 0, 0));
    return rotation;
}

// Moves each base vertex with a measured distance by (distance - offset) along the item's Y.
void conformBaseVertices(MESH::EDITING::editMeshNode& item, const std::vector<float>& distances, float offset)
{
    MESH::editMesh& mesh = item.getEditMesh();
    std::size_t j = 0;
    for (unsigned v = 0; v < mesh.vn() && j < distances.size(); ++v)
    {
        if (!mesh.isVertSelected(v))
            continue;
        const float e = distances[j++];
        if (e != attachmentModifierInterface::NO_DISTANCE)
            mesh.vPos(v).y += e - offset;
    }
    mesh.setSpatialIndexingStale();
    item.computeFABBTree(faceTreeLeaf);
}
} // namespace

bool attachmentModifierInterface::placeItem(bool snap, attachmentDescriptor* item, editMeshNode* tooth,
                                            const normalList* normals, const point3& at)
{
    return placeItemOnSurface(conformBase, snap, item, tooth, normals, at);
}

bool attachmentModifierInterface::placeItemOnSurface(bool conform, bool snap, attachmentDescriptor* item,
                                                     editMeshNode* tooth, const normalList* normals,
                                                     const point3& at)
{
    if (!item || !tooth)
        return false;
    point3 q = at;
    const plane3 savedPlane = item->plane;
    matrix4 current = item->placement.getCurrentMatrix();
    if (snap)
    {
        useFaceTree(*tooth);
        unsigned face = 0;
        point3 closest;
        if (!closestSurfacePoint(*tooth, at, closest, face))
            return false;
        q = closest;
        plane3 surface;
        if (!computeSurfacePlane(q, face, tooth, normals, surface))
            return false;
        item->plane = surface;
        item->rotMatrix = rotationOntoNormal(surface.normal);
    }
    else
        item->plane = plane3(item->plane.normal, q);
    const point3 n = item->plane.normal;
    const matrix4 savedTranslation = item->traMatrix;
    item->traMatrix = matrix4().setTranslate(q);
    deselect();
    item->bestFitMatrix.setIdentity();
    // The gizmo keeps its rotation and scale; the contact point carries the translation.
    current[3][0] = current[3][1] = current[3][2] = 0.0f;
    float offset = 0.0f;
    std::vector<float> distances;
    const unsigned k = item->mesh ? measureBaseDistances(item, tooth, n, current * item->rotMatrix * item->traMatrix *
                                                                             item->bestFitMatrix,
                                                         offset, distances)
                                  : 0;
    if (k == 0)
    {
        item->plane = savedPlane;
        item->traMatrix = savedTranslation;
    }
    else
    {
        item->plane = plane3(n, item->plane.d + offset);
        point3 lifted;
        plane3::projectPointOnPlane(q, item->plane, lifted);
        item->traMatrix = matrix4().setTranslate(lifted);
    }
    if (item->mesh)
    {
        if (conform && k > 0)
            conformBaseVertices(*item->mesh, distances, offset);
        useFaceTree(*item->mesh);
    }
    useFaceTree(*tooth);
    item->placement.reset();
    item->placement.transform(current);
    return true;
}

bool attachmentModifierInterface::placeNewItem(bool snap, attachmentDescriptor* item, unsigned position,
                                               unsigned arch, const point3& at)
{
    if (!item)
        return false;
    item->index = position;
    item->group = arch;
    if (item->fileName.empty())
        item->fileName = selectedLibraryName();
    if (!buildItemMesh(item, item->fileName))
        return false;
    editMeshNode* tooth = nullptr;
    const normalList* normals = nullptr;
    if (!findModel(TEETH_TABLE, arch, position, tooth, normals))
        return false;
    return placeItem(snap, item, tooth, normals, at);
}

bool attachmentModifierInterface::computeSurfacePlane(const point3& q, unsigned face, editMeshNode* tooth,
                                                      const normalList* normals, plane3& out)
{
    if (!tooth || face >= tooth->fn())
        return false;
    MESH::editMesh& mesh = tooth->getEditMesh();
    // The corners' selection is only a means: the tooth is left with nothing selected.
    mesh.deselectAllVertices();
    if (!normals && !tooth->hasVN())
        tooth->computeNormals();
    point3 sum(0, 0, 0);
    for (unsigned c = 0; c < mesh.F2VNUM(face); ++c)
    {
        const unsigned v = mesh.F2V(face, c);
        sum += normals && v < normals->size() ? (*normals)[v] : mesh.vNor(v);
    }
    if (sum.length() == 0.0f)
        return false;
    out = plane3(sum.normalize(), q);
    return true;
}

unsigned attachmentModifierInterface::measureBaseDistances(attachmentDescriptor* item, editMeshNode* tooth,
                                                           const point3& n, const matrix4& m, float& offset,
                                                           std::vector<float>& distances)
{
    offset = 0.0f;
    distances.clear();
    if (!item || !item->mesh || !tooth)
        return 0;
    useFaceTree(*tooth);
    const MESH::editMesh& base = item->mesh->getEditMesh();
    MESH::editMesh& surface = tooth->getEditMesh();
    unsigned selectedCount = 0;
    for (unsigned v = 0; v < base.vn(); ++v)
        selectedCount += base.isVertSelected(v);
    distances.assign(selectedCount, NO_DISTANCE);
    unsigned k = 0;
    float above = noneAbove, below = 0.0f;
    // A vertex on the surface (distance 0) is not outside: the base touches and stays.
    bool touching = false;
    std::size_t j = 0;
    for (unsigned v = 0; v < base.vn(); ++v)
    {
        if (!base.isVertSelected(v))
            continue;
        const point3 x = base.vPos(v) * m;
        point3 hit;
        unsigned face = 0;
        if (surface.intersectOpt(MATH::ray3<float>(x, n), hit, face))
        {
            ++k;
            const float e = n * (hit - x);
            distances[j] = e;
            if (e > 0.0f && e > below)
                below = e;
            if (e < 0.0f && e > above)
                above = e;
            touching |= e == 0.0f;
        }
        ++j;
    }
    if (below > 0.0f)
        offset = below;
    else if (k == selectedCount && !touching && above < 0.0f && above != noneAbove)
        offset = above;
    return k;
}

void attachmentModifierInterface::conformItemBase(attachmentDescriptor* item, editMeshNode* tooth)
{
    if (!item || !item->mesh || !tooth)
        return;
    deselect();
    float offset = 0.0f;
    std::vector<float> distances;
    const unsigned k =
        measureBaseDistances(item, tooth, item->plane.normal,
                             item->placement.getCurrentMatrix() * item->rotMatrix * item->traMatrix * item->bestFitMatrix,
                             offset, distances);
    if (k > 0)
        conformBaseVertices(*item->mesh, distances, offset);
    else
        item->mesh->computeFABBTree(faceTreeLeaf);
    useFaceTree(*item->mesh);
    useFaceTree(*tooth);
}

bool attachmentModifierInterface::rebuildItem(attachmentDescriptor* item, editMeshNode* tooth)
{
    if (!item || item->fileName.empty() || !buildItemMesh(item, item->fileName))
        return false;
    conformItemBase(item, tooth);
    return true;
}

bool attachmentModifierInterface::rebuildOnTooth(attachmentDescriptor* item, editMeshNode* tooth)
{
    if (!item || !tooth || item->fileName.empty() || !buildItemMesh(item, item->fileName))
        return false;
    return placeItem(false, item, tooth, nullptr, item->traMatrix.getTranslateVector());
}

// ---------------------------------------------------------------- the items of an arch's layers

const MESH::EDITING::editMeshNode* layerItemTooth(const virtualSetupModifier& modifier,
                                                   const toothSegmentationDescriptor& segmentation,
                                                   const virtualSetupDescriptor& working, std::uint64_t k,
                                                   std::uint64_t index)
{
    const std::vector<int>& ids = segmentation.toothIds;
    if (index >= ids.size())
        return nullptr;
    unsigned p = 0;
    while (ids[p] != ids[index])
        ++p;
    const vsLayerDescriptor* layer = k >= 1 && !working.layers.empty() ? modifier.getLayer(k) : nullptr;
    if (layer && layer->isExtracted(unsigned(ids[index])))
        return segmentation.plugs.getModel(p);
    if (layer && p < layer->ipr.teeth.modelCount() && layer->ipr.teeth.getModel(p)->fn() > 0)
        return layer->ipr.teeth.getModel(p);
    return segmentation.teeth.getModel(p);
}

namespace
{
// Each item of each layer of the arch with the tooth it sits on in that layer.
template <class Item, class Rebuild>
void forEachLayerItem(virtualSetupModifier& modifier, const toothSegmentationDescriptor& segmentation,
                      virtualSetupDescriptor& working, std::list<Item> vsLayerDescriptor::*items, Rebuild rebuild)
{
    for (std::uint64_t k = 0; k < modifier.getLayerCount(); ++k)
        if (vsLayerDescriptor* layer = modifier.getLayer(k))
            for (Item& item : layer->*items)
                if (const auto* tooth = layerItemTooth(modifier, segmentation, working, k, item.index))
                    rebuild(item, const_cast<MESH::EDITING::editMeshNode*>(tooth));
}
} // namespace

void attachmentModifier::rebindLayerAttachments(virtualSetupModifier& modifier,
                                                const toothSegmentationDescriptor& segmentation,
                                                virtualSetupDescriptor& working)
{
    forEachLayerItem(modifier, segmentation, working, &vsLayerDescriptor::attachments,
                     [this](attachmentDescriptor& item, editMeshNode* tooth) {
                         rebuildOnTooth(&item, tooth);
                     });
}

void bracketModifier::rebindLayerBrackets(virtualSetupModifier& modifier,
                                          const toothSegmentationDescriptor& segmentation,
                                          virtualSetupDescriptor& working)
{
    forEachLayerItem(modifier, segmentation, working, &vsLayerDescriptor::brackets,
                     [this](bracketDescriptor& item, editMeshNode* tooth) { rebuildOnTooth(&item, tooth); });
}

unsigned bracketModifier::projectSelectedVertices(editMeshNode* bracket, editMeshNode* tooth,
                                                  const matrix4& placement, const point3& d)
{
    if (!bracket || !tooth || bracket->vn() == 0)
        return 0;
    // A direction: the placement's rotation and scale only.
    point3 turned(d.x * placement[0][0] + d.y * placement[1][0] + d.z * placement[2][0],
                  d.x * placement[0][1] + d.y * placement[1][1] + d.z * placement[2][1],
                  d.x * placement[0][2] + d.y * placement[1][2] + d.z * placement[2][2]);
    turned.normalize();
    useFaceTree(*tooth);
    MESH::editMesh& mesh = bracket->getEditMesh();
    unsigned moved = 0;
    for (unsigned v = 0; v < mesh.vn(); ++v)
    {
        if (!mesh.isVertSelected(v))
            continue;
        const point3 from = mesh.vPos(v) * placement;
        point3 hit;
        unsigned face = 0;
        if (!tooth->getEditMesh().intersectOpt(MATH::ray3<float>(from, turned), hit, face))
            continue;
        const float s = (hit - from).length();
        mesh.vPos(v) += turned * (hit - from) >= 0.0f ? d * s : d * -s;
        ++moved;
    }
    if (moved)
        mesh.setSpatialIndexingStale();
    return moved;
}
