#include "common/wizard/gwPreview.h"

#include "common/frame/applicationInterface.h"
#include "common/frame/winPlugin.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/separator.h"
#include "engine/gui/widgetgroup.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/trackballNode.h"
#include "engine/renderer/transformState.h"
#include "engine/system/inputEvent.h"

#include <algorithm>

using namespace RIR;
using SYSTEM::INPUT::inputEvent;
using P3 = MATH::point3<float>;

namespace
{

const float presetDistance = 3.0f;
const float presetScale = 5.0f;
const CORE::color DIM_TOOLBAR(0, 0, 0, 25);

enum ITEM_INDEX : std::size_t
{
    MAGNIFY_IN,
    MAGNIFY_OUT,
    TRACKBALL_HIDE_SHOW,
    TRACKBALL_RESET,
    PARALLEL_PROJ,
    PERSP_PROJ,
    SHADING_SMOOTH,
    SHADING_FLAT,
    SHOW_FACES,
    SHOW_EDGE,
    SHOW_POINTS,
};

// The preview's own keys, each gated by its toolbar item.
struct keyRow
{
    int key;
    std::size_t item;
    void (*act)(gwPreview&);
};

const keyRow KEYS[] = {
    {33, MAGNIFY_OUT, [](gwPreview& p) { p.setMagnify(winInterface::CAM_MAGNIFY_OUT); }},
    {34, MAGNIFY_IN, [](gwPreview& p) { p.setMagnify(winInterface::CAM_MAGNIFY_IN); }},
    {'E', SHOW_EDGE, [](gwPreview& p) { p.setMeshRenderFlags(RIR::MESH::meshInterface::RENDER_EDGES); }},
    {'F', SHADING_FLAT, [](gwPreview& p) { p.setMeshShading(RIR::MESH::meshInterface::FLAT_SHADING); }},
    {'O', PARALLEL_PROJ, [](gwPreview& p) { p.setProjection(winInterface::CAM_PROJECTION_PARALLEL); }},
    {'P', PERSP_PROJ, [](gwPreview& p) { p.setProjection(winInterface::CAM_PROJECTION_PERSPECTIVE); }},
    {'R', TRACKBALL_RESET, [](gwPreview& p) { p.setTrackBallReset(); }},
    {'S', SHADING_SMOOTH, [](gwPreview& p) { p.setMeshShading(RIR::MESH::meshInterface::SMOOTH_SHADING); }},
    {'V', SHOW_POINTS, [](gwPreview& p) { p.setMeshRenderFlags(RIR::MESH::meshInterface::RENDER_POINTS); }},
};

} // namespace

struct gwPreview::itemRow
{
    const char* id;
    float value;
    void (gwPreview::*click)(const inputEvent*);
    unsigned tooltip;
};

const gwPreview::itemRow gwPreview::ITEMS[ITEM_COUNT] = {
    {"gwPreviewMagnifyIn", 0, &gwPreview::onChangeMagnify, 29},
    {"gwPreviewMagnifyOut", 1, &gwPreview::onChangeMagnify, 30},
    {"gwPreviewTrackballHideShow", 0, &gwPreview::onTrackBallShowHide, 32},
    {"gwPreviewTrackballReset", 0, &gwPreview::onTrackBallReset, 31},
    {"gwPreviewParallelProj", 0, &gwPreview::onChangeProjection, 22},
    {"gwPreviewPerspProj", 1, &gwPreview::onChangeProjection, 23},
    {"gwPreviewMeshShadingSmooth", 1, &gwPreview::onChangeMeshShading, 25},
    {"gwPreviewMeshShadingFlat", 0, &gwPreview::onChangeMeshShading, 24},
    {"gwPreviewRenderFlagsShowFaces", 0, &gwPreview::onChangeMeshRenderFlags, 26},
    {"gwPreviewRenderFlagsShowEdge", 1, &gwPreview::onChangeMeshRenderFlags, 27},
    {"gwPreviewRenderFlagsShowPoints", 2, &gwPreview::onChangeMeshRenderFlags, 28},
};

