#include "common/wizard/gToolboxPlane.h"

#include "common/frame/applicationInterface.h"
#include "common/frame/programFolder.h"
#include "common/frame/winMainInterface.h"
#include "common/wizard/panelLook.h"
#include "engine/geometry/plane3.h"
#include "engine/gui/combobox.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/panel.h"
#include "engine/gui/toolbox.h"
#include "engine/gui/widgetgroup.h"
#include "engine/renderer/lightingStates.h"
#include "engine/renderer/renderStateStack.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/textureInstance.h"
#include "engine/renderer/textureStorage.h"
#include "engine/renderer/transformStack.h"
#include "engine/renderer/transformState.h"
#include "engine/system/pathUtilities.h"
#include "platform/fileSystem.h"

#include <cmath>
#include <cstdio>

using namespace RIR;
using namespace RIR::GUI;
using namespace RIR::RENDERING;
using namespace RIR::RENDERING::RENDERSTATE;

namespace
{

const char* const prefix = "gToolboxPlane_";
const char* const textureIdPrefix = "gToolboxPlane_texture_id_";
const char* const listIcon = "RES_SECTION_PLANE16";

struct boxSetting
{
    const char* prefix;
    float minimum, maximum, step, byDefault;
};

// rotate, scale x, scale z, translate x, y, z
const boxSetting settings[6] = {
    {"gToolboxPlane_rotate_", 1, 360, 10, 0},    {"gToolboxPlane_scale_x_", 10, 200, 10, 100},
    {"gToolboxPlane_scale_z_", 10, 200, 10, 100}, {"gToolboxPlane_trasla_x_", -100, 100, 1, 0},
    {"gToolboxPlane_trasla_y_", -100, 100, 1, 0}, {"gToolboxPlane_trasla_z_", -100, 100, 1, 0},
};

} // namespace

gToolboxPlane::gToolboxPlane()
    : alpha(false, alphastate::AF_GEQUAL, 0.2f), blend(true, blendstate::SB_SRC_ALPHA, blendstate::DB_ONE_MINUS_SRC_ALPHA),
      boxes{&rotate, &scaleX, &scaleZ, &translateX, &translateY, &translateZ}
{
}

gToolboxPlane::~gToolboxPlane()
{
    handlers.clear();
}

bool gToolboxPlane::widgetInit(guiController* gui, applicationInterface* app)
{
    application = app;
    controller = gui;
    if (!gui || !app || !app->stateManager || !gui->openFromResource("gToolboxPlane.zui", "zui", nullptr, prefix, true))
        return false;
    const std::string p = prefix;
    toolbox = gui->getToolbox(p + "gToolboxPlane");
    widgetgroupPlane = gui->getWidgetgroup(p + "gWidgetgroupPlane");
    itemShowPlane = gui->getItem(p + "gItemShowPlane");
    combobox = gui->getCombobox(p + "gCombobox");
    if (!toolbox || !widgetgroupPlane || !itemShowPlane || !combobox)
        return false;
    widgetgroupPlane->getMargin() = MATH::point4<float>(0, 0, 0, 0);
    // The show item and the list side by side, as the group's entries (a descriptor nests them only).
    widgetgroupPlane->addWidget(itemShowPlane);
    widgetgroupPlane->addWidget(combobox);

    for (int i = 0; i < 6; ++i)
    {
        gSetValue& box = *boxes[i];
        const boxSetting& s = settings[i];
        if (!box.widgetInit(s.prefix, gui, app))
            return false;
        box.valueMin.setValue(s.minimum);
        box.valueMax.setValue(s.maximum);
        box.valueStep.setValue(s.step);
        box.valueDefault.setValue(s.byDefault);
        box.setValue(s.byDefault, true);
        box.showSlider(false);
    }
    for (gSetValue* box : boxes)
        toolbox->addWidget(box->panelMain);

    handlers.bind<&gToolboxPlane::onCombo>(combobox, SYSTEM::INPUT::EVENT_ITEM_SELECT, this);
    handlers.bind<&gToolboxPlane::onShowHide>(itemShowPlane, SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, this);
    if (!bindVisibility(toolbox, app->stateManager))
        return false;

    SYSTEM::engine<bool>* idle = app->stateManager->idleEngine;
    itemShowPlane->enabled.connect(idle, true);
    combobox->enabled.connect(idle, true);
    for (gSetValue* box : boxes)
        box->enabled.connect(idle, true);
    return true;
}

