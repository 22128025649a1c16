// The load job of the load-models step, on its worker: the chosen case file opened into the open case
// for a new case that keeps its own texts, or the slots' models imported. Opening asks and tells on the
// main thread through the application while this worker holds no lock; what the main thread reads (the
// case, the information panel) is written under the main window's GUI mutex.
#include "app/shell/gwLoadOrthoModels.h"

#include "app/documents/orthoModelSet.h"
#include "app/documents/orthoWorkSheet.h"
#include "app/shell/gwWork.h"
#include "app/shell/win1.h"
#include "common/frame/applicationInterface.h"
#include "common/frame/guiMutex.h"
#include "engine/gui/guiController.h"
#include "platform/sdlWindow.h"

#include <functional>
#include <vector>

namespace
{

const unsigned long WORK_STATE = 0;
const float PROGRESS_STARTED = 5, PROGRESS_OPENED = 45, PROGRESS_TEXTS_BACK = 85, PROGRESS_DONE = 100;

// The case's texts but its case id, as a new case keeps them across the open.
using textGetter = const std::wstring& (workSheet::*)() const;
using textSetter = void (workSheet::*)(const std::wstring&);
struct textField
{
    textGetter get;
    textSetter set;
};
const textField KEPT_TEXTS[] = {
    {&workSheet::getChartNumber, &workSheet::setChartNumber},
    {&workSheet::getSex, &workSheet::setSex},
    {&workSheet::getSID, &workSheet::setSID},
    {&workSheet::getSurgeryName, &workSheet::setSurgeryName},
    {&workSheet::getDID, &workSheet::setDID},
    {&workSheet::getDoctorName, &workSheet::setDoctorName},
    {&workSheet::getDoctorFirstName, &workSheet::setDoctorFirstName},
    {&workSheet::getDoctorSecondName, &workSheet::setDoctorSecondName},
    {&workSheet::getPID, &workSheet::setPID},
    {&workSheet::getPatientName, &workSheet::setPatientName},
    {&workSheet::getPatientFirstName, &workSheet::setPatientFirstName},
    {&workSheet::getPatientSecondName, &workSheet::setPatientSecondName},
    {&workSheet::getPatientAddress, &workSheet::setPatientAddress},
    {&workSheet::getPatientCity, &workSheet::setPatientCity},
    {&workSheet::getPatientCountry, &workSheet::setPatientCountry},
    {&workSheet::getDateBorn, &workSheet::setDateBorn},
};

std::vector<std::wstring> keptTexts(const workSheet& sheet)
{
    std::vector<std::wstring> texts;
    for (const textField& field : KEPT_TEXTS)
        texts.push_back((sheet.*field.get)());
    return texts;
}

void restoreTexts(workSheet& sheet, const std::vector<std::wstring>& texts)
{
    std::size_t next = 0;
    for (const textField& field : KEPT_TEXTS)
        (sheet.*field.set)(texts[next++]);
}

} // namespace

void gwLoadOrthoModels::loadCaseFileJob()
{
    orthoWorkSheet* target = openCase();
    // The case's parent is the main window, as for the case's own jobs.
    const RIR::PLATFORM::HWND mainHandle = target ? target->getParentHwnd() : nullptr;
    RIR::PLATFORM::enableWindow(mainHandle, false);
    // Read once: the work screen's reset of this step empties the member before the job has ended.
    const std::string chosen = caseFile;
    if (!target)
    {
        if (appInterface && appInterface->stateManager)
            appInterface->stateManager->setBusy(false);
    }
    else if (chosen.empty())
    {
        std::array<gwPreview::editMeshNode*, SLOTS> meshes{};
        for (unsigned k = 0; k < SLOTS; ++k)
            meshes[k] = previews[k] ? previews[k]->getModel(0) : nullptr;
        importMeshes(meshes, nextState);
        // The import runs on the case's own worker; the window comes back when it has ended.
        target->waitForImport();
    }
    else
        loadChosenCaseFile(*target, chosen);
    RIR::PLATFORM::enableWindow(mainHandle, true);
    if (target && !chosen.empty() && appInterface && appInterface->stateManager)
    {
        applicationStateManagerInterface* states = appInterface->stateManager;
        states->progress.setValue(PROGRESS_DONE);
        states->setBusy(false);
        states->changeTo(WORK_STATE, nullptr);
    }
}

void gwLoadOrthoModels::loadChosenCaseFile(orthoWorkSheet& target, const std::string& path)
{
    applicationStateManagerInterface* states = appInterface ? appInterface->stateManager : nullptr;
    RIR::GUI::guiControllerInterface* gui = RIR::GUI::window::getGuiController();
    const auto progress = [states](float percent) {
        if (states)
            states->progress.setValue(percent);
    };
    progress(PROGRESS_STARTED);
    const std::vector<std::wstring> kept = keptTexts(target);
    // The open asks and tells through the main thread: no lock may be held while it runs.
    target.openDocumentFile(path, states ? states->getCurrentStateToDword() : LOAD_MODELS_STATE);
    // A case's models are taken as they were saved: nothing removed, the info bar back to its hint.
    if (appInterface)
        appInterface->postInfo(std::wstring());
    progress(PROGRESS_OPENED);
    underGuiMutex(gui, [&target, &kept] {
        restoreTexts(target, kept);
    });
    progress(PROGRESS_TEXTS_BACK);
    win1* main = mainWindow();
    underGuiMutex(gui, [&target, main] {
        target.generateNewCaseId();
        target.setWorkSheetFilename(std::string());
        if (main && main->workStep)
            main->workStep->showCaseInfo(&target);
    });
}