const char* const gwPreview::SEPARATORS[SEPARATOR_COUNT] = {"gwPreviewseparator11", "gwPreviewseparator12",
                                                            "gwPreviewseparator16", "gwPreviewseparator22"};

gwPreview::gwPreview(SYSTEM::winBase* parent, const std::string& name, bool showBackground, bool fromViewport)
    : gwAppWindowInterface(parent, nullptr, CAM_MODE_TRACKBALL), prefix(name), showBackgroundImage(showBackground),
      viewportRoot(fromViewport)
{
}

gwPreview::~gwPreview()
{
    handlers.clear();
    vModelsFilename.clear();
    models.clear();
}

// ---------------------------------------------------------------- set-up

bool gwPreview::init()
{
    if (!gwAppWindowInterface::init())
        return false;
    if (!showBackgroundImage)
    {
        backgroundImgEnabled.setValue(false);
        setDesktopColorNormalLevel1(CORE::color(0, 0, 0, 0));
    }
    if (viewportRoot)
        sceneController.setRoot("viewport");
    showOnlyClientArea(true);
    sceneController.getShellNode("customLogoNode")->target = nullptr;
    setView(CAM_VIEW_LEFT);
    setProjection(CAM_PROJECTION_PARALLEL);
    onCommandWidgetGroupMouseMoveLeave(nullptr);
    return true;
}

bool gwPreview::widgetsInit()
{
    GUI::guiController* gui = GUI::window::getGuiController();
    if (!gui || !gui->openFromResource("winPreview.zui", "zui", this, prefix, true))
        return false;
    toolbar = gui->getWidgetgroup(prefix + "gwPreviewToolbar");
    for (std::size_t i = 0; i < ITEM_COUNT; ++i)
        items[i] = gui->getItem(prefix + ITEMS[i].id);
    for (std::size_t i = 0; i < SEPARATOR_COUNT; ++i)
        separators[i] = gui->getSeparator(prefix + SEPARATORS[i]);
    if (!toolbar || std::count(items.begin(), items.end(), nullptr) != 0 ||
        std::count(separators.begin(), separators.end(), nullptr) != 0)
    {
        toolbar = nullptr;
        return false;
    }
    toolbar->gradient.setValue(45);
    toolbar->setColorNormal(DIM_TOOLBAR);
    for (GUI::item* i : items)
        i->setRedirect(toolbar);
    for (GUI::separator* s : separators)
        s->setRedirect(toolbar);
    handlers.bind<&gwPreview::onCommandWidgetGroupMouseMoveEnter>(toolbar, SYSTEM::INPUT::EVENT_MOUSE_MOVE_ENTER, this);
    handlers.bind<&gwPreview::onCommandWidgetGroupMouseMoveLeave>(toolbar, SYSTEM::INPUT::EVENT_MOUSE_MOVE_LEAVE, this);
    for (std::size_t i = 0; i < ITEM_COUNT; ++i)
    {
        items[i]->value.setValue(ITEMS[i].value);
        handlers.bind<&gwPreview::onItemClick>(items[i], SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, this);
    }
    onCommandWidgetGroupMouseMoveLeave(nullptr);
    setGuiLanguage();
    return true;
}

void gwPreview::setGuiLanguage()
{
    if (!toolbar)
        return;
    for (std::size_t i = 0; i < ITEM_COUNT; ++i)
    {
        items[i]->setToolTip(appInterface ? appInterface->getTranslation(ITEMS[i].tooltip) : std::wstring());
        items[i]->refresh();
    }
    toolbar->setColorNormal(DIM_TOOLBAR);
    toolbar->autosize();
    toolbar->refresh();
    hideToolbar();
}

// ---------------------------------------------------------------- toolbar

