// The background import of new scans and the per-case callback of the database's case listing.
#include "common/case/workSheet.h"

#include "common/case/modelSet.h"
#include "common/frame/applicationInterface.h"
#include "engine/system/pathUtilities.h"
#include "engine/system/textEncoding.h"
#include "engine/system/thread.h"
#include "platform/kernelObjects.h"

namespace
{

// What an import thread is given: the files of each slot, or the meshes already in memory.
struct importJob
{
    std::vector<std::string> files[workSheet::IMPORT_SLOTS];
    std::vector<RIR::MESH::EDITING::editMeshNode*> meshes;
    unsigned long nextState = 0;
};

} // namespace

void workSheet::waitForImport()
{
    if (importThread && importThread->isCreate() && !importThread->isSuspend())
        RIR::PLATFORM::waitForSingleObject(importThread->getHandleThread(), RIR::PLATFORM::INFINITE);
}

void workSheet::startImport(void* job)
{
    // Both imports fill model set 0: the new one starts only after the running one has ended.
    waitForImport();
    delete importThread;
    importThread = new RIR::SYSTEM::thread(
        RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate>(
            new RIR::SYSTEM::delegate1(RIR::SYSTEM::delegate1::create<&workSheet::delegatImportNewModels>(this, job))),
        true);
    if (application && application->stateManager)
        application->stateManager->setBusy(true);
    if (importThread->resume())
        return;
    // No thread could be started: the job never runs.
    delete static_cast<importJob*>(job);
    if (application && application->stateManager)
        application->stateManager->setBusy(false);
}

void workSheet::importNewModels(const std::vector<std::string>* files, unsigned long nextState)
{
    importJob* job = new importJob;
    if (files)
        for (unsigned i = 0; i < IMPORT_SLOTS; ++i)
            job->files[i] = files[i];
    job->nextState = nextState;
    startImport(job);
}

void workSheet::importNewModels(const std::vector<editMeshNode*>& meshes, unsigned long nextState)
{
    importJob* job = new importJob;
    job->meshes = meshes;
    job->nextState = nextState;
    startImport(job);
}

void workSheet::delegatImportNewModels(void* jobPointer)
{
    importJob* job = static_cast<importJob*>(jobPointer);
    const unsigned long nextState = job->nextState;
    bool imported = false;
    if (!job->meshes.empty())
    {
        const std::vector<editMeshNode*> meshes = job->meshes;
        delete job;
        imported = setNewModels(meshes);
    }
    else
    {
        std::vector<std::string> files[IMPORT_SLOTS];
        for (unsigned i = 0; i < IMPORT_SLOTS; ++i)
            files[i].swap(job->files[i]);
        delete job;
        imported = setNewModels(files);
    }
    if (imported && application && application->stateManager)
        application->stateManager->changeTo(nextState, nullptr);
}

modelSet* workSheet::importTarget(unsigned& faceLimit)
{
    faceLimit = application && application->settings ? application->settings->MaxFnImportModel.cV() : 180000u;
    modelSet* set = getOriginalModelSet();
    // Without a set nothing clears "BUSY" on the way out.
    if (!set && application && application->stateManager)
        application->stateManager->setBusy(false);
    return set;
}

bool workSheet::setNewModels(const std::vector<std::string>* files)
{
    unsigned limit = 0;
    modelSet* set = importTarget(limit);
    return set && set->setNewModels(files, limit, keepLargestPiece.cV());
}

bool workSheet::setNewModels(const std::vector<editMeshNode*>& meshes)
{
    unsigned limit = 0;
    modelSet* set = importTarget(limit);
    return set && set->setNewModels(meshes, limit, keepLargestPiece.cV());
}

void workSheet::delegateGetCaseAll(void* highest)
{
    int* value = static_cast<int*>(highest);
    if (!value || !application || !application->database.get())
        return;
    std::string relative;
    RIR::GUI::convertUnicodeToUtf8(application->database->record.name, relative);
    // The stored path comes from the database file: one that leaves the cases root is not read.
    if (caseType == 0 && !RIR::SYSTEM::isConfinedName(buildOrthoCasePathFilenameFrom(std::string()), relative))
        return;
    const std::string path = caseType == 0 ? buildOrthoCasePathFilenameFrom(relative) : std::string();
    int number = 0;
    if (getCaseIdFromFile(path, number) && number > *value)
        *value = number;
}
