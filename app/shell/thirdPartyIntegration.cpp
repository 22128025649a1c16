#include "app/shell/thirdPartyIntegration.h"

#include "common/case/gwLoadModels.h"
#include "common/case/workSheet.h"
#include "common/frame/applicationInterface.h"
#include "common/frame/winMainInterface.h"
#include "engine/gui/guiController.h"
#include "engine/gui/widgetgroup.h"

#include <string>
#include <vector>

namespace
{

// The menu items the practice system takes over, hidden in this order.
const char* const TAKEN_OVER_BEFORE_FILE_MENU[] = {"gItemCheckUpdate"};
const char* const TAKEN_OVER_BEFORE_HELP_MENU[] = {"gItemWeb", "gItemWeb2", "separator20", "separator21"};
const char* const TAKEN_OVER_BEFORE_EXPORT[] = {"gItemExportOrthoipad"};

template <std::size_t N> void hide(RIR::GUI::guiController& gui, const char* const (&names)[N])
{
    for (const char* name : names)
        if (RIR::GUI::widget* w = gui.getWidget(name))
            w->visible.setValue(false);
}

void collapseAndRefresh(RIR::GUI::guiController& gui, const char* name)
{
    // The menus are widget groups of a class of their own.
    if (auto* group = dynamic_cast<RIR::GUI::widgetgroup*>(gui.getWidget(name)))
    {
        group->collapseSeparator();
        group->refresh();
    }
}

} // namespace

bool thirdPartyIntegration::isActive(applicationInterface* app)
{
    if (app && app->settings && isPracticeSystemKeyword(app->settings->CustomizationId))
    {
        handOver.menuFlag = 0;
        if (handOver.mode == practiceHandOver::NOT_SET)
            handOver.mode = practiceHandOver::WITHOUT_PATIENT;
        return true;
    }
    return handOver.mode != practiceHandOver::NOT_SET;
}

void thirdPartyIntegration::apply(applicationInterface* app)
{
    if (!isActive(app))
        return;
    if (handOver.menuFlag == 0)
        hideMenuItems(app);
    if (handOver.mode == practiceHandOver::WITHOUT_PATIENT)
        return;
    workSheet* sheet = app ? app->getWorkSheet() : nullptr;
    if (!sheet)
        return;
    const RIR::THIRD_PARTY::DB::dbRecord& patient = handOver.patient;
    const std::wstring displayName = handOver.patientId + L" - " + patient.name + L" " + patient.secondName;
    sheet->setNewSheet(handOver.surgeryId, L"", handOver.doctorId, L"", L"", L"", handOver.patientId, displayName,
                       patient.name, patient.secondName, L"", L"", L"", patient.birthDate, L"", L"");
    std::vector<std::string> files[workSheet::IMPORT_SLOTS];
    files[0].push_back(handOver.upperModelFile);
    files[1].push_back(handOver.lowerModelFile);
    sheet->importNewModels(files, 0);
}

void thirdPartyIntegration::hideMenuItems(applicationInterface* app)
{
    winMainInterface* window = app ? app->getWinMainInterface() : nullptr;
    auto* gui = window ? dynamic_cast<RIR::GUI::guiController*>(window->getGuiController()) : nullptr;
    if (gui)
    {
        hide(*gui, TAKEN_OVER_BEFORE_FILE_MENU);
        collapseAndRefresh(*gui, "gFileMenu");
        hide(*gui, TAKEN_OVER_BEFORE_HELP_MENU);
        collapseAndRefresh(*gui, "gMenuHelp");
        hide(*gui, TAKEN_OVER_BEFORE_EXPORT);
        if (RIR::GUI::widget* exportGroup = gui->getWidget("gButtongroupExport"))
            exportGroup->refresh();
    }
    if (loadModels)
        loadModels->hideZelvarData();
}
