// The cut-and-close job on the worker thread, its save and the container.
#include "common/cadengine/cutAndClose.h"
#include "common/frame/applicationInterface.h"
#include "common/frame/applicationStateManagerInterface.h"
#include "common/tools/gwCutClose.h"
#include "engine/gui/item.h"
#include "engine/gui/toolbox.h"
#include "engine/system/thread.h"

using namespace RIR;

void gwCutClose::computeCut(editMeshNode* node, std::vector<unsigned>& faces)
{
    const MATH::plane3<float> plane = currentPlane(appliedTransform);
    MESH::editMesh& mesh = node->getEditMesh();
    mesh.checkMeshState();
    mesh.computeEdges(false);
    mesh.computeVE(true);
    node->deselectAllFaces();
    node->deselectAllVertices();
    for (unsigned v = 0; v < node->vn(); ++v)
        if (!node->isVertexDeleted(v) && plane.distanceTo(node->vPos(v)) >= 0.0f)
            node->selectVert(v);
    faces.clear();
    for (unsigned f = 0; f < node->fn(); ++f)
    {
        if (node->isFaceDeleted(f))
            continue;
        for (unsigned k = 0; k < mesh.F2VNUM(f); ++k)
            if (node->isVertexSelected(mesh.F2V(f, k)))
            {
                faces.push_back(f);
                break;
            }
    }
}

void gwCutClose::cutModel(std::size_t group, std::size_t model, const point3& direction)
{
    editMeshNode* node = modelHolder->getModel(model, group);
    std::vector<unsigned> faces;
    computeCut(node, faces);
    restoreColors(group, model);
    node->deselectAllVertices();
    node->deselectAllFaces();
    MESH::editMesh& mesh = node->getEditMesh();
    for (unsigned f : faces)
    {
        for (unsigned k = 0; k < mesh.F2VNUM(f); ++k)
            node->selectVert(mesh.F2V(f, k));
        node->deleteFace(f);
    }
    node->keepLargestPiece();
    setProgress(20.0f);
    editMeshNode result;
    std::vector<unsigned char> flags;
    CADENGINE::cutAndClose(*node, direction, result, flags);
    result.removeUnReferenceVertex();
    MESH::editMesh& closed = result.getEditMesh();
    closed.compactVertices();
    closed.compactFaces();
    closed.compactEdges();
    closed.checkMeshState();
    node->clear();
    node->clone(&result);
}

void gwCutClose::onNext(const SYSTEM::INPUT::inputEvent*)
{
    runJob(SYSTEM::makeSharedDelegate<&gwCutClose::delegateJob>(this));
}

void gwCutClose::delegateJob()
{
    setProgress(1.0f);
    const point3 direction = -(planeNormal * rotationPart(appliedTransform));
    if (modelHolder)
        for (std::size_t g = 0; g < modelHolder->getGroupCount(); ++g)
            for (std::size_t m = 0; m < modelHolder->getModelsCount(g); ++m)
                cutModel(g, m, direction);
    delegateSave();
}

void gwCutClose::delegateSave()
{
    applicationStateManagerInterface* s = states();
    if (modelHolder)
        for (std::size_t g = 0; g < modelHolder->getGroupCount(); ++g)
            for (std::size_t m = 0; m < modelHolder->getModelsCount(g); ++m)
                modelHolder->getModel(m, g)->writePlyToFile(modelHolder->getModelData(m, g)->fileName, false, true,
                                                            s ? &s->progress : nullptr);
    finishInStateZero();
}

// ---------------------------------------------------------------- the container

gwWizardContainerCutClose::gwWizardContainerCutClose(SYSTEM::winBase* parent, CAM::trackballNode* trackball)
    : gwModelToolContainer(parent, "gwWizardContainerCutClose_", trackball, TOOL_STATE, 1)
{
}

gwToolStep* gwWizardContainerCutClose::makeStep()
{
    return new gwCutClose(static_cast<GUI::window*>(this), stepTrackball);
}
