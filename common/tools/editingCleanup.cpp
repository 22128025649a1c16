#include "common/tools/editingCleanup.h"

#include "common/frame/applicationInterface.h"
#include "common/frame/winPlugin.h"
#include "engine/algo/nonManifoldCleaning.h"
#include "engine/meshnode/editMeshNode.h"
#include "engine/system/callBack.h"

using namespace RIR;

void prepareMeshForEditing(MESH::EDITING::editMeshNode* node, applicationInterface* application,
                           SYSTEM::callBack* progress)
{
    auto at = [progress](float value) {
        if (progress)
            progress->setValue(value);
    };
    at(10.0f);
    node->removeIsolatePieces(100);
    at(15.0f);
    node->removeDuplicateFaces();
    at(20.0f);
    node->removeDuplicateVertices();
    at(25.0f);
    node->removeDegenerateFace();
    node->removeZeroAreaFace();
    at(30.0f);
    node->removeNotManifoldFlagFaces();
    at(40.0f);
    node->removeNotManifoldVertices();
    at(45.0f);
    node->removeNotManifoldFlagFaces();
    at(50.0f);
    MESH::ALGO::computeRemoveNonManifoldVertex(*node, *node, 5, nullptr);
    at(60.0f);
    node->removeNotManifoldFlagFaces();
    node->removeDuplicateVertices();
    node->removeUnReferenceVertex();
    at(80.0f);
    MESH::editMesh& mesh = node->getEditMesh();
    mesh.compactEdges();
    mesh.compactFaces();
    mesh.compactVertices();
    mesh.clearSpatialIndexing();
    mesh.clearAllFlags(true);
    mesh.clearEVEF(true);
    mesh.checkMeshState();
    mesh.computeEdges(false);
    mesh.computeVE(true);
    at(90.0f);
    winPlugin::linkToSettings(node, application);
    node->computedBoundingBoxRef(true);
    node->computeVertexFaceNormalizedNormals(true);
    node->invalidateRenderData();
    mesh.invalidateAllRenderFlags();
    if (application)
        application->changeMeshRenderingToNormal(node);
}
