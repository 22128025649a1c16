#include "app/setup/gwTrim.h"

#include "app/setup/clearAlignerData.h"
#include "app/setup/gwWizardContainerClearAligner.h"
#include "common/frame/applicationInterface.h"
#include "common/frame/applicationSettingsInterface.h"
#include "common/frame/applicationStateManagerInterface.h"
#include "common/frame/guiMutex.h"
#include "common/frame/winMainInterface.h"
#include "common/wizard/gToolboxHelp.h"
#include "engine/gui/guiController.h"
#include "engine/gui/picturebox.h"
#include "engine/gui/textedit.h"
#include "engine/gui/toolbox.h"
#include "engine/system/thread.h"
#include "platform/messageBox.h"

using namespace RIR;

namespace
{
const unsigned HELP_TITLE = 55, HELP_BODY = 327, TEXT_TOO_FEW_POINTS = 323;
const char* const HELP_SAMPLE = "RES_ORTHO_POLYLINE_SAMPLE";
} // namespace

gwTrimMain::gwTrimMain(SYSTEM::winBase* parent, CAM::trackballNode* trackball, gwWizardContainerClearAligner* owner)
    : gwAppWindowInterface(parent, trackball, CAM_MODE_TRACKBALL), owner(owner), parentWindow(parent)
{
}

gwTrimMain::~gwTrimMain()
{
    forgetContainer();
    visibleRule.reset();
}

void gwTrimMain::forgetContainer()
{
    if (owner)
        owner->waitForWorker();
    for (unsigned a = 0; a < 2; ++a)
        if (!alive[a].expired())
            pages[a]->forgetData();
    owner = nullptr;
}

gwTrim* gwTrimMain::page(unsigned arch) const
{
    return arch < 2 && !alive[arch].expired() ? pages[arch] : nullptr;
}

gwTrim* gwTrimMain::makePage(std::int32_t arch)
{
    clearAlignerData* data = owner ? &owner->setups[std::size_t(arch)].clearAligner : nullptr;
    auto* made = new gwTrim(parentWindow, arch, data);
    made->appInterface = appInterface;
    made->setParentHwnd(parentHwnd);
    made->setParentHinstance(parentHinstance);
    return addHalfPage(static_cast<GUI::guiController*>(getGuiController()), static_cast<GUI::window*>(this), made,
                       arch != 0)
               ? made
               : nullptr;
}

bool gwTrimMain::init()
{
    if (!gwAppWindowInterface::init())
        return false;
    sceneController.getShellNode("customLogoNode")->target = nullptr;
    for (std::int32_t a = 0; a < 2; ++a)
    {
        pages[a] = makePage(a);
        if (!pages[a])
            return false;
        alive[a] = pages[a]->getAliveToken();
    }
    if (winMainInterface* main = appInterface ? appInterface->getWinMainInterface() : nullptr)
        if (main->toolboxHelp)
            main->toolboxHelp->addVisibleState(TOOL_STATE);
    return true;
}

bool gwTrimMain::widgetsInit()
{
    if (!gwAppWindowInterface::widgetsInit())
        return false;
    if (applicationStateManagerInterface* s = appInterface ? appInterface->stateManager : nullptr)
    {
        visibleRule.reset(new SYSTEM::engine<bool>());
        visibleRule->addEntry("CURRENT_STATE", &s->currentState);
        visibleRule->computeDelegate = SYSTEM::makeSharedDelegate<&gwTrimMain::computeVisible>(this);
        visible.connect(visibleRule.get(), true);
    }
    setGuiLanguage();
    return true;
}

void gwTrimMain::computeVisible()
{
    applicationStateManagerInterface* s = appInterface ? appInterface->stateManager : nullptr;
    const bool value = s && s->currentState.cV() == TOOL_STATE;
    visibleRule->setValue(value);
    if (value)
        show();
}

void gwTrimMain::setGuiLanguage()
{
    if (appInterface)
        if (winMainInterface* main = appInterface->getWinMainInterface())
            if (main->toolboxHelp)
                main->toolboxHelp->setGuiLanguage(64.0f, appInterface->getTranslation(HELP_TITLE),
                                                  appInterface->getTranslation(HELP_BODY), true);
    for (unsigned a = 0; a < 2; ++a)
        if (gwTrim* p = page(a))
            p->setGuiLanguage();
}

void gwTrimMain::resizeUpdate()
{
    // The same position again makes the layout run anew.
    setPositionX(getPositionX());
    gwAppWindowInterface::resizeUpdate();
    for (unsigned a = 0; a < 2; ++a)
        if (gwTrim* p = page(a))
            p->resizeUpdate();
}

