#include "app/setup/gwWizardContainerTeethPosition.h"

#include "app/setup/setupProjectFile.h"
#include "common/case/workSheet.h"
#include "common/frame/applicationInterface.h"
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
    TEXT_SURGERY = 199,
    TEXT_DOCTOR = 200,
    TEXT_PATIENT = 201,
    TEXT_PROJECT_OF_ANOTHER_CASE = 1256,
    TEXT_CASE_OF_THE_PROJECT = 1257,
    TEXT_OPEN_CASE = 1258,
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

std::wstring gwWizardContainerTeethPosition::caseName(const SETUP_PROJECT::caseIds& ids) const
{
    // The case id, then the patient, doctor and surgery it belongs to (those it names).
    using ids_t = SETUP_PROJECT::caseIds;
    const unsigned order[] = {ids_t::PATIENT, ids_t::DOCTOR, ids_t::SURGERY};
    const unsigned texts[] = {TEXT_PATIENT, TEXT_DOCTOR, TEXT_SURGERY};
    const bool named = ids.known[ids_t::CASE] && !ids.ids[ids_t::CASE].empty();
    const std::wstring name = named ? ids.ids[ids_t::CASE] : std::wstring(L"-");
    std::wstring within;
    for (unsigned k = 0; k < 3; ++k)
        if (ids.known[order[k]] && !ids.ids[order[k]].empty())
            within += (within.empty() ? L"" : L", ") + appInterface->getTranslation(texts[k]) + L" " + ids.ids[order[k]];
    return within.empty() ? name : name + L" (" + within + L")";
}

void gwWizardContainerTeethPosition::openProject(const SYSTEM::INPUT::inputEvent*)
{
    if (!appInterface || !confirmCancel())
        return;
    std::string path;
    const PLATFORM::FILE_DIALOG_RESULT chosen = PLATFORM::openFileDialog(
        captionUtf8(), std::string("*.") + SETUP_PROJECT::EXTENSION, projectFilters(), path);
    if (chosen == PLATFORM::FILE_DIALOG_UNAVAILABLE)
        tell(TEXT_NO_FILE_CHOOSER, PLATFORM::MB_ICONINFORMATION);
    if (chosen != PLATFORM::FILE_DIALOG_CHOSEN)
        return;
    SETUP_PROJECT::projectDocument project;
    const bool parsed = project.readFromFile(path);
    SETUP_PROJECT::caseIds named;
    const SETUP_PROJECT::caseIds open = SETUP_PROJECT::idsOf(caseSheet());
    // A project of another case is refused before anything of the wizard changes.
    if (parsed && project.namedCase(named) && !SETUP_PROJECT::isSameCase(named, open))
    {
        ask(appInterface->getTranslation(TEXT_PROJECT_OF_ANOTHER_CASE) + L"\n" +
                appInterface->getTranslation(TEXT_CASE_OF_THE_PROJECT) + L": " + caseName(named) + L"\n" +
                appInterface->getTranslation(TEXT_OPEN_CASE) + L": " + caseName(open),
            PLATFORM::MB_OK | PLATFORM::MB_ICONINFORMATION);
        return;
    }
    onNew();
    if (!parsed || !project.readSetups(workingSetups))
    {
        tell(TEXT_PROJECT_UNREADABLE, PLATFORM::MB_ICONINFORMATION);
        return;
    }
    setupSource = SOURCE_PROJECT;
    startTreeWorker();
}
