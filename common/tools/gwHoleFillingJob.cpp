// The fill job of the hole-filling tool, on the container's worker.
#include "common/tools/gwHoleFilling.h"

#include "engine/algo/holeFilling.h"
#include "engine/algo/nonManifoldCleaning.h"

#include <utility>

using namespace RIR;

namespace
{
// One edit of a displayed model, under the node's render mutex: a frame drawn meanwhile waits, and the
// frames between edits draw the held cache.
template <class F> void edit(MESH::EDITING::editMeshNode& model, F&& f)
{
    model.lockRender();
    f();
    model.unlockRender();
}

void holdRender(MESH::EDITING::editMeshNode& model, bool hold)
{
    edit(model, [&] {
        model.getEditMesh().lockRenderChunks.setValue(hold);
        model.getEditMesh().lockRenderFlags.setValue(hold);
    });
}
} // namespace

void gwWizardContainerHoleFilling::cleanAndFill(editMeshNode& model)
{
    using M = editMeshNode;
    // The progress reported before each edit, then the edit.
    static const std::pair<float, void (*)(M&)> stages[] = {
        {1.0f, [](M& m) { m.removeDuplicateFaces(); }},
        {10.0f, [](M& m) { m.removeDuplicateVertices(); }},
        {15.0f, [](M& m) { m.removeDegenerateFace(); }},
        {20.0f, [](M& m) { m.removeZeroAreaFace(); }},
        {25.0f, [](M& m) { m.removeNotManifoldFlagFaces(); }},
        {30.0f, [](M& m) { m.removeNotManifoldVertices(); }},
        {35.0f, [](M& m) { m.removeNotManifoldFlagFaces(); }},
        {40.0f, [](M& m) { MESH::ALGO::CLEANING::computeRemoveNonManifoldVertex(m, m, 5, nullptr); }},
        {60.0f, [](M& m) { m.removeNotManifoldFlagFaces(); }},
        {65.0f, [](M& m) { m.removeDuplicateVertices(); }},
        {70.0f, [](M& m) { m.removeUnReferenceVertex(); }},
        {75.0f,
         [](M& m) {
             m.computeVertexFaceNormalizedNormals(true);
             MESH::ALGO::computeHoleFilling(m, 0xFFFFFFFFu, m, true, nullptr);
             m.computedBoundingBoxRef(true);
             m.computeVertexFaceNormalizedNormals(true);
         }},
    };
    holdRender(model, true);
    for (const auto& stage : stages)
    {
        setProgress(stage.first);
        edit(model, [&] { stage.second(model); });
    }
    holdRender(model, false);
    // The geometry changed under the held cache: it is dropped and rebuilt on the next frame.
    edit(model, [&] {
        model.getEditMesh().needDiscardRenderChunks();
        model.getEditMesh().needDeleteRenderChunks();
        model.getEditMesh().invalidateAllRenderFlags();
    });
    setProgress(99.0f);
}

void gwWizardContainerHoleFilling::delegateFill()
{
    setBusy(true);
    for (std::size_t i = 0; i < files.modelCount(); ++i)
        cleanAndFill(*files.getModel(i));
    setProgress(100.0f);
    setProgress(100.0f);
    setBusy(false);
}
