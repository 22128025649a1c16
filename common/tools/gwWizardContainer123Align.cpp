#include "common/tools/gwWizardContainer123Align.h"

#include "common/frame/applicationInterface.h"
#include "common/frame/applicationSettingsInterface.h"
#include "common/frame/applicationStateManagerInterface.h"
#include "common/frame/winMainInterface.h"
#include "common/frame/winPlugin.h"
#include "common/tools/gw123Align.h"
#include "common/wizard/gToolboxHelp.h"
#include "common/wizard/panelLook.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/panel.h"
#include "engine/gui/toolbox.h"
#include "engine/gui/widgetgroup.h"
#include "engine/renderer/renderingContext.h"
#include "engine/system/textEncoding.h"
#include "engine/system/thread.h"
#include "platform/messageBox.h"

#include <cmath>
#include <iostream>
#include <limits>

using namespace RIR;
using alignMatrixRecord = SYSTEM::undoRedoRecord<MATH::matrix4<float>>;

namespace
{
const char* const descriptor = "win123AlignRes.zui";
// "The scans could not be loaded: a file could not be read or holds no model."
const unsigned loadFailedText = 3;

// The PLY at path replaces target only when it reads and holds a face; target keeps its pose.
bool readModel(const std::string& path, gwWizardContainer123Align::triMesh& target)
{
    gwWizardContainer123Align::triMesh read;
    if (!read.readPlyFromFile(path, nullptr) || read.fn() == 0)
        return false;
    const gwWizardContainer123Align::matrix4 pose = target.world();
    target.swap(read);
    target.world() = pose;
    return true;
}

std::string utf8(const std::wstring& text)
{
    std::string out;
    GUI::convertUnicodeToUtf8(text, out);
    return out;
}
} // namespace

gwWizardContainer123Align::gwWizardContainer123Align(SYSTEM::winBase* window, CAM::trackballNode* trackball)
    : gwToolContainer(window, "gwWizardContainer123Align", trackball, TOOL_STATE, CANCEL_TO_ZERO)
{
}

gwWizardContainer123Align::~gwWizardContainer123Align()
{
    waitForWorker();
    itemHandlers.clear();
}

// ---------------------------------------------------------------- file names and loading

void gwWizardContainer123Align::filesChanged()
{
    std::lock_guard<std::mutex> hold(matchLock);
    matchChanged = true;
    needsLoad = true;
}

void gwWizardContainer123Align::setFixModel(const std::string& path)
{
    fixModelFile = path;
    filesChanged();
}

void gwWizardContainer123Align::setMovModel(const std::string& path)
{
    movModelFile = path;
    filesChanged();
}

void gwWizardContainer123Align::addAuxFixModel(const std::string& path)
{
    auxFixModelFiles.push_back(path);
    filesChanged();
}

void gwWizardContainer123Align::addAuxMovModel(const std::string& path)
{
    auxMovModelFiles.push_back(path);
    filesChanged();
}

bool gwWizardContainer123Align::busyNow() const
{
    return appInterface && appInterface->stateManager && appInterface->stateManager->busy.cV();
}

void gwWizardContainer123Align::loadIfNeeded()
{
    if (needsLoad && !busyNow())
        load();
}

void gwWizardContainer123Align::prepareModel(triMesh& mesh)
{
    RENDERING::renderingContext* context = GUI::window::getRenderingContext();
    mesh.setRender(context ? context->renderer : nullptr);
    winPlugin::linkToSettings(&mesh, appInterface);
    if (appInterface)
        appInterface->changeMeshRenderingToNormal(&mesh);
    mesh.computeVertexFaceNormalizedNormals(true);
}

bool gwWizardContainer123Align::loadAuxModels(const std::vector<std::string>& files, std::vector<triMesh>& models)
{
    std::vector<triMesh> read(files.size());
    for (std::size_t i = 0; i < files.size(); ++i)
        if (!readModel(files[i], read[i]))
            return false;
    models.swap(read);
    for (triMesh& model : models)
    {
        if (alignMatrix != matrix4::IDENTITY())
            model.transform(alignMatrix);
        prepareModel(model);
    }
    return true;
}

