#include "common/case/gwLoadModels.h"

#include "common/case/workSheet.h"
#include "common/frame/applicationInterface.h"
#include "common/frame/applicationStateManagerInterface.h"
#include "engine/gui/button.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/label.h"
#include "engine/gui/panel.h"
#include "engine/gui/picturebox.h"
#include "engine/gui/treeview.h"
#include "engine/renderer/renderTargetInstance.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/viewportStates.h"
#include "engine/system/textEncoding.h"
#include "platform/fileDialog.h"
#include "platform/messageBox.h"

using namespace RIR;
using GUI::layout;
using SYSTEM::INPUT::inputEvent;

namespace
{
const float NEXT_PANEL_HEIGHT = 48.0f;
const float SLOT_TOP_GAP = 5.0f;
const float COLUMN_GAP = 5.0f;
const float TREE_GAP = 10.0f;
const float PREVIEW_SHARE = 0.45f; // of the form below the Next panel
const char* const currentStateInput = "CURRENT_STATE";
const char* const busyInput = "BUSY";
} // namespace

static_assert(gwLoadModels::SLOTS == workSheet::IMPORT_SLOTS, "one import list per slot");

// ---------------------------------------------------------------- slot preview

gwLoadModelPreview::gwLoadModelPreview(SYSTEM::winBase* parent, const std::string& name)
    : gwPreview(parent, name, true, false)
{
}

bool gwLoadModelPreview::widgetsInit()
{
    GUI::guiController* gui = GUI::window::getGuiController();
    title = gui ? gui->addLabel(this) : nullptr;
    if (!title)
        return false;
    title->setIdFont("ID_FONT1_BOLD", false);
    title->layout.sizeBy(layout::WSL_FILL, 0.0f, layout::HSL_FIXED, 0.0f);
    title->layout.place(layout::HA_CENTER, 0.0f, layout::VA_TOP, -5.0f);
    title->setTextHorizontalAlign(GUI::font::TAH_CENTER);
    title->setRedirect(this);
    if (!gwPreview::widgetsInit())
        return false;
    backgroundImgEnabled.setValue(false);
    setDesktopColorNormal(CORE::color(0, 0, 0, 0));
    if (GUI::picturebox* desktop = getClientArea())
        desktop->textured = false;
    return true;
}

void gwLoadModelPreview::setGuiLanguage()
{
    gwPreview::setGuiLanguage();
    hideToolbar();
}

// ---------------------------------------------------------------- window

gwLoadModels::gwLoadModels(SYSTEM::winBase* parent, int optionBits, unsigned long state)
    : gWinInterface(parent, nullptr), options(optionBits), nextState(state)
{
}

gwLoadModels::~gwLoadModels()
{
    handlers.clear();
}

bool gwLoadModels::init()
{
    RENDERING::renderingContext* context = GUI::window::getRenderingContext();
    RENDERING::INSTANCING::renderTargetInstance* target = sceneController.addRenderTargetStateNode("RENDER_TARGET");
    target->set(RENDERING::INSTANCING::renderTargetInstance::RT_SCREEN, "", 0, 0, 0, 0, CORE::color(0, 0, 0, 255),
                1.0f, 0, false, true, false, true, true);
    viewportState = sceneController.addViewportStateNode("viewport");
    if (context)
    {
        target->x.connect(&context->x, true);
        target->y.connect(&context->y, true);
        target->width.connect(&context->width, true);
        target->height.connect(&context->height, true);
        viewportState->rectX.connect(&context->x, true);
        viewportState->rectY.connect(&context->y, true);
        viewportState->rectWidth.connect(&context->width, true);
        viewportState->rectHeight.connect(&context->height, true);
    }
    viewportState->connect(target, false);
    sceneController.setRoot("RENDER_TARGET");
    showOnlyClientArea(true);
    if (!widgetsInit())
        return false;
    if (GUI::guiController* gui = GUI::window::getGuiController())
        gui->setSkin(static_cast<GUI::guiControllerInterface::GUI_SKIN>(4));
    return true;
}

