// The program's one operating-system window: the framework main window turned into the ortho product.
// It owns the two-tab ribbon (main and analysis toolbars), the view bar and the exit bar, every workflow
// step and tool container (created once, living as long as the process), the set-up tools, the
// practice-system integration and the receiver of files handed over by another instance. Which step
// shows is the application state's business: the handlers only change states and prepare containers,
// the enable rules decide what can be clicked.
//
// win1.cpp: construction, initialisation, language, New, resize and close; win1Widgets.cpp: the widgets,
// the ribbon and the step list; win1Rules.cpp: the enable rules; win1Handlers.cpp: the command handlers.
#pragma once

#include "app/setup/gSetup.h"
#include "app/setup/setupToolbar.h"
#include "app/shell/interprocessComunication.h"
#include "app/shell/thirdPartyIntegration.h"
#include "common/frame/boundHandlers.h"
#include "common/frame/winMainInterface.h"
#include "engine/system/engine.h"

#include <memory>
#include <string>
#include <vector>

class application;
class gw6View;
class gwDB;
class gwGWizardContainerMeasures;
class gwLoadOrthoModels;
class gwOrthoWizardContainerSection;
class gwReady;
class gwWizardContainerArcMS;
class gwWizardContainerArticulator;
class gwWizardContainerLO;
class gwWizardContainerOI;
class gwWizardContainerOrthoSculpt;
class gwWizardContainerTMS;
class gwWizardContainerVB;
class gwWork;

namespace RIR
{
namespace CAM
{
class trackballNode;
}
namespace GUI
{
class tab;
}
} // namespace RIR

class win1 : public winMainInterface
{
public:
    // The window's class name, by which another instance finds it.
    static constexpr const char* WINDOW_NAME = "_ZELVAR_3D_ROVEZE_WINDOW_";
    // The brand button's caption when the window does not show the application's caption.
    static constexpr const wchar_t* BRAND_CAPTION = L"ZELVAR 3D Roveze";
    // The program's version, as the registry and the about box show it.
    static constexpr const char* PROGRAM_VERSION = "2.914.246.4314";

    // The start argument is stored with every double quote removed; with titleFromCaption the brand button
    // shows the application's caption. Dropped files are off.
    win1(const std::string& argument, bool titleFromCaption);
    // The integration members go first, then the base; the steps and containers are the GUI's.
    ~win1() override;

    // The framework window, the render target, the trackball, the widgets and steps, the progress hook,
    // the whole primary screen, the case's parent window and New, the logo, the GUI to the front, then
    // the hand-over receiver and the integration mode; false when the widgets or the receiver fail.
    bool init() override;
    // Every text of the window and of its steps in the current language; the two button groups keep
    // their selected entry (shown with its new caption) without running a handler.
    void setGuiLanguage() override;
    // Every step's New, the colour ramp's and the set-up tools', then the front view at scale 5.
    void onNew() override;
    // The framework's resize, the ribbon's groups and the set-up toolbar laid out again, and the
    // load-models step re-laid out.
    void resize(int width, int height) override;
    // Maximising changes nothing.
    void maximized() override {}
    // Asks whether to close (No the default); No keeps the program running, Yes removes the scratch files
    // of the application's own scratch folder and lets the window close.
    void windowIsClosing(bool& allowClose) override;
    // The trackball first, then the framework's release of the GUI and the contexts.
    bool deInit() override;

    // The enable rules of the ribbon, the view bar and the base's view items, the visibility rules of
    // the ready and work steps, then the set-up toolbar's rules. Built once, by widgetsInit.
    virtual void registerStateVariables();