void gToolboxPlane::addVisibleState(uint32_t state, guiController* gui, renderingContext* context,
                                    const std::string& folder)
{
    stateBoundPanel::addVisibleState(state);
    std::string path;
    getProgramFolder(path);
    std::string relative = SYSTEM::withForwardSlashes(folder);
    while (!relative.empty() && relative.front() == '/')
        relative.erase(0, 1);
    buildList(state, gui, path + relative, context);
}

void gToolboxPlane::buildList(uint32_t state, guiController*, const std::string& folder, renderingContext* context)
{
    std::vector<std::string> loaded;
    std::vector<PLATFORM::folderEntry> entries;
    const std::string base = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    PLATFORM::findMatching(base + "*.png*", entries);
    for (const PLATFORM::folderEntry& e : entries)
    {
        if (e.isFolder || e.name == "." || e.name == "..")
            continue;
        const bool ok = context && context->textureStorage &&
                        context->textureStorage->loadTextureFromFile(
                            base + e.name, textureIdPrefix + e.name, TEXTURE::FILTER(2), 1.0f,
                            CORE::textureStorage::SRS_MEMORY_MANAGEMENT(0), false);
        std::printf("load %s ... %s\n", e.name.c_str(), ok ? "OK" : "FAIL!!!");
        if (ok)
            loaded.push_back(e.name);
    }
    texturesByState[state] = loaded;
}

item* gToolboxPlane::addItem(guiController* gui, const std::wstring& caption, const std::wstring& userString)
{
    item* made = gui ? gui->addItem() : nullptr;
    if (!made)
        return nullptr;
    made->setCaption(caption, true);
    made->setUserString(userString);
    made->setItemIcon(std::string(listIcon));
    combobox->addItem(made, false);
    return made;
}

void gToolboxPlane::computeEngineVisibleDelegate(void* computed)
{
    computeVisible(computed);
    if (!combobox)
        return;
    combobox->clear();
    addItem(controller, application->getTranslation(558), std::wstring());
    const unsigned long current = application->stateManager->currentState.cV();
    const auto found = current <= UINT32_MAX ? texturesByState.find(static_cast<uint32_t>(current)) : texturesByState.end();
    if (found != texturesByState.end())
        for (const std::string& name : found->second)
        {
            const std::wstring wide(name.begin(), name.end());
            addItem(controller, wide, wide);
        }
    for (int i = 0; i < 6; ++i)
        boxes[i]->setValue(settings[i].byDefault, true);
}

void gToolboxPlane::onCombo(const SYSTEM::INPUT::inputEvent*)
{
    winMainInterface* main = application ? application->getWinMainInterface() : nullptr;
    renderingContext* context = main ? main->getRenderingContext() : nullptr;
    renderer* r = context ? context->renderer : nullptr;
    const int index = combobox ? combobox->getItemSelect() : -1;
    const item* chosen = index >= 0 ? combobox->getItemAtIndex(static_cast<size_t>(index)) : nullptr;
    if (chosen && !chosen->getUserString().empty() && context)
    {
        makePlane(planeBox, planeNormal, r, true);
        std::string name;
        for (wchar_t c : chosen->getUserString())
            name += static_cast<char>(c);
        planeTexture.reset(new INSTANCING::textureInstance(context->textureStorage.get()));
        planeTexture->enable = true;
        planeTexture->applyMode = INSTANCING::textureInstance::AM_REPLACE;
        planeTexture->wrapS = INSTANCING::textureInstance::WM_REPEAT;
        planeTexture->wrapT = INSTANCING::textureInstance::WM_REPEAT;
        planeTexture->connectToResourceStorage(textureIdPrefix + name);
        return;
    }
    makePlane(planeBox, planeNormal, r, false);
    planeTexture.reset();
}

