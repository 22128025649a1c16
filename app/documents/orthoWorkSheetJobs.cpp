// The job starter (one job at a time on the case's job thread, the parent window disabled meanwhile),
// the bodies of the save and tablet-viewer jobs, and the dialogs and messages of the case documents.
#include "app/documents/orthoWorkSheet.h"

#include "app/documents/exportNames.h"
#include "app/documents/orthoModelSet.h"
#include "common/frame/applicationInterface.h"
#include "engine/system/callBack.h"
#include "engine/system/pathUtilities.h"
#include "engine/system/textEncoding.h"
#include "engine/system/thread.h"
#include "platform/fileDialog.h"
#include "platform/kernelObjects.h"
#include "platform/messageBox.h"
#include "platform/sdlWindow.h"

#include <cctype>

namespace
{

const unsigned NOTICE = RIR::PLATFORM::MB_OK | RIR::PLATFORM::MB_ICONINFORMATION;

std::string utf8(const std::wstring& text)
{
    std::string out;
    RIR::GUI::convertUnicodeToUtf8(text, out);
    return out;
}

std::string upperCase(std::string text)
{
    for (char& c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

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

void orthoWorkSheet::runJob(JOB job)
{
    if (job == JOB_SAVE)
        saveOrthoFile();
    else if (job == JOB_EXPORT_ORTHO_IPAD)
        exportOrthoIpadFile();
    else
        exportModelsAsStl();
}

std::string orthoWorkSheet::defaultDocumentName(const std::string& extension) const
{
    const modelSet* set = getCurrentModelSet();
    return EXPORTS::namePart(doctorSecondName) + "_" + EXPORTS::namePart(patientFirstName) + "_" +
           EXPORTS::namePart(patientSecondName) + "_" +
           (set ? set->getCreationTime2String() : std::string()) + extension;
}

void orthoWorkSheet::postNotice(unsigned id, const std::string& path) const
{
    if (!application)
        return;
    std::wstring widePath;
    RIR::GUI::convertUtf8ToUnicode(path, widePath);
    application->postMessageBoxText(application->getTranslation(id) + widePath, NOTICE);
}

namespace
{

// The caption, narrowed for the dialog's texts.
std::string captionOf(applicationInterface* app)
{
    return app ? utf8(app->getCaption()) : std::string();
}

} // namespace

bool orthoWorkSheet::chooseSaveFile(const std::string& title, const std::string& format,
                                    const std::string& extension, std::string& path) const
{
    const std::string caption = captionOf(application);
    const RIR::PLATFORM::FILE_DIALOG_RESULT chosen =
        RIR::PLATFORM::saveFileDialog(caption + title, defaultDocumentName("." + extension),
                                      {{caption + " " + format + " (*." + extension + ")", extension}}, extension,
                                      path);
    if (chosen == RIR::PLATFORM::FILE_DIALOG_UNAVAILABLE)
        postNotice(MESSAGE_NO_FILE_CHOOSER);
    return chosen == RIR::PLATFORM::FILE_DIALOG_CHOSEN;
}

void orthoWorkSheet::reportWrite(bool written, const std::string& path) const
{
    reportProgress(100);
    if (written)
        postNotice(MESSAGE_WRITTEN, path);
    else
        postNotice(MESSAGE_WRITE_FAILED);
}

bool orthoWorkSheet::askToIncludeSetups()
{
    orthoModelSet* set = getOrthoModelSet(0);
    if (!set || !application ||
        !(set->setups[0].segmentation.isComputed() || set->setups[1].segmentation.isComputed()))
        return false;
    return application->askMessageBox(QUESTION_SAVE_SETUP, RIR::PLATFORM::MB_YESNO | RIR::PLATFORM::MB_ICONQUESTION |
                                                               RIR::PLATFORM::MB_DEFBUTTON2) == RIR::PLATFORM::IDYES;
}

void orthoWorkSheet::saveOrthoFile()
{
    std::string path;
    if (chooseSaveFile(" Viewer", "File Format", "ortho", path))
        reportWrite(writeOrthoFile(path, askToIncludeSetups()), path);
    RIR::PLATFORM::enableWindow(getParentHwnd(), true);
}

void orthoWorkSheet::exportOrthoIpadFile()
{
    std::string path;
    if (chooseSaveFile(" iPad Viewer", "iPad File Format", "orthoipad", path))
        reportWrite(writeOrthoIpadFile(path), path);
    RIR::PLATFORM::enableWindow(getParentHwnd(), true);
}

orthoWorkSheet::DOCUMENT_KIND orthoWorkSheet::documentKind(const std::string& path)
{
    const std::string extension = upperCase(RIR::SYSTEM::splitPath(path).extension);
    if (extension == ".ORTHO")
        return DOCUMENT_ARCHIVE;
    if (extension == ".ORTHOIPAD")
        return DOCUMENT_TABLET;
    return DOCUMENT_NONE;
}

unsigned orthoWorkSheet::openDocumentFile(const std::string& path, unsigned long nextState)
{
    switch (documentKind(path))
    {
    case DOCUMENT_ARCHIVE:
        return openOrthoFile(path, nextState);
    case DOCUMENT_TABLET:
        return openOrthoIpadFile(path, nextState);
    default:
        return 0;
    }
}

unsigned orthoWorkSheet::openCaseDialog(std::string& path, unsigned long nextState)
{
    std::string chosenPath;
    const RIR::PLATFORM::FILE_DIALOG_RESULT chosen =
        RIR::PLATFORM::openFileDialog(captionOf(application), utf8(cid) + ".ortho",
                                      {{"Case archive (*.ortho)", "ortho"}, {"Tablet-viewer file (*.orthoipad)", "orthoipad"}},
                                      chosenPath);
    unsigned answer = 0;
    if (chosen == RIR::PLATFORM::FILE_DIALOG_UNAVAILABLE)
    {
        postNotice(MESSAGE_NO_FILE_CHOOSER);
        answer = MESSAGE_NO_FILE_CHOOSER;
    }
    else if (chosen == RIR::PLATFORM::FILE_DIALOG_CHOSEN)
    {
        path = chosenPath;
        answer = openDocumentFile(chosenPath, nextState);
    }
    RIR::PLATFORM::enableWindow(getParentHwnd(), true);
    reportProgress(100);
    return answer;
}
