#include "app/setup/gwWizardContainerClearAlignerViewer.h"

#include "app/documents/exportNames.h"
#include "app/documents/orthoModelSet.h"
#include "app/documents/orthoWorkSheet.h"
#include "app/setup/gSetup.h"
#include "common/frame/applicationInterface.h"
#include "common/frame/winMainInterface.h"
#include "engine/meshnode/editMeshNode.h"
#include "engine/system/textEncoding.h"
#include "engine/system/winBase.h"
#include "platform/messageBox.h"

namespace
{

const unsigned TEXT_CHOOSE_FOLDER = 9;
const unsigned TEXT_WRITTEN = 10;
const unsigned TEXT_ALIGNER = 383;
const unsigned TEXT_UPPER = 147;
const unsigned TEXT_LOWER = 148;

} // namespace

bool gwWizardContainerClearAlignerViewer::startExportAligners(gSetup& setup)
{
    exportSetup = &setup;
    return setup.startExportJob(
        RIR::SYSTEM::makeSharedDelegate<&gwWizardContainerClearAlignerViewer::exportAlignersJob>(this));
}

void gwWizardContainerClearAlignerViewer::exportAlignersJob()
{
    exportAlignersStl();
    if (exportSetup)
        exportSetup->endExportJob();
}

void gwWizardContainerClearAlignerViewer::exportAlignersStl()
{
    winMainInterface* main = application ? application->getWinMainInterface() : nullptr;
    std::wstring chosen;
    if (!application ||
        !RIR::SYSTEM::winBase::browseFoldersW(main ? main->getHWnd() : nullptr, chosen,
                                              application->getTranslation(TEXT_CHOOSE_FOLDER).c_str()))
        return;
    std::string folder;
    RIR::GUI::convertUnicodeToUtf8(chosen, folder);
    RIR::SYSTEM::callBack* progress = application->stateManager ? &application->stateManager->progress : nullptr;
    if (progress)
        progress->setValue(1.0f);
    orthoWorkSheet* sheet = openOrthoCase(application);
    orthoModelSet* first = sheet ? sheet->getOrthoModelSet(0) : nullptr;
    std::wstring message = application->getTranslation(TEXT_WRITTEN);
    for (unsigned arch = 0; arch < 2; ++arch)
    {
        if (arch == 1)
            message += L"\n";
        if (!first)
            continue;
        const modelDataBase& aligners = first->setups[arch].clearAligner.models;
        const std::wstring base = application->getTranslation(TEXT_ALIGNER) + L" " +
                                  application->getTranslation(arch == 0 ? TEXT_UPPER : TEXT_LOWER);
        const std::size_t count = aligners.modelCount();
        for (std::size_t j = 0; j < count; ++j)
        {
            std::string path;
            if (!EXPORTS::filePath(folder, base + (j < 9 ? L"_0" : L"_") + std::to_wstring(j + 1) + L".stl", path))
                continue;
            std::wstring shown;
            RIR::GUI::convertUtf8ToUnicode(path, shown);
            message += shown + L"\n";
            if (progress)
                progress->incrementOf(98.0f / float(2 * count));
            if (const RIR::MESH::EDITING::editMeshNode* model = aligners.getModel(unsigned(j)))
                (void)model->writeStlToFile(path, true, nullptr);
        }
    }
    application->postMessageBoxText(message, RIR::PLATFORM::MB_OK | RIR::PLATFORM::MB_ICONINFORMATION);
}
