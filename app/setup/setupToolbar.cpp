#include "app/setup/setupToolbar.h"

#include "app/documents/orthoModelSet.h"
#include "app/documents/orthoWorkSheet.h"
#include "app/setup/gwWizardContainerClearAligner.h"
#include "app/setup/gwWizardContainerClearAlignerViewer.h"
#include "app/setup/gwTimeLine.h"
#include "app/setup/gwWizardContainerTeethPosition.h"
#include "common/frame/applicationInterface.h"
#include "common/frame/applicationStateManagerInterface.h"
#include "common/frame/winMainInterface.h"
#include "engine/gui/buttongroup.h"
#include "engine/gui/combobox.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/panel.h"
#include "engine/gui/tab.h"
#include "engine/gui/widgetgroup.h"
#include "engine/system/inputEvent.h"
#include "engine/system/textEncoding.h"
#include "platform/messageBox.h"

using namespace RIR;
using SYSTEM::INPUT::inputEvent;

namespace
{
enum TEXT : unsigned
{
    TEXT_EXPORT_STL = 57,
    TEXT_LOCAL_ORIGO = 335,
    TEXT_SETUP = 345,
    TEXT_ALL_MEASURED = 354,
    TEXT_NO_SEGMENTATION = 358,
    TEXT_NO_SETUP = 362,
    TEXT_SELECT_TEETH = 381,
    TEXT_BUILD_MODEL = 382,
    TEXT_CLEAR_ALIGNER = 383,
    TEXT_ADJUST_OUTLINES = 421,
    TEXT_ATTACHMENTS = 482,
    TEXT_EXPORT_ZIP = 483,
    TEXT_NUMBERS = 489,
    TEXT_BRACKETS = 539,
    TEXT_DERIVED_BRACKETS = 540,
    TEXT_NONE_MEASURED = 545,
    TEXT_NO_OUTLINES = 554,
    TEXT_CUT_CLOSE = 555,
    TEXT_EXPORT_PDF = 587,
    TEXT_EXPORT_XLS = 588,
};
const std::uint32_t STATE_SELECT_TEETH = 103;
const std::uint32_t STATE_ADJUST_OUTLINES = 104;
const std::uint32_t STATE_LOCAL_ORIGO = 106;
const std::uint32_t STATE_MEASURE_TEETH = 8;
const std::uint32_t STATE_CLEAR_ALIGNER = 112;
const std::uint32_t STATE_CLEAR_ALIGNER_VIEWER = 113;
const GUI::WIDGET_SHADOW raisedShadow = static_cast<GUI::WIDGET_SHADOW>(3);
const unsigned char LIFT = 45;
const float GROUP_WIDTH = 52.0f;
const float COMBO_WIDTH = 200.0f;
const float ANIMATION_WIDTH = 120.0f;
const std::uint32_t STEP_STATES[3] = {STATE_SELECT_TEETH, STATE_ADJUST_OUTLINES, STATE_LOCAL_ORIGO};
const char* const STEP_ICONS[3] = {"RES_SELECT_TEETH32", "RES_ADJ_TEETH_POLYLINE32", "RES_TOOTH_LOCAL_ORIGO32"};
const unsigned STEP_TEXTS[3] = {TEXT_SELECT_TEETH, TEXT_ADJUST_OUTLINES, TEXT_LOCAL_ORIGO};
const char* const TOGGLE_ICONS[4] = {"RES_ATTACHMENT16", "RES_BRACKETS16", "RES_BRACKETS16", "RES_123_16"};
const unsigned TOGGLE_TEXTS[4] = {TEXT_ATTACHMENTS, TEXT_BRACKETS, TEXT_DERIVED_BRACKETS, TEXT_NUMBERS};
const char* const EXPORT_ICONS[4] = {"RES_EXPORT_STL32", "RES_ZIP32", "RES_PDF32", "RES_XLS32"};
const unsigned EXPORT_TEXTS[4] = {TEXT_EXPORT_STL, TEXT_EXPORT_ZIP, TEXT_EXPORT_PDF, TEXT_EXPORT_XLS};

// The icon a toolbar widget shows: an item's own, an entry's for each entry of a button group.
void collectByIcon(GUI::widget* w, const std::string& icon, std::vector<GUI::widget*>& found)
{
    if (auto* group = dynamic_cast<GUI::buttongroup*>(w))
    {
        for (int i = 0; i < group->getItemCount(); ++i)
            if (GUI::item* entry = group->getItemAtIndex(std::size_t(i)); entry && entry->getItemIcon() == icon)
                found.push_back(entry);
        return;
    }
    if (auto* entry = dynamic_cast<GUI::item*>(w); entry && entry->getItemIcon() == icon)
        found.push_back(entry);
}
} // namespace

