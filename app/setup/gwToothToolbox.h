// The tooth toolbox of the teeth-position step: the tooth chosen in its list with its angles and
// offsets, maximum movement, reductions and collision value, its reset, extraction and collision check,
// and the set-up's report exports. A toolbox made with its pointers null and given an application can
// run every export; the panel and the tooth operations need the step (setOwner) and widgetInit.
//
// gwToothToolbox.cpp: the report content; gwToothToolboxPdf.cpp, gwToothToolboxXls.cpp,
// gwToothToolboxReport.cpp: the reports; gwToothToolboxStl.cpp: the chosen tooth and its STL file;
// gwToothToolboxPanel.cpp: the panel, its rules and texts; gwToothToolboxTooth.cpp: the refresh and
// the handlers of the boxes and buttons.
#pragma once

#include "common/frame/boundHandlers.h"
#include "common/wizard/gSetValue.h"
#include "engine/system/delegate.h"
#include "engine/system/engine.h"
#include "engine/system/sharedPointer.h"
#include "platform/winTypes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class applicationInterface;
class exporterSettings;
class gSetup;
class gwWizardContainerTeethPosition;
struct objPositionData;
class virtualSetupDescriptor;
class vsLayerDescriptor;

namespace RIR
{
namespace GUI
{
class buttongroup;
class combobox;
class guiController;
class item;
class label;
class panel;
class toolbox;
class widget;
class widgetgroup;
class window;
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

    // A motion component as the panel and the reports show it: 0 below the float epsilon (1.1920929e-7).
    static float shownValue(float value);
    static void dropTinyComponents(float (&values)[3]);
    // A report's date: day/month/year, day and month with two digits (05/03/2024).
    static std::wstring reportDate(const RIR::PLATFORM::SYSTEMTIME& time);

    // The tooth chosen in the tooth list: its caption read as a crown number in the settings'
    // numeration gives arch and tooth (0 to 15), and position is its place in the arch's segmented list
    // of the case's first model set (the list's length when it is not there). False, all untouched,
    // when nothing is chosen or the caption names no crown.
    bool getSelectedTooth(std::size_t& position, unsigned& arch, unsigned& tooth) const;
    // The chosen tooth (with its root when asked) of the layer its arch shows, saved as binary STL where
    // the person says (its crown number and ".stl" suggested), placed as the layer places it; 1400 when
    // no tooth is chosen or the layer extracts it, 59 when the file could not be written. Main thread.
    void saveToothStl(bool withRoot);
    // The set-up whose layers and teeth the toolbox reads and whose worker runs its jobs.
    void setSetup(gSetup* setup) { exportSetup = setup; }
    // The step whose teeth, layers and trees the panel works on.
    void setOwner(gwWizardContainerTeethPosition* step) { wizard = step; }

    // ---------------------------------------------------------------- the panel (gwToothToolboxPanel.cpp)
    static constexpr unsigned MOVEMENT_BOXES = 6;
    // The movement boxes: rotations about x, y, z in degrees, then offsets along x, y, z.
    static constexpr float ROTATION_LIMIT = 359.99f, ROTATION_STEP = 1.0f;
    static constexpr float TRANSLATION_LIMIT = 20.0f, TRANSLATION_STEP = 0.1f;
    // "No tooth is chosen, or the chosen tooth is extracted in the layer shown."; "The chosen tooth can be
    // changed only while the last layer of its arch is shown."
    static constexpr unsigned TEXT_NO_TOOTH = 1400, TEXT_NOT_LAST_LAYER = 1401;

    // The enable rules of the panel's controls.
    enum RULE : int
    {
        RULE_TOOTH_LIST,
        // The reset and the value boxes.
        RULE_RESET,
        RULE_EXTRACT,
        RULE_COLLISION,
        RULE_COUNT,
    };
    struct ruleInputs
    {
        std::uint32_t currentState = 0;
        bool busy = false;
        bool chosen = false;
        // The chosen tooth's arch shows its last layer; the tooth is extracted in the arch's current layer.
        bool lastLayerSelected = false;
        bool extracted = false;
    };
    static bool ruleValue(RULE rule, const ruleInputs& in);
    ruleInputs currentRuleInputs() const;
    RIR::SYSTEM::engine<bool>* getRule(RULE rule) const { return rules[rule].engine.get(); }

    // The panel from "gwToothToolbox.zui" in parent: its widgets, the six movement boxes and the
    // maximum-movement box (sliders hidden), the handlers, the rules and the texts. False when the
    // descriptor cannot be loaded or a widget of it is missing; a box that fails is left out.
    bool widgetInit(applicationInterface* app, RIR::GUI::window* parent);
    // The step's New: with its panel, the remembered pick forgotten, the tooth list emptied to one
    // empty entry, the boxes at 0 and the maximum movement at 4 in its range, the reductions "0";
    // nothing before the panel exists.
    void onNew();
    // The same as New, for the wizard's reset.
    void reset() { onNew(); }
    // The panel's texts; nothing before the panel exists.
    void setGuiLanguage();
    // Each rule read again at its next use (an extraction changes no input of theirs).
    void markRulesDirty();