void gToolboxPlane::set(const MATH::axisAlignedBox3<float>& box, const MATH::point3<float>& normal)
{
    planeBox = box;
    planeNormal = normal;
    onCombo(nullptr);
}

void gToolboxPlane::makePlane(const MATH::axisAlignedBox3<float>& box, const MATH::point3<float>& normal, renderer* r,
                              bool texturedPlane)
{
    textured = texturedPlane;
    const MATH::plane3<float> plane(normal, box.getCenter());
    if (!texturedPlane)
    {
        planeNode.setRender(r);
        MESH::EDITING::editMeshNode grid(r);
        MESH::EDITING::editMeshNode::makeMeshPlane(box, planeNode, grid, plane, CORE::color(150, 255, 150, 150));
        return;
    }
    const float half = std::ceil(box.diag() * 0.5f);
    MATH::point3<float> corners[4];
    plane.makeVertex(half, corners);
    MATH::point4<float> homogeneous[4];
    for (int i = 0; i < 4; ++i)
        homogeneous[i] = MATH::point4<float>(corners[i].x, corners[i].y, corners[i].z, 1.0f);
    planeQuad.reset(new MESH::mesh(r, 0x32800));
    planeQuad->makeQuad(homogeneous, nullptr);
}

MATH::matrix4<float> gToolboxPlane::placement(const MATH::matrix4<float>& parent) const
{
    const MATH::matrix4<float> id;
    return id.getRotateDeg(rotate.getValue() + 90.0f, planeNormal) *
           id.getScale(scaleX.getValue() / 100.0f, 1.0f, scaleZ.getValue() / 100.0f) *
           id.getTranslate(translateX.getValue(), translateY.getValue(), translateZ.getValue()) * parent;
}

void gToolboxPlane::render(renderingContext* context, const MATH::matrix4<float>& parent)
{
    if (!context || !itemShowPlane || !itemShowPlane->isSelected())
        return;
    transformState world;
    world.initWorldMatrix(placement(parent));
    context->transformStack->pushTransformState(world, true);
    if (textured && planeQuad && planeTexture)
    {
        lightingstate unlit(false, false);
        renderStateStack& states = *context->renderStateStack;
        states.pushState(unlit.renderStateId(), &unlit, true);
        states.pushState(planeTexture->renderStateId(), planeTexture.get(), true);
        states.pushState(alpha.renderStateId(), &alpha, true);
        states.pushState(blend.renderStateId(), &blend, true);
        planeQuad->render();
        states.popState(alpha.renderStateId(), true);
        states.popState(blend.renderStateId(), true);
        states.popState(planeTexture->renderStateId(), true);
        states.popState(unlit.renderStateId(), true);
    }
    else if (!textured)
        planeNode.render(context);
    context->transformStack->popTransformState(true);
}

void gToolboxPlane::onShowHide(const SYSTEM::INPUT::inputEvent*)
{
    if (!itemShowPlane)
        return;
    if (itemShowPlane->isSelected())
        itemShowPlane->setItemDeSelect();
    else
        itemShowPlane->setItemSelect();
}

void gToolboxPlane::setGuiLanguage(const std::wstring& caption)
{
    if (!toolbox || !application)
        return;
    toolbox->setCaption(caption, true);
    const std::wstring scale = application->getTranslation(559), move = application->getTranslation(560);
    const std::wstring captions[6] = {application->getTranslation(561), scale + L" X", scale + L" Z",
                                      move + L" X", move + L" Y", move + L" Z"};
    for (int i = 0; i < 6; ++i)
    {
        boxes[i]->setCaption(captions[i]);
        boxes[i]->setGuiLanguage();
    }
    itemShowPlane->setCaption(application->getTranslation(387), true);
    panelLook::autosize(toolbox);
}

void gToolboxPlane::onNew()
{
    textured = false;
    planeTexture.reset();
    if (itemShowPlane && itemShowPlane->isSelected())
        itemShowPlane->setItemDeSelect();
    if (!toolbox)
        return;
    toolbox->setShadow(WS_NO_SHADOW);
    toolbox->showButtonMinimized(true);
    toolbox->showCaptionBar(true);
}