bool gwWizardContainer123Align::load()
{
    needsLoad = false;
    bool loaded = fixModelFile.empty() || readModel(fixModelFile, fixModel);
    prepareModel(fixModel);
    if (!movModelFile.empty())
    {
        if (readModel(movModelFile, movModel))
        {
            if (alignMatrix != matrix4::IDENTITY())
                movModel.transform(alignMatrix);
        }
        else
            loaded = false;
    }
    prepareModel(movModel);
    loaded = loadAuxModels(auxFixModelFiles, auxFixModels) && loaded;
    loaded = loadAuxModels(auxMovModelFiles, auxMovModels) && loaded;
    if (!loaded && appInterface)
        appInterface->postMessageBox(loadFailedText, PLATFORM::MB_OK | PLATFORM::MB_ICONINFORMATION);
    return loaded;
}

// ---------------------------------------------------------------- the match

gwWizardContainer123Align::matrix4 gwWizardContainer123Align::getMatchMatrix() const
{
    std::lock_guard<std::mutex> hold(matchLock);
    return matchMatrix;
}

void gwWizardContainer123Align::setMatchMatrix(const matrix4& match)
{
    std::lock_guard<std::mutex> hold(matchLock);
    matchMatrix = match;
    matchChanged = true;
}

bool gwWizardContainer123Align::getMatchChanged() const
{
    std::lock_guard<std::mutex> hold(matchLock);
    return matchChanged;
}

void gwWizardContainer123Align::showInformation(unsigned textId)
{
    if (!appInterface)
        return;
    winMainInterface* main = appInterface->getWinMainInterface();
    PLATFORM::messageBox(main ? main->getHWnd() : nullptr, utf8(appInterface->getTranslation(textId)),
                         utf8(appInterface->getCaption()), PLATFORM::MB_OK | PLATFORM::MB_ICONINFORMATION);
}

void gwWizardContainer123Align::onFineAlign(const SYSTEM::INPUT::inputEvent*)
{
    if (movModel.fn() == 0)
    {
        showInformation(432);
        return;
    }
    // The registration works on copies of the poses, so the meshes the views draw keep the identity.
    for (triMesh* m : {&movModel, &fixModel, &movRangeMap, &fixRangeMap})
        m->world() = matrix4::IDENTITY();
    startWorker(SYSTEM::makeSharedDelegate<&gwWizardContainer123Align::delegateFineAlign>(this));
    workThread->resume();
}

MESH::POSTPROCESSING::alignParam gwWizardContainer123Align::fineAlignParameters(std::int32_t samples, float threshold)
{
    MESH::POSTPROCESSING::alignParam param;
    param.icpSamplingVertexNumber = samples;
    param.icpIterations = 16;
    param.rejectPercent = 3;
    param.errorThreshold = threshold;
    param.minOverlapPercent = 8;
    param.globalRuns = 0;
    param.globalPairPoints = 0;
    param.meshes.clear();
    return param;
}

bool gwWizardContainer123Align::isRigidPose(const matrix4& pose)
{
    const float tolerance = 1e-3f;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (!std::isfinite(pose(r, c)))
                return false;
    // Points are rows times the matrix: the last column is the projective part.
    for (int r = 0; r < 3; ++r)
        if (std::fabs(pose(r, 3)) > tolerance)
            return false;
    if (std::fabs(pose(3, 3) - 1.0f) > tolerance)
        return false;
    MATH::point3<float> axes[3];
    for (int r = 0; r < 3; ++r)
        axes[r] = MATH::point3<float>(pose(r, 0), pose(r, 1), pose(r, 2));
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (std::fabs(axes[i].dot(axes[j]) - (i == j ? 1.0f : 0.0f)) > tolerance)
                return false;
    return axes[0].cross(axes[1]).dot(axes[2]) > 0.0f;
}

