#include "common/wizard/gwAppWindowInterface.h"

#include "common/frame/applicationInterface.h"
#include "common/frame/winMainInterface.h"
#include "common/wizard/gAxis.h"
#include "engine/gui/picturebox.h"
#include "engine/renderer/cameraState.h"
#include "engine/renderer/geometryStates.h"
#include "engine/renderer/lightingStates.h"
#include "engine/renderer/pickRayNode.h"
#include "engine/renderer/pixelStates.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/textureInstance.h"
#include "engine/renderer/textureStorage.h"
#include "engine/renderer/trackballNode.h"
#include "engine/renderer/transformState.h"
#include "engine/renderer/viewportStates.h"
#include "engine/system/inputContext.h"
#include "engine/system/inputEvent.h"

using namespace RIR;
using namespace RIR::RENDERING::RENDERSTATE;
using RIR::RENDERING::INSTANCING::textureInstance;
using P3 = MATH::point3<float>;
using M4 = MATH::matrix4<float>;

namespace
{

const char* const backgroundId = "RES_DESKTOP_BACKGROUND_IMG";
const int KEY_CONTROL = 17;
const CORE::color NONE(0, 0, 0, 0);

// Root first; each node is connected under the one before it.
const char* const CHAIN[] = {"RENDER_TARGET", "viewport", "customLogoNode", "lighting", "light0", "alpha",
                             "blend", "colorMaterial", "material", "cull", "z", "pointSize", "texture",
                             "cam", "PICK", "TR", "cube"};

} // namespace

gwAppWindowInterface::gwAppWindowInterface(SYSTEM::winBase* parent, CAM::trackballNode* ball, CAM_MODE mode)
    : gWinInterface(parent, ball), camMode(mode)
{
    keyUp = SYSTEM::INPUT::inputEventDelegate::create<&gwAppWindowInterface::onKeyUpEvent>(this, nullptr);
    absKeyUp = SYSTEM::INPUT::inputEventDelegate::create<&gwAppWindowInterface::onAbsKeyUpEvent>(this, nullptr);
}

gwAppWindowInterface::~gwAppWindowInterface()
{
    if (colorListener)
        colorListener->reset();
    if (imageListener)
        imageListener->reset();
    // The gizmo's graph draws on this window: it goes while the window still exists.
    ownedGizmo.reset();
}

bool gwAppWindowInterface::init()
{
    addScreenTargetAndViewport();
    applicationSettingsInterface* settings = appInterface ? appInterface->settings : nullptr;
    if (settings)
    {
        colorListener = SYSTEM::makeSharedDelegate<&gwAppWindowInterface::onUpdateColorBackground>(this);
        settings->COLOR_BK0.registerEventOnChangeValue(colorListener);
        settings->COLOR_BK1.registerEventOnChangeValue(colorListener);
    }
    onUpdateColorBackground();
    if (settings)
    {
        imageListener = SYSTEM::makeSharedDelegate<&gwAppWindowInterface::onUpdateBackgroundImg>(this);
        settings->BackgroundTheme.registerEventOnChangeValue(imageListener);
    }
    onUpdateBackgroundImg();
    buildCamera();
    addModelNodes();
    SG::shellNode* logo = sceneController.addShellNode("customLogoNode");
    if (appInterface)
        logo->target = &appInterface->logoNode;
    for (std::size_t i = 1; i < sizeof CHAIN / sizeof *CHAIN; ++i)
        sceneController.getNode(CHAIN[i])->connect(sceneController.getNode(CHAIN[i - 1]), false);
    sceneController.setRoot("RENDER_TARGET");
    showOnlyClientArea(true);

    if (!widgetsInit())
        return false;
    setUpTrackball();
    registerInputEventCallBack(SYSTEM::INPUT::EVENT_KEY_UP, keyUp);
    registerInputEventCallBack(SYSTEM::INPUT::EVENT_KEY_UP, absKeyUp);
    onNew();
    return true;
}

void gwAppWindowInterface::addModelNodes()
{
    addTextureAndHeadLightNodes();
    addAlphaBlendNodes("alpha", "blend");
    sceneController.addColorMaterialStateNode("colorMaterial")
        ->set(colorMaterialstate::CM_OFF, colorMaterialstate::FM_FRONT_AND_BACK);
    sceneController.addMaterialStateNode("material")->set(NONE, NONE, NONE, NONE, 0.0f, NONE, NONE, NONE, NONE, 0.0f);
    sceneController.addCullStateNode("cull")->set(false, cullstate::FF_CCW);
    sceneController.addPointSizeStateNode("pointSize")->set(1.0f);
    transformState = sceneController.addTransformStateNode("TR");
    // The controller owns what it stores, so "cube" lends the window's own node, whose render hook is
    // the step's.
    sceneNode.renderCallBack = SYSTEM::makeSharedDelegate<&gwAppWindowInterface::onSceneNodeRender>(this);
    sceneController.addShellNode("cube")->target = &sceneNode;
    pickRay = sceneController.addPickRayNode("PICK");
}

void gwAppWindowInterface::addAlphaBlendNodes(const std::string& alpha, const std::string& blend)
{
    sceneController.addAlphaStateNode(alpha)->set(false, alphastate::AF_GEQUAL, 0.2f);
    sceneController.addBlendStateNode(blend)->set(false, blendstate::SB_SRC_ALPHA, blendstate::DB_ONE_MINUS_SRC_ALPHA);
}

void gwAppWindowInterface::buildCamera()
{
    if (trackball)
    {
        sceneController.addShellNode("cam")->target = trackball;
        trackball->registerEventToWinBase(static_cast<GUI::window*>(this));
    }
    else if (camMode != CAM_MODE_TRACKBALL)
        sceneController.addCameraStateNode("cam");
    else
        trackball = sceneController.addTrackballNode("cam");
}