unsigned setupToolbar::stagedArch(unsigned long showModelMode)
{
    return showModelMode == workSheet::CROWN_SET_LOWER ? 1u : 0u;
}

setupToolbar::setupToolbar(gSetup& owner) : setup(owner) {}

setupToolbar::~setupToolbar()
{
    handlers.clear();
}

bool setupToolbar::init(GUI::guiController* gui, GUI::panel*, std::vector<gWinInterface*>&, CAM::trackballNode* trackball,
                        GUI::tab* tabs)
{
    winMainInterface* main = application ? application->getWinMainInterface() : nullptr;
    auto* made = new gwWizardContainerTeethPosition(main, trackball);
    if (!setup.placeStep(made))
        return false;
    teethPosition = made;
    auto* line = new gwWizardContainerTimeLine(main, trackball);
    line->teethPosition = made;
    line->layerLists = this;
    if (!setup.placeStep(line))
        return false;
    timeLine = line;
    if (!placeClearAlignerSteps(main, trackball))
        return false;
    return buildWidgets(gui, tabs);
}

std::vector<stagePieces> setupToolbar::stageSources(unsigned arch) const
{
    stageParts parts;
    parts.gum = true;
    parts.teeth = true;
    std::vector<stagePieces> stages;
    for (std::size_t s = 0; s < getStageCount(arch); ++s)
        if (const setupStageRecord* stage = getStage(arch, s))
            stages.push_back(stagePiecesOf(setup, arch, *stage, setup.stageGumPath(*stage), parts));
    return stages;
}

bool setupToolbar::placeClearAlignerSteps(winMainInterface* main, CAM::trackballNode* trackball)
{
    // Made and owned by the main window like every step; the toolbar never enters their states.
    auto* aligner = new gwWizardContainerClearAligner(main, trackball);
    aligner->stageSources = [this](unsigned arch) { return stageSources(arch); };
    if (!setup.placeStep(aligner))
        return false;
    clearAligner = aligner;
    auto* viewer = new gwWizardContainerClearAlignerViewer(main, trackball);
    viewer->setExportSetup(&setup);
    viewer->stageSources = [this](unsigned arch) { return stageSources(arch); };
    if (!setup.placeStep(viewer))
        return false;
    clearAlignerViewer = viewer;
    return true;
}

GUI::item* setupToolbar::addItem(GUI::guiController* gui, const char* icon, int iconSize)
{
    GUI::item* made = gui->addItem(nullptr);
    if (!made)
        return nullptr;
    made->setCaption(std::wstring(), false);
    made->setItemIcon(std::string(icon));
    made->setItemSizeIcon(iconSize);
    made->setSize(float(iconSize) + 4.0f, float(iconSize) + 4.0f);
    return made;
}