void gwTrimMain::show()
{
    gwAppWindowInterface::show();
    for (unsigned a = 0; a < 2; ++a)
        if (gwTrim* p = page(a))
            p->show();
    winMainInterface* main = appInterface ? appInterface->getWinMainInterface() : nullptr;
    guiToolbox.clear();
    if (owner && owner->getToolbox())
        guiToolbox.push_back(owner->getToolbox());
    if (main && main->toolboxHelp && main->toolboxHelp->toolbox)
    {
        guiToolbox.push_back(main->toolboxHelp->toolbox);
        if (main->toolboxHelp->picSample)
            main->toolboxHelp->picSample->showTexture(HELP_SAMPLE);
        main->toolboxHelp->showPicSample(true);
    }
    if (owner)
        owner->refreshGui();
    if (appInterface && appInterface->settings)
        appInterface->settings->trackballVisible.setValue(false);
    setGuiLanguage();
}

void gwTrimMain::onNew()
{
    for (unsigned a = 0; a < 2; ++a)
        if (gwTrim* p = page(a))
            p->onNew();
    if (winMainInterface* main = appInterface ? appInterface->getWinMainInterface() : nullptr)
        if (main->toolboxHelp)
            main->toolboxHelp->onNew();
    refresh();
}

// ---------------------------------------------------------------- jobs

void gwTrimMain::startJob(const SYSTEM::sharedPointer<SYSTEM::delegate>& job)
{
    owner->startWorker(job);
    owner->workThread->resume();
}

void gwTrimMain::endJob(bool aligners)
{
    applicationStateManagerInterface* s = appInterface ? appInterface->stateManager : nullptr;
    underGuiMutex(getGuiController(),
                  [&]
                  {
                      if (aligners)
                          alignersRunning.setValue(false);
                      if (!s)
                          return;
                      s->progress.setValue(100.0f);
                      s->setBusy(false);
                  });
}

void gwTrimMain::onApplyTrimLine(const SYSTEM::INPUT::inputEvent*)
{
    applicationStateManagerInterface* s = appInterface ? appInterface->stateManager : nullptr;
    if (!owner || !s || s->busy.cV())
        return;
    startJob(SYSTEM::makeSharedDelegate<&gwTrimMain::applyTrimLineToAllStages>(this));
}

void gwTrimMain::applyTrimLineToAllStages()
{
    applicationStateManagerInterface* s = appInterface ? appInterface->stateManager : nullptr;
    GUI::guiControllerInterface* gui = getGuiController();
    const float total = owner ? float(owner->setups[0].clearAligner.trimLines.size() +
                                      owner->setups[1].clearAligner.trimLines.size())
                              : 0.0f;
    float d = 1.0f;
    for (unsigned a = 0; a < 2 && owner; ++a)
    {
        gwTrim* p = page(a);
        clearAlignerData& data = owner->setups[a].clearAligner;
        std::int32_t chosen = -1;
        underGuiMutex(gui, [&] { chosen = p ? p->currentStage.cV() : -1; });
        if (chosen < 0 || std::size_t(chosen) >= data.trimLines.size())
            continue;
        for (std::size_t j = 0; j < data.trimLines.size(); ++j)
        {
            if (j == std::size_t(chosen))
                continue;
            underGuiMutex(gui,
                          [&]
                          {
                              if (s)
                                  s->progress.setValue(98.0f / total * d);
                              p->adaptTrimLine(std::int32_t(j), data.trimLines[std::size_t(chosen)]);
                          });
            d += 1.0f;
        }
        underGuiMutex(gui, [&] { p->selectStage(chosen); });
    }
    endJob();
}

void gwTrimMain::onNext(const SYSTEM::INPUT::inputEvent*)
{
    applicationStateManagerInterface* s = appInterface ? appInterface->stateManager : nullptr;
    if (!owner || !s || s->busy.cV())
        return;
    for (const setupDescriptor& setup : owner->setups)
        for (const gwTrim::polylineDescriptor& line : setup.clearAligner.trimLines)
            if (line.controlPoints.size() < MIN_TRIM_POINTS)
            {
                appInterface->askMessageBox(TEXT_TOO_FEW_POINTS, PLATFORM::MB_OK | PLATFORM::MB_ICONERROR);
                return;
            }
    GUI::textedit* box = owner->getThicknessBox();
    const float thickness = box ? box->getCaption2Float(0.0f, 4) : 0.0f;
    for (setupDescriptor& setup : owner->setups)
    {
        clearAlignerData& data = setup.clearAligner;
        data.models.reset();
        data.models.resetTo(unsigned(data.trimLines.size()));
        data.thickness.setValue(thickness);
    }
    s->progress.setValue(1.0f);
    stopRequested = false;
    alignersRunning.setValue(true);
    startJob(SYSTEM::makeSharedDelegate<&gwTrimMain::alignerJob>(this));
}
