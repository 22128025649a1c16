#include "app/attachments/winAttachmentPreview.h"

#include "common/frame/applicationInterface.h"
#include "common/frame/applicationSettingsInterface.h"
#include "engine/gui/guiController.h"
#include "engine/gui/layout.h"
#include "engine/gui/picturebox.h"
#include "engine/renderer/cameraState.h"
#include "engine/renderer/geometryStates.h"
#include "engine/renderer/lightingStates.h"
#include "engine/renderer/pixelStates.h"
#include "engine/renderer/renderTargetInstance.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/textureInstance.h"
#include "engine/renderer/transformState.h"
#include "engine/system/updateContext.h"

#include <cmath>

using namespace RIR::RENDERING::RENDERSTATE;
using RIR::RENDERING::INSTANCING::renderTargetInstance;
using RIR::RENDERING::INSTANCING::textureInstance;
using P3 = RIR::MATH::point3<float>;
using M4 = RIR::MATH::matrix4<float>;

namespace
{

// From the root that is drawn; each node is connected under the one before it.
const char* const CHAIN[] = {"viewport", "tra0",     "orthoCam", "lighting0", "z0",    "alpha0",
                             "blend0",   "colorMaterial0", "lighting", "light0",   "alpha", "blend",
                             "colorMaterial", "material", "cull",  "z",         "pointSize", "texture",
                             "cam",      "TR",       "PICK",     "cube"};

const float SPIN_STEP = 600.0f;
const float TILT_DEGREES = 30.0f;
const float SHOWN_DIAGONAL = 0.6f;

} // namespace

winAttachmentPreview::winAttachmentPreview(RIR::SYSTEM::winBase* mainWindow)
    : gWinInterface(mainWindow, nullptr), creator(mainWindow)
{
}

winAttachmentPreview::~winAttachmentPreview() = default;

bool winAttachmentPreview::init()
{
    buildStates();
    for (std::size_t i = 1; i < sizeof CHAIN / sizeof *CHAIN; ++i)
        sceneController.getNode(CHAIN[i])->connect(sceneController.getNode(CHAIN[i - 1]), false);
    sceneController.getNode("viewport")->connect(sceneController.getNode("RENDER_TARGET"), false);
    sceneController.setRoot("viewport");
    showOnlyClientArea(true);
    camera->initViewMatrix(M4().getLookAtLH(P3(0, 0, 0.85f), P3(0, 0, 0), P3(0, 1, 0)));
    prepareModel();
    spinning = false;
    RIR::GUI::registerOwnHandler<&winAttachmentPreview::startSpin>(this, RIR::SYSTEM::INPUT::EVENT_MOUSE_MOVE_ENTER,
                                                                    this);
    RIR::GUI::registerOwnHandler<&winAttachmentPreview::startSpin>(this, RIR::SYSTEM::INPUT::EVENT_MOUSE_MOVE, this);
    RIR::GUI::registerOwnHandler<&winAttachmentPreview::stopSpin>(this, RIR::SYSTEM::INPUT::EVENT_MOUSE_MOVE_LEAVE,
                                                                   this);
    return true;
}

void winAttachmentPreview::buildStates()
{
    RIR::RENDERING::renderingContext* context = RIR::GUI::window::getRenderingContext();
    renderTargetInstance* target = sceneController.addRenderTargetStateNode("RENDER_TARGET");
    target->set(renderTargetInstance::RT_SCREEN, "", 0, 0, 0, 0, RIR::CORE::color(0, 0, 0, 255), 1.0f, 0, true, true,
                true, true, true);
    if (context)
    {
        target->x.connect(&context->x, true);
        target->y.connect(&context->y, true);
        target->width.connect(&context->width, true);
        target->height.connect(&context->height, true);
    }
    addViewportNode();
    sceneController.addTransformStateNode("tra0")->initWorldMatrix(M4());
    sceneController.addCameraStateNode("orthoCam")->initViewMatrix(M4());
    sceneController.addLightingStateNode("lighting0")->set(false, false);
    sceneController.addZbufferStateNode("z0")->set(false, zbufferstate::DF_LEQUAL, false, false);
    for (const char* suffix : {"0", ""})
    {
        sceneController.addAlphaStateNode(std::string("alpha") + suffix)->set(false, alphastate::AF_GEQUAL, 0.2f);
        sceneController.addBlendStateNode(std::string("blend") + suffix)
            ->set(false, blendstate::SB_SRC_ALPHA, blendstate::DB_ONE_MINUS_SRC_ALPHA);
    }
    sceneController.addColorMaterialStateNode("colorMaterial0")
        ->set(colorMaterialstate::CM_AMBIENT_AND_DIFFUSE, colorMaterialstate::FM_FRONT_AND_BACK);
    // "texture", "z", "lighting" and "light0" (light 0 in the settings' colours, towards +z).
    addTextureAndHeadLightNodes();
    sceneController.addColorMaterialStateNode("colorMaterial")
        ->set(colorMaterialstate::CM_OFF, colorMaterialstate::FM_FRONT_AND_BACK);
    const RIR::CORE::color ambient(0, 0, 0, 0), diffuse(50, 50, 50, 50), specular(100, 100, 100, 255),
        emissive(32, 32, 32, 255);
    sceneController.addMaterialStateNode("material")
        ->set(emissive, ambient, diffuse, specular, 1.0f, emissive, ambient, diffuse, specular, 1.0f);
    sceneController.addCullStateNode("cull")->set(false, cullstate::FF_CCW);
    sceneController.addPointSizeStateNode("pointSize")->set(1.0f);
    camera = sceneController.addCameraStateNode("cam");
    modelTransform = sceneController.addTransformStateNode("TR");
    transformState = modelTransform;
    sceneController.addPickRayNode("PICK");
    // The controller owns what it stores, so "cube" lends the window's own node.
    sceneNode.renderCallBack = RIR::SYSTEM::makeSharedDelegate<&winAttachmentPreview::onLastMileRender>(this);
    sceneController.addShellNode("cube")->target = &sceneNode;
}

