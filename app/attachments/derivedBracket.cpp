// The derived bracket the staging shows: a copy of a placed bracket whose mesh has no undercuts along its
// base direction and whose base lies on the tooth of the layer.
#include "app/attachments/attachmentLibrary.h"
#include "app/attachments/attachmentModifier.h"
#include "app/attachments/bracketLibrary.h"
#include "common/frame/guiMutex.h"
#include "engine/algo/undercutRemoval.h"
#include "engine/geometry/plane3.h"
#include "engine/gui/combobox.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/meshnode/editMeshNode.h"

#include <vector>

using namespace RIR;

namespace
{
// The grid step of the undercut removal, in millimetres.
const float UNDERCUT_STEP = 0.03f;
} // namespace

bool bracketModifier::computeBaseDirection(const editMeshNode& mesh, point3& dir)
{
    const MESH::editMesh& m = mesh.getEditMesh();
    point3 normals(0.0f, 0.0f, 0.0f);
    std::vector<point3> positions;
    for (unsigned v = 0; v < m.vn(); ++v)
        if (m.isVertSelected(v))
        {
            normals += m.vNor(v);
            positions.push_back(m.vPos(v));
        }
    MATH::plane3<float> plane;
    if (!MATH::plane3<float>::fittingPlaneFromPoints(positions, plane))
        return false;
    point3 normal = plane.normal;
    normal.normalize();
    normals.normalize();
    if (normal * normals > 0.0f)
        normal = normal * -1.0f;
    dir = normal;
    return true;
}

bool bracketModifier::chooseEntry(GUI::combobox* list, const std::string& name, bool brand)
{
    const int chosen = list->getItemSelect();
    if (chosen < 0)
        return false;
    if (narrowed(list->getItemAtIndex(std::size_t(chosen))->getUserString2()) == name)
        return true;
    for (int i = 0; i < list->getItemCount(); ++i)
        if (narrowed(list->getItemAtIndex(std::size_t(i))->getUserString2()) == name)
        {
            // The editor's own steps for a new choice, without the replacement of the shown layers'
            // brackets that a choice by the person also runs.
            list->setItemSelect(i, false);
            return brand ? showBrandModels(gui, brandList, modelList)
                         : loadChosenModel(modelList, readingRules(), library, loadedModelFolder);
        }
    return false;
}

bool bracketModifier::buildDerivedBracket(const bracketDescriptor& source, bracketDescriptor& target,
                                          editMeshNode* tooth)
{
    if (source.fileName.empty() || !source.mesh || !brandList || !modelList)
        return false;
    bool listed = false;
    underGuiMutex(gui, [&] { listed = chooseEntry(brandList, source.brand, true) && chooseEntry(modelList, source.model, false); });
    point3 dir(0.0f, 0.0f, 0.0f);
    if (!listed || !computeBaseDirection(*source.mesh, dir))
        return false;
    source.copyAllTo(target);
    target.thickness.setValue(1.0f);
    target.fileName.clear();
    if (!target.mesh)
        target.mesh = new editMeshNode();
    target.mesh->clear();
    MESH::ALGO::computeUndercutRemoval(*source.mesh, dir, UNDERCUT_STEP, *target.mesh, nullptr);
    target.mesh->computeVertexFaceNormalizedNormals(true);
    target.mesh->getEditMesh().computeEdges(false);
    target.mesh->getEditMesh().computeVE(true);
    target.mesh->computedBoundingBoxRef(false);
    const matrix4 placed =
        target.placement.getCurrentMatrix() * target.rotMatrix * target.traMatrix * target.bestFitMatrix;
    projectSelectedVertices(target.mesh, tooth, placed, dir);
    return true;
}
