// The tooth toolbox of the set-up: the application it works for and its tooth list, and the set-up's
// exports that belong to it. Its widgets and the tooth operations are built by the set-up window; here
// it owns only what the exports use, so a toolbox made with its pointers null and given an
// application can run every export.
//
// gwToothToolbox.cpp: the report content; gwToothToolboxPdf.cpp: the PDF report; gwToothToolboxStl.cpp:
// the chosen tooth and its STL file.
#pragma once

#include "engine/system/delegate.h"
#include "engine/system/sharedPointer.h"
#include "platform/winTypes.h"

#include <cstddef>
#include <string>

class applicationInterface;
class exporterSettings;
class gSetup;
class virtualSetupDescriptor;

namespace RIR
{
namespace GUI
{
class combobox;
class toolbox;
} // namespace GUI
namespace SYSTEM
{
namespace INPUT
{
class inputEvent;
}
} // namespace SYSTEM
} // namespace RIR

class gwToothToolbox
{
public:
    gwToothToolbox() = default;
    explicit gwToothToolbox(applicationInterface* app) : application(app) {}
    gwToothToolbox(const gwToothToolbox&) = delete;
    gwToothToolbox& operator=(const gwToothToolbox&) = delete;

    void setApplication(applicationInterface* app) { application = app; }
    applicationInterface* getApplication() const { return application; }

    // The report part of record: title, heading colour, case fields, column titles, and one row per
    // set-up layer appended, the upper arch's layers first. upper and lower are the set-ups of the
    // case's first model set, whose segmented teeth say which tooth positions are present. Without an
    // application or an open case the texts and case fields stay empty and the rows are still made.
    void fillReportContent(exporterSettings& record, const virtualSetupDescriptor& upper,
                           const virtualSetupDescriptor& lower) const;

    // The PDF report of the two set-ups: asks where to save it (the patient's name suggested), reads
    // config/exporter/settings.xml of the program folder and writes it back, fills the report, leaves
    // out a logo that is not a file inside that folder, writes the report and asks whether to open it;
    // 59 when it could not be written. False when nothing was written (cancelled too). Runs on the
    // export worker, whose job end sets the progress and clears "BUSY".
    bool exportSetupPdf(const virtualSetupDescriptor& upper, const virtualSetupDescriptor& lower);
    // Starts the PDF report of the case's first model set on setup's export worker, ended by its
    // endExportJob; false when the worker could not start.
    bool startSetupPdf(gSetup& setup);
    // The XLS report of the two set-ups, filled into a copy of config/exporter/template.xls of the
    // program folder: asks where to save it (the patient's name suggested), reads the settings and
    // writes them back, fills the report; 59 when the template is missing or the report could not be
    // written, else asks whether to open it. False when nothing was written (cancelled too). Runs on
    // the export worker, whose job end sets the progress and clears "BUSY".
    bool exportSetupXls(const virtualSetupDescriptor& upper, const virtualSetupDescriptor& lower);
    // Starts the XLS report of the case's first model set on setup's export worker, as startSetupPdf.
    bool startSetupXls(gSetup& setup);

    // A report's date: day/month/year, day and month with two digits (05/03/2024).
    static std::wstring reportDate(const RIR::PLATFORM::SYSTEMTIME& time);

    // The tooth chosen in the tooth list: its caption read as a crown number in the settings'
    // numeration gives arch and tooth (0 to 15), and position is its place in the arch's segmented list
    // of the case's first model set (the list's length when it is not there). False, all untouched,
    // when nothing is chosen or the caption names no crown.
    bool getSelectedTooth(std::size_t& position, unsigned& arch, unsigned& tooth) const;
    // The chosen tooth (with its root when asked) of the layer its arch shows, saved as binary STL where
    // the person says (its crown number and ".stl" suggested), placed as the layer places it; 432 when
    // no tooth is chosen or the layer extracts it, 59 when the file could not be written. Main thread.
    void saveToothStl(bool withRoot);
    // The set-up whose layers and teeth the toolbox reads and whose worker runs its jobs.
    void setSetup(gSetup* setup) { exportSetup = setup; }

    // The step's New: with its panel, the remembered pick forgotten and the tooth list emptied to one
    // empty entry; nothing before the panel exists.
    void onNew();
    // The same as New, for the wizard's reset.
    void reset() { onNew(); }
    // The panel's values from the chosen tooth; its fields come with the panel.
    void refresh(const RIR::SYSTEM::INPUT::inputEvent* event = nullptr) { (void)event; }
    // The collision button: the check the owner binds (nothing without one).
    void onCollisionCheck(const RIR::SYSTEM::INPUT::inputEvent* event)
    {
        (void)event;
        if (collisionCheck)
            collisionCheck->invoke();
    }
    RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate> collisionCheck;
    // The panel's texts; nothing before the panel exists.
    void setGuiLanguage();

    // The range of the maximum-movement box: from its fixed minimum to the settings' tooth maximum
    // movement (4 without settings).
    static constexpr float MAX_MOVEMENT_MINIMUM = 0.1f;
    float maxMovementMaximum() const;

    // The panel (not owned, null until its descriptor is loaded) and the last picked tooth (owned).
    RIR::GUI::toolbox* toolbox = nullptr;
    void* pickedTooth = nullptr;

    // The tooth list of the toolbox (the set-up window's combo box; not owned, null until built).
    RIR::GUI::combobox* teethCombo = nullptr;

private:
    using reportExport = bool (gwToothToolbox::*)(const virtualSetupDescriptor&, const virtualSetupDescriptor&);

    void setupPdfJob();
    void setupXlsJob();
    // The steps the reports share (gwToothToolboxReport.cpp). The report of the case's first model set
    // (empty set-ups without one) on the export worker, then the job's end.
    void runReportJob(reportExport report);
    // The file the user chooses for a report, the patient's name with extension suggested, under the
    // filter "<format> File Format (*.<extension>)"; false when cancelled, or without a file chooser,
    // which is told.
    bool chooseReportFile(const std::string& format, const std::string& extension, std::string& file) const;
    // config/exporter of the program folder.
    static std::string reportFolder();
    // record from folder's settings.xml (the defaults when it cannot be read), written back, then
    // filled with the report content of upper and lower.
    void readReport(exporterSettings& record, const std::string& folder, const virtualSetupDescriptor& upper,
                    const virtualSetupDescriptor& lower) const;
    // What follows a report's write: 59 when it failed, else the question whether to open file, opened
    // on Yes. Answers written.
    bool tellReportWritten(bool written, const std::string& file) const;

    applicationInterface* application = nullptr;
    // The set-up whose export worker runs the report job.
    gSetup* exportSetup = nullptr;
};
