#include "common/tools/gwSectionMain.h"

#include "common/frame/applicationInterface.h"
#include "common/frame/applicationStateManagerInterface.h"
#include "common/frame/winMainInterface.h"
#include "common/tools/gwSection.h"
#include "common/tools/gwSection2D.h"
#include "common/tools/gwWizardContainerSection.h"
#include "common/wizard/panelLook.h"
#include "engine/gui/checkbox.h"
#include "engine/gui/combobox.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/label.h"
#include "engine/gui/panel.h"
#include "engine/gui/picturebox.h"
#include "engine/gui/scrollbar.h"
#include "engine/gui/separator.h"
#include "engine/gui/toolbox.h"
#include "engine/gui/treeview.h"
#include "engine/gui/window.h"
#include "engine/renderer/trackballNode.h"
#include "engine/system/inputContext.h"
#include "engine/system/updateContext.h"
#include "platform/winTypes.h"

#include <algorithm>
#include <iostream>

using namespace RIR;
using SYSTEM::INPUT::inputEvent;
using L = GUI::layout;

namespace
{
const char* const prefix = "winSections_";
const unsigned rootTitle = 80, newSectionTitle = 344;
const GUI::WIDGET_VALUE_TYPE sliderValues = GUI::WIDGET_VALUE_TYPE(1);
} // namespace

gwSectionMain::gwSectionMain(SYSTEM::winBase* parent, CAM::trackballNode* trackball,
                             gwWizardContainerSection* container)
    : gwAppWindowInterface(parent, trackball, CAM_MODE_TRACKBALL), container(container)
{
}

gwSectionMain::~gwSectionMain()
{
    handlers.clear();
}

std::wstring gwSectionMain::translation(unsigned id) const
{
    return appInterface ? appInterface->getTranslation(id) : std::wstring();
}

template <class W> W* gwSectionMain::find(const std::string& name) const
{
    auto* gui = static_cast<GUI::guiController*>(GUI::window::getGuiController());
    return gui ? dynamic_cast<W*>(gui->getWidget(prefix + name)) : nullptr;
}

