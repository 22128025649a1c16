// The set-up's stage ZIP export: the stage STL files of both arches written as temporaries into the
// application's scratch folder, packed into one archive the person names, and deleted again whatever
// the outcome.
#include "app/setup/gSetup.h"

#include "app/documents/exportFiles.h"
#include "app/documents/exportNames.h"
#include "common/frame/applicationInterface.h"
#include "engine/io/ioFile.h"
#include "engine/system/textEncoding.h"
#include "platform/fileDialog.h"
#include "platform/fileSystem.h"
#include "platform/messageBox.h"

namespace
{

const unsigned TEXT_WRITTEN = 10;
const unsigned TEXT_NOT_WRITTEN = 59;
const unsigned TEXT_NO_FILE_CHOOSER = 1205;
const unsigned NOTICE = RIR::PLATFORM::MB_OK | RIR::PLATFORM::MB_ICONINFORMATION;

} // namespace

void gSetup::exportStagesZip(const std::wstring& fileName, const stageParts& parts)
{
    std::string caption, suggested, archive;
    if (appInterface)
        RIR::GUI::convertUnicodeToUtf8(appInterface->getCaption(), caption);
    if (!EXPORTS::fileName(fileName + L".zip", suggested))
        suggested = "Default.zip";
    const RIR::PLATFORM::FILE_DIALOG_RESULT chosen = RIR::PLATFORM::saveFileDialog(
        caption, suggested, {{"Zip File Format (*.zip)", "zip"}}, "zip", archive);
    if (chosen == RIR::PLATFORM::FILE_DIALOG_UNAVAILABLE && appInterface)
        appInterface->postMessageBox(TEXT_NO_FILE_CHOOSER, NOTICE);
    if (chosen == RIR::PLATFORM::FILE_DIALOG_CHOSEN && appInterface)
        packStages(archive, fileName, parts);
    endExportJob();
}

void gSetup::packStages(const std::string& archive, const std::wstring& fileName, const stageParts& parts)
{
    std::string scratch;
    if (!appInterface->getScratchFolder(scratch))
    {
        appInterface->postMessageBox(TEXT_NOT_WRITTEN, NOTICE);
        return;
    }
    RIR::SYSTEM::callBack* progress = exportProgress();
    if (progress)
        progress->setValue(1.0f);
    // Only the stages written have a temporary file, and so a member.
    std::vector<std::string> entryNames, filePaths;
    std::vector<stageFile> failed;
    std::wstring unused;
    for (unsigned arch = 0; arch < 2; ++arch)
        exportSetupStl(scratch, archPrefix(fileName, arch), arch, entryNames, filePaths, unused, L".ocd", parts,
                       &failed);
    const bool packed =
        RIR::IO::ioFile::writeToZipFile(archive, entryNames, filePaths, progress, stageThreads);
    if (packed && progress)
        progress->setValue(99.0f);
    for (const std::string& path : filePaths)
        RIR::PLATFORM::deleteFile(path);
    if (!packed)
    {
        appInterface->postMessageBox(TEXT_NOT_WRITTEN, NOTICE);
        return;
    }
    std::wstring path;
    RIR::GUI::convertUtf8ToUnicode(archive, path);
    appInterface->postMessageBoxText(appInterface->getTranslation(TEXT_WRITTEN) + L"\n" + path, NOTICE);
    std::vector<std::string> notWritten;
    for (const stageFile& file : failed)
        notWritten.push_back(file.entry);
    if (!notWritten.empty())
        appInterface->postMessageBoxText(EXPORTS::notWrittenText(*appInterface, notWritten),
                                         RIR::PLATFORM::MB_OK | RIR::PLATFORM::MB_ICONERROR);
}