bool setupToolbar::buildWidgets(GUI::guiController* gui, GUI::tab* tabs)
{
    if (!gui || !tabs || !application)
        return false;
    toolbar = gui->addWidgetgroup(nullptr);
    const std::wstring& tabText = application->getTranslation(TEXT_SETUP);
    if (!toolbar || !tabs->addTab(tabText, "RES_SMILE32", tabText, 16))
        return false;
    tabIndex = int(tabs->getTabCount()) - 1;
    GUI::panel* page = tabs->getPanelTab(unsigned(tabIndex));
    if (!page)
        return false;
    page->getMargin() = MATH::point4<float>(0, 0, 0, 0);
    page->setShadow(raisedShadow);
    page->gradient.setValue(LIFT);
    tabs->addWidgetToTab(unsigned(tabIndex), toolbar);
    toolbar->layout.setWidthSizeLayout(GUI::layout::WSL_FILL, 0.0f, false);
    toolbar->layout.setHeightSizeLayout(GUI::layout::HSL_FILL, 0.0f, false);
    toolbar->layout.place(GUI::layout::HA_CENTER, 0.0f, GUI::layout::VA_CENTER, 0.0f);
    toolbar->setOrientation(GUI::WIDGET_ORIENTATION(0));
    toolbar->setAutoResizeWidget(false);
    toolbar->setShadow(raisedShadow);
    toolbar->gradient.setValue(LIFT);
    using SYSTEM::INPUT::EVENT_ITEM_SELECT;
    using SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK;

    auto makeGroup = [&](GUI::buttongroup*& group, const char* const* icons, std::size_t count,
                         GUI::item** entries) {
        group = gui->addButtongroup(nullptr);
        if (!group)
            return false;
        group->setSkinAsItem(true);
        group->setSize(GROUP_WIDTH, group->getHeight());
        group->gradient.setValue(LIFT);
        for (std::size_t i = 0; i < count; ++i)
        {
            const int at = group->addItem(std::string(icons[i]), std::wstring(), 32, true);
            entries[i] = at >= 0 ? group->getItemAtIndex(std::size_t(at)) : nullptr;
        }
        return toolbar->addWidget(group);
    };
    auto place = [&](GUI::widget* w) { return w && toolbar->addWidget(w) && (widgets.push_back(w), true); };

    if (!makeGroup(stepGroup, STEP_ICONS, 3, stepItems.data()))
        return false;
    widgets.push_back(stepGroup);
    handlers.bind<&setupToolbar::onStepGroup>(stepGroup, EVENT_ITEM_SELECT, this);
    setupItem = addItem(gui, "RES_SMILE32", 32);
    if (!place(setupItem))
        return false;
    handlers.bind<&setupToolbar::onSetupItem>(setupItem, EVENT_MOUSE_LEFT_CLICK, this);
    toolbar->addSeparator();
    buildModelItem = addItem(gui, "RES_BUILD_MODEL32", 32);
    cutCloseItem = addItem(gui, "RES_CUT_CLOSE32", 32);
    clearAlignerItem = addItem(gui, "RES_CLEAR_ALIGNER4_32", 32);
    clearAlignerViewerItem = addItem(gui, "RES_CLEAR_ALIGNER_VIEW_32", 32);
    if (!place(buildModelItem) || !place(cutCloseItem) || !place(clearAlignerItem) || !place(clearAlignerViewerItem))
        return false;
    handlers.bind<&setupToolbar::onBuildModel>(buildModelItem, EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&setupToolbar::onCutAndClose>(cutCloseItem, EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&setupToolbar::onClearAligner>(clearAlignerItem, EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&setupToolbar::onClearAlignerViewer>(clearAlignerViewerItem, EVENT_MOUSE_LEFT_CLICK, this);
    toolbar->addSeparator();
    for (GUI::combobox*& combo : layerCombos)
    {
        combo = gui->addCombobox(nullptr);
        if (!place(combo))
            return false;
        combo->setSize(COMBO_WIDTH, combo->getHeight());
    }
    // The lists are filled again whenever the time line changes: their entries' selection reaches the
    // list itself, bound once.
    handlers.bind<&setupToolbar::onUpperStageSelected>(layerCombos[0], EVENT_ITEM_SELECT, this);
    handlers.bind<&setupToolbar::onLowerStageSelected>(layerCombos[1], EVENT_ITEM_SELECT, this);
    for (unsigned i = 0; i < TOGGLE_COUNT; ++i)
    {
        toggles[i] = addItem(gui, TOGGLE_ICONS[i], 16);
        if (!place(toggles[i]))
            return false;
        handlers.bind<&setupToolbar::onToggle>(toggles[i], EVENT_MOUSE_LEFT_CLICK, this);
    }
    toolbar->addSeparator();
    if (animation.panel.widgetInit("gSetup_sAni_Play_", gui, application) && animation.panel.panel)
    {
        animation.panel.panel->setSize(ANIMATION_WIDTH, animation.panel.panel->getHeight());
        toolbar->addWidget(animation.panel.panel);
        animation.panel.startDelegate = SYSTEM::makeSharedDelegate<&setupToolbar::onAnimationStart>(this);
        animation.panel.stopDelegate = SYSTEM::makeSharedDelegate<&setupToolbar::onAnimationStopped>(this);
    }
    toolbar->addSeparator();
    if (!makeGroup(exportGroup, EXPORT_ICONS, 4, exportItems.data()))
        return false;
    widgets.push_back(exportGroup);
    handlers.bind<&setupToolbar::onExport>(exportGroup, EVENT_ITEM_SELECT, this);
    toolbar->collapseSeparator();
    setGuiLanguage();
    return true;
}

void setupToolbar::setGuiLanguage()
{
    if (!application || !toolbar)
        return;
    auto text = [this](unsigned id) -> const std::wstring& { return application->getTranslation(id); };
    for (std::size_t i = 0; i < stepItems.size(); ++i)
        if (stepItems[i])
        {
            stepItems[i]->setCaption(text(STEP_TEXTS[i]), false);
            stepItems[i]->setToolTip(text(STEP_TEXTS[i]));
        }
    for (std::size_t i = 0; i < exportItems.size(); ++i)
        if (exportItems[i])
        {
            exportItems[i]->setCaptionAutosize(text(EXPORT_TEXTS[i]), false);
            exportItems[i]->setToolTip(text(EXPORT_TEXTS[i]));
        }
    if (exportGroup)
    {
        exportGroup->setItemSelect(exportGroup->getItemSelect(), false);
        exportGroup->refresh();
    }
    setupItem->setToolTip(text(TEXT_SETUP));
    buildModelItem->setToolTip(text(TEXT_BUILD_MODEL));
    cutCloseItem->setToolTip(text(TEXT_CUT_CLOSE));
    clearAlignerItem->setToolTip(text(TEXT_CLEAR_ALIGNER));
    clearAlignerViewerItem->setToolTip(text(TEXT_CLEAR_ALIGNER));
    for (unsigned i = 0; i < TOGGLE_COUNT; ++i)
        toggles[i]->setToolTip(text(TOGGLE_TEXTS[i]));
    animation.panel.setGuiLanguage();
}

void setupToolbar::onNew()
{
    for (GUI::combobox* combo : layerCombos)
        if (combo)
            combo->clear();
    fillLayerComboboxes();
    for (GUI::item* toggle : toggles)
        if (toggle)
            toggle->setItemDeSelect();
    if (exportGroup)
        exportGroup->setItemSelect(0, false);
    animation.reset();
}

int setupToolbar::getSelectedLayer0() const
{
    return selectedEntry(0);
}

int setupToolbar::getSelectedLayer1() const
{
    return selectedEntry(1);
}

gwToothToolbox* setupToolbar::getToothToolbox() const
{
    return teethPosition ? &teethPosition->toothToolbox : nullptr;
}

void setupToolbar::findToolbarWidgets(const std::string& icon, std::vector<GUI::widget*>& found) const
{
    for (GUI::widget* w : widgets)
        collectByIcon(w, icon, found);
}

GUI::widget* setupToolbar::getLayerCombo(unsigned arch) const
{
    return arch < layerCombos.size() ? layerCombos[arch] : nullptr;
}

SYSTEM::field<bool>* setupToolbar::getAnimationEnabled() const
{
    return const_cast<SYSTEM::field<bool>*>(&animation.panel.enabled);
}

// ---------------------------------------------------------------- commands

void setupToolbar::onStepGroup(const inputEvent*)
{
    const int chosen = stepGroup ? stepGroup->getItemSelect() : -1;
    if (chosen < 0 || chosen >= 3)
        return;
    showCaseModelSet();
    // The segmentation works on the case's current arch: an arch shown alone is the one meant.
    orthoWorkSheet* sheet = openOrthoCase(application);
    if (sheet && sheet->showModelMode.cV() != workSheet::CROWN_SET_BOTH)
        sheet->crownSet.setValue(sheet->showModelMode.cV());
    if (!canEnterStep(STEP_STATES[chosen]))
        return;
    setup.startSeparation(STEP_STATES[chosen]);
}

void setupToolbar::onSetupItem(const inputEvent*)
{
    if (teethPosition)
        showCaseModelSet();
    if (!teethPosition || !checkSegmentationExists())
        return;
    teethPosition->setupSource = gwWizardContainerTeethPosition::SOURCE_CASE;
    if (application && application->stateManager)
        application->stateManager->changeTo(STATE_TEETH_POSITION, nullptr);
}

void setupToolbar::onBuildModel(const inputEvent*)
{
    showCaseModelSet();
    const orthoWorkSheet* sheet = openOrthoCase(application);
    timeLineArch = stagedArch(sheet ? sheet->showModelMode.cV() : workSheet::CROWN_SET_BOTH);
    if (!checkSetupValid(timeLineArch))
        return;
    if (timeLine)
        timeLine->arch.setValue(timeLineArch);
    if (application && application->stateManager)
        application->stateManager->changeTo(STATE_TIME_LINE, nullptr);
}

void setupToolbar::onCutAndClose(const inputEvent* event)
{
    setup.onCutAndClose(event);
}

void setupToolbar::onToggle(const inputEvent* event)
{
    auto* toggle = event ? dynamic_cast<GUI::item*>(event->widget) : nullptr;
    if (!toggle)
        return;
    if (toggle->isSelected())
        toggle->setItemDeSelect();
    else
        toggle->setItemSelect();
}

void setupToolbar::onExport(const inputEvent* event)
{
    setup.onExport(event);
}

void setupToolbar::onClearAligner(const inputEvent*)
{
    if (application && application->stateManager)
        application->stateManager->changeTo(STATE_CLEAR_ALIGNER, nullptr);
}

void setupToolbar::onClearAlignerViewer(const inputEvent*)
{
    if (application && application->stateManager)
        application->stateManager->changeTo(STATE_CLEAR_ALIGNER_VIEWER, nullptr);
}

// ---------------------------------------------------------------- step checks

void setupToolbar::toMainState() const
{
    if (application && application->stateManager)
        application->stateManager->changeTo(0, nullptr);
}

void setupToolbar::tell(unsigned text) const
{
    if (!application)
        return;
    winMainInterface* main = application->getWinMainInterface();
    std::string utf8Text, utf8Caption;
    GUI::convertUnicodeToUtf8(application->getTranslation(text), utf8Text);
    GUI::convertUnicodeToUtf8(application->getCaption(), utf8Caption);
    PLATFORM::messageBox(main ? main->getHWnd() : nullptr, utf8Text, utf8Caption, PLATFORM::MB_OK | PLATFORM::MB_ICONINFORMATION);
}

bool setupToolbar::ask(unsigned text) const
{
    if (!application)
        return false;
    winMainInterface* main = application->getWinMainInterface();
    std::string utf8Text, utf8Caption;
    GUI::convertUnicodeToUtf8(application->getTranslation(text), utf8Text);
    GUI::convertUnicodeToUtf8(application->getCaption(), utf8Caption);
    return PLATFORM::messageBox(main ? main->getHWnd() : nullptr, utf8Text, utf8Caption,
                                PLATFORM::MB_YESNO | PLATFORM::MB_ICONQUESTION | PLATFORM::MB_DEFBUTTON2) ==
           PLATFORM::IDYES;
}

bool setupToolbar::canEnterStep(std::uint32_t state)
{
    orthoWorkSheet* sheet = openOrthoCase(application);
    orthoModelSet* set = openOrthoModelSet(application);
    const unsigned arch = sheet && sheet->crownSet.cV() == workSheet::CROWN_SET_LOWER ? 1u : 0u;
    if (!set)
        return state != STATE_ADJUST_OUTLINES && state != STATE_LOCAL_ORIGO;
    const toothSegmentationDescriptor& segmentation = set->setups[arch].segmentation;
    const std::size_t teeth = segmentation.toothIds.size();
    if (state == STATE_SELECT_TEETH)
    {
        std::size_t measured = 0;
        if (const auto* measures = set->teethMeasures.measures(arch))
            for (const auto& m : *measures)
                measured += m.controlPoints.size() == 2 ? 1 : 0;
        if (teeth > 0 && measured == teeth)
        {
            if (ask(TEXT_ALL_MEASURED))
                return true;
            toMainState();
            return false;
        }
        if (measured > 0)
            return true;
        const bool measureFirst = ask(TEXT_NONE_MEASURED);
        if (application && application->stateManager)
            application->stateManager->changeTo(measureFirst ? STATE_MEASURE_TEETH : 0, nullptr);
        return false;
    }
    bool usable = teeth > 0;
    if (state == STATE_ADJUST_OUTLINES)
    {
        bool outlined = false;
        for (const auto& outline : segmentation.cutPolylines)
            outlined = outlined || !outline.controlPoints.empty();
        usable = usable && outlined;
    }
    else if (state == STATE_LOCAL_ORIGO)
        usable = usable && segmentation.isComputed();
    else
        return true;
    if (usable)
        return true;
    tell(TEXT_NO_OUTLINES);
    toMainState();
    return false;
}

bool setupToolbar::checkSegmentationExists()
{
    orthoModelSet* set = openOrthoModelSet(application);
    if (set && (set->setups[0].segmentation.isComputed() || set->setups[1].segmentation.isComputed()))
        return true;
    tell(TEXT_NO_SEGMENTATION);
    toMainState();
    return false;
}

bool setupToolbar::checkSetupValid(unsigned arch)
{
    orthoModelSet* set = openOrthoModelSet(application);
    if (!set || arch > 1 || !set->setups[arch].segmentation.isComputed())
    {
        tell(TEXT_NO_SEGMENTATION);
        toMainState();
        return false;
    }
    if (set->setups[arch].virtualSetup.isComputed())
        return true;
    tell(TEXT_NO_SETUP);
    toMainState();
    return false;
}
