#include "common/tools/gw123Align.h"

#include "common/frame/applicationInterface.h"
#include "common/frame/applicationStateManagerInterface.h"
#include "common/frame/winMainInterface.h"
#include "common/frame/winPlugin.h"
#include "common/tools/gwWizardContainer123Align.h"
#include "engine/gui/guiController.h"
#include "engine/gui/label.h"
#include "engine/gui/panel.h"
#include "engine/gui/widgetgroup.h"
#include "engine/gui/window.h"
#include "engine/gui/winMain.h"
#include "engine/renderer/pixelStates.h"
#include "engine/renderer/renderer.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/renderStateStack.h"
#include "engine/renderer/sgController.h"
#include "engine/renderer/trackballNode.h"
#include "engine/renderer/transformStack.h"
#include "engine/system/inputContext.h"

#include <string>

using namespace RIR;
using L = GUI::layout;
using MESH::POSTPROCESSING::triMesh;

namespace
{
const unsigned SHIFT_KEY = 16;
const float PREVIEW_SCALE = 5.0f;
// The step's own instruction, shown when the marked points fix no pose.
const unsigned markingHelpText = 423;

void drawIn(RENDERING::renderingContext* context, const MATH::matrix4<float>& world, triMesh& mesh)
{
    RENDERING::transformState state;
    state.initWorldMatrix(world);
    context->transformStack->pushTransformState(state, true);
    mesh.render(context);
    context->transformStack->popTransformState(true);
}
} // namespace

// ---------------------------------------------------------------- the previews

gw123AlignPreview::gw123AlignPreview(SYSTEM::winBase* parent, const std::string& name, unsigned index,
                                     gwWizardContainer123Align* container)
    : gwPreview(parent, name, false, false), previewIndex(index), alignContainer(container)
{
}

gw123AlignPreview::~gw123AlignPreview()
{
    clickHandlers.clear();
}

triMesh* gw123AlignPreview::ownModel() const
{
    if (!alignContainer)
        return nullptr;
    return previewIndex == 0 ? &alignContainer->getFixModel() : &alignContainer->getMovModel();
}

bool gw123AlignPreview::init()
{
    if (!gwPreview::init())
        return false;
    if (trackball)
    {
        trackball->showManipulator.disconnectFromAllMaster();
        trackball->showManipulator.setValue(false);
        trackball->setScaleFactor(PREVIEW_SCALE);
    }
    setTrackBallReset();
    showOnlyClientArea(true);
    showButtonMinimized(false);
    showButtonRestore(false);
    setResizable(false);
    hideToolbar();
    if (toolbar)
        toolbar->visible.setValue(false);
    const CORE::color clear(0, 0, 0, 0);
    setDesktopColorNormal(clear);
    setDesktopColorNormalLevel0(clear);
    setDesktopColorNormalLevel1(clear);

    GUI::guiController* gui = GUI::window::getGuiController();
    if (!gui)
        return false;
    titleLabel = gui->addLabel(gui->getUniqueId(), this);
    if (titleLabel)
    {
        titleLabel->setTextHorizontalAlign(GUI::font::TAH_CENTER);
        titleLabel->layout.setWidthSizeLayout(L::WSL_FILL, 0, true);
        titleLabel->layout.place(L::HA_CENTER, 0, L::VA_TOP, 0);
        titleLabel->setSize(titleLabel->getWidth(), 32.0f);
        titleLabel->setTextColorNormal(CORE::color(255, 255, 255, 255));
        if (appInterface)
            titleLabel->setCaption(appInterface->getTranslation(previewIndex == 0 ? 289 : 290), true);
    }
    CORE::color numberColour = gui->getColor(GUI::WCC_TOOLTIP, 0);
    numberColour.a = 150;
    winMainInterface* main = appInterface ? appInterface->getWinMainInterface() : nullptr;
    RENDERING::renderingContext* mainContext = main ? main->getRenderingContext() : nullptr;
    RENDERING::renderingContext* ownContext = GUI::window::getRenderingContext();
    RENDERING::renderer* sphereRenderer =
        mainContext ? mainContext->renderer : (ownContext ? ownContext->renderer : nullptr);
    for (unsigned slot = 0; slot < alignMarkers::COUNT; ++slot)
    {
        markerRecord& r = records[slot];
        r.numberPanel = gui->addPanel(this);
        r.numberLabel = gui->addLabel(gui->getUniqueId(), this);
        if (!r.numberPanel || !r.numberLabel)
            return false;
        r.numberPanel->setShadow(GUI::WIDGET_SHADOW(2));
        r.numberPanel->setColorNormal(numberColour);
        r.numberPanel->setRedirect(this);
        r.numberLabel->connect(r.numberPanel, true);
        r.numberLabel->setRedirect(this);
        r.numberLabel->setTextHorizontalAlign(GUI::font::TAH_CENTER);
        r.numberLabel->setTextColorNormal(CORE::color(0, 0, 0, 255));
        r.numberLabel->setCaptionAutosize(std::to_wstring(slot + 1), true);
        r.numberLabel->layout.place(L::HA_CENTER, 0, L::VA_CENTER, 0);
        r.numberPanel->setSize(r.numberLabel->getWidth() + 20.0f, r.numberLabel->getHeight() + 10.0f);
        r.numberPanel->visible.setValue(false);
        r.sphere.reset(new triMesh(sphereRenderer));
        r.sphere->renderFlags.setValue(SYSTEM::flags<int>(MESH::meshInterface::RENDER_FACES));
        r.sphere->shading.setValue(1ul);
        r.sphere->makeSphere(16, 16);
        r.sphere->transform(MATH::matrix4<float>().getScale(0.45f, 0.45f, 0.45f));
        if (appInterface && previewIndex == 0)
            appInterface->changeMeshRenderingTo123AlignMov(r.sphere.get());
        else if (appInterface)
            appInterface->changeMeshRenderingTo123AlignFix(r.sphere.get());
    }
    markers.unsetAll();
    clickHandlers.bind<&gw123AlignPreview::onLeftButtonDoubleClick>(this, SYSTEM::INPUT::EVENT_MOUSE_LEFT_DOUBLE_CLICK,
                                                                     this);
    return true;
}

