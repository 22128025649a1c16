#include "app/bases/archTrim.h"
#include "app/bases/gwDefinePolyline.h"
#include "app/bases/gwWizardContainerVB.h"
#include "app/bases/sideBySide.h"
#include "app/segmentation/separationCase.h"
#include "app/shell/application.h"
#include "app/shell/orthoCadEngine.h"
#include "common/case/modelSet.h"
#include "common/frame/applicationInterface.h"
#include "common/frame/applicationSettingsInterface.h"
#include "common/frame/applicationStateManagerInterface.h"
#include "common/frame/guiMutex.h"
#include "common/frame/winMainInterface.h"
#include "common/wizard/gToolboxHelp.h"
#include "common/wizard/gToolboxWorkflow.h"
#include "common/wizard/polylinePageTools.h"
#include "engine/gui/guiController.h"
#include "engine/gui/picturebox.h"
#include "engine/gui/toolbox.h"
#include "engine/renderer/renderingContext.h"
#include "engine/system/thread.h"
#include "platform/messageBox.h"

#include <iostream>

using namespace RIR;
using MESH::EDITING::editMeshNode;

namespace
{
const unsigned HELP_TITLE = 55, HELP_BODY = 327;
// "The arches could not be trimmed along the outlines ...": 330 carries another tool's words.
const unsigned TEXT_TRIM_FAILED = 1220;
// "The outline of the upper (lower) arch crosses itself ...".
const unsigned TEXT_UPPER_CROSSES = 1270, TEXT_LOWER_CROSSES = 1271;
const std::uint32_t NO_FACE = 0xFFFFFFFFu;
} // namespace

std::uint32_t gwDefinePolylineMain::seedFace(const editMeshNode& arch, bool lowest)
{
    const MESH::editMesh& mesh = arch.getEditMesh();
    std::uint32_t seed = NO_FACE;
    float best = 0.0f;
    for (unsigned f = 0; f < mesh.fn(); ++f)
    {
        if (mesh.isFaceDeleted(f))
            continue;
        float h = 0.0f;
        for (unsigned k = 0; k < mesh.F2VNUM(f); ++k)
            h += mesh.vPos(mesh.F2V(f, k)).y;
        // Strictly better only: of faces tied, the first in face order stays.
        if (seed == NO_FACE || (lowest ? h < best : h > best))
        {
            seed = f;
            best = h;
        }
    }
    return seed;
}

bool gwDefinePolylineMain::trimArches(const CADENGINE::cadEngine& engine, editMeshNode* upper, editMeshNode* lower,
                                      virtualBaseData& data, SYSTEM::callBack* progress)
{
    const unsigned U = virtualBaseData::UPPER, D = virtualBaseData::LOWER;
    const std::uint32_t seedLower = lower ? seedFace(*lower, true) : NO_FACE;
    const std::uint32_t seedUpper = upper ? seedFace(*upper, false) : NO_FACE;
    // The upper arch is cut on a thread of its own at the same time; its progress and trace follow the
    // lower's, as if it came second.
    std::uint32_t rLower = ORTHOENGINE::TRIM_BAD_INPUT, rUpper = ORTHOENGINE::TRIM_BAD_INPUT;
    ORTHOENGINE::heldReports held;
    ORTHOENGINE::runSideBySide(
        [&]
        {
            rLower = ORTHOENGINE::trimModelAlongPolyline(engine, lower, data.outline[D], seedLower, false,
                                                         &data.trimmedArch[D], data.outlineVertices[D], progress);
        },
        [&]
        {
            rUpper = ORTHOENGINE::trimModelAlongPolyline(engine, upper, data.outline[U], seedUpper, false,
                                                         &data.trimmedArch[U], data.outlineVertices[U],
                                                         held.reporterFor(progress), held.trace);
        });
    held.handOn(progress, std::cout);
    return rLower == ORTHOENGINE::TRIM_DONE && rUpper == ORTHOENGINE::TRIM_DONE;
}

gwDefinePolylineMain::gwDefinePolylineMain(SYSTEM::winBase* parent, CAM::trackballNode* trackball)
    : gwAppWindowInterface(parent, trackball, CAM_MODE_TRACKBALL), owner(dynamic_cast<gwWizardContainerVB*>(parent)),
      parentWindow(parent)
{
}

gwDefinePolylineMain::~gwDefinePolylineMain()
{
    SEPARATION::retireWorker(jobThread);
    forgetContainer();
    visibleRule.reset();
}

