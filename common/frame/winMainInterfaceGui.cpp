#include "common/frame/winMainInterface.h"
#include "common/frame/guiMutex.h"

#include "common/frame/applicationInterface.h"
#include "common/frame/applicationSettingsInterface.h"
#include "common/frame/applicationStateManagerInterface.h"
#include "common/frame/programFolder.h"
#include "engine/gui/buttongroup.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/label.h"
#include "engine/gui/menu.h"
#include "engine/gui/panel.h"
#include "engine/gui/picturebox.h"
#include "engine/gui/progressbar.h"
#include "engine/gui/separator.h"
#include "engine/gui/widgetgroup.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/textureStorage.h"
#include "engine/system/fileUtilities.h"
#include "engine/system/processUtilities.h"

using namespace RIR;
using namespace RIR::SYSTEM::INPUT;
using RIR::GUI::layout;

const wchar_t* const winMainInterface::productWebAddress = L"https://www.roveze.example/";
const wchar_t* const winMainInterface::makerWebAddress = L"https://www.roveze-lab.example/";
std::string winMainInterface::updateServerAddress;

namespace
{
const unsigned char colourLift = 45;
const float barHeight = 42.0f;
// The split button's arrow beside the chosen entry.
const float snapArrowWidth = 32.0f;
const char* const busyInput = "BUSY";
const char* const infoIcon = "RES_MOUSE";
// The status bar's own hint.
const unsigned TEXT_INFO = 44;
const float infoRightMargin = 10.0f;

template <class W> bool found(W*& slot, W* widget)
{
    slot = widget;
    return widget != nullptr;
}

bool enabled(const GUI::widget* w)
{
    return w && w->isEnabled();
}

void setTip(GUI::widget* w, const std::wstring& tip)
{
    if (!w)
        return;
    w->setToolTip(tip);
    w->refresh();
}

void setText(GUI::widget* w, const std::wstring& caption)
{
    if (!w)
        return;
    w->setCaption(caption, false);
    w->refresh();
}
} // namespace

bool winMainInterface::widgetsInit()
{
    GUI::guiController* gui = dynamic_cast<GUI::guiController*>(getGuiController());
    RENDERING::renderingContext* ctx = SYSTEM::winMain::getRenderingContext();
    if (!gui || !ctx || !ctx->textureStorage || busyEngine || gMainMenu)
        return false;
    if (!ctx->textureStorage->loadTextureResourceFromResourceFileZip("appimg.zip", "zip", "res.zrc", false))
        return false;
    if (!gui->openFromResource("gMainWindow.zui", "zui", nullptr, "", true) || !findWidgets())
        return false;
    layOut();
    bindHandlers();
    return bindBusyRule();
}

