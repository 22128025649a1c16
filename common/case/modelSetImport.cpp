// The scan import of a model set and the clean-up of scan meshes. Pieces go before the decimation, so
// that fragments take none of the face budget, and the decimation before the element clean-up, so
// that every later pass runs on at most the face limit.
#include "common/case/modelSet.h"

#include "common/frame/applicationInterface.h"
#include "engine/algo/holeFillingFilter.h"
#include "engine/algo/nonManifoldCleaning.h"
#include "engine/meshnode/editMeshNode.h"
#include "engine/system/callBack.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

using RIR::MESH::EDITING::editMeshNode;

namespace
{

// Pieces smaller than this go from an import without keep-largest-piece.
const unsigned IMPORT_MINIMUM_PIECE = 1000;
const unsigned IMPORT_NON_MANIFOLD_PASSES = 5;
const unsigned BORDER_SMALL = 40, BORDER_MEDIUM = 80, BORDER_PASSES = 8;
const unsigned TRANSLATION_IMPORT_FAILED = 3;
// "Faces removed from the scans:", then each reason's count and words.
const unsigned TRANSLATION_FACES_REMOVED = 1231, TRANSLATION_NON_MANIFOLD = 1232, TRANSLATION_ISOLATED = 1233,
               TRANSLATION_DEGENERATE = 1234;

void tick(RIR::SYSTEM::callBack* progress, unsigned count = 1)
{
    if (progress)
        for (unsigned i = 0; i < count; ++i)
            progress->incrementOf(2);
}

// With keep largest piece one largest piece stays; otherwise pieces of at most minimumPiece faces go.
void removePieces(editMeshNode* node, bool keepLargestPiece, unsigned minimumPiece)
{
    if (keepLargestPiece)
        node->keepLargestPiece();
    else
        node->removeIsolatePieces(minimumPiece);
}

unsigned liveFaces(const editMeshNode& node)
{
    unsigned live = 0;
    for (unsigned f = 0; f < node.fn(); ++f)
        live += node.isFaceDeleted(f) ? 0 : 1;
    return live;
}

// Runs the clean-up step and adds the faces it took away to removed.
template <class Step> void counted(editMeshNode* node, unsigned& removed, Step&& step)
{
    const unsigned before = liveFaces(*node);
    step();
    const unsigned after = liveFaces(*node);
    removed += before > after ? before - after : 0;
}

void decimateToLimit(editMeshNode* node, unsigned faceLimit)
{
    if (node->fn() > faceLimit)
        node->decimate(faceLimit, nullptr);
}

void compact(editMeshNode* node)
{
    RIR::MESH::editMesh& mesh = node->getEditMesh();
    mesh.compactVertices();
    mesh.compactEdges();
    mesh.compactFaces();
    mesh.checkMeshState();
}

} // namespace

void modelSet::applyALotOfFilter(editMeshNode* node, unsigned faceLimit, bool keepLargestPiece, bool borderCleanUp,
                                 unsigned border1, unsigned border2, unsigned borderPasses, unsigned minimumPiece,
                                 unsigned nonManifoldPasses, RIR::SYSTEM::callBack* progress)
{
    if (!node)
        return;
    removePieces(node, keepLargestPiece, minimumPiece);
    decimateToLimit(node, faceLimit);
    RIR::MESH::editMesh& mesh = node->getEditMesh();
    mesh.checkMeshState();
    mesh.triangulate();
    node->removeUnReferenceVertex();
    node->removeDegenerateFace();
    node->removeZeroAreaFace();
    tick(progress);
    mesh.compactVertices();
    mesh.compactFaces();
    mesh.compactEdges();
    mesh.checkMeshState();
    tick(progress, 3);
    node->removeDegenerateFace();
    tick(progress);
    node->removeZeroAreaFace();
    tick(progress);
    node->removeNotManifoldFlagFaces();
    tick(progress);
    node->removeNotManifoldVertices();
    tick(progress);
    node->removeNotManifoldFlagFaces();
    tick(progress);
    RIR::MESH::ALGO::computeRemoveNonManifoldVertex(*node, *node, nonManifoldPasses, nullptr);
    node->removeNotManifoldFlagFaces();
    tick(progress, 2);
    node->removeUnReferenceVertex();
    tick(progress);
    node->removeDegenerateFace();
    tick(progress);
    node->removeZeroAreaFace();
    tick(progress);
    compact(node);
    node->computeVertexFaceNormalizedNormals(true);
    node->invalidateRenderData();
    tick(progress);
    if (borderCleanUp)
        RIR::MESH::ALGO::computeHoleFillingFilter(*node, border1, border2, borderPasses, nullptr);
    node->removeZeroAreaFace();
    compact(node);
    node->computeVertexFaceNormalizedNormals(true);
    node->invalidateRenderData();
    node->computedBoundingBoxRef(true);
    tick(progress);
}