void gwDefinePolylineMain::forgetContainer()
{
    waitForWorker();
    if (!upperAlive.expired())
        upperStep->forgetContainer();
    if (!lowerAlive.expired())
        lowerStep->forgetContainer();
    owner = nullptr;
}

void gwDefinePolylineMain::waitForWorker()
{
    SEPARATION::waitFor(jobThread);
}

gwDefinePolyline* gwDefinePolylineMain::makeSubStep(std::int32_t index)
{
    auto* step = new gwDefinePolyline(parentWindow, index);
    step->appInterface = appInterface;
    step->setParentHwnd(parentHwnd);
    step->setParentHinstance(parentHinstance);
    // The controller owns the sub-step from here on, also when it refuses it.
    return addHalfPage(static_cast<GUI::guiController*>(getGuiController()), static_cast<GUI::window*>(this), step,
                       index != 0)
               ? step
               : nullptr;
}

bool gwDefinePolylineMain::init()
{
    if (!gwAppWindowInterface::init())
        return false;
    sceneController.getShellNode("customLogoNode")->target = nullptr;
    upperStep = makeSubStep(0);
    lowerStep = upperStep ? makeSubStep(1) : nullptr;
    if (!upperStep || !lowerStep)
        return false;
    upperAlive = upperStep->getAliveToken();
    lowerAlive = lowerStep->getAliveToken();
    if (winMainInterface* main = appInterface ? appInterface->getWinMainInterface() : nullptr)
    {
        if (main->toolboxHelp)
            main->toolboxHelp->addVisibleState(gwWizardContainerVB::STATE_OUTLINES);
        if (main->toolboxWorkflow)
            main->toolboxWorkflow->addVisibleState(gwWizardContainerVB::STATE_OUTLINES);
    }
    return true;
}

bool gwDefinePolylineMain::widgetsInit()
{
    if (!gwAppWindowInterface::widgetsInit())
        return false;
    widgetsEngineInit();
    setGuiLanguage();
    return true;
}

bool gwDefinePolylineMain::widgetsEngineInit()
{
    applicationStateManagerInterface* s = appInterface ? appInterface->stateManager : nullptr;
    if (!s)
        return false;
    visibleRule.reset(new SYSTEM::engine<bool>());
    visibleRule->addEntry("CURRENT_STATE", &s->currentState);
    visibleRule->computeDelegate = SYSTEM::makeSharedDelegate<&gwDefinePolylineMain::computeVisible>(this);
    visible.connect(visibleRule.get(), true);
    return true;
}

void gwDefinePolylineMain::computeVisible()
{
    applicationStateManagerInterface* s = appInterface ? appInterface->stateManager : nullptr;
    const bool value = s && s->currentState.cV() == gwWizardContainerVB::STATE_OUTLINES;
    visibleRule->setValue(value);
    if (value)
        show();
}

void gwDefinePolylineMain::setGuiLanguage()
{
    if (appInterface)
        if (winMainInterface* main = appInterface->getWinMainInterface())
            if (main->toolboxHelp)
                main->toolboxHelp->setGuiLanguage(64.0f, appInterface->getTranslation(HELP_TITLE),
                                                  appInterface->getTranslation(HELP_BODY), true);
    for (gwDefinePolyline* step : {upperStep, lowerStep})
        if (step)
            step->setGuiLanguage();
}

void gwDefinePolylineMain::resizeUpdate()
{
    // The same position again makes the layout run anew.
    setPositionX(getPositionX());
    gwAppWindowInterface::resizeUpdate();
    for (gwDefinePolyline* step : {upperStep, lowerStep})
        if (step)
            step->resizeUpdate();
}

void gwDefinePolylineMain::show()
{
    gwAppWindowInterface::show();
    for (gwDefinePolyline* step : {upperStep, lowerStep})
        if (step)
            step->show();
    winMainInterface* main = appInterface ? appInterface->getWinMainInterface() : nullptr;
    guiToolbox.clear();
    if (main && main->toolboxWorkflow && main->toolboxWorkflow->toolbox)
        guiToolbox.push_back(main->toolboxWorkflow->toolbox);
    if (main && main->toolboxHelp && main->toolboxHelp->toolbox)
    {
        guiToolbox.push_back(main->toolboxHelp->toolbox);
        main->toolboxHelp->showPicSample(true);
        main->toolboxHelp->showPicKey(true);
        if (main->toolboxHelp->picSample)
            main->toolboxHelp->picSample->showTexture("RES_ORTHO_VB1");
    }
    if (owner)
        owner->refreshGui();
    if (appInterface && appInterface->settings)
        appInterface->settings->trackballVisible.setValue(false);
    setGuiLanguage();
}