void gwWizardContainer123Align::delegateFineAlign()
{
    applicationStateManagerInterface* manager = appInterface ? appInterface->stateManager : nullptr;
    if (manager)
        manager->progress.setValue(40.0f);
    MESH::POSTPROCESSING::alignParam param = fineAlignParameters(fineAlignSamples, fineAlignThreshold);
    triMesh* fixed = &fixModel;
    if (fixRangeMap.fn() != 0)
    {
        std::cout << "use fix rangemap vn: " << fixRangeMap.vn() << std::endl;
        fixed = &fixRangeMap;
    }
    triMesh* moving = &movModel;
    if (movRangeMap.fn() != 0)
    {
        std::cout << "use mov rangemap vn: " << movRangeMap.vn() << std::endl;
        moving = &movRangeMap;
    }
    param.meshes = {fixed, moving};
    std::vector<matrix4> poses = {matrix4::IDENTITY(), getMatchMatrix()};
    float error = std::numeric_limits<float>::max();
    std::vector<float> pairErrors;
    const bool aligned = MESH::POSTPROCESSING::align::doBestAlign(param, poses, error, pairErrors, nullptr);
    std::cout << fineAlignSamples << "   " << fineAlignThreshold << "      " << error << std::endl;
    if (aligned && isRigidPose(poses[1]))
    {
        std::lock_guard<std::mutex> hold(matchLock);
        matchMatrix = poses[1];
        matchChanged = false;
    }
    else
        std::cerr << "fine alignment gave no rigid pose; the match stays" << std::endl;
    if (manager)
        manager->progress.setValue(100.0f);
    setBusy(false);
}

// ---------------------------------------------------------------- points, undo

void gwWizardContainer123Align::onClearFixPoints(const SYSTEM::INPUT::inputEvent*)
{
    if (alignStep && alignStep->fixPreview)
        alignStep->fixPreview->onNew();
}

void gwWizardContainer123Align::onClearMovPoints(const SYSTEM::INPUT::inputEvent*)
{
    if (alignStep && alignStep->movPreview)
        alignStep->movPreview->onNew();
}

void gwWizardContainer123Align::onUndo(const SYSTEM::INPUT::inputEvent*)
{
    undoStack.undo();
}

void gwWizardContainer123Align::onRedo(const SYSTEM::INPUT::inputEvent*)
{
    undoStack.redo();
}

void gwWizardContainer123Align::saveAlignMatrixToUndoStack()
{
    const auto restore = SYSTEM::sharedPointer<SYSTEM::delegate>(new SYSTEM::delegate1(
        SYSTEM::delegate1::create<&gwWizardContainer123Align::undoRedoAlignMatrixDelegate>(this, nullptr)));
    undoStack.push(new alignMatrixRecord(movModel.world(), restore, restore));
}

void gwWizardContainer123Align::undoRedoAlignMatrixDelegate(void* value)
{
    if (value)
        movModel.world() = *static_cast<const matrix4*>(value);
}

void gwWizardContainer123Align::undoRedoMarkerDelegate(void*)
{
    std::lock_guard<std::mutex> hold(matchLock);
    matchChanged = true;
}

// ---------------------------------------------------------------- panel, texts, show, new

gToolboxHelp* gwWizardContainer123Align::helpToolbox() const
{
    winMainInterface* main = appInterface ? appInterface->getWinMainInterface() : nullptr;
    return main ? main->toolboxHelp : nullptr;
}

