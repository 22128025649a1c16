#include "app/documents/exporterSettings.h"
#include "app/documents/reportPdf.h"
#include "app/setup/gSetup.h"
#include "app/setup/gwToothToolbox.h"
#include "common/frame/applicationInterface.h"
#include "engine/system/pathUtilities.h"
#include "engine/system/textEncoding.h"
#include "platform/winTypes.h"

#include <filesystem>

namespace
{

const unsigned TEXT_FONT_MISSING = 1246;

} // namespace

bool gwToothToolbox::exportSetupPdf(const virtualSetupDescriptor& upper, const virtualSetupDescriptor& lower)
{
    const std::string missingFont = missingFontFile(systemReportFonts());
    if (!missingFont.empty())
    {
        if (application)
        {
            std::wstring path;
            RIR::GUI::convertUtf8ToUnicode(missingFont, path);
            application->postMessageBoxText(application->getTranslation(TEXT_FONT_MISSING) + L"\n" + path,
                                            RIR::PLATFORM::MB_ICONERROR);
        }
        return false;
    }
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
