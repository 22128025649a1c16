// The time-line window's Next: the confirmation listing every pair's stage count, and the staging job on the
// container's worker with the window's own steps after it.
#include "app/setup/gwTimeLine.h"

#include "app/documents/orthoModelSet.h"
#include "app/documents/orthoWorkSheet.h"
#include "app/setup/gSetup.h"
#include "app/setup/gwWizardContainerTeethPosition.h"
#include "app/setup/setupDescriptor.h"
#include "app/setup/stageLabels.h"
#include "app/setup/stagingJob.h"
#include "common/frame/applicationInterface.h"
#include "common/frame/applicationStateManagerInterface.h"
#include "common/frame/guiMutex.h"
#include "common/frame/winMainInterface.h"
#include "engine/gui/guiController.h"
#include "engine/system/textEncoding.h"
#include "engine/system/thread.h"
#include "platform/messageBox.h"

using namespace RIR;

namespace
{
const std::uint32_t MAIN_STATE = 0;
} // namespace

std::wstring gwTimeLine::confirmationText() const
{
    const unsigned arch = owner.arch.cV();
    std::wstring message = text(TEXT_BUILD_MODELS) + L"\n\n" + text(arch == 0 ? TEXT_UPPER_ARCH : TEXT_LOWER_ARCH) + L"\n";
    const toothSegmentationDescriptor* teeth = segmentation();
    const std::uint64_t layers = modifier && teeth ? modifier->getLayerCount() : 0;
    auto caption = [&](std::uint64_t k)
    {
        if (k == 0)
            return text(arch == 0 ? TEXT_UPPER_ARCH : TEXT_LOWER_ARCH);
        const vsLayerDescriptor* layer = modifier->getLayer(k);
        return layer ? layer->caption : std::wstring();
    };
    for (std::uint64_t k = 0; k + 1 < layers; ++k)
    {
        const bool differ = modifier->layerItemsDiffer(k, k + 1, *teeth);
        const std::uint64_t n = modifier->findStageCount(k, k + 1, *teeth);
        message += caption(k) + L" - " + caption(k + 1) + L" " + text(TEXT_STAGES) + L" " + std::to_wstring(n);
        if (differ)
            message += L" + 1 " + text(TEXT_ITEM_STAGE);
        message += L"\n";
    }
    return message + L"\n" + text(TEXT_CONTINUE);
}

void gwTimeLine::onNext(const SYSTEM::INPUT::inputEvent*)
{
    winMainInterface* main = appInterface ? appInterface->getWinMainInterface() : nullptr;
    std::string title;
    if (appInterface)
        GUI::convertUnicodeToUtf8(appInterface->getCaption(), title);
    std::string message;
    GUI::convertUnicodeToUtf8(confirmationText(), message);
    if (PLATFORM::messageBox(main ? main->getHWnd() : nullptr, message, title,
                             PLATFORM::MB_YESNO | PLATFORM::MB_ICONQUESTION | PLATFORM::MB_DEFBUTTON2) !=
        PLATFORM::IDYES)
        return;
    jobRunning = true;
    owner.startWorker(SYSTEM::makeSharedDelegate<&gwTimeLine::stagingJob>(this));
    owner.workThread->resume();
}

void gwTimeLine::stagingJob()
{
    orthoModelSet* set = openOrthoModelSet(appInterface);
    const unsigned arch = owner.arch.cV();
    ::stagingJob job;
    job.setup = set && arch < 2 ? &set->setups[arch] : nullptr;
    job.modifier = modifier.get();
    job.working = &working;
    job.arch = arch;
    job.progress = appInterface && appInterface->stateManager ? &appInterface->stateManager->progress : nullptr;
    // The set-up's labels are made again on every stage by the teeth-position step's label editor.
    if (owner.teethPosition && job.setup && job.modifier)
        job.labelEditor = makeStageLabelMaker(owner.teethPosition->labelEditor, *job.modifier, working,
                                              job.setup->segmentation, false);
    // The question is shown by the main loop while the job waits holding no lock.
    applicationInterface* application = appInterface;
    job.answerer = [application](unsigned textId, unsigned type)
    { return application ? application->askMessageBox(textId, type) : 0; };
    job.saveCase = [application]
    {
        orthoWorkSheet* sheet = openOrthoCase(application);
        return sheet && sheet->saveCaseXml();
    };
    const STAGING_RESULT result = stageSetup(job);
    if (result == STAGING_WRITE_FAILED)
    {
        jobRunning = false;
        return;
    }
    if (setupToolset* lists = owner.layerLists)
        underGuiMutex(getGuiController(), [lists] { lists->fillLayerComboboxes(); });
    invalidateTimeLine();
    setProgress(100.0f);
    underGuiMutex(getGuiController(),
                  [this]
                  {
                      setView(CAM_VIEW_FRONT, false);
                      if (appInterface && appInterface->stateManager)
                          appInterface->stateManager->changeTo(MAIN_STATE, nullptr);
                  });
    jobRunning = false;
    setBusy(false);
}