void gwPreview::setToolbarAlpha(unsigned char alpha)
{
    if (!toolbar)
        return;
    toolbar->setColorNormal(DIM_TOOLBAR);
    const CORE::color c(255, 255, 255, alpha);
    for (GUI::item* i : items)
        i->setIconColorNormal(c);
    for (GUI::separator* s : separators)
        s->setColorNormal(c);
}

void gwPreview::onCommandWidgetGroupMouseMoveEnter(const inputEvent*)
{
    setToolbarAlpha(255);
}

void gwPreview::onCommandWidgetGroupMouseMoveLeave(const inputEvent*)
{
    setToolbarAlpha(25);
}

void gwPreview::hideToolbar()
{
    onCommandWidgetGroupMouseMoveLeave(nullptr);
}

void gwPreview::disableToolbar()
{
    if (toolbar)
        toolbar->visible.setValue(false);
}

void gwPreview::onItemClick(const inputEvent* event)
{
    if (!event)
        return;
    const auto found = std::find(items.begin(), items.end(), event->widget);
    if (found == items.end())
        return;
    void (gwPreview::*const click)(const inputEvent*) = ITEMS[found - items.begin()].click;
    (this->*click)(event);
}

void gwPreview::onTrackBallShowHide(const inputEvent*)
{
    if (appInterface && appInterface->settings)
        appInterface->settings->trackballVisible.setValue(!appInterface->settings->trackballVisible.cV());
}

void gwPreview::onChangeMeshShading(const inputEvent* event)
{
    setMeshShading(eventValue(event) == 0 ? meshInterface::FLAT_SHADING : meshInterface::SMOOTH_SHADING);
}

void gwPreview::onChangeMeshRenderFlags(const inputEvent* event)
{
    const int value = eventValue(event);
    setMeshRenderFlags(value == 1   ? meshInterface::RENDER_EDGES
                       : value == 2 ? meshInterface::RENDER_POINTS
                                    : meshInterface::RENDER_FACES);
}

bool gwPreview::itemEnabled(std::size_t index) const
{
    return items[index] && items[index]->enabled.cV();
}

void gwPreview::onKeyUp(const inputEvent* event)
{
    gwAppWindowInterface::onKeyUp(event);
    if (!event)
        return;
    for (const keyRow& row : KEYS)
        if (row.key == event->key && itemEnabled(row.item))
            row.act(*this);
}

// ---------------------------------------------------------------- view and meshes

void gwPreview::setView(CAM_VIEW_MODE view)
{
    if (!trackball)
        return;
    trackball->reset();
    setViewToCameraState(view, trackball, presetDistance);
    trackball->rotationCenter.setValue(P3(0, 0, 0));
    trackball->setScaleFactor(presetScale);
}

void gwPreview::setMeshRenderFlags(meshInterface::RENDER_FLAGS flag)
{
    const int shown = meshInterface::RENDER_FACES | meshInterface::RENDER_EDGES | meshInterface::RENDER_POINTS;
    for (editMeshNode& mesh : models)
    {
        SYSTEM::flags<int> f = mesh.renderFlags.cV();
        f.setFlag(flag, !f.isFlagSet(flag));
        if (f.isNotFlagSet(shown))
            f.setFlag(meshInterface::RENDER_FACES);
        mesh.renderFlags.setValue(f);
    }
}

void gwPreview::setMeshShading(meshInterface::MESH_SHADING shading)
{
    for (editMeshNode& mesh : models)
        mesh.shading.setValue(static_cast<unsigned long>(shading));
}

void gwPreview::setCommonMeshShadingRenderFlags()
{
    for (editMeshNode& mesh : models)
        winPlugin::linkToSettings(&mesh, appInterface);
}

gwPreview::editMeshNode* gwPreview::getModel(std::size_t index)
{
    return index < models.size() ? &models[index] : nullptr;
}