bool gwLoadModels::lookUpWidgets()
{
    GUI::guiController* gui = GUI::window::getGuiController();
    panelForm = gui->getPanel("gLMPanelForm");
    panelNext = gui->getPanel("gLMPanelNext");
    panelPreview = gui->getPanel("gLMPanelPreview");
    prev = gui->getButton("gLMPrev");
    next = gui->getButton("gLMNext");
    cancel = gui->getButton("gLMCancel");
    bool found = panelForm && panelNext && panelPreview && prev && next && cancel;
    for (unsigned k = 0; k < SLOTS; ++k)
    {
        const std::string n = std::to_string(k);
        slotPanels[k] = gui->getPanel("gLMPanel" + n);
        open[k] = gui->getButton("gLMOpen" + n);
        clear[k] = gui->getButton("gLMClear" + n);
        GUI::treeview* view = gui->getTreeview("gLMtreeview" + n);
        trees[k].init(appInterface, gui);
        trees[k].treeView = view;
        found = found && slotPanels[k] && open[k] && clear[k] && view;
    }
    return found;
}

bool gwLoadModels::widgetsInit()
{
    GUI::guiController* gui = GUI::window::getGuiController();
    if (!gui || !gui->openFromResource("formLoadModels.zui", "zui", this, "", true) || !lookUpWidgets())
        return false;
    for (unsigned k = 0; k < SLOTS; ++k)
        clear[k]->setIcon(std::string("RES_DEL"));
    cancel->setIcon(std::string("RES_DEL"));
    next->setIcon(std::string("RES_OK"));
    panelNext->setColorNormal(CORE::color(0, 0, 0, 150));
    panelNext->setHeight(NEXT_PANEL_HEIGHT);
    panelForm->layout.sizeBy(layout::WSL_FILL, 0.0f, layout::HSL_FILL, 0.0f);
    panelForm->layout.place(layout::HA_CENTER, 0.0f, layout::VA_CENTER, 0.0f);

    for (unsigned k = 0; k < SLOTS; ++k)
    {
        const std::string name = "gwLoadModelsPreviewModel" + std::to_string(k);
        previews[k] = new gwLoadModelPreview(GUI::widget::getWindow(), name);
        previews[k]->appInterface = appInterface;
        if (gui->addWidget(name, previews[k], this) != previews[k])
        {
            previews[k] = nullptr;
            return false;
        }
        previews[k]->connect(panelPreview, true);
        trees[k].preview = previews[k];
    }
    layoutSlots();
    updateTree();
    setGuiLanguage();
    widgetsEngineInit();

    handlers.bind<&gwLoadModels::onCancel>(cancel, SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&gwLoadModels::onNext>(next, SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&gwLoadModels::onPrev>(prev, SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, this);
    for (unsigned k = 0; k < SLOTS; ++k)
    {
        handlers.bind<&gwLoadModels::onClear>(clear[k], SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, this);
        handlers.bind<&gwLoadModels::onOpenFromDisk>(open[k], SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, this);
    }
    return true;
}

void gwLoadModels::layoutSlots()
{
    const bool three = options.isFlagSet(OPTION_THREE_SLOTS);
    const layout::HORIZONTAL_ALIGNMENT sides[SLOTS] = {layout::HA_LEFT, three ? layout::HA_CENTER : layout::HA_RIGHT,
                                                       layout::HA_RIGHT};
    for (unsigned k = 0; k < SLOTS; ++k)
    {
        slotPanels[k]->layout.place(sides[k], 0.0f, layout::VA_TOP, -(NEXT_PANEL_HEIGHT + SLOT_TOP_GAP));
        previews[k]->layout.place(sides[k], 0.0f, layout::VA_BOTTOM, 0.0f);
        GUI::treeview* view = trees[k].treeView;
        view->layout.sizeBy(layout::WSL_FILL, 0.0f, layout::HSL_FIXED, 0.0f);
        view->layout.place(layout::HA_LEFT, 0.0f, layout::VA_BOTTOM, 0.0f);
        view->setColorNormal(CORE::color(255, 255, 255, 255));
    }
    slotPanels[2]->visible.setValue(three);
    previews[2]->visible.setValue(three);
    panelPreview->layout.sizeBy(layout::WSL_FILL, 0.0f, layout::HSL_FIXED, 0.0f);
    panelPreview->layout.place(layout::HA_LEFT, 0.0f, layout::VA_BOTTOM, 0.0f);
    resize(static_cast<int>(getWidth()), static_cast<int>(getHeight()));
}

void gwLoadModels::resize(int width, int height)
{
    // Nothing to lay out until every widget exists.
    for (unsigned k = 0; k < SLOTS; ++k)
        if (!previews[k] || !slotPanels[k] || !trees[k].treeView)
            return;
    if (!panelForm || !panelPreview)
        return;
    const bool three = options.isFlagSet(OPTION_THREE_SLOTS);
    const unsigned columns = three ? 3 : 2;
    const MATH::point4<float>& formMargin = panelForm->getMargin();
    const MATH::point4<float>& previewMargin = panelPreview->getMargin();
    const float formWidth = static_cast<float>(width) - formMargin.x - formMargin.y;
    const float previewWidth = formWidth - previewMargin.x - previewMargin.y;
    const float below = static_cast<float>(height) - formMargin.z - formMargin.w - NEXT_PANEL_HEIGHT;
    const float previewHeight = below * PREVIEW_SHARE;
    panelPreview->setHeight(previewHeight);
    const float gaps = COLUMN_GAP * (columns - 1);
    for (unsigned k = 0; k < SLOTS; ++k)
    {
        previews[k]->setSize((previewWidth - gaps) / columns, previewHeight - previewMargin.z - previewMargin.w);
        slotPanels[k]->setSize((formWidth - gaps) / columns, below - previews[k]->getHeight() - 30.0f);
        trees[k].treeView->setHeight(slotPanels[k]->getHeight() - open[k]->getHeight() - TREE_GAP);
    }
    if (three)
    {
        // The middle column takes what the outer two leave.
        previews[1]->setWidth(previewWidth - gaps - previews[0]->getWidth() - previews[2]->getWidth());
        slotPanels[1]->setWidth(formWidth - gaps - slotPanels[0]->getWidth() - slotPanels[2]->getWidth());
    }
}

void gwLoadModels::sizePositionChanged()
{
    GUI::window::sizePositionChanged();
    if (resizing)
        return;
    resizing = true;
    resize(static_cast<int>(getWidth()), static_cast<int>(getHeight()));
    resizing = false;
}

void gwLoadModels::updateTree()
{
    GUI::guiController* gui = GUI::window::getGuiController();
    for (unsigned k = 0; k < SLOTS; ++k)
    {
        lmTree& tree = trees[k];
        if (!tree.treeView || !gui)
            continue;
        tree.treeView->clear();
        tree.dropGoneItems();
        tree.rootItem = gui->addItem();
        if (!tree.rootItem)
            continue;
        tree.rootItem->setCaptionAutosize(L"Zelvar Data Scan", false);
        tree.rootItem->setItemIcon(std::string("RES_TREE_ROOT"));
        tree.treeView->addItem(tree.rootItem, false);
        tree.init(appInterface, gui);
        tree.selectDelegate = SYSTEM::makeSharedDelegate<&gwLoadModels::onItemSelect>(this);
        tree.openZelvarTreeData();
        tree.rootItem->setTreeOpen();
    }
}

void gwLoadModels::hideZelvarData()
{
    for (lmTree& tree : trees)
        if (tree.treeView)
            tree.treeView->visible.setValue(false);
}

void gwLoadModels::setGuiLanguage()
{
    if (!next)
        return;
    for (unsigned k = 0; k < SLOTS; ++k)
    {
        open[k]->setToolTip(toolTipOpen);
        clear[k]->setToolTip(toolTipRemove);
        open[k]->setCaption(std::wstring(), false);
        clear[k]->setCaption(std::wstring(), false);
        if (previews[k] && previews[k]->getTitle())
            previews[k]->getTitle()->setCaption(slotTitles[k], false);
    }
    next->setCaption(captionNext, false);
    cancel->setCaption(captionCancel, false);
    prev->setCaption(captionPrev, false);
}

void gwLoadModels::widgetsEngineInit()
{
    applicationStateManagerInterface* states = appInterface ? appInterface->stateManager : nullptr;
    if (!states)
        return;
    visibleEngine.reset(new SYSTEM::engine<bool>());
    visibleEngine->computeDelegate = SYSTEM::sharedPointer<SYSTEM::delegate>(new SYSTEM::delegate1(
        SYSTEM::delegate1::create<&gwLoadModels::computeEngineVisibleDelegate>(this, static_cast<void*>(visibleEngine.get()))));
    visibleEngine->addEntry(currentStateInput, &states->currentState);
    GUI::window::visible.connect(visibleEngine.get(), true);

    enableEngine.reset(new SYSTEM::engine<bool>());
    enableEngine->computeDelegate = SYSTEM::sharedPointer<SYSTEM::delegate>(new SYSTEM::delegate1(
        SYSTEM::delegate1::create<&gwLoadModels::computeEngineToolsEnabledDelegate>(
            this, static_cast<void*>(enableEngine.get()))));
    enableEngine->addEntry(busyInput, &states->busy);
    std::vector<GUI::widget*> controlled{next, cancel, prev};
    for (unsigned k = 0; k < SLOTS; ++k)
        controlled.insert(controlled.end(), {open[k], clear[k], trees[k].treeView});
    for (GUI::widget* w : controlled)
        w->enabled.connect(enableEngine.get(), true);
}

void gwLoadModels::computeEngineVisibleDelegate(void* computed)
{
    SYSTEM::engine<bool>* target = static_cast<SYSTEM::engine<bool>*>(computed);
    const auto* state = dynamic_cast<const SYSTEM::field<unsigned long>*>(target->getEntry(currentStateInput));
    const bool shown = state && state->cV() == LOAD_MODELS_STATE;
    target->setValue(shown);
    if (shown && !wasVisible)
        show();
    wasVisible = shown;
}

void gwLoadModels::computeEngineToolsEnabledDelegate(void* computed)
{
    SYSTEM::engine<bool>* target = static_cast<SYSTEM::engine<bool>*>(computed);
    const auto* busy = dynamic_cast<const SYSTEM::field<bool>*>(target->getEntry(busyInput));
    target->setValue(!busy || !busy->cV());
}

void gwLoadModels::show()
{
    if (!visibleEngine)
        GUI::window::visible.setValue(true);
}

// ---------------------------------------------------------------- slots

unsigned gwLoadModels::slotOf(const inputEvent* event, const std::array<GUI::button*, SLOTS>& buttons) const
{
    for (unsigned k = 0; k < SLOTS; ++k)
        if (event && buttons[k] && event->widget == buttons[k])
            return k;
    return SLOTS;
}

bool gwLoadModels::chooseFile(std::string& path)
{
    return PLATFORM::openFileDialog("Open", "*.stl", {{"*.stl", "stl"}}, path) == PLATFORM::FILE_DIALOG_CHOSEN;
}

void gwLoadModels::onOpenFromDisk(const inputEvent* event)
{
    const unsigned k = slotOf(event, open);
    std::string path;
    if (k == SLOTS || !previews[k] || !chooseFile(path))
        return;
    previews[k]->loadStlModel(path);
    if (trees[0].treeView)
        trees[0].treeView->deSelectAll();
    modelChange();
}

void gwLoadModels::clearSlot(unsigned k)
{
    if (trees[0].treeView)
        trees[0].treeView->deSelectAll();
    if (!previews[k])
        return;
    previews[k]->setTrackBallReset();
    previews[k]->clear();
    modelChange();
}

void gwLoadModels::onClear(const inputEvent* event)
{
    const unsigned k = slotOf(event, clear);
    if (k < SLOTS)
        clearSlot(k);
}

void gwLoadModels::onNew()
{
    for (unsigned k = 0; k < SLOTS; ++k)
        clearSlot(k);
}

void gwLoadModels::onItemSelect(const void*)
{
    modelChange();
}

// ---------------------------------------------------------------- leaving the state

bool gwLoadModels::inLoadModelsState() const
{
    return appInterface && appInterface->stateManager &&
           appInterface->stateManager->getCurrentStateToDword() == LOAD_MODELS_STATE;
}

void gwLoadModels::onPrev(const inputEvent*)
{
    if (inLoadModelsState())
        appInterface->stateManager->changeTo(DATABASE_STATE, nullptr);
}

void gwLoadModels::onCancel(const inputEvent*)
{
    if (inLoadModelsState())
        appInterface->stateManager->changeTo(MAIN_STATE, nullptr);
}

const std::wstring* gwLoadModels::refusal() const
{
    std::array<std::size_t, SLOTS> count{};
    std::array<std::string, SLOTS> first;
    for (unsigned k = 0; k < SLOTS; ++k)
        if (previews[k])
        {
            const std::vector<std::string>& files = previews[k]->getVModelsFilename();
            count[k] = files.size();
            if (!files.empty())
                first[k] = files.front();
        }
    if (count[0] == 0 && count[1] == 0)
        return &messageNothingLoaded;
    if (options.isFlagSet(OPTION_SLOT0_REQUIRED) && count[0] == 0)
        return &messageSlot0Required;
    if (options.isFlagSet(OPTION_SLOTS01_REQUIRED) && (count[0] == 0 || count[1] == 0))
        return &messageSlots01Required;
    for (unsigned k = 0; k + 1 < SLOTS; ++k)
        if (count[k] && count[k + 1] && !first[k].empty() && first[k] == first[k + 1])
            return &messageSameFile;
    return nullptr;
}

void gwLoadModels::onNext(const inputEvent*)
{
    if (!inLoadModelsState())
        return;
    if (const std::wstring* message = refusal())
    {
        showMessage(*message);
        return;
    }
    const std::vector<std::string>* slot0 = previews[0] ? &previews[0]->getVModelsFilename() : nullptr;
    if (slot0 && !slot0->empty() && !slot0->front().empty())
    {
        std::array<std::vector<std::string>, SLOTS> files;
        for (unsigned k = 0; k < SLOTS; ++k)
            if (previews[k])
                files[k] = previews[k]->getVModelsFilename();
        importFiles(files, nextState);
        return;
    }
    if (nextDelegate.get())
    {
        nextDelegate->invoke();
        return;
    }
    std::array<gwPreview::editMeshNode*, SLOTS> meshes{};
    for (unsigned k = 0; k < SLOTS; ++k)
        meshes[k] = previews[k] ? previews[k]->getModel(0) : nullptr;
    importMeshes(meshes, nextState);
}

bool gwLoadModels::importFiles(const std::array<std::vector<std::string>, SLOTS>& files, unsigned long state)
{
    if (!sheet)
        return false;
    sheet->importNewModels(files.data(), state);
    return true;
}

bool gwLoadModels::importMeshes(const std::array<gwPreview::editMeshNode*, SLOTS>& meshes, unsigned long state)
{
    if (!sheet)
        return false;
    sheet->importNewModels(std::vector<gwPreview::editMeshNode*>(meshes.begin(), meshes.end()), state);
    return true;
}

void gwLoadModels::showMessage(const std::wstring& text)
{
    std::string utf8, caption;
    GUI::convertUnicodeToUtf8(text, utf8);
    if (appInterface)
        GUI::convertUnicodeToUtf8(appInterface->getCaption(), caption);
    PLATFORM::messageBox(getParentHwnd(), utf8, caption, PLATFORM::MB_OK | PLATFORM::MB_ICONINFORMATION);
}