void modelSet::buildMesh(unsigned index, const std::vector<const editMeshNode*>& parts, unsigned faceLimit,
                         bool keepLargestPiece)
{
    if (index >= meshCount)
        return;
    RIR::SYSTEM::callBack* progress =
        application && application->stateManager ? &application->stateManager->progress : nullptr;
    editMeshNode* mesh = meshes[index];
    linkToApplication(mesh, application);
    tick(progress);
    mesh->buildFrom(parts);
    tick(progress);
    counted(mesh, cleaned.isolated, [&] { removePieces(mesh, keepLargestPiece, IMPORT_MINIMUM_PIECE); });
    decimateToLimit(mesh, faceLimit);
    counted(mesh, cleaned.degenerate, [&] {
        mesh->removeDuplicateFaces();
        mesh->removeDuplicateVertices();
        tick(progress);
        mesh->removeDegenerateFace();
        tick(progress);
        mesh->removeZeroAreaFace();
        tick(progress);
    });
    counted(mesh, cleaned.nonManifold, [&] {
        mesh->removeNotManifoldFlagFaces();
        mesh->removeNotManifoldVertices();
        tick(progress);
        mesh->removeNotManifoldFlagFaces();
        tick(progress);
        RIR::MESH::ALGO::computeRemoveNonManifoldVertex(*mesh, *mesh, IMPORT_NON_MANIFOLD_PASSES, nullptr);
        mesh->removeNotManifoldFlagFaces();
        tick(progress);
    });
    mesh->removeDuplicateVertices();
    mesh->removeUnReferenceVertex();
    mesh->computeVertexFaceNormalizedNormals(true);
    tick(progress);
    RIR::MESH::ALGO::computeHoleFillingFilter(*mesh, BORDER_SMALL, BORDER_MEDIUM, BORDER_PASSES, nullptr);
    mesh->removeZeroAreaFace();
    tick(progress);
}

void modelSet::failImport()
{
    onNew();
    finishImport();
    if (!application)
        return;
    application->postInfo(std::wstring());
    application->postMessageBox(TRANSLATION_IMPORT_FAILED, RIR::PLATFORM::MB_OK | RIR::PLATFORM::MB_ICONINFORMATION);
}

void modelSet::finishImport()
{
    if (!application || !application->stateManager)
        return;
    application->stateManager->progress.setValue(100);
    application->stateManager->setBusy(false);
}

void modelSet::startImport()
{
    if (application && application->stateManager)
        application->stateManager->progress.setValue(1);
    onNew();
    cleaned = importCleaning();
}

void modelSet::endImport()
{
    creationTime = localSystemTime();
    flags.setFlag(MODELS_LOADED);
    if (application)
    {
        for (editMeshNode* mesh : meshes)
            application->changeMeshRenderingToNormal(mesh);
        application->postInfo(cleaningReport(*application, cleaned));
    }
    finishImport();
}

std::wstring modelSet::cleaningReport(const applicationInterface& app, const importCleaning& removed)
{
    if (!removed.any())
        return std::wstring();
    std::wstring report = app.getTranslation(TRANSLATION_FACES_REMOVED);
    const wchar_t* separator = L" ";
    for (const auto& [count, id] : {std::pair<unsigned, unsigned>{removed.nonManifold, TRANSLATION_NON_MANIFOLD},
                                    {removed.isolated, TRANSLATION_ISOLATED},
                                    {removed.degenerate, TRANSLATION_DEGENERATE}})
        if (count)
        {
            report += separator + std::to_wstring(count) + L" " + app.getTranslation(id);
            separator = L", ";
        }
    return report + L".";
}

bool modelSet::setNewModels(const std::vector<std::string>* files, unsigned faceLimit, bool keepLargestPiece)
{
    startImport();
    RIR::SYSTEM::callBack* progress =
        application && application->stateManager ? &application->stateManager->progress : nullptr;
    const unsigned slots = std::min(meshCount, 3u);
    for (unsigned i = 0; files && i < slots; ++i)
    {
        std::vector<std::unique_ptr<editMeshNode>> loaded;
        std::vector<const editMeshNode*> parts;
        for (const std::string& path : files[i])
        {
            if (progress)
                progress->incrementOf(10);
            loaded.emplace_back(new editMeshNode());
            if (!loadModelFromFile(loaded.back().get(), path) || loaded.back()->fn() == 0)
            {
                failImport();
                return false;
            }
            parts.push_back(loaded.back().get());
        }
        buildMesh(i, parts, faceLimit, keepLargestPiece);
    }
    endImport();
    return true;
}

bool modelSet::setNewModels(const std::vector<editMeshNode*>& nodes, unsigned faceLimit, bool keepLargestPiece)
{
    startImport();
    const unsigned slots = std::min(meshCount, 3u);
    for (unsigned i = 0; i < slots && i < nodes.size(); ++i)
        if (nodes[i])
            buildMesh(i, std::vector<const editMeshNode*>(1, nodes[i]), faceLimit, keepLargestPiece);
    endImport();
    return true;
}
