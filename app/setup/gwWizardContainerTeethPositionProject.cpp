#include "app/setup/gwWizardContainerTeethPosition.h"

#include "app/setup/setupProjectFile.h"
#include "common/case/workSheet.h"
#include "platform/fileDialog.h"
#include "platform/messageBox.h"

using namespace RIR;

namespace
{
enum TEXT : unsigned
{
    TEXT_NOT_WRITTEN = 59,
    TEXT_NO_FILE_CHOOSER = 1205,
    TEXT_PROJECT_SAVED = 1300,
    TEXT_PROJECT_UNREADABLE = 1301,
};

std::vector<PLATFORM::fileFilter> projectFilters()
{
    return {{SETUP_PROJECT::FILTER_DESCRIPTION, SETUP_PROJECT::EXTENSION}};
}
} // namespace

void gwWizardContainerTeethPosition::saveProject(const SYSTEM::INPUT::inputEvent*)
{
    if (!appInterface)
        return;
    const std::array<GUI::item*, gVsTree::ARCH_COUNT> shown = tree.selectedEntries();
    std::wstring message;
    if (!checkSetup(message))
    {
        tree.reselect(shown);
        return;
    }
    tree.deselectEntries();
    const workSheet* sheet = caseSheet();
    std::string path;
    const PLATFORM::FILE_DIALOG_RESULT chosen = PLATFORM::saveFileDialog(
        captionUtf8(), SETUP_PROJECT::suggestedName(sheet), projectFilters(), SETUP_PROJECT::EXTENSION, path);
    if (chosen == PLATFORM::FILE_DIALOG_UNAVAILABLE)
        tell(TEXT_NO_FILE_CHOOSER, PLATFORM::MB_ICONINFORMATION);
    if (chosen != PLATFORM::FILE_DIALOG_CHOSEN)
        return;
    const bool written = SETUP_PROJECT::writeToFile(path, sheet, workingSetups);
    tree.reselect(shown);
    if (written)
        tell(TEXT_PROJECT_SAVED, PLATFORM::MB_ICONINFORMATION);
    else
        tell(TEXT_NOT_WRITTEN, PLATFORM::MB_ICONERROR);
}

void gwWizardContainerTeethPosition::openProject(const SYSTEM::INPUT::inputEvent*)
{
    if (!appInterface || !confirmDiscard())
        return;
    std::string path;
    const PLATFORM::FILE_DIALOG_RESULT chosen = PLATFORM::openFileDialog(
        captionUtf8(), std::string("*.") + SETUP_PROJECT::EXTENSION, projectFilters(), path);
    if (chosen == PLATFORM::FILE_DIALOG_UNAVAILABLE)
        tell(TEXT_NO_FILE_CHOOSER, PLATFORM::MB_ICONINFORMATION);
    if (chosen != PLATFORM::FILE_DIALOG_CHOSEN)
        return;
    onNew();
    if (!SETUP_PROJECT::readFromFile(path, workingSetups))
    {
        tell(TEXT_PROJECT_UNREADABLE, PLATFORM::MB_ICONINFORMATION);
        return;
    }
    setupSource = SOURCE_PROJECT;
    startTreeWorker();
}
