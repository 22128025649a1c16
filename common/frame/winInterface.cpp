#include "common/frame/winInterface.h"

#include "common/frame/applicationInterface.h"
#include "common/frame/programFolder.h"
#include "common/frame/winMainInterface.h"
#include "engine/renderer/lightingStates.h"
#include "engine/renderer/renderTargetInstance.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/textureInstance.h"
#include "engine/renderer/textureStorage.h"
#include "engine/renderer/trackballNode.h"
#include "engine/renderer/viewportStates.h"
#include "engine/system/inputEvent.h"

#include <cmath>

using namespace RIR;
using MATH::point3;

namespace
{

const char* const backgroundId = "RES_DESKTOP_BACKGROUND_IMG";
const float presetDistance = 3.0f;
const float presetScale = 5.0f;

struct preset
{
    point3<float> eye;
    point3<float> up;
};

// Unit eye directions and up vectors of the six views, in their order.
const preset presets[6] = {
    {{0, 1, 0}, {0, 0, -1}}, {{0, -1, 0}, {0, 0, 1}}, {{1, 0, 0}, {0, 1, 0}},
    {{-1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}},
};

bool isPreset(int view)
{
    return view >= 0 && view < 6;
}

MATH::matrix4<float> presetView(int view, float distance)
{
    const preset& p = presets[view];
    return MATH::matrix4<float>().getLookAtLH(p.eye * distance, point3<float>(0, 0, 0), p.up);
}

} // namespace

winInterface::winInterface(SYSTEM::winBase* window, CAM::trackballNode* ball)
    : trackball(ball), sceneController(window)
{
}

winInterface::winInterface() : sceneController(nullptr) {}

winInterface::~winInterface()
{
    if (themeListener)
        themeListener->reset();
    guiToolbox.clear();
    guiToolbox.shrink_to_fit();
}

bool winInterface::init()
{
    if (appInterface && appInterface->settings && !themeListener)
    {
        themeListener = SYSTEM::makeSharedDelegate<&winInterface::onUpdateBackgroundTheme>(this);
        appInterface->settings->BackgroundTheme.registerEventOnChangeValue(themeListener);
    }
    onUpdateBackgroundTheme();
    return true;
}

bool winInterface::update()
{
    sceneController.update();
    return true;
}

void winInterface::draw()
{
    setProjection(getProjection());
    sceneController.render();
}

void winInterface::show(float, float, float, float, float, float)
{
    show();
}

winInterface::CAM_PROJECTION_MODE winInterface::getProjection() const
{
    return trackball && trackball->isInitProjectionPerspective() ? CAM_PROJECTION_PERSPECTIVE
                                                                 : CAM_PROJECTION_PARALLEL;
}

void winInterface::setViewToCameraState(CAM_VIEW_MODE view, RENDERING::cameraState* camera, float distance)
{
    if (camera && isPreset(view))
        camera->initViewMatrix(presetView(view, distance));
}

void winInterface::setView(CAM_VIEW_MODE view, bool constrain)
{
    if (!trackball)
        return;
    trackball->reset();
    trackball->resetTranslationVector();
    setViewToCameraState(view, trackball, presetDistance);
    trackball->rotationCenter.setValue(point3<float>(0, 0, 0));
    trackball->setScaleFactor(presetScale);
    if (constrain && isPreset(view))
        trackball->setRotationType(CAM::ROTATION_AXIS, presets[view].eye * presetDistance);
    else
        trackball->setRotationType(CAM::ROTATION_FREE, point3<float>(0, 0, 0));
}

void winInterface::setMagnify(CAM_MAGNIFY_MODE mode)
{
    setMagnify(mode == CAM_MAGNIFY_IN ? -0.1f : 0.1f);
}

void winInterface::setMagnify(float amount)
{
    if (trackball)
        trackball->magnify(amount);
}

void winInterface::setTrackBallReset()
{
    if (!trackball)
        return;
    const CAM::TRACKBALL_ROTATION_TYPE type = trackball->getRotationType();
    const point3<float> axis = trackball->getRotationAxis();
    trackball->reset();
    trackball->resetTranslationVector();
    trackball->rotationCenter.setValue(point3<float>(0, 0, 0));
    if (type != CAM::ROTATION_FREE)
        trackball->setRotationType(type, axis);
    trackball->setScaleFactor(presetScale);
}

int winInterface::eventValue(const SYSTEM::INPUT::inputEvent* event)
{
    if (!event || !event->widget)
        return -1;
    const float v = event->widget->value.cV();
    if (!std::isfinite(v) || v <= -2147483648.0f || v >= 2147483647.0f)
        return -1;
    return static_cast<int>(v);
}

void winInterface::onChangeView(const SYSTEM::INPUT::inputEvent* event)
{
    setView(static_cast<CAM_VIEW_MODE>(eventValue(event)), false);
}

void winInterface::onChangeViewConstrain(const SYSTEM::INPUT::inputEvent* event)
{
    setView(static_cast<CAM_VIEW_MODE>(eventValue(event)), true);
}

