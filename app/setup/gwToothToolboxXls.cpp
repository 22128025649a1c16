#include "app/documents/exporterSettings.h"
#include "app/documents/reportXls.h"
#include "app/setup/gSetup.h"
#include "app/setup/gwToothToolbox.h"
#include "common/frame/applicationInterface.h"
#include "engine/system/pathUtilities.h"
#include "platform/winTypes.h"

#include <filesystem>

namespace
{

const unsigned TEXT_WRITE_FAILED = 59;
const char* const TEMPLATE_FILE = "template.xls";

} // namespace

bool gwToothToolbox::exportSetupXls(const virtualSetupDescriptor& upper, const virtualSetupDescriptor& lower)
{
    std::string file;
    if (!chooseReportFile("Xls", "xls", file))
        return false;

    const std::string folder = reportFolder();
    exporterSettings record;
    readReport(record, folder, upper, lower);
    const std::string templateFile = RIR::SYSTEM::joinPath(folder, TEMPLATE_FILE);
    std::error_code ignored;
    if (!std::filesystem::exists(templateFile, ignored))
    {
        if (application)
            application->postMessageBox(TEXT_WRITE_FAILED, RIR::PLATFORM::MB_ICONERROR);
        return false;
    }
    return tellReportWritten(writeReportXls(record, templateFile, file), file);
}

bool gwToothToolbox::startSetupXls(gSetup& setup)
{
    exportSetup = &setup;
    return setup.startExportJob(RIR::SYSTEM::makeSharedDelegate<&gwToothToolbox::setupXlsJob>(this));
}

void gwToothToolbox::setupXlsJob()
{
    runReportJob(&gwToothToolbox::exportSetupXls);
}
