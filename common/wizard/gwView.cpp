#include "common/wizard/gwView.h"

#include "common/frame/applicationInterface.h"
#include "engine/gui/guiController.h"
#include "engine/gui/label.h"
#include "engine/gui/panel.h"
#include "engine/meshnode/editMeshNode.h"
#include "engine/renderer/cameraState.h"
#include "engine/renderer/geometryStates.h"
#include "engine/renderer/lightingStates.h"
#include "engine/renderer/pixelStates.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/textureInstance.h"
#include "engine/renderer/trackballNode.h"
#include "engine/renderer/transformState.h"

using namespace RIR;
using namespace RIR::RENDERING::RENDERSTATE;
using L = GUI::layout;

namespace
{

const float viewSize = 3.0f;
const float viewDistance = 3.0f;

// Root first; each node is connected under the one before it.
const char* const CHAIN[] = {"viewport", "tra0",  "orthoCam",      "lighting0", "z0",    "alpha0",   "blend0",
                             "colorMaterial0", "gquad", "lighting", "light0",   "alpha", "blend",
                             "colorMaterial", "material", "cull", "z", "pointSize", "texture", "cam", "TR",
                             "PICK", "cube"};

// The six views: bottom row left to right, then top row left to right.
const winInterface::CAM_VIEW_MODE VIEWS[6] = {winInterface::CAM_VIEW_RIGHT,  winInterface::CAM_VIEW_FRONT,
                                              winInterface::CAM_VIEW_LEFT,   winInterface::CAM_VIEW_BOTTOM,
                                              winInterface::CAM_VIEW_REAR,   winInterface::CAM_VIEW_TOP};
const std::size_t VIEW_MODEL[6] = {gwView::ALL_MODELS, gwView::ALL_MODELS, gwView::ALL_MODELS, 0,
                                   gwView::ALL_MODELS, 1};
const L::HORIZONTAL_ALIGNMENT COLUMNS[3] = {L::HA_LEFT, L::HA_CENTER, L::HA_RIGHT};

void renderPlaced(winPlugin::modelData* record, RENDERING::renderingContext* context)
{
    record->mesh->setTransformMatrix(record->getTra());
    record->mesh->render(context);
}

} // namespace

// ---------------------------------------------------------------- one fixed view

gwView::gwView(SYSTEM::winBase* parent, std::size_t index)
    : gwAppWindowInterface(parent, nullptr, CAM_MODE_TRACKBALL), modelIndex(index)
{
}

bool gwView::init()
{
    viewportState = addViewportNode();
    sceneController.addTransformStateNode("tra0")->initWorldMatrix(MATH::matrix4<float>::IDENTITY());
    sceneController.addCameraStateNode("orthoCam")->initViewMatrix(MATH::matrix4<float>::IDENTITY());
    sceneController.addLightingStateNode("lighting0")->set(false, false);
    sceneController.addZbufferStateNode("z0")->set(false, zbufferstate::DF_LEQUAL, false, false);
    addAlphaBlendNodes("alpha0", "blend0");
    sceneController.addColorMaterialStateNode("colorMaterial0")
        ->set(colorMaterialstate::CM_AMBIENT_AND_DIFFUSE, colorMaterialstate::FM_FRONT_AND_BACK);
    sceneController.addGeometryNode("gquad");
    cam = sceneController.addCameraStateNode("cam");
    addModelNodes();
    const CORE::color none(0, 0, 0, 0), ambient(50, 50, 50, 50), specular(32, 32, 32, 255);
    static_cast<materialstate*>(sceneController.getNode("material"))
        ->set(none, ambient, CORE::color(220, 220, 220, 255), specular, 1.0f, none, ambient,
              CORE::color(25, 25, 25, 255), specular, 1.0f);
    for (std::size_t i = 1; i < sizeof CHAIN / sizeof *CHAIN; ++i)
        sceneController.getNode(CHAIN[i])->connect(sceneController.getNode(CHAIN[i - 1]), false);
    sceneController.setRoot("viewport");
    showOnlyClientArea(true);
    showButtonMinimized(false);
    showButtonRestore(false);
    setResizable(false);
    setDesktopColorNormal(CORE::color(0, 0, 0, 0));
    return widgetsInit();
}

bool gwView::hasChosenModel() const
{
    return modelHolder && modelHolder->getGroupCount() > 0 && modelIndex < modelHolder->getModelsCount(0);
}

void gwView::draw()
{
    RENDERING::renderingContext* context = GUI::window::getRenderingContext();
    if (cam && context && context->width.cV() > 0 && context->height.cV() > 0)
        cam->initProjectionMatrix(false, 45.0f, float(context->width.cV()) / float(context->height.cV()), 0.01f,
                                  20.0f);
    if (modelHolder)
    {
        winPlugin::box3 box;
        box.setNull();
        if (modelIndex == ALL_MODELS)
            modelHolder->computedBoundingBoxRef(box);
        else if (hasChosenModel())
            box = modelHolder->getModel(modelIndex, 0)->computedBoundingBoxRef(false);
        winPlugin::frameView(transformState, box.getCenter(), box.diag(), viewSize);
    }
    sceneController.render();
}