void gw123AlignPreview::setTrackBallReset()
{
    winInterface::setTrackBallReset();
    if (trackball)
        trackball->setScaleFactor(PREVIEW_SCALE);
}

void gw123AlignPreview::onNew()
{
    markers.unsetAll();
}

void gw123AlignPreview::onUndo(const SYSTEM::INPUT::inputEvent* event)
{
    if (alignContainer)
        alignContainer->onUndo(event);
}

void gw123AlignPreview::onRedo(const SYSTEM::INPUT::inputEvent* event)
{
    if (alignContainer)
        alignContainer->onRedo(event);
}

void gw123AlignPreview::draw()
{
    if (alignContainer)
    {
        alignContainer->loadIfNeeded();
        MATH::axisAlignedBox3<float> box;
        box.add(ownModel()->computedBoundingBoxRef(false));
        for (triMesh& m : previewIndex == 0 ? alignContainer->getAuxFixModels() : alignContainer->getAuxMovModels())
            box.add(m.computedBoundingBoxRef(false));
        winPlugin::frameView(transformState, box.getCenter(), box.diag(), 0.5f);
    }
    winInterface::draw();
}

void gw123AlignPreview::onLastMileRender()
{
    RENDERING::renderingContext* context = GUI::window::getRenderingContext();
    if (!context || !alignContainer)
        return;
    renderMarker();
    triMesh* model = ownModel();
    if (appInterface && previewIndex == 0)
        appInterface->changeMeshRenderingTo123AlignFix(model);
    else if (appInterface)
        appInterface->changeMeshRenderingTo123AlignMov(model);
    model->render(context);
    // The pick of this preview goes through the states of this drawing, not the step window's.
    pickViewport = model->getViewportState();
    pickCamera = model->getCameraState();
    pickTransform = model->getTransformState();
    picked = true;
    RENDERING::RENDERSTATE::zbufferstate depth(true, RENDERING::RENDERSTATE::zbufferstate::DF_LEQUAL, false, false);
    context->renderStateStack->pushState(depth.renderStateId(), &depth, true);
    for (triMesh& m : previewIndex == 0 ? alignContainer->getAuxFixModels() : alignContainer->getAuxMovModels())
    {
        if (appInterface && previewIndex == 0)
            appInterface->changeMeshRenderingTo123AlignAuxFix(&m);
        else if (appInterface)
            appInterface->changeMeshRenderingTo123AlignAuxMov(&m);
        m.render(context);
    }
    context->renderStateStack->popState(depth.renderStateId(), true);
}

