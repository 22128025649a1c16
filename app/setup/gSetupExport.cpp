// gSetup's export commands: the dispatch of the export group, the export window and the jobs on the
// export worker.
#include "app/setup/gSetup.h"

#include "app/setup/gwToothToolbox.h"
#include "app/setup/winExportSetup.h"
#include "app/shell/application.h"
#include "common/case/workSheet.h"
#include "common/frame/winMainInterface.h"
#include "engine/gui/buttongroup.h"
#include "engine/system/inputEvent.h"

void gSetup::onExport(const RIR::SYSTEM::INPUT::inputEvent* event)
{
    const auto* group = event ? dynamic_cast<const RIR::GUI::buttongroup*>(event->widget) : nullptr;
    runExportCommand(group ? group->getItemSelect() : -1);
}

void gSetup::runExportCommand(int command)
{
    switch (command)
    {
    case EXPORT_STAGE_STL:
        openExportWindow(winExportSetup::MODE_STAGE_STL);
        break;
    case EXPORT_STAGE_ZIP:
        openExportWindow(winExportSetup::MODE_STAGE_ZIP);
        break;
    case EXPORT_REPORT_PDF:
        if (gwToothToolbox* toolbox = tools ? tools->getToothToolbox() : nullptr)
            toolbox->startSetupPdf(*this);
        break;
    case EXPORT_REPORT_XLS:
        if (gwToothToolbox* toolbox = tools ? tools->getToothToolbox() : nullptr)
            toolbox->startSetupXls(*this);
        break;
    default:
        break;
    }
}

void gSetup::openExportWindow(int mode)
{
    auto* program = dynamic_cast<application*>(appInterface);
    winMainInterface* main = program ? program->getWinMainInterface() : nullptr;
    const workSheet* sheet = program ? program->getWorkSheet() : nullptr;
    if (!main || !sheet)
        return;
    const std::wstring pid = sheet->getPID(), firstName = sheet->getPatientFirstName(),
                       secondName = sheet->getPatientSecondName();
    // A stage job reads the window it was started from until it ends.
    if (getExportWindow())
        waitForExportJob();
    delete program->dialogWindow;
    auto* window = new winExportSetup(program, pid, firstName, secondName, mode);
    window->setup = this;
    program->dialogWindow = window;
    window->setParentHinstance(main->getHInstance());
    window->setParentHwnd(main->getHWnd());
    program->addWin(window);
}

winExportSetup* gSetup::getExportWindow() const
{
    auto* program = dynamic_cast<application*>(appInterface);
    return program ? dynamic_cast<winExportSetup*>(program->dialogWindow) : nullptr;
}

void gSetup::startExportStlJob()
{
    startExportJob(RIR::SYSTEM::makeSharedDelegate<&gSetup::exportSetupStlJob>(this));
}

void gSetup::startExportZipJob()
{
    startExportJob(RIR::SYSTEM::makeSharedDelegate<&gSetup::exportSetupZip>(this));
}

void gSetup::exportSetupStlJob()
{
    // Copies: the job keeps its choices whatever becomes of the window meanwhile.
    if (const winExportSetup* window = getExportWindow())
        exportStagesStl(std::wstring(window->fileName), window->chosenParts());
    else
        endExportJob();
}

void gSetup::exportSetupZip()
{
    if (const winExportSetup* window = getExportWindow())
        exportStagesZip(std::wstring(window->fileName), window->chosenParts());
    else
        endExportJob();
}