void gwView::onLastMileRender()
{
    if (!modelHolder || modelHolder->getGroupCount() == 0)
        return;
    RENDERING::renderingContext* context = GUI::window::getRenderingContext();
    for (std::size_t i = 0; i < modelHolder->getAuxModelsCount(0); ++i)
        renderPlaced(modelHolder->getAuxModelData(i, 0), context);
    if (modelIndex == ALL_MODELS)
        for (std::size_t i = 0; i < modelHolder->getModelsCount(0); ++i)
            renderPlaced(modelHolder->getModelData(i, 0), context);
    else if (hasChosenModel())
        renderPlaced(modelHolder->getModelData(modelIndex, 0), context);
}

// ---------------------------------------------------------------- six views

gw6View::gw6View(SYSTEM::winBase* parent, std::uint32_t state)
    : gwAppWindowInterface(parent, nullptr, CAM_MODE_TRACKBALL), winPlugin(1), ownState(state)
{
}

gw6View::~gw6View()
{
    // The views belong to the GUI controller and may outlive this holder.
    for (std::size_t i = 0; i < views.size(); ++i)
        if (!viewAlive[i].expired())
            views[i]->modelHolder = nullptr;
}

bool gw6View::widgetsInit()
{
    GUI::guiController* gui = GUI::window::getGuiController();
    if (!gui)
        return false;
    viewPanel = gui->addPanel(static_cast<GUI::window*>(this));
    if (!viewPanel)
        return false;
    viewPanel->setShadow(GUI::WIDGET_SHADOW(3));
    viewPanel->layout.sizeBy(L::WSL_FILL, 0, L::HSL_FILL, 0);
    viewPanel->layout.place(L::HA_CENTER, 0, L::VA_CENTER, 0);
    for (std::size_t i = 0; i < views.size(); ++i)
    {
        auto* view = new gwView(GUI::widget::getWindow(), VIEW_MODEL[i]);
        view->appInterface = appInterface;
        if (gui->addWidget(gui->getUniqueId(), view) != view)
            return false;
        views[i] = view;
        viewAlive[i] = view->getAliveToken();
        view->connect(viewPanel, true);
        view->modelHolder = this;
        view->setRedirect(this);
        view->layout.setWidthSizeLayout(L::WSL_FILL, -67, true);
        view->layout.setHeightSizeLayout(L::HSL_HALF, 0, false);
        view->layout.place(COLUMNS[i % 3], 0, i < 3 ? L::VA_BOTTOM : L::VA_TOP, 0);
        setViewToCameraState(VIEWS[i], view->cam, viewDistance);
    }
    for (std::size_t i = 0; i < captionLabels.size(); ++i)
    {
        GUI::label* label = gui->addLabel(gui->getUniqueId(), static_cast<GUI::window*>(this));
        if (!label)
            return false;
        label->connect(viewPanel, true);
        label->layout.setWidthSizeLayout(L::WSL_FILL, -67, true);
        label->layout.place(COLUMNS[i], 0, L::VA_CENTER, 0);
        captionLabels[i] = label;
    }
    return widgetsEngineInit();
}

bool gw6View::widgetsEngineInit()
{
    addVisibleState(ownState);
    bindVisibility(static_cast<GUI::window*>(this), appInterface ? appInterface->stateManager : nullptr);
    return true;
}

void gw6View::computeEngineVisibleDelegate(void* computed)
{
    if (computeVisible(computed))
        show();
}

bool gw6View::init()
{
    if (!gwAppWindowInterface::init())
        return false;
    sceneController.getShellNode("customLogoNode")->target = nullptr;
    if (trackball)
    {
        trackball->showManipulator.disconnectFromAllMaster();
        trackball->showManipulator.setValue(false);
    }
    onNew();
    return true;
}

void gw6View::show()
{
    for (std::size_t i = 0; i < captionLabels.size(); ++i)
        if (captionLabels[i])
            captionLabels[i]->setCaptionAutosize(captions[i], true);
    if (trackball)
        trackball->setRenderingContext(GUI::window::getRenderingContext());
    visible.setValue(true);
    resizeUpdate();
    for (gwView* view : views)
        if (view)
            view->show();
}

void gw6View::resizeUpdate()
{
    setPositionX(getPositionX());
    if (viewPanel)
        viewPanel->setPositionX(viewPanel->getPositionX());
    for (gwView* view : views)
        if (view)
            view->setPositionX(view->getPositionX());
}

void gw6View::onNew()
{
    clearModelsData();
    for (std::size_t i = 0; i < captions.size(); ++i)
    {
        captions[i].clear();
        if (captionLabels[i])
            captionLabels[i]->setCaptionAutosize(captions[i], true);
    }
}