    // Command handlers (win1Handlers.cpp); each takes the event of its widget (null when called directly).
    void onItemNew(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onItemOpen(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onItemSave(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onButtongroupExport(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onItemHelp(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onItemSettings(const RIR::SYSTEM::INPUT::inputEvent* event);
    void checkForUpdate(const RIR::SYSTEM::INPUT::inputEvent* event);
    void showAboutBox(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onButtongroupLocalOrigo(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onItemLocalOrigoGuess(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onItemLocalOrigoPosition(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onItemLocalOrigoSwitch(const RIR::SYSTEM::INPUT::inputEvent* event);
    void on6View(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onItemMeasures(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onItemArcMeasures(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onItemGlobalMeasures(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onItemSection(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onItemOcclusionInspection(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onItemArticulator(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onItemVirtualBase(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onItemSculpt(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onShowArch(const RIR::SYSTEM::INPUT::inputEvent* event);
    void onOpenCloseMouth(const RIR::SYSTEM::INPUT::inputEvent* event);

    // The application the window was given, as the program's own; null before.
    application* programApplication() const;

    // Filled by widgetsInit; never deleted by the window.
    gwReady* readyStep = nullptr;
    gwDB* databaseStep = nullptr;
    gwLoadOrthoModels* loadModelsStep = nullptr;
    gwWork* workStep = nullptr;
    gwWizardContainerVB* virtualBaseContainer = nullptr;
    gwWizardContainerOrthoSculpt* sculptContainer = nullptr;
    gwWizardContainerLO* localOrigoContainer = nullptr;
    gwWizardContainerOI* occlusionContainer = nullptr;
    gwWizardContainerArcMS* arcMeasuresContainer = nullptr;
    gwWizardContainerTMS* teethMeasuresContainer = nullptr;
    gwGWizardContainerMeasures* measuresContainer = nullptr;
    gwOrthoWizardContainerSection* sectionContainer = nullptr;
    gwWizardContainerArticulator* articulatorContainer = nullptr;
    gw6View* sixViewStep = nullptr;
    gSetup setup;
    // The set-up tab's widgets and the teeth-position wizard, which gSetup drives.
    setupToolbar setupTab{setup};
    thirdPartyIntegration integration;
    // The file named on the command line; the ready step empties it once it has opened it.
    std::string startArgument;
    bool titleFromCaption = false;
    interprocessComunication communication;
    RIR::GUI::tab* tabs = nullptr;
    RIR::GUI::panel* tabPanel = nullptr;
    int analysisTabIndex = 0;

    // The widgets of "gui.zui", null until widgetsInit found them.
    RIR::GUI::widgetgroup* gToolbar2 = nullptr;
    RIR::GUI::item* gExit = nullptr;
    RIR::GUI::widgetgroup* gToolbar = nullptr;
    RIR::GUI::item* gItemNew = nullptr;
    RIR::GUI::item* gItemOpen = nullptr;
    RIR::GUI::item* gItemSave = nullptr;
    RIR::GUI::buttongroup* gButtongroupExport = nullptr;
    RIR::GUI::item* gItemExportSTL = nullptr;
    RIR::GUI::item* gItemExportOrtho = nullptr;
    RIR::GUI::item* gItemExportOrthoipad = nullptr;
    RIR::GUI::separator* gSeparator1 = nullptr;
    RIR::GUI::separator* gSeparator2 = nullptr;
    RIR::GUI::buttongroup* gButtongroupLocalOrigo = nullptr;
    RIR::GUI::item* gItemLocalOrigoGuess = nullptr;
    RIR::GUI::item* gItemLocalOrigoPosition = nullptr;
    RIR::GUI::item* gItemLocalOrigoSwitch = nullptr;
    RIR::GUI::item* gItemArticulator = nullptr;
    RIR::GUI::item* gItemVirtualBase = nullptr;
    RIR::GUI::separator* gSeparator10 = nullptr;
    RIR::GUI::item* gItemSculpt = nullptr;
    RIR::GUI::widgetgroup* gToolbarAnalisys = nullptr;
    RIR::GUI::item* gItemOcclusionInspection = nullptr;
    RIR::GUI::item* gItemSection = nullptr;
    RIR::GUI::item* gItemMeasures = nullptr;
    RIR::GUI::item* gItemArcMeasures = nullptr;
    RIR::GUI::item* gItemGlobalMeasures = nullptr;
    RIR::GUI::widgetgroup* gToolbarView = nullptr;
    RIR::GUI::item* g6View = nullptr;
    RIR::GUI::item* gFrontView = nullptr;
    RIR::GUI::item* gRearView = nullptr;
    RIR::GUI::item* gRightView = nullptr;
    RIR::GUI::item* gLeftView = nullptr;
    RIR::GUI::item* gTopView = nullptr;
    RIR::GUI::item* gBottomView = nullptr;
    RIR::GUI::item* gOpenMouth = nullptr;
    RIR::GUI::item* gCloseMouth = nullptr;
    RIR::GUI::item* gShowUp = nullptr;
    RIR::GUI::item* gShowDown = nullptr;
    RIR::GUI::item* gShowUpDown = nullptr;

protected:
    // Image pack, framework GUI, "gui.zui", the tool panels, the steps in their order, the ribbon, the
    // set-up tools, the bars' places, the handlers, the per-step camera bindings, then the language, the
    // rules, the perspective view and New. False, nothing after the failing step done, when the pack, a
    // descriptor or one of its widgets is missing.
    bool widgetsInit() override;

    // One enable rule: its engine and the row of the rule table it computes (win1Rules.cpp).
    struct enableRule
    {
        std::unique_ptr<RIR::SYSTEM::engine<bool>> engine;
        int row = 0;
    };
    // The compute delegate of every enable rule; its argument is the rule's enableRule.
    void computeEngineEnabledDelegate(void* rule);
    // The compute delegates of the ready and work steps' visibility rules; the argument is the engine.
    void computeEngineReadyVisibleDelegate(void* engine);
    void computeEngineWorkVisibleDelegate(void* engine);

    // The rules, alive as long as the window: the widgets they master point at them.
    std::vector<std::unique_ptr<enableRule>> enableRules;
    std::unique_ptr<RIR::SYSTEM::engine<bool>> readyVisibleRule;
    std::unique_ptr<RIR::SYSTEM::engine<bool>> workVisibleRule;

    // The ribbon's descriptor; a test names one of its own.
    std::string guiDescriptor = "gui.zui";

private:
    bool findWidgets();
    // Every widget pointer of the descriptor back to null, after a look-up failed.
    void forgetWidgets();
    void styleButtongroups();
    void captionBrandButton();
    void styleToolbars();
    bool initToolPanels();
    // The steps and containers in their order; false, the failed one forgotten, when one cannot be built.
    bool createSteps();
    template <class S> bool placeStep(S*& slot, S* made, bool listed)
    {
        slot = made;
        if (addStep(made, listed))
            return true;
        slot = nullptr;
        return false;
    }
    // Hands a created step to the GUI (its init runs) under the main panel, filling it; appended to the
    // step list when listed. False when its init failed: the GUI has destroyed it.
    bool addStep(gWinInterface* step, bool listed);
    bool createTabs();
    bool addRibbonTab(const std::string& icon, RIR::GUI::widgetgroup* toolbar);
    void placeBars();
    void bindHandlers();
    void giveItemValues();
    void bindStepCameras();
    void addRenderTarget();
    // Progress reported by worker jobs moves this window's progress bar.
    void followProgress();
    // The trackball goes before the step windows it serves, while it can still unregister from them.
    void releaseTrackball();
    // The case outlives this window: its models must not keep the renderer that goes with the window.
    void releaseCaseRenderer();
    // Sets a caption and tooltip (or the tooltip only) and refreshes the item.
    static void setItemTexts(RIR::GUI::item* target, const std::wstring& text, bool caption);
    void setTabTexts(unsigned index, const std::wstring& text);
    // The group's selected entry selected again without its handler, so it shows its new caption.
    static void reselectQuietly(RIR::GUI::buttongroup* group);

    // Handler steps (win1Handlers.cpp). A Yes/No question with No the default; true for Yes.
    bool askYesNo(const std::wstring& question);
    // True when the current model set's local origin is done; otherwise asks whether to define it now,
    // starts its guess on Yes and answers false.
    bool localOrigoGuard();
    // With the local origin already done, whether to define it again; true when it is not done.
    bool confirmLocalOrigoAgain();
    // The database window in that mode after New (asked first while a case is open).
    void openDatabase(int mode);
    // The open-mouth transforms of the current model set's arches, stored in every model set.
    void storeOpenMouthTransforms();
    // Replaces the dialog the application keeps by dialog, parented to this window, and queues it.
    void showDialog(winMainInterface* dialog);

    std::unique_ptr<RIR::CAM::trackballNode> mainTrackball;
    RIR::SYSTEM::sharedPointer<RIR::SYSTEM::delegate> progressListener;
    boundHandlers handlers;
};