const gwPreview::editMeshNode* gwPreview::getModel(std::size_t index) const
{
    return index < models.size() ? &models[index] : nullptr;
}

void gwPreview::prepareMesh(editMeshNode& mesh)
{
    RENDERING::renderingContext* context = GUI::window::getRenderingContext();
    mesh.setRender(context ? context->renderer : nullptr);
    if (appInterface)
        appInterface->changeMeshRenderingToNormal(&mesh);
    mesh.shading.setValue(static_cast<unsigned long>(meshInterface::SMOOTH_SHADING));
    mesh.renderFlags.setValue(SYSTEM::flags<int>(meshInterface::RENDER_FACES));
}

void gwPreview::clear()
{
    for (editMeshNode& mesh : models)
        mesh.clear();
    models.clear();
    vModelsFilename.clear();
}

void gwPreview::onNew()
{
    clear();
    if (!trackball)
        return;
    trackball->reset();
    trackball->setScaleFactor(presetScale);
}

template <class Reader> bool gwPreview::loadOne(const std::string& path, Reader read)
{
    clear();
    models.resize(1);
    prepareMesh(models[0]);
    if (!read(models[0], path))
        return false;
    vModelsFilename.push_back(path);
    return true;
}

template <class Reader> bool gwPreview::loadList(const std::vector<std::string>* paths, Reader read)
{
    if (!paths)
        return false;
    clear();
    models.resize(paths->size());
    vModelsFilename = *paths;
    for (std::size_t i = 0; i < paths->size(); ++i)
    {
        prepareMesh(models[i]);
        read(models[i], (*paths)[i]);
        if (appInterface)
            appInterface->changeMeshRenderingToNormal(&models[i]);
    }
    return true;
}

namespace
{

bool readStl(RIR::MESH::EDITING::editMeshNode& mesh, const std::string& path)
{
    return mesh.readStlFromFile(path, true, nullptr);
}

bool readPly(RIR::MESH::EDITING::editMeshNode& mesh, const std::string& path)
{
    return mesh.readPlyFromFile(path, nullptr);
}

bool readEm2(RIR::MESH::EDITING::editMeshNode& mesh, const std::string& path)
{
    return mesh.readEm2FromFile(path, nullptr);
}

} // namespace

bool gwPreview::loadStlModel(const std::string& path)
{
    return loadOne(path, readStl);
}

bool gwPreview::loadPlyModel(const std::string& path)
{
    return loadOne(path, readPly);
}

bool gwPreview::loadEModel(const std::string& path)
{
    return loadOne(path, readEm2);
}

bool gwPreview::loadPlyModel(const std::vector<std::string>* paths)
{
    return loadList(paths, readPly);
}

bool gwPreview::loadEModel(const std::vector<std::string>* paths)
{
    return loadList(paths, readEm2);
}

bool gwPreview::loadEditMeshNodeModel(const editMeshNode* node)
{
    if (!node)
        return false;
    clear();
    models.resize(1);
    models[0].clone(node);
    prepareMesh(models[0]);
    vModelsFilename.emplace_back();
    return true;
}

// ---------------------------------------------------------------- drawing

bool gwPreview::busy() const
{
    return appInterface && appInterface->stateManager && appInterface->stateManager->busy.cV();
}

void gwPreview::draw()
{
    if (!busy())
    {
        winPlugin::box3 box;
        box.setNull();
        for (editMeshNode& mesh : models)
            box.add(mesh.computedBoundingBoxRef(false));
        winPlugin::frameView(transformState, box.getCenter(), box.diag(), 0.5f);
    }
    winInterface::draw();
}

void gwPreview::onLastMileRender()
{
    if (busy())
        return;
    if (lastMileDelegate)
    {
        lastMileDelegate->invoke();
        return;
    }
    RENDERING::renderingContext* context = GUI::window::getRenderingContext();
    for (editMeshNode& mesh : models)
        mesh.render(context);
}
