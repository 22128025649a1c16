// The ortho cut-and-close job on the worker thread and its save into the case.
#include "app/documents/orthoWorkSheet.h"
#include "app/setup/gSetup.h"
#include "app/shell/gwOrthoCutClose.h"
#include "common/cadengine/cutAndClose.h"
#include "common/case/modelSet.h"
#include "common/frame/applicationInterface.h"
#include "common/frame/applicationStateManagerInterface.h"
#include "engine/renderer/trackballNode.h"
#include "platform/messageBox.h"

#include <algorithm>
#include <memory>

using namespace RIR;

namespace
{

// "The model could not be saved".
const unsigned TEXT_NOT_SAVED = 59;
const float READ_SHARE = 98.0f;
const float WRITE_SHARE = 48.0f;

} // namespace

bool gwOrthoCutClose::cutFaces(editMeshNode& node, const std::vector<unsigned>& faces, unsigned faceCount,
                               bool& severalPieces)
{
    if (node.fn() != faceCount)
        return false;
    for (unsigned f : faces)
        if (f >= faceCount)
            return false;
    if (!removeCutFaces(node, faces))
        severalPieces = true;
    return true;
}

void gwOrthoCutClose::delegateJob()
{
    const caseView view = readCaseView();
    if (view.showMode > 1)
    {
        // Both arches shown: there is no one arch to cut.
        finishInStateZero();
        return;
    }
    if (!view.stageMode())
    {
        gwCutClose::delegateJob();
        return;
    }
    runStageJob(view);
}

void gwOrthoCutClose::runStageJob(const caseView& view)
{
    gSetup* tools = setupTools();
    const unsigned arch = unsigned(view.showMode);
    const std::size_t count = tools->getStageCount(arch);
    const float stages = float(count ? count : 1);
    // The progress starts at 1 with the job.
    applicationStateManagerInterface* s = states();

    const point3 direction = -(planeNormal * rotationPart(appliedTransform));
    // The faces are chosen once, on the stage on screen; they fit only stages of its shape.
    editMeshNode* onScreen =
        modelHolder && modelHolder->getModelsCount(0) ? modelHolder->getModel(0, 0) : nullptr;
    std::vector<unsigned> faces;
    unsigned faceCount = 0;
    if (onScreen)
    {
        computeCut(onScreen, faces);
        faceCount = onScreen->fn();
    }

    std::vector<std::unique_ptr<editMeshNode>> nodes(count);
    std::vector<std::string> paths(count);
    bool severalPieces = false;
    for (std::size_t i = 0; i < count; ++i)
    {
        if (s)
            s->progress.incrementOf(READ_SHARE / stages);
        const setupStageRecord* stage = tools->getStage(arch, i);
        paths[i] = stage ? stagePath(stage->modelFile) : std::string();
        std::unique_ptr<editMeshNode> node(new editMeshNode);
        // A stage that cannot be read, or whose shape is not the one the faces were chosen on, keeps
        // its file as it is.
        if (onScreen && !paths[i].empty() && node->readEm2FromFile(paths[i], nullptr) &&
            cutFaces(*node, faces, faceCount, severalPieces))
            nodes[i] = std::move(node);
    }
    setProgress(20.0f);
    std::vector<editMeshNode*> list;
    for (auto& node : nodes)
        list.push_back(node.get());
    // The list form always answers MESH_LIST_DONE and tells why the stages could not be closed; then no
    // stage file is written and the tool stays, so that the plane can be moved.
    CADENGINE::CUT_CLOSING why = CADENGINE::CUT_CLOSING::SEVERAL_PIECES;
    if (!severalPieces)
        (void)CADENGINE::cutAndClose(list, direction, why);
    const bool cut = std::any_of(nodes.begin(), nodes.end(), [](const auto& n) { return n != nullptr; }) && !faces.empty();
    if (cut && why != CADENGINE::CUT_CLOSING::CLOSED && why != CADENGINE::CUT_CLOSING::NOTHING_TO_CLOSE)
    {
        if (trackball)
            underGuiMutex([this] { trackball->enabled.setValue(true); });
        failJob(appInterface ? appInterface->getTranslation(cutFailureText(why)) : std::wstring());
        return;
    }
    setProgress(50.0f);
    bool writeFailed = false;
    for (std::size_t i = 0; i < count; ++i)
    {
        if (s)
            s->progress.incrementOf(WRITE_SHARE / stages);
        editMeshNode* node = nodes[i].get();
        if (!node)
            continue;
        node->removeUnReferenceVertex();
        MESH::editMesh& mesh = node->getEditMesh();
        mesh.compactVertices();
        mesh.compactFaces();
        mesh.compactEdges();
        mesh.checkMeshState();
        // The writer replaces a file only once the new one is whole, so a failed write leaves the stage.
        if (!node->writeEm2ToFile(paths[i], true, false, false, false, false, nullptr))
            writeFailed = true;
    }
    if (writeFailed && appInterface)
        appInterface->postMessageBox(TEXT_NOT_SAVED, PLATFORM::MB_OK | PLATFORM::MB_ICONERROR);
    if (trackball)
        underGuiMutex([this] { trackball->enabled.setValue(true); });
    finishInStateZero();
}

void gwOrthoCutClose::delegateSave()
{
    dropModelsBeforeJob();
    const caseView view = readCaseView();
    orthoWorkSheet* openCase = sheet();
    if (!view.stageMode() && view.showMode < 2 && openCase && openCase->getModelSetCount() > 0 &&
        modelHolder && modelHolder->getModelsCount(0) > 0)
    {
        if (editMeshNode* arch = openCase->getModelSet(0)->getMesh(unsigned(view.showMode), true))
            // The main window may draw the case's arch meanwhile.
            underGuiMutex(
                [&]
                {
                    arch->clear();
                    arch->clone(modelHolder->getModel(0, 0));
                });
    }
    underGuiMutex(
        [this]
        {
            if (trackball)
                trackball->enabled.setValue(true);
            if (auto* holder = dynamic_cast<gwModelToolContainer*>(container))
                holder->onNew();
        });
    finishInStateZero();
}