bool winMainInterface::findWidgets()
{
    GUI::guiController* gui = static_cast<GUI::guiController*>(getGuiController());
    bool all = found(gStatusBar, gui->getPanel("gStatusBar"));
    all &= found(gPictureboxInfoIcon, gui->getPicturebox("gPictureboxInfoIcon"));
    all &= found(gLabelInfo, gui->getLabel("gLabelInfo"));
    all &= found(gBottomToolbar, gui->getWidgetgroup("gBottomToolbar"));
    all &= found(gMagnifyIn, gui->getItem("gMagnifyIn"));
    all &= found(gMagnifyOut, gui->getItem("gMagnifyOut"));
    all &= found(separator11, gui->getSeparator("separator11"));
    all &= found(gTrackballHideShow, gui->getItem("gTrackballHideShow"));
    all &= found(gTrackballReset, gui->getItem("gTrackballReset"));
    all &= found(separator12, gui->getSeparator("separator12"));
    all &= found(gParallelProj, gui->getItem("gParallelProj"));
    all &= found(gPerspProj, gui->getItem("gPerspProj"));
    all &= found(separator16, gui->getSeparator("separator16"));
    all &= found(gMeshShadingSmooth, gui->getItem("gMeshShadingSmooth"));
    all &= found(gMeshShadingFlat, gui->getItem("gMeshShadingFlat"));
    all &= found(separator22, gui->getSeparator("separator22"));
    all &= found(gRenderFlagsShowFaces, gui->getItem("gRenderFlagsShowFaces"));
    all &= found(gRenderFlagsShowEdge, gui->getItem("gRenderFlagsShowEdge"));
    all &= found(gRenderFlagsShowPoints, gui->getItem("gRenderFlagsShowPoints"));
    all &= found(gPanelProgressBar, gui->getPanel("gPanelProgressBar"));
    all &= found(gProgressBar, gui->getProgressbar("gProgressBar"));
    all &= found(gPanel, gui->getPanel("gPanel"));
    all &= found(gFileMenu, gui->getMenu("gFileMenu"));
    all &= found(gItemFullScreen, gui->getItem("gItemFullScreen"));
    all &= found(gItemExit, gui->getItem("gItemExit"));
    all &= found(gItemCheckUpdate, gui->getItem("gItemCheckUpdate"));
    all &= found(gMenuHelp, gui->getMenu("gMenuHelp"));
    all &= found(gItemHelp, gui->getItem("gItemHelp"));
    all &= found(separator18, gui->getSeparator("separator18"));
    all &= found(gItemAbout, gui->getItem("gItemAbout"));
    all &= found(separator20, gui->getSeparator("separator20"));
    all &= found(gItemWeb, gui->getItem("gItemWeb"));
    all &= found(separator21, gui->getSeparator("separator21"));
    all &= found(gItemWeb2, gui->getItem("gItemWeb2"));
    all &= found(gMainMenu, gui->getMenu("gMainMenu"));
    all &= found(gZelvar, gui->getLabel("gZelvar"));
    all &= found(gItemFile, gui->getItem("gItemFile"));
    all &= found(separator17, gui->getSeparator("separator17"));
    all &= found(gItemHelpMenu, gui->getItem("gItemHelpMenu"));
    all &= found(separatorSnap, gui->getSeparator("separatorSnap"));
    all &= found(gButtongroupSnapshot, gui->getButtongroup("gButtongroupSnapshot"));
    all &= found(gItemSnap, gui->getItem("gItemSnap"));
    all &= found(gItemSnapMailPng, gui->getItem("gItemSnapMailPng"));
    all &= found(gItemSnapMailJpg, gui->getItem("gItemSnapMailJpg"));
    all &= found(gItemSnapMailBmp, gui->getItem("gItemSnapMailBmp"));
    all &= found(gItemPrintSnap, gui->getItem("gItemPrintSnap"));
    all &= found(gSeparatorSettings, gui->getSeparator("gSeparatorSettings"));
    all &= found(gItemSettings, gui->getItem("gItemSettings"));
    return all;
}

void winMainInterface::layOut()
{
    gZelvar->setIdFont("ID_FONT_LOGO", true);
    // Descriptors only name a picture's texture.
    gPictureboxInfoIcon->showTexture(infoIcon);
    gFileMenu->setSticky(gItemFile);
    gMenuHelp->setSticky(gItemHelpMenu);

    // Picking an entry from the list only makes it the button's action; the face runs it.
    gButtongroupSnapshot->notifyOnClick.setValue(false);
    gButtongroupSnapshot->setSkinAsItem(true);
    gButtongroupSnapshot->refresh();

    gStatusBar->setHeight(barHeight);
    gBottomToolbar->setHeight(barHeight);
    const float toolbarWidth = gBottomToolbar->autosize();
    gStatusBar->layout.setWidthSizeLayout(layout::WSL_FILL, -toolbarWidth, false);
    // The info text takes the bar's width after the icon, from its left, so a long line shows whole where the
    // window allows.
    gLabelInfo->layout.setWidthSizeLayout(layout::WSL_FILL, -(gLabelInfo->getPositionX() + infoRightMargin), false);
    gLabelInfo->setTextHorizontalAlign(GUI::font::TAH_LEFT);
    gPanelProgressBar->visible.setValue(false);
    gPanelProgressBar->setSize(toolbarWidth, barHeight);
    gPanelProgressBar->layout.place(layout::HA_RIGHT, 0.0f, layout::VA_BOTTOM, 0.0f);

    for (GUI::widget* w : std::initializer_list<GUI::widget*>{gStatusBar, gProgressBar, gMenuHelp, gFileMenu,
                                                             gBottomToolbar, gPanelProgressBar})
        w->gradient.setValue(colourLift);

    gPanel->setShadow(static_cast<GUI::WIDGET_SHADOW>(3));
    gPanel->getMargin() = MATH::point4<float>(0.0f, 0.0f, 0.0f, 0.0f);
    gPanel->layout.setWidthSizeLayout(layout::WSL_FILL, 0.0f, false);
    gPanel->layout.place(layout::HA_RIGHT, 0.0f, layout::VA_BOTTOM, gStatusBar->getHeight());

    gProgressBar->setSuffixCaption("%");

    // Both drop-down menus close after a click on one of their entries and start closed.
    for (GUI::menu* m : {gFileMenu, gMenuHelp})
    {
        m->notClosable.setValue(false);
        m->close();
    }
}

