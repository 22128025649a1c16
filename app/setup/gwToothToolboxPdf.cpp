#include "app/documents/exporterSettings.h"
#include "app/documents/reportPdf.h"
#include "app/setup/gSetup.h"
#include "app/setup/gwToothToolbox.h"
#include "engine/system/pathUtilities.h"

#include <filesystem>

bool gwToothToolbox::exportSetupPdf(const virtualSetupDescriptor& upper, const virtualSetupDescriptor& lower)
{
    std::string file;
    if (!chooseReportFile("Pdf", "pdf", file))
        return false;

    const std::string folder = reportFolder();
    exporterSettings record;
    readReport(record, folder, upper, lower);
    std::error_code ignored;
    if (!record.LogoFilename.empty() &&
        (!RIR::SYSTEM::isConfinedName(folder, record.LogoFilename) ||
         !std::filesystem::is_regular_file(RIR::SYSTEM::joinPath(folder, record.LogoFilename), ignored)))
        record.LogoFilename.clear();

    return tellReportWritten(writeReportPdf(folder, record, file), file);
}

bool gwToothToolbox::startSetupPdf(gSetup& setup)
{
    exportSetup = &setup;
    return setup.startExportJob(RIR::SYSTEM::makeSharedDelegate<&gwToothToolbox::setupPdfJob>(this));
}

void gwToothToolbox::setupPdfJob()
{
    runReportJob(&gwToothToolbox::exportSetupPdf);
}