void gw123AlignPreview::renderMarker()
{
    RENDERING::renderingContext* context = GUI::window::getRenderingContext();
    const MATH::matrix4<float> root = transformState ? transformState->world().cV() : MATH::matrix4<float>();
    for (unsigned slot = 0; slot < alignMarkers::COUNT; ++slot)
    {
        markerRecord& r = records[slot];
        const bool set = markers.isSet(slot);
        if (r.numberPanel)
            r.numberPanel->visible.setValue(set);
        if (!set || !r.sphere || !context)
            continue;
        drawIn(context, MATH::matrix4<float>().getTranslate(markers.position(slot)) * root, *r.sphere);
        MATH::point3<float> at;
        RENDERING::renderer::project(r.sphere->getTransformState(), r.sphere->getCameraState(),
                                     r.sphere->getViewportState(), MATH::point3<float>(0.0f, 0.0f, 0.0f), at);
        if (r.numberPanel)
            r.numberPanel->setPosition(at.x + 5.0f, at.y + 5.0f);
    }
}

bool gw123AlignPreview::pickRayAt(int x, int y, MATH::point3<float>& origin, MATH::point3<float>& direction) const
{
    return picked && RENDERING::renderer::pickRay(x, y, pickViewport, pickCamera, pickTransform, origin, direction);
}

bool gw123AlignPreview::projectToPreview(const MATH::point3<float>& point, MATH::point3<float>& at) const
{
    if (!picked)
        return false;
    RENDERING::renderer::project(pickTransform, pickCamera, pickViewport, point, at);
    return true;
}

void gw123AlignPreview::onLeftButtonDoubleClick(const SYSTEM::INPUT::inputEvent* event)
{
    SYSTEM::INPUT::inputContext* input = getWindow() ? getWindow()->getInputContext() : nullptr;
    if (!event || !alignContainer || !input || !input->keys[SHIFT_KEY].cV() || alignContainer->busyNow())
        return;
    MATH::point3<float> origin, direction, hit;
    if (!pickRayAt(int(event->x), int(event->y), origin, direction))
        return;
    if (!ownModel()->getRayIntersect(MATH::ray3<float>(origin, direction), hit))
        return;
    markAt(hit);
}

void gw123AlignPreview::markAt(const MATH::point3<float>& hit)
{
    unsigned slot = 0;
    if (markers.pick(hit, slot) == alignMarkers::PICK_REMOVED || !alignContainer || !alignContainer->getAlignStep())
        return;
    const gw123Align* step = alignContainer->getAlignStep();
    if (!step->fixPreview || !step->movPreview)
        return;
    MATH::matrix4<float> match = alignContainer->getMatchMatrix();
    const alignMarkers::PAIR_RESULT paired =
        alignMarkers::pair(step->fixPreview->markers, step->movPreview->markers, match);
    if (paired == alignMarkers::PAIR_FITTED)
        alignContainer->setMatchMatrix(match);
    else if (paired == alignMarkers::PAIR_DEGENERATE)
        alignContainer->showInformation(markingHelpText);
}

// ---------------------------------------------------------------- the step window

gw123Align::gw123Align(SYSTEM::winBase* parent, CAM::trackballNode* trackball)
    : gwAppWindowInterface(parent, trackball, CAM_MODE_TRACKBALL)
{
    viewBox.setNull();
}

gw123Align::~gw123Align() = default;

bool gw123Align::busy() const
{
    return alignContainer && alignContainer->busyNow();
}