bool gwSectionMain::init()
{
    if (!gwAppWindowInterface::init())
        return false;
    auto* gui = static_cast<GUI::guiController*>(getGuiController());
    if (!gui || !gui->openFromResource("winSection.zui", "zui", nullptr, prefix, true))
        return false;
    toolbox = find<GUI::toolbox>("gToolbox");
    panelPlane = find<GUI::panel>("gPanelPlane");
    labelPlane = find<GUI::label>("gLabelPlane");
    comboPlane = find<GUI::combobox>("gComboboxPlane");
    itemPlaneXZ = find<GUI::item>("gItemPlaneXZ");
    itemPlaneYZ = find<GUI::item>("gItemPlaneYZ");
    itemPlaneXY = find<GUI::item>("gItemPlaneXY");
    panelAlpha = find<GUI::panel>("gPanelAlpha");
    picAlpha = find<GUI::picturebox>("gPicAlpha");
    alphaSlider = find<GUI::slider>("gAlphaSlider");
    checkShowGrid = find<GUI::checkbox>("gShowGrid");
    labelMovePlane = find<GUI::label>("gLabelMovePlane");
    planeSlider = find<GUI::slider>("gPlaneSlider");
    buttonOverBiteOverJet = find<GUI::item>("gShowOverBiteOverJet");
    buttonPlay = find<GUI::item>("gPlay");
    sectionTree = find<GUI::treeview>("gTree");
    buttonAdd = find<GUI::item>("gAdd");
    buttonDel = find<GUI::item>("gDel");
    GUI::widget* separator2 = find<GUI::widget>("gSeparator2");
    if (!toolbox || !comboPlane || !alphaSlider || !checkShowGrid || !planeSlider || !buttonOverBiteOverJet ||
        !buttonPlay || !sectionTree || !buttonAdd || !buttonDel || !separator2)
        return false;
    sectionTree->setColorNormal(CORE::color(255, 255, 255, 255));
    sectionTree->setSelectionMode(GUI::treeview::SELECTION_MODE(0));
    if (!container->showOverBiteOverJet)
    {
        separator2->visible.setValue(false);
        buttonOverBiteOverJet->visible.setValue(false);
    }
    alphaSlider->setValues(sliderValues, 255.0f, 0.0f, 255.0f);
    toolbox->visible.connect(&visible, true);

    auto placeChild = [&](gwAppWindowInterface* page, L::HORIZONTAL_ALIGNMENT side) {
        page->appInterface = appInterface;
        page->setParentHwnd(parentHwnd);
        page->setParentHinstance(parentHinstance);
        if (gui->addWidget(page, static_cast<GUI::window*>(this)) != page)
            return false;
        page->layout.setWidthSizeLayout(L::WSL_HALF, 0.0f, false);
        page->layout.setHeightSizeLayout(L::HSL_FILL, 0.0f, false);
        page->layout.place(side, 0.0f, L::VA_CENTER, 0.0f);
        return true;
    };
    if (!view3D)
    {
        view3D = new gwSection(GUI::widget::getWindow(), trackball, container);
        if (!placeChild(view3D, L::HA_LEFT))
        {
            view3D = nullptr;
            return false;
        }
    }
    if (!view2D)
    {
        view2D = new gwSection2D(GUI::widget::getWindow(), nullptr, container);
        if (!placeChild(view2D, L::HA_RIGHT))
        {
            view2D = nullptr;
            return false;
        }
    }
    handlers.bind<&gwSectionMain::onChangePlane>(comboPlane, SYSTEM::INPUT::EVENT_ITEM_SELECT, this);
    handlers.bind<&gwSectionMain::onMovePlane>(planeSlider, SYSTEM::INPUT::EVENT_VALUE_CHANGE, this);
    handlers.bind<&gwSectionMain::onShowOverBiteOverJet>(buttonOverBiteOverJet,
                                                          SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&gwSectionMain::onPlay>(buttonPlay, SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&gwSectionMain::onAddSection>(buttonAdd, SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, this);
    handlers.bind<&gwSectionMain::onRemoveSection>(buttonDel, SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, this);
    selectPlaneEntry(sectionData::PLANE_YZ, true);
    widgetsEngineInit();
    onNew();
    return true;
}

bool gwSectionMain::widgetsEngineInit()
{
    applicationStateManagerInterface* s = appInterface ? appInterface->stateManager : nullptr;
    if (!s)
        return true;
    addEngine.reset(new SYSTEM::engine<bool>());
    addEngine->addEntry("CURRENT_STATE", &s->currentState);
    addEngine->addEntry("BUSY", &s->busy);
    addEngine->computeDelegate = SYSTEM::makeSharedDelegate<&gwSectionMain::computeEngineAddDelegate>(this);
    buttonAdd->enabled.connect(addEngine.get(), true);
    delEngine.reset(new SYSTEM::engine<bool>());
    delEngine->addEntry("CURRENT_STATE", &s->currentState);
    delEngine->addEntry("BUSY", &s->busy);
    delEngine->addEntry("SECTION_SELECT", &selectedCount);
    delEngine->computeDelegate = SYSTEM::makeSharedDelegate<&gwSectionMain::computeEngineDelDelegate>(this);
    buttonDel->enabled.connect(delEngine.get(), true);
    return true;
}

bool gwSectionMain::inToolAndIdle() const
{
    applicationStateManagerInterface* s = appInterface ? appInterface->stateManager : nullptr;
    return s && !s->busy.cV() && s->currentState.cV() == gwWizardContainerSection::TOOL_STATE;
}

void gwSectionMain::computeEngineAddDelegate()
{
    addEngine->setValue(inToolAndIdle());
}

void gwSectionMain::computeEngineDelDelegate()
{
    delEngine->setValue(inToolAndIdle() && selectedCount.cV() != 0);
}

void gwSectionMain::setBusy(bool busy)
{
    if (applicationStateManagerInterface* s = appInterface ? appInterface->stateManager : nullptr)
        s->setBusy(busy);
}

void gwSectionMain::show()
{
    if (trackball)
        trackball->setRenderingContext(GUI::window::getRenderingContext());
    visible.setValue(true);
    resizeUpdate();
    if (view3D)
        view3D->show();
    if (view2D)
        view2D->show();
    guiToolbox.clear();
    if (toolbox)
        guiToolbox.push_back(toolbox);
    container->refreshGui();
    setGuiLanguage();
    sectionDirty = true;
    if (!sectionTree)
        return;
    // The list is built anew, so that no two entries ever show the same saved section.
    resetList();
    for (sectionData::sectionItem* item : container->data.items)
        addSectionItem(item, false);
}

void gwSectionMain::onNew()
{
    if (alphaSlider)
        alphaSlider->setValues(sliderValues, 255.0f, 0.0f, 255.0f);
    if (planeSlider)
        planeSlider->setValues(sliderValues, 0.0f, -50.0f, 50.0f);
    if (view3D)
        view3D->onNew();
    if (view2D)
        view2D->onNew();
    selectPlaneEntry(sectionData::PLANE_YZ, true);
    sectionDirty = true;
    playClock = NOT_PLAYING;
    if (!sectionTree)
        return;
    resetList();
}

void gwSectionMain::resetList()
{
    sectionTree->clear();
    selectedCount.setValue(0u);
    auto* gui = static_cast<GUI::guiController*>(getGuiController());
    rootItem = gui ? gui->addItem() : nullptr;
    if (!rootItem)
        return;
    rootItem->setItemIcon(GUI::widget::GUI_ICON(7));
    rootItem->setCaptionAutosize(translation(rootTitle), false);
    sectionTree->attachItem(nullptr, rootItem);
    rootItem->setTreeOpen();
}

void gwSectionMain::setGuiLanguage()
{
    if (view3D)
        view3D->setGuiLanguage();
    if (view2D)
        view2D->setGuiLanguage();
    if (!toolbox)
        return;
    toolbox->setCaption(translation(rootTitle), true);
    if (rootItem)
        rootItem->setCaptionAutosize(translation(rootTitle), false);
    if (labelPlane)
        labelPlane->setCaption(translation(410), true);
    checkShowGrid->setCaption(translation(81), true);
    if (labelMovePlane)
        labelMovePlane->setCaption(translation(415), true);
    buttonOverBiteOverJet->setCaption(translation(420), true);
    planeSlider->setToolTip(L"SHIFT + Mouse Wheel");
    panelLook::autosize(toolbox);
}

void gwSectionMain::resizeUpdate()
{
    gwAppWindowInterface::resizeUpdate();
    if (view3D)
        view3D->resizeUpdate();
    if (view2D)
        view2D->resizeUpdate();
}

void gwSectionMain::draw()
{
    advanceSweep();
    if (!sectionDirty)
        return;
    sectionDirty = false;
    updateSection();
}

void gwSectionMain::advanceSweep()
{
    if (playClock >= SWEEP_MS || !planeSlider)
        return;
    setBusy(true);
    SYSTEM::updateContext* timing = mainWindow() ? mainWindow()->getUpdateContext() : nullptr;
    const unsigned frame = timing ? timing->frameElapsedTime.cV() : 0u;
    // The clock stops at the end of the sweep, so the plane ends at +50.
    playClock = std::min(SWEEP_MS, playClock + std::min(frame, SWEEP_MS));
    const float v = float(int(playClock * 100u / SWEEP_MS) - 50);
    if (v != planeSlider->value.cV())
        setPlaneSlider(v);
    refresh();
    if (sectionTree)
        sectionTree->deSelectAll();
    if (playClock >= SWEEP_MS)
        setBusy(false);
}

SYSTEM::winBase* gwSectionMain::mainWindow() const
{
    if (appInterface && appInterface->getWinMainInterface())
        return appInterface->getWinMainInterface();
    // Without one, the engine window the pages are drawn in.
    SYSTEM::winBase* top = GUI::widget::getWindow();
    while (auto* inner = dynamic_cast<GUI::window*>(top))
    {
        if (!inner->GUI::widget::getWindow())
            break;
        top = inner->GUI::widget::getWindow();
    }
    return top;
}

float gwSectionMain::getAlphaValue() const
{
    return alphaSlider ? alphaSlider->value.cV() : 0.0f;
}

bool gwSectionMain::showGrid() const
{
    return checkShowGrid && checkShowGrid->checked.cV();
}

void gwSectionMain::updateSection()
{
    sectionData& data = container->data;
    const MATH::axisAlignedBox3<float> box = container->modelsBox(false);
    const std::size_t count = container->models.size();
    data.outlines3D.resize(count);
    data.outlines2D.resize(count);
    const MATH::point3<float> normal = sectionData::planeNormal(container->planeType);
    const float extent[3] = {box.dimY(), box.dimX(), box.dimZ()};
    const float s = planeSlider ? planeSlider->value.cV() : 0.0f;
    if (container->planeType <= sectionData::PLANE_XY)
        data.plane = MATH::plane3<float>(normal, extent[container->planeType] / 100.0f * s);
    RENDERING::renderingContext* context = GUI::window::getRenderingContext();
    RENDERING::renderer* renderer = context ? context->renderer : nullptr;
    for (std::size_t j = 0; j < count; ++j)
    {
        MESH::EDITING::editMeshNode* outline[2] = {&data.outlines3D[j], &data.outlines2D[j]};
        const CORE::color colours[2] = {CORE::color(0, 0, 0, 255),
                                        j < container->modelColors.size() ? container->modelColors[j]
                                                                         : CORE::color(0, 0, 0, 255)};
        for (int k = 0; k < 2; ++k)
        {
            outline[k]->clear();
            outline[k]->setRender(renderer);
            outline[k]->renderFlags.setValue(SYSTEM::flags<int>(MESH::meshInterface::RENDER_EDGES));
            outline[k]->wireframeColor.setValue(colours[k]);
            outline[k]->getEditMesh().edgeColor() = colours[k];
        }
        std::vector<std::pair<MATH::point3<float>, MATH::point3<float>>> segments;
        // Without models' box there is no plane to cut with.
        if (!box.isNull())
            container->models[j]->getPlaneIntersect(data.plane, segments);
        for (const auto& segment : segments)
            for (MESH::EDITING::editMeshNode* o : outline)
            {
                MESH::editMesh& m = o->getEditMesh();
                const unsigned w = m.vn();
                m.addVertex(segment.first.x, segment.first.y, segment.first.z);
                m.addVertex(segment.second.x, segment.second.y, segment.second.z);
                m.addEdge(w, w + 1);
            }
        for (MESH::EDITING::editMeshNode* o : outline)
        {
            if (o->vn() != 0)
                o->getEditMesh().computeVE(true);
            o->getEditMesh().invalidateAllRenderFlags();
        }
    }
    if (box.isNull())
    {
        data.planePatch3D.clear();
        data.planePatch2D.clear();
    }
    else
        makePlane(box);
    if (view2D)
        view2D->updateMeasure();
}

void gwSectionMain::makePlane(const MATH::axisAlignedBox3<float>& box)
{
    sectionData& data = container->data;
    RENDERING::renderingContext* context = GUI::window::getRenderingContext();
    data.planePatch3D.setRender(context ? context->renderer : nullptr);
    data.planePatch2D.setRender(context ? context->renderer : nullptr);
    MESH::EDITING::editMeshNode::makeMeshPlane(box, data.planePatch3D, data.planePatch2D, data.plane,
                                               container->planeColor.cV());
}

void gwSectionMain::selectPlaneEntry(unsigned int planeType, bool runHandlers)
{
    if (comboPlane)
        comboPlane->setItemSelect(int(planeType), runHandlers);
}

void gwSectionMain::setPlaneSlider(float value)
{
    if (planeSlider)
        planeSlider->value.setValue(value);
}

void gwSectionMain::lookAlongPlane(unsigned int planeType)
{
    if (!view2D)
        return;
    static const int views[3] = {0, 3, 4};
    view2D->setView(CAM_VIEW_MODE(views[std::min(planeType, 2u)]), false);
    if (view2D->trackball)
        view2D->trackball->setRotationType(CAM::ROTATION_NONE, MATH::point3<float>(0.0f, 0.0f, 0.0f));
}

void gwSectionMain::onChangePlane(const inputEvent*)
{
    const int selected = comboPlane ? comboPlane->getItemSelect() : -1;
    if (selected < 0 || selected > int(sectionData::PLANE_XY))
        return;
    container->planeType = unsigned(selected);
    lookAlongPlane(container->planeType);
    if (view2D)
        view2D->overBiteMode.setValue(false);
    setPlaneSlider(0.0f);
    sectionDirty = true;
}

void gwSectionMain::onMovePlane(const inputEvent*)
{
    sectionDirty = true;
}

void gwSectionMain::onMovePlaneWheel(const inputEvent* event)
{
    SYSTEM::INPUT::inputContext* input = GUI::window::getInputContext();
    if (!event || !input || !planeSlider || !input->keys[PLATFORM::VK_SHIFT].cV())
        return;
    setPlaneSlider(planeSlider->value.cV() + event->wheel);
    if (sectionTree)
        sectionTree->deSelectAll();
}

void gwSectionMain::onShowOverBiteOverJet(const inputEvent*)
{
    if (sectionTree)
        sectionTree->deSelectAll();
    if (!view2D)
        return;
    if (view2D->overBiteMode.cV())
    {
        view2D->overBiteMode.setValue(false);
        return;
    }
    selectPlaneEntry(sectionData::PLANE_YZ, false);
    container->planeType = sectionData::PLANE_YZ;
    lookAlongPlane(sectionData::PLANE_YZ);
    view2D->overBiteMode.setValue(true);
    setPlaneSlider(0.0f);
    sectionDirty = true;
}

void gwSectionMain::onPlay(const inputEvent*)
{
    if (sectionTree)
        sectionTree->deSelectAll();
    playClock = 0;
    refresh();
}

void gwSectionMain::onAddSection(const inputEvent*)
{
    auto* item = new sectionData::sectionItem();
    item->caption = translation(newSectionTitle);
    item->planeType = container->planeType;
    if (view2D)
        item->measure = view2D->getCurrentLineDescriptor();
    item->offset = planeSlider ? planeSlider->value.cV() : 0.0f;
    container->data.items.push_back(item);
    addSectionItem(item, true);
}

void gwSectionMain::addSectionItem(sectionData::sectionItem* item, bool select)
{
    auto* gui = static_cast<GUI::guiController*>(getGuiController());
    GUI::item* entry = gui && sectionTree ? gui->addItem() : nullptr;
    if (!entry)
        return;
    handlers.bind<&gwSectionMain::onSectionSelect>(entry, SYSTEM::INPUT::EVENT_ITEM_SELECT, this);
    handlers.bind<&gwSectionMain::onSectionDeSelect>(entry, SYSTEM::INPUT::EVENT_ITEM_DESELECT, this);
    handlers.bind<&gwSectionMain::onSectionCaptionChange>(entry, SYSTEM::INPUT::EVENT_ITEM_RENAME, this);
    entry->setItemIcon("RES_ORTHO_SECTION16");
    entry->setCaptionAutosize(item->caption, false);
    entry->editableCaption.setValue(true);
    entry->userPointer = item;
    sectionTree->attachItem(rootItem, entry);
    sectionTree->deSelectAll();
    if (select)
        sectionTree->setItemSelect(entry);
}

GUI::item* gwSectionMain::singleSelectedEntry() const
{
    if (!sectionTree || sectionTree->getSelectedItems().size() != 1)
        return nullptr;
    GUI::item* entry = sectionTree->getSelectedItems().front();
    return entry == rootItem || !entry->userPointer ? nullptr : entry;
}

void gwSectionMain::onSectionSelect(const inputEvent*)
{
    GUI::item* entry = singleSelectedEntry();
    if (!entry)
        return;
    selectedCount.setValue(selectedCount.cV() + 1);
    const auto* item = static_cast<const sectionData::sectionItem*>(entry->userPointer);
    // A plane type this tool does not know keeps the current plane, orientation and position.
    if (item->planeType <= sectionData::PLANE_XY)
    {
        container->planeType = item->planeType;
        selectPlaneEntry(item->planeType, true);
        setPlaneSlider(item->offset);
    }
    updateSection();
    if (view2D)
        view2D->updateMeasure(item->measure);
    sectionDirty = false;
    refresh();
}

void gwSectionMain::onSectionDeSelect(const inputEvent*)
{
    if (selectedCount.cV() != 0)
        selectedCount.setValue(selectedCount.cV() - 1);
    std::cout << "onSectionDeSelect SectionSelect " << selectedCount.cV() << std::endl;
}

void gwSectionMain::onSectionCaptionChange(const inputEvent* event)
{
    auto* entry = event ? dynamic_cast<GUI::item*>(event->widget) : nullptr;
    if (!entry || !entry->userPointer)
        return;
    if (entry->getCaption().empty())
        entry->setCaptionAutosize(translation(newSectionTitle), false);
    static_cast<sectionData::sectionItem*>(entry->userPointer)->caption = entry->getCaption();
}

void gwSectionMain::onRemoveSection(const inputEvent*)
{
    GUI::item* entry = singleSelectedEntry();
    if (!entry)
        return;
    sectionTree->setItemDeSelect(entry);
    auto* item = static_cast<sectionData::sectionItem*>(entry->userPointer);
    entry->userPointer = nullptr;
    container->data.items.remove(item);
    delete item;
    sectionTree->removeAndDeleteWidget(entry);
    std::cout << "sections left " << container->data.items.size() << std::endl;
}

void gwSectionMain::onAbsKeyUp(const inputEvent* event)
{
    if (!event || event->key != PLATFORM::VK_F1 + 1 || !inToolAndIdle())
        return;
    if (GUI::item* entry = singleSelectedEntry())
        sectionTree->openCaptionChangeWindows(entry);
}
