// The set-up's stage STL export: per arch one binary STL file for each stage after the first, holding
// the parts chosen in the export window; the ZIP export packs the same files (gSetupZip.cpp).
#include "app/setup/gSetup.h"

#include "app/documents/exportFiles.h"
#include "app/documents/exportNames.h"
#include "app/setup/stageMesh.h"
#include "common/case/modelSet.h"
#include "common/case/workSheet.h"
#include "common/frame/applicationInterface.h"
#include "engine/meshnode/editMeshNode.h"
#include "engine/system/parallelTasks.h"
#include "engine/system/pathUtilities.h"
#include "engine/system/textEncoding.h"
#include "engine/system/winBase.h"
#include "platform/fileDialog.h"
#include "platform/messageBox.h"

namespace
{

const unsigned TEXT_CHOOSE_FOLDER = 9;
const unsigned TEXT_WRITTEN = 10;
const unsigned TEXT_NO_FILE_CHOOSER = 1205;
const unsigned TEXT_UPPER = 147;
const unsigned TEXT_LOWER = 148;
const unsigned TEXT_STAGE = 363;
const unsigned TEXT_EXTRA_STAGE = 478;

std::wstring widened(const std::string& utf8)
{
    std::wstring out;
    RIR::GUI::convertUtf8ToUnicode(utf8, out);
    return out;
}

} // namespace

const std::wstring& gSetup::text(unsigned id) const
{
    static const std::wstring none;
    return appInterface ? appInterface->getTranslation(id) : none;
}

RIR::SYSTEM::callBack* gSetup::exportProgress() const
{
    return appInterface && appInterface->stateManager ? &appInterface->stateManager->progress : nullptr;
}

RIR::PLATFORM::HWND gSetup::mainWindowHandle() const
{
    return mainWindow.parent ? mainWindow.parent->getHWnd() : nullptr;
}

std::wstring gSetup::archPrefix(const std::wstring& fileName, unsigned arch) const
{
    return fileName + L" - " + text(arch == 0 ? TEXT_UPPER : TEXT_LOWER);
}

std::wstring gSetup::stageFileName(const std::wstring& prefix, unsigned number, bool itemStage,
                                   const std::wstring& word) const
{
    const std::wstring base = prefix + (number < 10 ? L" - 0" : L" - ") + std::to_wstring(number);
    return base + (itemStage ? L" -  " + text(TEXT_EXTRA_STAGE) : L" - " + word);
}

std::string gSetup::stageGumPath(const setupStageRecord& stage) const
{
    workSheet* sheet = appInterface ? appInterface->getWorkSheet() : nullptr;
    const modelSet* scans = sheet && sheet->getModelSetCount() > 0 ? sheet->getModelSet(0) : nullptr;
    // A full path names the time line's own scratch file.
    if (!stage.modelFile.empty() && stage.modelFile[0] == '/')
        return stage.modelFile;
    if (!scans || stage.modelFile.empty() || !RIR::SYSTEM::isConfinedName(scans->getCasePath(), stage.modelFile))
        return std::string();
    return RIR::SYSTEM::joinPath(scans->getCasePath(), stage.modelFile);
}

namespace
{

// One stage file: its names, what it merges, and how its write went.
struct stageFileJob
{
    bool named = false;
    std::string entry, path;
    stagePieces pieces;
    EXPORTS::STL_FILE outcome = EXPORTS::STL_EMPTY;
};

} // namespace

void gSetup::exportSetupStl(const std::string& folder, const std::wstring& prefix, unsigned arch,
                            std::vector<std::string>& entryNames, std::vector<std::string>& filePaths,
                            std::wstring& message, const std::wstring& extension, const stageParts& parts,
                            std::vector<stageFile>* failed) const
{
    const std::size_t stages = getStageCount(arch);
    if (stages <= 1)
        return;
    // Names and pieces first, here: the toolset is asked on this thread only.
    std::vector<stageFileJob> jobs(stages - 1);
    unsigned number = 1;
    // Stage 0 is the arch before the set-up: it has no file.
    for (std::size_t s = 1; s < stages; ++s)
    {
        const setupStageRecord* stage = getStage(arch, s);
        if (!stage)
            continue;
        const bool extra = stage->kind == ITEM_STAGE_KIND;
        const std::wstring name = stageFileName(prefix, number, extra, text(TEXT_STAGE));
        if (!extra)
            ++number;
        stageFileJob& job = jobs[s - 1];
        job.named = EXPORTS::fileName(name + L".stl", job.entry) &&
                    EXPORTS::filePath(folder, name + extension, job.path);
        if (job.named)
            job.pieces =
                stagePiecesOf(*this, arch, *stage, parts.gum ? stageGumPath(*stage) : std::string(), parts);
    }
    const float step = 98.0f / float(stages);
    RIR::SYSTEM::callBack* progress = exportProgress();
    RIR::SYSTEM::runTasksInOrder(
        jobs.size(), stageThreads,
        [&jobs](std::size_t i)
        {
            stageFileJob& job = jobs[i];
            if (!job.named)
                return;
            RIR::MESH::EDITING::editMeshNode merged;
            buildStageMesh(job.pieces, merged);
            job.outcome = EXPORTS::writeStlFile(&merged, job.path, nullptr);
        },
        [&](std::size_t i)
        {
            if (progress)
                progress->incrementOf(step);
            const stageFileJob& job = jobs[i];
            // Every part left out: nothing to write, and nothing to list.
            if (!job.named || job.outcome == EXPORTS::STL_EMPTY)
                return;
            if (job.outcome == EXPORTS::STL_NOT_WRITTEN)
            {
                if (failed)
                    failed->push_back({job.entry, job.path});
                return;
            }
            entryNames.push_back(job.entry);
            filePaths.push_back(job.path);
            message += widened(job.path) + L"\n";
        });
}

void gSetup::exportStagesStl(const std::wstring& fileName, const stageParts& parts)
{
    std::wstring chosen;
    if (RIR::SYSTEM::winBase::browseFoldersW(mainWindowHandle(), chosen, text(TEXT_CHOOSE_FOLDER).c_str()))
    {
        if (RIR::SYSTEM::callBack* progress = exportProgress())
            progress->setValue(1.0f);
        std::string folder;
        RIR::GUI::convertUnicodeToUtf8(chosen, folder);
        std::wstring message = text(TEXT_WRITTEN);
        std::vector<std::string> entryNames, filePaths;
        std::vector<stageFile> failed;
        for (unsigned arch = 0; arch < 2; ++arch)
        {
            if (arch == 1)
                message += L"\n";
            exportSetupStl(folder, archPrefix(fileName, arch), arch, entryNames, filePaths, message, L".stl",
                           parts, &failed);
        }
        std::vector<std::string> notWritten;
        for (const stageFile& file : failed)
            notWritten.push_back(file.path);
        if (appInterface)
            EXPORTS::postExportNotices(*appInterface, message, !filePaths.empty(), notWritten);
    }
    else if (!RIR::PLATFORM::fileChooserAvailable() && appInterface)
        appInterface->postMessageBox(TEXT_NO_FILE_CHOOSER, RIR::PLATFORM::MB_OK | RIR::PLATFORM::MB_ICONINFORMATION);
    endExportJob();
}