void winMainInterface::bindHandlers()
{
    handlers.bind<&winMainInterface::onButtongroupSnap>(gButtongroupSnapshot, EVENT_ITEM_SELECT, this);
    for (GUI::item* entry : {gItemSnap, gItemSnapMailPng, gItemSnapMailJpg, gItemSnapMailBmp, gItemPrintSnap})
        handlers.bind<&winMainInterface::onButtongroupSnapUpdate>(entry, EVENT_MOUSE_LEFT_CLICK, this);
    if (appInterface)
    {
        handlers.bind<&applicationInterface::onWeb>(gItemWeb, EVENT_MOUSE_LEFT_CLICK, appInterface);
        handlers.bind<&applicationInterface::onWeb>(gItemWeb2, EVENT_MOUSE_LEFT_CLICK, appInterface);
    }
    handlers.bind<&winMainInterface::onFullscreen>(gItemFullScreen, EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&winMainInterface::onExit>(gItemExit, EVENT_MOUSE_LEFT_CLICK, this);

    gParallelProj->value.setValue(float(CAM_PROJECTION_PARALLEL));
    gPerspProj->value.setValue(float(CAM_PROJECTION_PERSPECTIVE));
    gMagnifyIn->value.setValue(float(CAM_MAGNIFY_IN));
    gMagnifyOut->value.setValue(float(CAM_MAGNIFY_OUT));
    gMeshShadingFlat->value.setValue(0.0f);
    gMeshShadingSmooth->value.setValue(1.0f);
    gRenderFlagsShowFaces->value.setValue(0.0f);
    gRenderFlagsShowEdge->value.setValue(1.0f);
    gRenderFlagsShowPoints->value.setValue(2.0f);
    // Virtual members: a derived window's replacement runs.
    handlers.bind<&winMainInterface::onChangeProjectionToParallel>(gParallelProj, EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&winMainInterface::onChangeProjectionToPersp>(gPerspProj, EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&winMainInterface::onChangeMeshShadingToFlat>(gMeshShadingFlat, EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&winMainInterface::onChangeMeshShadingToSmooth>(gMeshShadingSmooth, EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&winMainInterface::onChangeRenderFlagsToShowFaces>(gRenderFlagsShowFaces, EVENT_MOUSE_LEFT_CLICK,
                                                                     this);
    handlers.bind<&winMainInterface::onChangeRenderFlagsToShowEdge>(gRenderFlagsShowEdge, EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&winMainInterface::onChangeRenderFlagsToShowPoints>(gRenderFlagsShowPoints, EVENT_MOUSE_LEFT_CLICK,
                                                                      this);
}

bool winMainInterface::bindBusyRule()
{
    applicationStateManagerInterface* states = appInterface ? appInterface->stateManager : nullptr;
    if (!states)
        return true;
    std::unique_ptr<SYSTEM::engine<bool>> made(new SYSTEM::engine<bool>());
    made->computeDelegate = SYSTEM::sharedPointer<SYSTEM::delegate>(
        new SYSTEM::delegate1(SYSTEM::delegate1::create<&winMainInterface::computeEngineMenuItemDelegate>(
            this, static_cast<void*>(made.get()))));
    if (!made->addEntry(busyInput, &states->busy))
        return false;
    busyEngine = std::move(made);
    for (GUI::widget* w : std::initializer_list<GUI::widget*>{gItemFile, gItemHelpMenu, gButtongroupSnapshot})
        w->enabled.connect(busyEngine.get(), true);
    return true;
}

void winMainInterface::computeEngineMenuItemDelegate(void* computed)
{
    auto* target = static_cast<SYSTEM::engine<bool>*>(computed);
    if (!target)
        return;
    const auto* busy =
        target->isValid(busyInput) ? dynamic_cast<const SYSTEM::field<bool>*>(target->getEntry(busyInput)) : nullptr;
    target->setValue(!(busy && busy->cV()));
}

void winMainInterface::showInfo(const std::wstring& info)
{
    // A line longer than the bar shows whole in its tooltip.
    if (gLabelInfo)
        gLabelInfo->setToolTip(info);
    setText(gLabelInfo, info.empty() ? text(TEXT_INFO) : info);
}

void winMainInterface::setGuiLanguage()
{
    if (!gMainMenu)
        return;
    const std::pair<GUI::widget*, unsigned> tips[] = {
        {gParallelProj, 22},      {gPerspProj, 23},         {gMeshShadingFlat, 24},      {gMeshShadingSmooth, 25},
        {gRenderFlagsShowFaces, 26}, {gRenderFlagsShowEdge, 27}, {gRenderFlagsShowPoints, 28}, {gMagnifyIn, 29},
        {gMagnifyOut, 30},        {gTrackballReset, 31},    {gTrackballHideShow, 32}};
    for (const auto& [w, id] : tips)
        setTip(w, text(id));
    const std::pair<GUI::widget*, unsigned> captions[] = {{gLabelInfo, TEXT_INFO}, {gItemFullScreen, 45}, {gItemAbout, 47},
                                                          {gItemExit, 455}, {gItemCheckUpdate, 573}, {gItemFile, 454},
                                                          {gItemHelp, 55}};
    for (const auto& [w, id] : captions)
        setText(w, text(id));
    gItemSettings->setCaptionAutosize(text(87), false);
    gItemSettings->refresh();
    for (const auto& [w, address] : {std::pair<GUI::item*, const wchar_t*>{gItemWeb, productWebAddress},
                                     std::pair<GUI::item*, const wchar_t*>{gItemWeb2, makerWebAddress}})
    {
        w->setUserString(address);
        setText(w, address);
    }
    // Also fits the menus to their entries' new captions.
    onButtongroupSnapUpdate(nullptr);
}

bool winMainInterface::getTrackballResetIsEnabled()
{
    return enabled(gTrackballReset);
}

bool winMainInterface::getMagnifyInIsEnabled()
{
    return enabled(gMagnifyIn);
}

bool winMainInterface::getMagnifyOutIsEnabled()
{
    return enabled(gMagnifyOut);
}

bool winMainInterface::getParallelProjIsEnabled()
{
    return enabled(gParallelProj);
}

bool winMainInterface::getPerspProjIsEnabled()
{
    return enabled(gPerspProj);
}

bool winMainInterface::getMeshShadingFlatIsEnabled()
{
    return enabled(gMeshShadingFlat);
}

bool winMainInterface::getMeshShadingSmoothIsEnabled()
{
    return enabled(gMeshShadingSmooth);
}

bool winMainInterface::getRenderFlagsShowFacesIsEnabled()
{
    return enabled(gRenderFlagsShowFaces);
}

bool winMainInterface::getRenderFlagsShowEdgeIsEnabled()
{
    return enabled(gRenderFlagsShowEdge);
}

bool winMainInterface::getRenderFlagsShowPointsIsEnabled()
{
    return enabled(gRenderFlagsShowPoints);
}

void winMainInterface::onTrackBallShowHide(const inputEvent*)
{
    if (appInterface && appInterface->settings)
        appInterface->settings->trackballVisible.setValue(!appInterface->settings->trackballVisible.cV());
}

void winMainInterface::showPair(GUI::item* on, GUI::item* off)
{
    if (!on || !off)
        return;
    on->setItemSelect();
    off->setItemDeSelect();
    on->refresh();
    off->refresh();
}

void winMainInterface::changeShading(bool itemEnabled, unsigned long shading)
{
    applicationSettingsInterface* settings = appInterface ? appInterface->settings : nullptr;
    if (!settings)
        return;
    if (itemEnabled)
        settings->meshShading.setValue(shading);
    if (settings->meshShading.cV() != 0)
        showPair(gMeshShadingSmooth, gMeshShadingFlat);
    else
        showPair(gMeshShadingFlat, gMeshShadingSmooth);
}

void winMainInterface::onChangeMeshShadingToFlat(const inputEvent*)
{
    changeShading(getMeshShadingFlatIsEnabled(), 0ul);
}

void winMainInterface::onChangeMeshShadingToSmooth(const inputEvent*)
{
    changeShading(getMeshShadingSmoothIsEnabled(), 1ul);
}

void winMainInterface::showRenderFlags()
{
    applicationSettingsInterface* settings = appInterface ? appInterface->settings : nullptr;
    if (!settings)
        return;
    const SYSTEM::flags<int> bits = settings->meshRenderFlags.cV();
    const std::pair<GUI::item*, MESH::meshInterface::RENDER_FLAGS> shown[] = {
        {gRenderFlagsShowFaces, MESH::meshInterface::RENDER_FACES},
        {gRenderFlagsShowEdge, MESH::meshInterface::RENDER_EDGES},
        {gRenderFlagsShowPoints, MESH::meshInterface::RENDER_POINTS}};
    for (const auto& [it, bit] : shown)
    {
        if (!it)
            continue;
        if (bits.isFlagSet(bit))
            it->setItemSelect();
        else
            it->setItemDeSelect();
        it->refresh();
    }
}

void winMainInterface::onChangeRenderFlagsToShowFaces(const inputEvent*)
{
    if (getRenderFlagsShowFacesIsEnabled() && appInterface && appInterface->settings)
        appInterface->settings->setMeshRenderFlags(MESH::meshInterface::RENDER_FACES);
    showRenderFlags();
}

void winMainInterface::onChangeRenderFlagsToShowEdge(const inputEvent*)
{
    if (getRenderFlagsShowEdgeIsEnabled() && appInterface && appInterface->settings)
        appInterface->settings->setMeshRenderFlags(MESH::meshInterface::RENDER_EDGES);
    showRenderFlags();
}

void winMainInterface::onChangeRenderFlagsToShowPoints(const inputEvent*)
{
    if (getRenderFlagsShowPointsIsEnabled() && appInterface && appInterface->settings)
        appInterface->settings->setMeshRenderFlags(MESH::meshInterface::RENDER_POINTS);
    showRenderFlags();
}

void winMainInterface::onChangeProjectionToParallel(const inputEvent*)
{
    if (getParallelProjIsEnabled() || getProjection() == CAM_PROJECTION_PARALLEL)
        showPair(gParallelProj, gPerspProj);
    else
        showPair(gPerspProj, gParallelProj);
    setProjection(CAM_PROJECTION_PARALLEL);
}

void winMainInterface::onChangeProjectionToPersp(const inputEvent*)
{
    if (getPerspProjIsEnabled() || getProjection() == CAM_PROJECTION_PERSPECTIVE)
        showPair(gPerspProj, gParallelProj);
    else
        showPair(gParallelProj, gPerspProj);
    setProjection(CAM_PROJECTION_PERSPECTIVE);
}

void winMainInterface::gotoMainGuiInFirstPlane()
{
    for (GUI::widget* w : std::initializer_list<GUI::widget*>{gMainMenu, gBottomToolbar, gStatusBar})
        if (w)
            w->gotoInFirstPlaneNextRender();
}

unsigned long winMainInterface::progressWait(int ticks)
{
    if (ticks <= 2)
        return 0;
    if (ticks <= 6)
        return 1;
    if (ticks <= 8)
        return 2;
    return 10;
}

void winMainInterface::showProgressPanel(bool running)
{
    if (gPanelProgressBar && gBottomToolbar && gPanelProgressBar->visible.cV() != running)
    {
        gPanelProgressBar->visible.setValue(running);
        gBottomToolbar->visible.setValue(!running);
    }
}

void winMainInterface::onCallBack()
{
    applicationStateManagerInterface* states = appInterface ? appInterface->stateManager : nullptr;
    const float progress = states ? states->progress.value.cV() : 0.0f;
    // Not-a-number compares unequal to both, so it shows the panel.
    const bool running = !(progress == 0.0f || progress == 100.0f);
    ++progressTicks;
    GUI::guiControllerInterface* gui = getGuiController();
    if (!gui)
        showProgressPanel(running);
    else if (gui->waitGuiMutex(progressWait(progressTicks)) == 0)
    {
        progressPanelPending.store(NO_PANEL_CHANGE);
        showProgressPanel(running);
        if (gProgressBar)
            gProgressBar->setValues(GUI::WVT_DEFAULT, progress, 0.0f, 100.0f);
        progressTicks = 0;
        gui->releaseGuiMutex();
    }
    else
        progressPanelPending.store(running ? PANEL_SHOWN : PANEL_HIDDEN);
    refresh();
}

bool winMainInterface::update()
{
    const int pending = progressPanelPending.exchange(NO_PANEL_CHANGE);
    if (pending != NO_PANEL_CHANGE)
        underGuiMutex(getGuiController(), [this, pending] { showProgressPanel(pending == PANEL_SHOWN); });
    return RIR::SYSTEM::winMain::update();
}

void winMainInterface::onButtongroupSnap(const inputEvent* event)
{
    if (!gButtongroupSnapshot)
        return;
    switch (gButtongroupSnapshot->getItemSelect())
    {
    case 0:
        onSnap(event);
        break;
    case 1:
        onSnapToMail(IO::ioTexture::FT_PNG, "snapshot.png", "");
        break;
    case 2:
        onSnapToMail(IO::ioTexture::FT_JPEG, "snapshot.jpg", "");
        break;
    case 3:
        onSnapToMail(IO::ioTexture::FT_BMP, "snapshot.bmp", "");
        break;
    case 4:
        onPrintSnap();
        break;
    default:
        break;
    }
}

void winMainInterface::onButtongroupSnapUpdate(const inputEvent* event)
{
    GUI::buttongroup* group = gButtongroupSnapshot;
    if (!group)
        return;
    GUI::item* const entries[] = {gItemSnap, gItemSnapMailPng, gItemSnapMailJpg, gItemSnapMailBmp, gItemPrintSnap};
    const int selected = group->getItemSelect();
    int chosen = event ? 0 : selected;
    if (event)
        for (int k = 0; k < 5; ++k)
            if (event->widget == entries[k])
                chosen = k;
    if (chosen < 0 || chosen > 4)
        chosen = 0;
    for (GUI::item* entry : entries)
        group->removeWidget(entry, false);
    entries[0]->setCaptionAutosize(text(88), false);
    entries[1]->setCaptionAutosize(text(89) + L" (Png)", false);
    entries[2]->setCaptionAutosize(text(89) + L" (Jpg)", false);
    entries[3]->setCaptionAutosize(text(89) + L" (Bmp)", false);
    entries[4]->setCaptionAutosize(text(90), false);
    group->setWidth(entries[chosen]->getWidth() + snapArrowWidth);
    for (GUI::item* entry : entries)
        group->addItem(entry, false);
    // Removing the entries reset the selection; the chosen action stays the button's.
    group->setItemSelect(selected, false);
    group->refresh();
    for (GUI::menu* m : {gMainMenu, gFileMenu})
        if (m)
        {
            // Refreshed at the size of the entries.
            m->autosize();
            m->refresh();
        }
}

void winMainInterface::onFullscreen(const inputEvent*)
{
    setFullScreen(!isFullScreen(), true);
}

void winMainInterface::onExit(const inputEvent*)
{
    closeWindow();
}

int winMainInterface::browseFolders(PLATFORM::HWND owner, char* path, char* title)
{
    return path && SYSTEM::browseFolders(owner, path, title) ? 1 : 0;
}

int winMainInterface::browseFoldersW(PLATFORM::HWND owner, std::wstring& path, const wchar_t* title)
{
    return SYSTEM::browseFoldersW(owner, path, title) ? 1 : 0;
}

void winMainInterface::updateColorThemeFromDisk()
{
    std::string folder;
    getProgramFolder(folder);
    const std::string path = folder + "config/skin/colors.xml";
    auto* gui = dynamic_cast<GUI::guiController*>(getGuiController());
    if (gui && SYSTEM::fileExists(path))
        gui->openColorTableFromFile(path);
}

void winMainInterface::updateIconFromDisk()
{
    std::string folder;
    getProgramFolder(folder);
    const std::string path = folder + "config/icons/icons.xml";
    RENDERING::renderingContext* ctx = SYSTEM::winMain::getRenderingContext();
    if (ctx && ctx->textureStorage && SYSTEM::fileExists(path))
        ctx->textureStorage->loadTextureResourceFromFile(path, true);
}
