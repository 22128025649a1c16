// The cut-and-close job on the worker thread, its save and the container.
#include "common/cadengine/cutAndClose.h"
#include "common/frame/applicationInterface.h"
#include "common/frame/applicationStateManagerInterface.h"
#include "common/tools/gwCutClose.h"
#include "engine/gui/item.h"
#include "engine/gui/toolbox.h"
#include "engine/system/thread.h"
#include "platform/fileReplace.h"
#include "platform/messageBox.h"

#include <algorithm>

using namespace RIR;

namespace
{

// A piece of at least this share of the faces left counts as large.
const double LARGE_PIECE = 0.01;

unsigned largePieces(MESH::EDITING::editMeshNode& node)
{
    std::vector<unsigned> sizes;
    node.countIsolatePieces(sizes);
    double faces = 0;
    for (unsigned s : sizes)
        faces += s;
    return unsigned(std::count_if(sizes.begin(), sizes.end(), [&](unsigned s) { return s >= LARGE_PIECE * faces; }));
}

} // namespace

unsigned gwCutClose::cutFailureText(CADENGINE::CUT_CLOSING why)
{
    switch (why)
    {
    case CADENGINE::CUT_CLOSING::SEVERAL_PIECES:
        return 1206;
    case CADENGINE::CUT_CLOSING::BORDER_TOUCHES_ITSELF:
        return 1207;
    case CADENGINE::CUT_CLOSING::BORDER_UNDER_MODEL:
        return 1208;
    case CADENGINE::CUT_CLOSING::NOTHING_LEFT:
        return 1209;
    default:
        return 1201;
    }
}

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

bool gwCutClose::removeCutFaces(editMeshNode& node, const std::vector<unsigned>& faces)
{
    const unsigned before = faces.empty() ? 0 : largePieces(node);
    node.deselectAllVertices();
    node.deselectAllFaces();
    MESH::editMesh& mesh = node.getEditMesh();
    for (unsigned f : faces)
    {
        for (unsigned k = 0; k < mesh.F2VNUM(f); ++k)
            node.selectVert(mesh.F2V(f, k));
        node.deleteFace(f);
    }
    const bool onePiece = faces.empty() || largePieces(node) <= std::max(1u, before);
    node.keepLargestPiece();
    return onePiece;
}

CADENGINE::CUT_CLOSING gwCutClose::cutModel(std::size_t group, std::size_t model, const point3& direction)
{
    editMeshNode* node = modelHolder->getModel(model, group);
    std::vector<unsigned> faces;
    computeCut(node, faces);
    restoreColors(group, model);
    if (!removeCutFaces(*node, faces))
        return CADENGINE::CUT_CLOSING::SEVERAL_PIECES;
    setProgress(20.0f);
    editMeshNode result;
    std::vector<unsigned char> flags;
    CADENGINE::CUT_CLOSING why = CADENGINE::CUT_CLOSING::CLOSED;
    // A model the plane leaves whole (or opens nowhere) has nothing to close and is only compacted.
    if (CADENGINE::cutAndClose(*node, direction, result, flags, why) != CADENGINE::HOLE_FILLING_OK &&
        !faces.empty() && why != CADENGINE::CUT_CLOSING::NOTHING_TO_CLOSE)
        return why;
    result.removeUnReferenceVertex();
    MESH::editMesh& closed = result.getEditMesh();
    closed.compactVertices();
    closed.compactFaces();
    closed.compactEdges();
    closed.checkMeshState();
    node->clear();
    node->clone(&result);
    return CADENGINE::CUT_CLOSING::CLOSED;
}

void gwCutClose::keepModelsBeforeJob()
{
    modelsBeforeJob.clear();
    for (std::size_t g = 0; modelHolder && g < modelHolder->getGroupCount(); ++g)
        for (std::size_t m = 0; m < modelHolder->getModelsCount(g); ++m)
        {
            modelsBeforeJob.emplace_back(new editMeshNode);
            modelsBeforeJob.back()->clone(modelHolder->getModel(m, g));
        }
}

void gwCutClose::failJob(const std::wstring& text)
{
    std::size_t kept = 0;
    for (std::size_t g = 0; modelHolder && g < modelHolder->getGroupCount(); ++g)
        for (std::size_t m = 0; m < modelHolder->getModelsCount(g) && kept < modelsBeforeJob.size(); ++m)
        {
            editMeshNode* node = modelHolder->getModel(m, g);
            node->clear();
            node->clone(modelsBeforeJob[kept++].get());
        }
    modelsBeforeJob.clear();
    if (appInterface)
        appInterface->postMessageBoxText(text, PLATFORM::MB_ICONERROR);
    // The tool stays, so the plane can be moved and the cut tried again, or the tool left.
    if (applicationStateManagerInterface* s = states())
    {
        s->progress.setValue(100.0f);
        s->setBusy(false);
    }
}

void gwCutClose::onNext(const SYSTEM::INPUT::inputEvent*)
{
    runJob(SYSTEM::makeSharedDelegate<&gwCutClose::delegateJob>(this));
}

void gwCutClose::delegateJob()
{
    setProgress(1.0f);
    keepModelsBeforeJob();
    const point3 direction = -(planeNormal * rotationPart(appliedTransform));
    for (std::size_t g = 0; modelHolder && g < modelHolder->getGroupCount(); ++g)
        for (std::size_t m = 0; m < modelHolder->getModelsCount(g); ++m)
        {
            const CADENGINE::CUT_CLOSING why = cutModel(g, m, direction);
            if (why != CADENGINE::CUT_CLOSING::CLOSED)
            {
                failJob(appInterface ? appInterface->getTranslation(cutFailureText(why)) : std::wstring());
                return;
            }
        }
    delegateSave();
}

void gwCutClose::delegateSave()
{
    applicationStateManagerInterface* s = states();
    // The files are replaced only once every model is written, so that after a failure the files are
    // as they were, like the models.
    PLATFORM::fileSetReplacement files;
    for (std::size_t g = 0; modelHolder && g < modelHolder->getGroupCount(); ++g)
        for (std::size_t m = 0; m < modelHolder->getModelsCount(g); ++m)
        {
            const std::string& file = modelHolder->getModelData(m, g)->fileName;
            const std::string written = files.add(file);
            if (written.empty() ||
                !modelHolder->getModel(m, g)->writePlyToFile(written, false, true, s ? &s->progress : nullptr))
            {
                failJob(modelNotSavedText(appInterface, file));
                return;
            }
        }
    if (!files.commit())
    {
        failJob(modelNotSavedText(appInterface, files.failedTarget()));
        return;
    }
    modelsBeforeJob.clear();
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