bool gw123Align::init()
{
    if (!gwAppWindowInterface::init())
        return false;
    if (SG::shellNode* logo = sceneController.getShellNode("customLogoNode"))
        logo->target = nullptr;
    GUI::guiController* gui = GUI::window::getGuiController();
    if (!gui)
        return false;
    previewBand = gui->addPanel(static_cast<GUI::window*>(this));
    if (!previewBand)
        return false;
    previewBand->setShadow(GUI::WIDGET_SHADOW(2));
    previewBand->layout.sizeBy(L::WSL_FILL, 0, L::HSL_HALF, 0);
    previewBand->layout.place(L::HA_CENTER, 0, L::VA_TOP, 0);
    previewBand->setColorNormal(CORE::color(0, 0, 0, 150));
    previewBand->setRedirect(this);
    winMainInterface* main = appInterface ? appInterface->getWinMainInterface() : nullptr;
    SYSTEM::winBase* host = main ? static_cast<SYSTEM::winMain*>(main) : GUI::widget::getWindow();
    for (unsigned i = 0; i < 2; ++i)
    {
        auto* preview = new gw123AlignPreview(host, "Gw123AlignPreview" + std::to_string(i), i, alignContainer);
        preview->appInterface = appInterface;
        if (gui->addWidget(gui->getUniqueId(), preview) != preview)
            return false;
        preview->connect(previewBand, true);
        preview->layout.sizeBy(L::WSL_HALF, 0, L::HSL_FILL, 0);
        preview->layout.place(i == 0 ? L::HA_LEFT : L::HA_RIGHT, 0, L::VA_CENTER, 0);
        (i == 0 ? fixPreview : movPreview) = preview;
    }
    onNew();
    return true;
}

void gw123Align::onNew()
{
    for (gw123AlignPreview* p : {fixPreview, movPreview})
        if (p)
            p->onNew();
}

void gw123Align::onUndo(const SYSTEM::INPUT::inputEvent* event)
{
    if (alignContainer)
        alignContainer->onUndo(event);
}

void gw123Align::onRedo(const SYSTEM::INPUT::inputEvent* event)
{
    if (alignContainer)
        alignContainer->onRedo(event);
}

void gw123Align::show()
{
    const float scale = trackball ? trackball->getScaleFactor().x : 1.0f;
    gwAppWindowInterface::show();
    if (trackball)
    {
        trackball->setScaleFactor(scale);
        trackball->setRotationType(CAM::ROTATION_FREE, MATH::point3<float>(0.0f, 0.0f, 0.0f));
    }
    setTrackBallReset();
    setView(winInterface::CAM_VIEW_MODE(5), false);
    for (gw123AlignPreview* p : {fixPreview, movPreview})
    {
        if (!p)
            continue;
        if (p->trackball)
        {
            p->trackball->setScaleFactor(scale);
            p->trackball->setRotationType(CAM::ROTATION_FREE, MATH::point3<float>(0.0f, 0.0f, 0.0f));
        }
        p->setTrackBallReset();
        if (p->trackball)
        {
            p->trackball->reset();
            p->trackball->setScaleFactor(PREVIEW_SCALE);
        }
    }
    onNew();
}

void gw123Align::draw()
{
    if (alignContainer && !busy())
    {
        alignContainer->loadIfNeeded();
        viewBox.setNull();
        viewBox.add(alignContainer->getMovModel().computedBoundingBoxRef(false));
        for (triMesh& m : alignContainer->getAuxMovModels())
            viewBox.add(m.computedBoundingBoxRef(false));
        if (!viewBox.isNull())
            viewBox.transform(alignContainer->getMatchMatrix());
        viewBox.add(alignContainer->getFixModel().computedBoundingBoxRef(false));
        for (triMesh& m : alignContainer->getAuxFixModels())
            viewBox.add(m.computedBoundingBoxRef(false));
        winPlugin::frameView(transformState, viewBox.getCenter(), viewBox.diag(), 0.5f);
    }
    winInterface::draw();
}

void gw123Align::onLastMileRender()
{
    RENDERING::renderingContext* context = GUI::window::getRenderingContext();
    if (!context || !alignContainer || busy() || !transformState)
        return;
    const MATH::matrix4<float> root = transformState->world().cV();
    const MATH::matrix4<float> moved = alignContainer->getMatchMatrix() * root;
    if (appInterface)
        appInterface->changeMeshRenderingTo123AlignMov(&alignContainer->getMovModel());
    drawIn(context, moved, alignContainer->getMovModel());
    if (appInterface)
        appInterface->changeMeshRenderingTo123AlignAuxFix(&alignContainer->getFixModel());
    alignContainer->getFixModel().render(context);
    for (triMesh& m : alignContainer->getAuxFixModels())
    {
        if (appInterface)
            appInterface->changeMeshRenderingTo123AlignAuxFix(&m);
        m.render(context);
    }
    for (triMesh& m : alignContainer->getAuxMovModels())
    {
        if (appInterface)
            appInterface->changeMeshRenderingTo123AlignAuxMov(&m);
        drawIn(context, moved, m);
    }
}