bool gwWizardContainer123Align::widgetsInit()
{
    GUI::guiController* gui = getGuiController();
    if (!gui || !gui->openFromResource(descriptor, "zui", static_cast<GUI::window*>(this), "", true))
        return false;
    toolbox = gui->getToolbox("g123AlignToolbox");
    clearFixPointsItem = gui->getItem("g123AlignClearFixPoints");
    clearMovPointsItem = gui->getItem("g123AlignClearMovPoints");
    fineAlignItem = gui->getItem("g123AlignFineAlign");
    undoItem = gui->getItem("g123AlignUndo");
    redoItem = gui->getItem("g123AlignRedo");
    if (!toolbox || !clearFixPointsItem || !clearMovPointsItem || !fineAlignItem || !undoItem || !redoItem)
        return false;
    panelLook::autosize(toolbox);
    if (!alignStep)
    {
        alignStep = new gw123Align(static_cast<GUI::window*>(this), stepTrackball);
        alignStep->alignContainer = this;
        steps.push_back(alignStep);
    }
    if (!gwWizardContainer::widgetsInit())
    {
        alignStep = nullptr;
        return false;
    }
    if (commandWidgetGroup)
        commandWidgetGroup->addWidget(toolbox);
    commonSetUp();
    if (gToolboxHelp* help = helpToolbox())
        help->addVisibleState(TOOL_STATE);
    bindRule(RULE_VISIBLE, &visible);
    for (GUI::item* item : {clearFixPointsItem, clearMovPointsItem, fineAlignItem, nextItem, cancelItem})
        if (item)
            bindRule(RULE_TOOLS, &item->enabled);
    bindRule(RULE_UNDO, &undoItem->enabled, &undoStack);
    bindRule(RULE_REDO, &redoItem->enabled, &undoStack);
    using SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK;
    itemHandlers.bind<&gwWizardContainer123Align::onClearFixPoints>(clearFixPointsItem, EVENT_MOUSE_LEFT_CLICK, this);
    itemHandlers.bind<&gwWizardContainer123Align::onClearMovPoints>(clearMovPointsItem, EVENT_MOUSE_LEFT_CLICK, this);
    itemHandlers.bind<&gwWizardContainer123Align::onFineAlign>(fineAlignItem, EVENT_MOUSE_LEFT_CLICK, this);
    itemHandlers.bind<&gwWizardContainer123Align::onUndo>(undoItem, EVENT_MOUSE_LEFT_CLICK, this);
    itemHandlers.bind<&gwWizardContainer123Align::onRedo>(redoItem, EVENT_MOUSE_LEFT_CLICK, this);
    return true;
}

void gwWizardContainer123Align::setGuiLanguage()
{
    gwWizardContainer::setGuiLanguage();
    if (!appInterface || !toolbox)
        return;
    auto tr = [this](unsigned id) { return appInterface->getTranslation(id); };
    if (gToolboxHelp* help = helpToolbox())
        help->setGuiLanguage(240.0f, tr(55), tr(423), true);
    toolbox->setToolTip(tr(43));
    const std::pair<GUI::item*, unsigned> texts[3] = {
        {clearFixPointsItem, 291}, {clearMovPointsItem, 292}, {fineAlignItem, 293}};
    for (const auto& [item, id] : texts)
    {
        item->setCaption(tr(id), true);
        item->setToolTip(tr(id));
    }
    undoItem->setToolTip(tr(5));
    redoItem->setToolTip(tr(6));
    panelLook::autosize(toolbox);
    refreshGui();
}

void gwWizardContainer123Align::show()
{
    hideAll();
    guiToolbox.clear();
    if (toolbox)
    {
        toolbox->visible.setValue(true);
        guiToolbox.push_back(toolbox);
    }
    if (gToolboxHelp* help = helpToolbox())
    {
        if (help->toolbox)
            guiToolbox.push_back(help->toolbox);
        help->showPicKey(true);
        help->showPicSample(true);
        help->showDescription(true);
        help->showPicSample(false);
    }
    gwWizardContainer::show();
    undoStack.clear();
    if (appInterface && appInterface->settings)
        appInterface->settings->trackballVisible.setValue(false);
    if (alignStep)
        alignStep->show();
    setGuiLanguage();
    refreshGui();
}

void gwWizardContainer123Align::onNew()
{
    gwWizardContainer::onNew();
    waitForWorker();
    alignMatrix.setIdentity();
    {
        std::lock_guard<std::mutex> hold(matchLock);
        matchChanged = true;
        needsLoad = false;
        matchMatrix.setIdentity();
    }
    auxFixModelFiles.clear();
    auxFixModels.clear();
    auxMovModelFiles.clear();
    auxMovModels.clear();
    fixModel.clear();
    movModel.clear();
    fixModelFile.clear();
    movModelFile.clear();
    fixRangeMap.clear();
    movRangeMap.clear();
    undoStack.clear();
}