void gwAppWindowInterface::setUpTrackball()
{
    if (!trackball)
        return;
    trackball->reset();
    trackball->rotationCenter.setValue(P3(0, 0, 0));
    trackball->radius.setValue(0.8f);
    trackball->rotateWith(CAM::MOUSE_LEFT);
    trackball->panWith(CAM::MOUSE_RIGHT);
    trackball->minScale.setValue(0.1f);
    trackball->maxScale.setValue(560.0f);
    if (appInterface && appInterface->settings)
        trackball->showManipulator.connect(&appInterface->settings->trackballVisible, true);
    trackball->manipulatorColor.setValue(CORE::color(0, 255, 0, 255));
    setView(CAM_VIEW_LEFT, false);
}

bool gwAppWindowInterface::widgetsInit()
{
    if (!trackball)
        return true;
    ownedGizmo = std::make_unique<gAxis>(static_cast<GUI::window*>(this), static_cast<GUI::window*>(this), trackball);
    axisGizmo = ownedGizmo.get();
    axisGizmo->application = appInterface;
    if (!axisGizmo->init())
        return false;
    RENDERING::renderingContext* context = GUI::window::getRenderingContext();
    if (context)
        axisGizmo->alignTopRight(context->x.cV() + context->width.cV(), context->y.cV() + context->height.cV());
    return true;
}

bool gwAppWindowInterface::update()
{
    sceneController.update();
    if (axisGizmo)
        axisGizmo->update();
    return true;
}

void gwAppWindowInterface::draw()
{
    winInterface::draw();
    if (axisGizmo)
        axisGizmo->draw();
}

void gwAppWindowInterface::show()
{
    if (trackball)
        trackball->setRenderingContext(GUI::window::getRenderingContext());
    visible.setValue(true);
    resizeUpdate();
}

void gwAppWindowInterface::onSceneNodeRender(RENDERING::renderingContext*)
{
    onLastMileRender();
}

void gwAppWindowInterface::onUpdateColorBackground()
{
    if (!colorBackgroundEnabled.cV() || !appInterface || !appInterface->settings)
        return;
    setDesktopColorNormalLevel0(appInterface->settings->COLOR_BK0.cV(), appInterface->settings->COLOR_BK1.cV());
}

void gwAppWindowInterface::onUpdateBackgroundImg()
{
    GUI::picturebox* client = getClientArea();
    RENDERING::renderingContext* context = GUI::window::getRenderingContext();
    if (!backgroundImgEnabled.cV() || !client)
        return;
    textureInstance& texture = client->texture;
    if (context && context->textureStorage && context->textureStorage->isValid(backgroundId))
    {
        texture.connectToResourceStorage(std::string(backgroundId));
        texture.applyMode = textureInstance::AM_BLEND;
        texture.enable = true;
        setDesktopColorNormalLevel1(CORE::color(255, 255, 255, 255));
    }
    else
    {
        texture.disconnectToResourceStorage();
        texture.enable = false;
        setDesktopColorNormalLevel1(NONE);
    }
}

void gwAppWindowInterface::onKeyUpEvent(const SYSTEM::INPUT::inputEvent* event)
{
    onKeyUp(event);
}

void gwAppWindowInterface::onAbsKeyUpEvent(const SYSTEM::INPUT::inputEvent* event)
{
    onAbsKeyUp(event);
}

void gwAppWindowInterface::onKeyUp(const SYSTEM::INPUT::inputEvent* event)
{
    SYSTEM::INPUT::inputContext* input = GUI::window::getInputContext();
    if (!event || !input || !input->keys[KEY_CONTROL].cV())
        return;
    if (event->key == 'Y')
        onRedo(nullptr);
    else if (event->key == 'Z')
        onUndo(nullptr);
}

mainViewControls* gwAppWindowInterface::viewControls()
{
    return dynamic_cast<mainViewControls*>(appInterface ? appInterface->getWinMainInterface() : nullptr);
}

void gwAppWindowInterface::onAbsKeyUp(const SYSTEM::INPUT::inputEvent* event)
{
    SYSTEM::INPUT::inputContext* input = GUI::window::getInputContext();
    if (!event || (input && input->getKeyDownCount() != 0))
        return;
    mainViewControls* main = viewControls();
    if (!main)
        return;
    switch (event->key)
    {
    case 33:
        if (main->getMagnifyOutIsEnabled())
            setMagnify(CAM_MAGNIFY_OUT);
        break;
    case 34:
        if (main->getMagnifyInIsEnabled())
            setMagnify(CAM_MAGNIFY_IN);
        break;
    case 'E':
        main->onChangeRenderFlagsToShowEdge(nullptr);
        break;
    case 'F':
        main->onChangeMeshShadingToFlat(nullptr);
        break;
    case 'O':
        if (main->getParallelProjIsEnabled())
            setProjection(CAM_PROJECTION_PARALLEL);
        main->onChangeProjectionToParallel(nullptr);
        break;
    case 'P':
        if (main->getPerspProjIsEnabled())
            setProjection(CAM_PROJECTION_PERSPECTIVE);
        main->onChangeProjectionToPersp(nullptr);
        break;
    case 'R':
        if (main->getTrackballResetIsEnabled())
            setTrackBallReset();
        break;
    case 'S':
        main->onChangeMeshShadingToSmooth(nullptr);
        break;
    case 'V':
        main->onChangeRenderFlagsToShowPoints(nullptr);
        break;
    default:
        break;
    }
}