void gwDefinePolylineMain::onNew()
{
    for (gwDefinePolyline* step : {upperStep, lowerStep})
        if (step)
            step->onNew();
    if (winMainInterface* main = appInterface ? appInterface->getWinMainInterface() : nullptr)
        if (main->toolboxHelp)
            main->toolboxHelp->onNew();
    invalidateStep();
}

void gwDefinePolylineMain::invalidateStep()
{
    for (gwDefinePolyline* step : {upperStep, lowerStep})
        if (step)
            step->invalidateStep();
    outlinesChanged = true;
    invalidateBaseStep();
}

void gwDefinePolylineMain::invalidateBaseStep()
{
    if (!owner || !appInterface)
        return;
    owner->invalidateBaseStep();
    outlinesChanged = true;
}

bool gwDefinePolylineMain::hasEnoughControlPoints() const
{
    if (!owner)
        return false;
    for (const auto& line : owner->data.outline)
        if (line.controlPoints.size() <= 4)
            return false;
    return true;
}

bool gwDefinePolylineMain::refuseCrossingOutlines()
{
    std::wstring text;
    for (const unsigned arch : {virtualBaseData::UPPER, virtualBaseData::LOWER})
        if (owner->data.outline[arch].crossesItself())
            text += (text.empty() ? L"" : L"\n") +
                    appInterface->getTranslation(arch == virtualBaseData::UPPER ? TEXT_UPPER_CROSSES : TEXT_LOWER_CROSSES);
    if (text.empty())
        return false;
    appInterface->postMessageBoxText(text, PLATFORM::MB_OK | PLATFORM::MB_ICONINFORMATION);
    return true;
}

void gwDefinePolylineMain::onNext(const SYSTEM::INPUT::inputEvent*)
{
    applicationStateManagerInterface* s = appInterface ? appInterface->stateManager : nullptr;
    if (!s || !owner || refuseCrossingOutlines())
        return;
    SEPARATION::retireWorker(jobThread);
    if (outlinesChanged)
    {
        SYSTEM::thread* made =
            SEPARATION::newWorker(jobThread, SYSTEM::makeSharedDelegate<&gwDefinePolylineMain::delegateJob>(this));
        s->setBusy(true);
        made->resume();
        return;
    }
    // Nothing changed since the last trim: the trimmed arches and the base step stay as they are.
    outlinesChanged = false;
    s->setBusy(false);
    s->changeTo(gwWizardContainerVB::STATE_BASE, nullptr);
}

void gwDefinePolylineMain::delegateJob()
{
    applicationStateManagerInterface* s = appInterface->stateManager;
    virtualBaseData& d = owner->data;
    editMeshNode* upper = upperStep->archMesh();
    editMeshNode* lower = lowerStep->archMesh();
    const CADENGINE::cadEngine fallback;
    auto* program = dynamic_cast<application*>(appInterface);
    const CADENGINE::cadEngine& engine =
        program && program->getCadEngine() ? *program->getCadEngine() : fallback;
    const bool trimmed = trimArches(engine, upper, lower, d, &s->progress);
    // The main thread draws the widgets and reads the state: every change it sees is made under the mutex.
    underGuiMutex(getGuiController(),
                  [&]
                  {
                      RENDERING::renderingContext* context = GUI::window::getRenderingContext();
                      for (editMeshNode& arch : d.trimmedArch)
                      {
                          if (trimmed)
                              // The main window's shading and face, edge and point commands apply to it.
                              modelSet::linkToApplication(&arch, appInterface);
                          else
                              arch.clear();
                          if (context)
                              arch.setRender(context->renderer);
                      }
                      s->progress.setValue(100.0f);
                      if (trimmed)
                          outlinesChanged = false;
                      s->setBusy(false);
                      if (trimmed)
                          s->changeTo(gwWizardContainerVB::STATE_BASE, nullptr);
                  });
    // Shown by the main loop, so that no lock is held while the box waits.
    if (!trimmed)
        appInterface->postMessageBox(TEXT_TRIM_FAILED, PLATFORM::MB_OK | PLATFORM::MB_ICONINFORMATION);
}
