// The steps the set-up's PDF and XLS reports share: the save dialog, the settings of the exporter
// folder, the answer after the write and the job on the export worker.
#include "app/documents/exportNames.h"
#include "app/documents/exporterSettings.h"
#include "app/documents/orthoModelSet.h"
#include "app/documents/orthoWorkSheet.h"
#include "app/setup/gSetup.h"
#include "app/setup/gwToothToolbox.h"
#include "common/frame/applicationInterface.h"
#include "common/frame/programFolder.h"
#include "engine/system/pathUtilities.h"
#include "engine/system/textEncoding.h"
#include "platform/fileDialog.h"
#include "platform/winTypes.h"

namespace
{

const unsigned TEXT_WRITTEN = 96, TEXT_OPEN = 33, TEXT_WRITE_FAILED = 59, TEXT_NO_FILE_CHOOSER = 1205;

} // namespace

void gwToothToolbox::runReportJob(reportExport report)
{
    orthoWorkSheet* sheet = openOrthoCase(application);
    orthoModelSet* first = sheet ? sheet->getOrthoModelSet(0) : nullptr;
    if (first)
        (this->*report)(first->setups[0].virtualSetup, first->setups[1].virtualSetup);
    else
        (this->*report)(virtualSetupDescriptor(), virtualSetupDescriptor());
    if (exportSetup)
        exportSetup->endExportJob();
}

bool gwToothToolbox::chooseReportFile(const std::string& format, const std::string& extension, std::string& file) const
{
    orthoWorkSheet* sheet = openOrthoCase(application);
    std::string suggested;
    if (!EXPORTS::fileName((sheet ? sheet->getPatientName() : std::wstring()) + L"." +
                               std::wstring(extension.begin(), extension.end()),
                           suggested))
        suggested.clear();
    std::string title;
    if (application)
        RIR::GUI::convertUnicodeToUtf8(application->caption, title);
    const RIR::PLATFORM::FILE_DIALOG_RESULT chosen = RIR::PLATFORM::saveFileDialog(
        title, suggested, {{format + " File Format (*." + extension + ")", extension}}, extension, file);
    if (chosen == RIR::PLATFORM::FILE_DIALOG_UNAVAILABLE && application)
        application->postMessageBox(TEXT_NO_FILE_CHOOSER, RIR::PLATFORM::MB_ICONERROR);
    return chosen == RIR::PLATFORM::FILE_DIALOG_CHOSEN;
}

std::string gwToothToolbox::reportFolder()
{
    std::string program;
    getProgramFolder(program);
    return RIR::SYSTEM::joinPath(program, "config/exporter");
}

void gwToothToolbox::readReport(exporterSettings& record, const std::string& folder,
                                const virtualSetupDescriptor& upper, const virtualSetupDescriptor& lower) const
{
    const std::string settingsFile = RIR::SYSTEM::joinPath(folder, "settings.xml");
    record.readFromXmlFile(settingsFile);
    // A missing or read-only folder keeps the defaults; the report is written all the same.
    (void)record.writeToXmlFile(settingsFile);
    fillReportContent(record, upper, lower);
}

bool gwToothToolbox::tellReportWritten(bool written, const std::string& file) const
{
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