    // ---------------------------------------------------------------- the tooth (gwToothToolboxTooth.cpp)
    // The panel's values from the chosen tooth: its angles and offsets (below 1.1920929e-7 shown as 0),
    // its maximum movement, its collision value with the first box's decimals, its reductions of the
    // current layer (the first in IPR1, every later one in IPR2); the tooth then alone on the gizmo.
    // No tooth: the boxes at 0 and 4, nothing selected. Nothing while "BUSY" or while it runs.
    void refresh(const RIR::SYSTEM::INPUT::inputEvent* event = nullptr);
    // A movement box changed by the person (the box enabled, the panel not refreshing, one tooth on the
    // gizmo): the tooth turned about or moved along its own axis by the change, recorded for undo. A
    // change of 0 (the second call of a notifying setValue, or the same value typed again) does nothing.
    void onMovementValueChanged(void* box);
    // The maximum-movement box changed by the person: the tooth's limit and the working set-up's at its
    // crown index, the tooth marked moved, recorded, and the panel refreshed.
    void onMaxMovementChanged(void* box);
    // The chosen tooth back to the previous layer: only on its arch's last layer and not extracted;
    // otherwise 1400 or 1401.
    void onResetTooth(const RIR::SYSTEM::INPUT::inputEvent* event);
    // The chosen tooth's extraction in the current layer of its arch inverted (its last layer only;
    // otherwise 1400 or 1401), the tooth reset to the previous layer; an extracted tooth loses its
    // attachments, brackets and labels.
    void onToggleExtraction(const RIR::SYSTEM::INPUT::inputEvent* event);
    // The collision button: the check the owner binds (nothing without one).
    void onCollisionCheck(const RIR::SYSTEM::INPUT::inputEvent* event)
    {
        (void)event;
        if (collisionCheck)
            collisionCheck->invoke();
    }
    RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate> collisionCheck;
    // The export group's choice: the selections cleared and each arch's last layer shown, then the PDF
    // (entry 0) or XLS (entry 1) report of the step's working set-ups on the step's worker with "BUSY"
    // set; any other entry nothing more.
    void onExportReport(const RIR::SYSTEM::INPUT::inputEvent* event);

    // The range of the maximum-movement box: from its fixed minimum to the settings' tooth maximum
    // movement (4 without settings).
    static constexpr float MAX_MOVEMENT_MINIMUM = 0.1f;
    static constexpr float MAX_MOVEMENT_START = 4.0f;
    float maxMovementMaximum() const;

    // The panel (not owned, null until its descriptor is loaded) and the last picked tooth (owned).
    RIR::GUI::toolbox* toolbox = nullptr;
    void* pickedTooth = nullptr;

    // The panel's widgets (not owned, null until built; the tooth list may be given by a host).
    RIR::GUI::combobox* teethCombo = nullptr;
    RIR::GUI::widgetgroup* toothGroup = nullptr;
    RIR::GUI::item* resetItem = nullptr;
    RIR::GUI::item* extractItem = nullptr;
    RIR::GUI::item* collisionItem = nullptr;
    RIR::GUI::buttongroup* exportGroup = nullptr;
    RIR::GUI::item* pdfItem = nullptr;
    RIR::GUI::item* xlsItem = nullptr;
    struct valueRow
    {
        RIR::GUI::panel* panel = nullptr;
        RIR::GUI::label* caption = nullptr;
        RIR::GUI::label* value = nullptr;
    };
    // The collision value and the two reductions.
    valueRow collisionRow, iprRows[2];
    std::array<gSetValue, MOVEMENT_BOXES> movementBoxes;
    gSetValue maxMovementBox;
    // Set while refresh writes the boxes.
    bool refreshing = false;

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

    // The report job on the step's worker: the working set-ups, then progress 100 and "BUSY" cleared.
    void stepPdfJob();
    void stepXlsJob();
    void runStepReportJob(reportExport report);

    // The panel's steps (gwToothToolboxPanel.cpp).
    bool findWidgets(RIR::GUI::guiController& gui);
    void buildBoxes(RIR::GUI::guiController& gui);
    void bindHandlers();
    void makeRules();
    void computeRule(void* slot);
    // The tooth's steps (gwToothToolboxTooth.cpp).
    // The current layer of the arch's modifier; null without one.
    vsLayerDescriptor* currentLayer(unsigned arch) const;
    bool isBusy() const;
    // The chosen tooth's record for a change of box made by the person: the box enabled, the panel not
    // refreshing, nothing busy and one model selected; null otherwise.
    objPositionData* editedTooth(const gSetValue* box, std::size_t& position, unsigned& arch, unsigned& tooth) const;
    void showMotion(const objPositionData& record);
    void showReductions(const vsLayerDescriptor& layer, unsigned arch, unsigned tooth);
    void tell(unsigned text) const;

    applicationInterface* application = nullptr;
    // The set-up whose export worker runs the report job.
    gSetup* exportSetup = nullptr;
    gwWizardContainerTeethPosition* wizard = nullptr;
    struct ruleSlot
    {
        RULE rule = RULE_TOOTH_LIST;
        std::unique_ptr<RIR::SYSTEM::engine<bool>> engine;
    };
    std::array<ruleSlot, RULE_COUNT> rules;
    boundHandlers handlers;
    // The boxes' change delegates, one per box.
    std::vector<RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate>> boxListeners;
};