void winInterface::onChangeProjection(const SYSTEM::INPUT::inputEvent* event)
{
    setProjection(static_cast<CAM_PROJECTION_MODE>(eventValue(event)));
}

void winInterface::onChangeMagnify(const SYSTEM::INPUT::inputEvent* event)
{
    setMagnify(static_cast<CAM_MAGNIFY_MODE>(eventValue(event)));
}

void winInterface::onTrackBallReset(const SYSTEM::INPUT::inputEvent*)
{
    setTrackBallReset();
}

void winInterface::initProjection(CAM_PROJECTION_MODE mode, RENDERING::renderingContext* context)
{
    // A minimised window has a 0 x 0 viewport: the projection stays as it was.
    if (!trackball || !context || context->width.cV() <= 0 || context->height.cV() <= 0)
        return;
    const float aspect = static_cast<float>(context->width.cV()) / static_cast<float>(context->height.cV());
    trackball->initProjectionMatrix(mode != CAM_PROJECTION_PARALLEL, 45.0f, aspect, 0.01f, 20.0f);
}

void winInterface::onUpdateBackgroundTheme()
{
    winMainInterface* main = appInterface ? appInterface->getWinMainInterface() : nullptr;
    if (!main || !appInterface->settings || !main->getRenderingContext())
        return;
    const std::string name = appInterface->settings->BackgroundTheme.cV();
    CORE::textureStorage& textures = *main->getRenderingContext()->textureStorage;
    if (textures.isValid(backgroundId))
        textures.erase(backgroundId);
    if (name.empty())
        return;
    std::string path;
    getProgramFolder(path);
    textures.loadTextureFromFile(path + "config/backgroundTheme/" + name, backgroundId, TEXTURE::FILTER(2),
                                 1.0f, CORE::textureStorage::SRS_MEMORY_MANAGEMENT(0), false);
}

gWinInterface::gWinInterface(SYSTEM::winBase* parent, CAM::trackballNode* ball)
    : winInterface(static_cast<SYSTEM::winBase*>(this), ball), GUI::window(parent)
{
}

gWinInterface::~gWinInterface()
{
    // The graph's nodes leave the window's lists while the window still exists.
    sceneController.discard();
}

void gWinInterface::resizeUpdate()
{
    setPositionX(getPositionX());
}

void gWinInterface::setProjection(CAM_PROJECTION_MODE mode)
{
    initProjection(mode, GUI::window::getRenderingContext());
}

void gWinInterface::addScreenTargetAndViewport(bool clearColour)
{
    using RIR::RENDERING::INSTANCING::renderTargetInstance;
    RIR::RENDERING::renderingContext* context = RIR::GUI::window::getRenderingContext();
    renderTargetInstance* target = sceneController.addRenderTargetStateNode("RENDER_TARGET");
    target->set(renderTargetInstance::RT_SCREEN, "", 0, 0, 0, 0, RIR::CORE::color(0, 0, 0, 255), 1.0f, 0, clearColour,
                true, false, true, true);
    addViewportNode();
    if (!context)
        return;
    target->x.connect(&context->x, true);
    target->y.connect(&context->y, true);
    target->width.connect(&context->width, true);
    target->height.connect(&context->height, true);
}

RIR::RENDERING::RENDERSTATE::viewportstate* gWinInterface::addViewportNode()
{
    RIR::RENDERING::renderingContext* context = RIR::GUI::window::getRenderingContext();
    RIR::RENDERING::RENDERSTATE::viewportstate* viewport = sceneController.addViewportStateNode("viewport");
    if (!context)
        return viewport;
    viewport->rectX.connect(&context->x, true);
    viewport->rectY.connect(&context->y, true);
    viewport->rectWidth.connect(&context->width, true);
    viewport->rectHeight.connect(&context->height, true);
    return viewport;
}

void gWinInterface::addTextureAndHeadLightNodes()
{
    using RIR::RENDERING::INSTANCING::textureInstance;
    using RIR::RENDERING::RENDERSTATE::lightstate;
    const applicationSettingsInterface* settings = appInterface ? appInterface->settings : nullptr;
    textureInstance* texture = sceneController.addTextureStateNode("texture");
    texture->enable = false;
    texture->unit = textureInstance::TEXTURE_ACTIVE(0);
    texture->applyMode = textureInstance::AM_MODULATE;
    texture->wrapS = texture->wrapT = textureInstance::WM_CLAMP;
    sceneController.addZbufferStateNode("z");
    sceneController.addLightingStateNode("lighting")->set(true, true);
    lightstate* light = sceneController.addLightStateNode("light0");
    light->set(0, lightstate::LT_DIRECTIONAL, true, settings ? settings->LightAmbient : CORE::color(0, 0, 0, 255),
               settings ? settings->LightDiffuse : CORE::color(255, 255, 255, 255),
               settings ? settings->LightSpecular : CORE::color(0, 0, 0, 255), point3<float>(0, 0, 1),
               point3<float>(0, 1, 0), 0.0f, 180.0f, 1.0f, 0.0f, 0.0f, MATH::matrix4<float>::IDENTITY(),
               MATH::matrix4<float>::IDENTITY(), true);
}