void winAttachmentPreview::prepareModel()
{
    RIR::RENDERING::renderingContext* context = RIR::GUI::window::getRenderingContext();
    model.setRender(context ? context->renderer : nullptr);
    model.colorMaterial.set(colorMaterialstate::CM_OFF, colorMaterialstate::FM_FRONT_AND_BACK);
    model.blendState.set(false, blendstate::SB_SRC_ALPHA, blendstate::DB_ONE_MINUS_SRC_ALPHA);
    model.cullState.set(false, cullstate::FF_CCW);
    model.renderFlags.setValue(RIR::SYSTEM::flags<int>(RIR::MESH::meshInterface::RENDER_FACES));
    model.setSurfaceDisplayMode(0);
}

bool winAttachmentPreview::update()
{
    sceneController.update();
    RIR::SYSTEM::updateContext* clock = creator ? creator->getUpdateContext() : nullptr;
    if (spinning && clock)
        spinTime += float(clock->frameElapsedTime.cV());
    return true;
}

bool winAttachmentPreview::liesWithin(float top, float height, float columnTop, float columnHeight)
{
    return top >= columnTop && top + height <= columnTop + columnHeight;
}

M4 winAttachmentPreview::spinRotation(float time)
{
    return M4().setRotateRad(time / SPIN_STEP, 0.0f, 1.0f, 0.0f);
}

M4 winAttachmentPreview::modelMatrix(const RIR::MATH::axisAlignedBox3<float>& box, float time)
{
    RIR::MATH::axisAlignedBox3<float> fresh;
    fresh.setNull();
    fresh.add(box);
    const float d = fresh.diag();
    if (!std::isfinite(d) || d <= 0.0f)
        return M4();
    const P3 c = fresh.getCenter();
    return spinRotation(time) * M4().getRotateDeg(TILT_DEGREES, 1.0f, 0.0f, 0.0f) * M4().getTranslate(-c.x, -c.y, -c.z) *
           M4().getScale(-SHOWN_DIAGONAL / d, SHOWN_DIAGONAL / d, SHOWN_DIAGONAL / d);
}

void winAttachmentPreview::draw()
{
    if (toolColumn)
    {
        const P3 column = toolColumn->getAbsolutePos();
        const P3 own = getAbsolutePos();
        if (!liesWithin(own.y, getHeight(), column.y, toolColumn->getHeight()))
            return;
    }
    if (spinning && creator)
        creator->refresh();
    RIR::RENDERING::renderingContext* context = RIR::GUI::window::getRenderingContext();
    const float width = context ? float(context->width.cV()) : 0.0f;
    const float height = context ? float(context->height.cV()) : 0.0f;
    if (camera && width > 0.0f && height > 0.0f)
        camera->initProjectionMatrix(M4().getProjectionMatrix(true, 45.0f, width / height, 0.01f, 20.0f));
    spin = spinRotation(spinTime);
    if (modelTransform)
        modelTransform->initWorldMatrix(modelMatrix(model.computedBoundingBoxRef(false), spinTime));
    sceneController.render();
}

void winAttachmentPreview::onLastMileRender()
{
    if (model.fn() == 0)
        return;
    RIR::RENDERING::renderingContext* context = RIR::GUI::window::getRenderingContext();
    if (appInterface)
        appInterface->changeMeshRenderingToAttachment(&model);
    model.render(context);
}

void winAttachmentPreview::startSpin(const RIR::SYSTEM::INPUT::inputEvent*)
{
    spinning = true;
}

void winAttachmentPreview::stopSpin(const RIR::SYSTEM::INPUT::inputEvent*)
{
    spinning = false;
}

winAttachmentPreview* addAttachmentPreview(RIR::GUI::guiController* gui, RIR::SYSTEM::winBase* mainWindow,
                                           applicationInterface* app, RIR::GUI::picturebox* holder)
{
    if (!gui || !holder)
        return nullptr;
    auto* made = new winAttachmentPreview(mainWindow);
    made->appInterface = app;
    // The controller owns the preview from here on and destroys it when its init fails.
    if (!gui->addWidget(made))
        return nullptr;
    made->connect(holder, true);
    made->layout.setWidthSizeLayout(RIR::GUI::layout::WSL_FILL, 0.0f, false);
    made->layout.setHeightSizeLayout(RIR::GUI::layout::HSL_FILL, 0.0f, false);
    made->layout.place(RIR::GUI::layout::HA_CENTER, 0.0f, RIR::GUI::layout::VA_CENTER, 0.0f);
    return made;
}
