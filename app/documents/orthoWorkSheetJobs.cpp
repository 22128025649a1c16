// The job starter: one job at a time on the case's job thread, the parent window disabled meanwhile.
#include "app/documents/orthoWorkSheet.h"

#include "engine/system/thread.h"
#include "platform/kernelObjects.h"
#include "platform/sdlWindow.h"

void orthoWorkSheet::startExportStlJob()
{
    startJob(JOB_EXPORT_STL);
}

void orthoWorkSheet::startExportOrthoIpadJob()
{
    startJob(JOB_EXPORT_ORTHO_IPAD);
}

void orthoWorkSheet::startSaveJob()
{
    startJob(JOB_SAVE);
}

void orthoWorkSheet::releaseJobThread()
{
    // The previous job gives the window back as its last step, so it may still be returning: its
    // thread object goes once it has ended.
    if (jobThread && jobThread->isCreate() && !jobThread->isSuspend())
        RIR::PLATFORM::waitForSingleObject(jobThread->getHandleThread(), RIR::PLATFORM::INFINITE);
    delete jobThread;
    jobThread = nullptr;
}

void orthoWorkSheet::startJob(JOB job)
{
    releaseJobThread();
    jobThread = new RIR::SYSTEM::thread(
        RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate>(
            new RIR::SYSTEM::delegate1(RIR::SYSTEM::delegate1::create<&orthoWorkSheet::runJob>(this, job))),
        true);
    RIR::PLATFORM::enableWindow(getParentHwnd(), false);
    // No thread could be started: the job never runs, so nothing would give the window back.
    if (!jobThread->resume())
        RIR::PLATFORM::enableWindow(getParentHwnd(), true);
}

void orthoWorkSheet::runJob(JOB)
{
    RIR::PLATFORM::enableWindow(getParentHwnd(), true);
}
