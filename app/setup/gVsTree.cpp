#include "app/setup/gVsTree.h"

#include "app/documents/exportNames.h"
#include "common/frame/applicationInterface.h"
#include "engine/meshnode/editMeshNode.h"
#include "engine/system/textEncoding.h"
#include "engine/system/winBase.h"
#include "platform/messageBox.h"
#include "platform/sdlWindow.h"

namespace
{

const unsigned TEXT_CHOOSE_FOLDER = 9;
const unsigned TEXT_WRITTEN = 10;
const unsigned TEXT_UPPER = 147;
const unsigned TEXT_LOWER = 148;

} // namespace

void gVsTree::exportModelsStl(int button)
{
    std::wstring chosen;
    if (application && (button == EXPORT_UPPER || button == EXPORT_LOWER) &&
        RIR::SYSTEM::winBase::browseFoldersW(mainWindow, chosen,
                                             application->getTranslation(TEXT_CHOOSE_FOLDER).c_str()))
    {
        std::string folder;
        RIR::GUI::convertUnicodeToUtf8(chosen, folder);
        const std::wstring& base = application->getTranslation(button == EXPORT_UPPER ? TEXT_UPPER : TEXT_LOWER);
        RIR::SYSTEM::callBack* progress = application->stateManager ? &application->stateManager->progress : nullptr;
        if (progress)
            progress->setValue(1.0f);
        std::wstring message = application->getTranslation(TEXT_WRITTEN);
        const std::vector<const RIR::MESH::EDITING::editMeshNode*>& items = models[std::size_t(button)];
        for (std::size_t i = 0; i < items.size(); ++i)
        {
            std::string path;
            if (!EXPORTS::filePath(folder, base + L"_" + std::to_wstring(i + 1) + L".stl", path))
                continue;
            std::wstring shown;
            RIR::GUI::convertUtf8ToUnicode(path, shown);
            message += (i > 0 ? L"\n" : L"") + shown;
            if (items[i])
                (void)items[i]->writeStlToFile(path, true, progress);
        }
        if (progress)
            progress->setValue(100.0f);
        application->postMessageBoxText(message, RIR::PLATFORM::MB_OK | RIR::PLATFORM::MB_ICONINFORMATION);
    }
    if (application && application->stateManager)
        application->stateManager->progress.setValue(100.0f);
    RIR::PLATFORM::enableWindow(mainWindow, true);
}
