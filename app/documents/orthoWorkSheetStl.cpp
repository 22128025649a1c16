// The model export: both meshes of the case's own model set (set 0, whatever set is shown) as binary STL
// and the case's text file, in a new sub-folder (named after the case id) of a folder the person chooses.
#include "app/documents/orthoWorkSheet.h"

#include "app/documents/exportFiles.h"
#include "app/documents/exportNames.h"
#include "common/case/modelSet.h"
#include "common/frame/applicationInterface.h"
#include "engine/meshnode/editMeshNode.h"
#include "engine/system/textEncoding.h"
#include "engine/system/winBase.h"
#include "platform/fileDialog.h"
#include "platform/fileSystem.h"
#include "platform/messageBox.h"
#include "platform/sdlWindow.h"

namespace
{

const unsigned FOLDER_TITLE = 9;
const unsigned UPPER_MODEL_NAME = 106;
const unsigned LOWER_MODEL_NAME = 107;
// C_1 ... C_9999 after C: a folder holding that many earlier exports is not searched further.
const unsigned MOST_SUB_FOLDERS = 10000;

} // namespace

bool orthoWorkSheet::createExportFolder(const std::string& folder, std::string& created) const
{
    for (unsigned n = 0; n < MOST_SUB_FOLDERS; ++n)
    {
        // A refused name ("..", a link out of the folder) is taken as much as an existing one.
        std::string path;
        if (!EXPORTS::filePath(folder, n == 0 ? cid : cid + L"_" + std::to_wstring(n), path))
            continue;
        const RIR::PLATFORM::createResult made = RIR::PLATFORM::createFolder(path);
        if (made == RIR::PLATFORM::createResult::created)
        {
            created = path;
            return true;
        }
        if (made != RIR::PLATFORM::createResult::exists)
            return false;
    }
    return false;
}

void orthoWorkSheet::exportModelsAsStl()
{
    std::wstring title = L" " + cid;
    if (application)
        title = application->getTranslation(FOLDER_TITLE) + title;
    std::wstring chosen;
    if (RIR::SYSTEM::winBase::browseFoldersW(getParentHwnd(), chosen, title.c_str()))
    {
        std::string folder;
        RIR::GUI::convertUnicodeToUtf8(chosen, folder);
        writeModelsInto(folder);
    }
    else if (!RIR::PLATFORM::fileChooserAvailable())
        postNotice(MESSAGE_NO_FILE_CHOOSER);
    RIR::PLATFORM::enableWindow(getParentHwnd(), true);
}

void orthoWorkSheet::writeModelsInto(const std::string& folder)
{
    reportProgress(1);
    std::string subFolder;
    if (!createExportFolder(folder, subFolder))
    {
        postNotice(MESSAGE_WRITE_FAILED);
        return;
    }
    std::vector<std::string> written;
    bool failed = false;
    const unsigned names[2] = {UPPER_MODEL_NAME, LOWER_MODEL_NAME};
    // The case's models, not a stage or another set the window shows.
    modelSet* own = getOriginalModelSet();
    for (unsigned arch = 0; arch < 2; ++arch)
    {
        reportProgress(1);
        const editMeshNode* model = own ? own->getMesh(arch, true) : nullptr;
        std::string path;
        const std::wstring name = application ? application->getTranslation(names[arch]) : std::wstring();
        // An arch the case does not hold has nothing to write.
        const EXPORTS::STL_FILE outcome = EXPORTS::filePath(subFolder, name + L".stl", path)
                                              ? EXPORTS::writeStlFile(model, path, progress())
                                              : EXPORTS::STL_NOT_WRITTEN;
        if (outcome == EXPORTS::STL_WRITTEN)
            written.push_back(path);
        else if (outcome == EXPORTS::STL_NOT_WRITTEN)
            failed = true;
    }
    std::string textPath;
    if (EXPORTS::filePath(subFolder, cid + L".txt", textPath) && saveInfoToTextFile(textPath))
        written.push_back(textPath);
    else
        failed = true;

    if (application && !written.empty())
    {
        std::wstring message = application->getTranslation(MESSAGE_WRITTEN);
        for (std::size_t i = 0; i < written.size(); ++i)
        {
            std::wstring path;
            RIR::GUI::convertUtf8ToUnicode(written[i], path);
            message += (i > 0 ? L"\n" : L"") + path;
        }
        application->postMessageBoxText(message, RIR::PLATFORM::MB_OK | RIR::PLATFORM::MB_ICONINFORMATION);
    }
    if (failed)
        postNotice(MESSAGE_WRITE_FAILED);
}
