#include "app/documents/exportNames.h"
#include "app/documents/exporterSettings.h"
#include "app/documents/orthoModelSet.h"
#include "app/documents/orthoWorkSheet.h"
#include "app/documents/reportPdf.h"
#include "app/setup/gSetup.h"
#include "app/setup/gwToothToolbox.h"
#include "common/frame/applicationInterface.h"
#include "common/frame/programFolder.h"
#include "engine/system/pathUtilities.h"
#include "engine/system/textEncoding.h"
#include "platform/fileDialog.h"
#include "platform/winTypes.h"

#include <filesystem>

namespace
{

const unsigned TEXT_WRITTEN = 96, TEXT_OPEN = 33, TEXT_WRITE_FAILED = 59, TEXT_NO_FILE_CHOOSER = 1205;

std::string exporterFolder()
{
    std::string program;
    getProgramFolder(program);
    return RIR::SYSTEM::joinPath(program, "config/exporter");
}

} // namespace

bool gwToothToolbox::exportSetupPdf(const virtualSetupDescriptor& upper, const virtualSetupDescriptor& lower)
{
    orthoWorkSheet* sheet = openOrthoCase(application);
    std::string suggested;
    if (!EXPORTS::fileName((sheet ? sheet->getPatientName() : std::wstring()) + L".pdf", suggested))
        suggested.clear();
    std::string title;
    if (application)
        RIR::GUI::convertUnicodeToUtf8(application->caption, title);
    std::string file;
    const RIR::PLATFORM::FILE_DIALOG_RESULT chosen =
        RIR::PLATFORM::saveFileDialog(title, suggested, {{"Pdf File Format (*.pdf)", "pdf"}}, "pdf", file);
    if (chosen != RIR::PLATFORM::FILE_DIALOG_CHOSEN)
    {
        if (chosen == RIR::PLATFORM::FILE_DIALOG_UNAVAILABLE && application)
            application->postMessageBox(TEXT_NO_FILE_CHOOSER, RIR::PLATFORM::MB_ICONERROR);
        return false;
    }

    const std::string folder = exporterFolder();
    const std::string settingsFile = RIR::SYSTEM::joinPath(folder, "settings.xml");
    exporterSettings record;
    record.readFromXmlFile(settingsFile);
    // A missing or read-only folder keeps the defaults; the report is written all the same.
    (void)record.writeToXmlFile(settingsFile);
    fillReportContent(record, upper, lower);
    std::error_code ignored;
    if (!record.LogoFilename.empty() &&
        (!RIR::SYSTEM::isConfinedName(folder, record.LogoFilename) ||
         !std::filesystem::is_regular_file(RIR::SYSTEM::joinPath(folder, record.LogoFilename), ignored)))
        record.LogoFilename.clear();

    const bool written = writeReportPdf(folder, record, file);
    if (!application)
        return written;
    if (!written)
    {
        application->postMessageBox(TEXT_WRITE_FAILED, RIR::PLATFORM::MB_ICONERROR);
        return false;
    }
    const std::wstring question =
        application->getTranslation(TEXT_WRITTEN) + L"\n" + application->getTranslation(TEXT_OPEN) + L"?";
    if (application->askMessageBoxText(question, RIR::PLATFORM::MB_YESNO | RIR::PLATFORM::MB_ICONQUESTION |
                                                     RIR::PLATFORM::MB_DEFBUTTON2) == RIR::PLATFORM::IDYES)
        applicationInterface::shellExecute(file);
    return true;
}

bool gwToothToolbox::startSetupPdf(gSetup& setup)
{
    exportSetup = &setup;
    return setup.startExportJob(RIR::SYSTEM::makeSharedDelegate<&gwToothToolbox::setupPdfJob>(this));
}

void gwToothToolbox::setupPdfJob()
{
    orthoWorkSheet* sheet = openOrthoCase(application);
    orthoModelSet* first = sheet ? sheet->getOrthoModelSet(0) : nullptr;
    if (first)
        exportSetupPdf(first->setups[0].virtualSetup, first->setups[1].virtualSetup);
    else
        exportSetupPdf(virtualSetupDescriptor(), virtualSetupDescriptor());
    if (exportSetup)
        exportSetup->endExportJob();
}
