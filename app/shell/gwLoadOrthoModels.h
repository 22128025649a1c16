// The load-models step of the ortho workflow: the framework's load-models window with two required
// slots (upper and lower arch) whose scanner-data trees offer arch scans only, going on to the
// local-origin guess. Each arch slot gets a row of two buttons: one starts the maker's scanner program
// (shown only where it is installed), the other takes both arches from an existing case file. Next then
// runs the load job on a worker: the chosen case file is opened into the open case, which keeps its
// own texts and gets a new case id; without a chosen file the slots' models are imported.
//
//   slot 0 panel:  [ scan | open case ]      slot 1 panel:  [ scan | open case ]
//
// gwLoadOrthoModels.cpp: the rows, the open handler and New; gwLoadOrthoModelsJob.cpp: the load job;
// gwLoadOrthoModelsScanner.cpp: the scanner program's start.
#pragma once

#include "common/case/gwLoadModels.h"
#include "common/frame/boundHandlers.h"

#include <array>
#include <string>

class orthoWorkSheet;
class win1;

namespace RIR
{
namespace GUI
{
class item;
class separator;
class widgetgroup;
} // namespace GUI
namespace SYSTEM
{
class thread;
}
} // namespace RIR

class gwLoadOrthoModels : public gwLoadModels
{
public:
    // Slots 0 and 1 required; Next leads to the local-origin guess.
    static constexpr int OPTIONS = 10;
    static constexpr unsigned long NEXT_STATE = 4;
    static constexpr unsigned ARCH_SLOTS = 2;
    // Tooltips of the open-case and the scanner buttons.
    static constexpr unsigned TEXT_OPEN_CASE = 405;
    static constexpr unsigned TEXT_SCANNER = 173;

    explicit gwLoadOrthoModels(RIR::SYSTEM::winBase* parent);
    // A load job still running ends first: it works on this step.
    ~gwLoadOrthoModels() override;

    // The two rows' tooltips and the base's texts in the current language, then the base's own.
    void setGuiLanguage() override;
    // Visible, the scanner button and its separator of each row shown exactly when the scanner program
    // is installed, the rows re-sized, the trees read again.
    void show() override;
    using gWinInterface::show;
    // The base's New, no chosen case file, the last load job waited for and its thread deleted.
    void onNew() override;
    // Laid out for the window's own size, whatever size the caller names (the main window asks for a
    // new layout after its own resize).
    void resize(int width, int height) override;
    // A slot changed by hand: the chosen case file no longer stands for the slots.
    void modelChange() override;

    // Starts the scanner program unless it runs already; tells the person when it runs, is not installed or
    // cannot be started.
    void launchScannerProgram();
    // Lets the person choose a case archive or tablet file and opens it into a case of its own; when its
    // current model set has both arches with faces they go into the two previews (the trees' selections
    // dropped) and the file is remembered; otherwise nothing changes and no file is remembered.
    void onOpenCaseFile(const RIR::SYSTEM::INPUT::inputEvent* event);
    // Next's delegate: the previous load job waited for and deleted, "BUSY" raised, the job started on a
    // new worker.
    void startLoadJob();

    const std::string& getCaseFile() const { return caseFile; }
    RIR::GUI::item* getScanItem(unsigned arch) const { return arch < ARCH_SLOTS ? scanItems[arch] : nullptr; }
    RIR::GUI::item* getOpenCaseItem(unsigned arch) const { return arch < ARCH_SLOTS ? openCaseItems[arch] : nullptr; }
    RIR::GUI::widgetgroup* getRowGroup(unsigned arch) const { return arch < ARCH_SLOTS ? rowGroups[arch] : nullptr; }
    // Returns once the last load job, if any, has ended.
    void waitForLoadJob() const;
    // True while the last load job has not ended.
    bool loadJobRunning() const;

protected:
    // The two rows, arch scans only in the three trees, the base's widgets, the rows placed at the top
    // of the two arch slots, the handlers and Next's delegate. False when the base's widgets fail.
    bool widgetsInit() override;

private:
    bool makeRow(unsigned arch);
    void onScanItem(const RIR::SYSTEM::INPUT::inputEvent* event);
    // The worker's body: the chosen case file into the open case, or the slots' models imported; the
    // main window is disabled from its start and enabled again on every path.
    void loadCaseFileJob();
    // The chosen case file opened into the case, keeping the case's texts, with a new case id, a case
    // that has never been saved, and state 0.
    void loadChosenCaseFile(orthoWorkSheet& target, const std::string& path);
    bool scannerInstalled();
    orthoWorkSheet* openCase() const;
    win1* mainWindow() const;

    RIR::SYSTEM::thread* jobThread = nullptr;
    std::string caseFile;
    std::array<RIR::GUI::item*, ARCH_SLOTS> openCaseItems{};
    std::array<RIR::GUI::item*, ARCH_SLOTS> scanItems{};
    std::array<RIR::GUI::widgetgroup*, ARCH_SLOTS> rowGroups{};
    std::array<RIR::GUI::separator*, ARCH_SLOTS> rowSeparators{};
    boundHandlers rowHandlers;
};
