#include "common/frame/winSettingsPreview.h"

#include "common/frame/applicationInterface.h"
#include "common/frame/programFolder.h"
#include "engine/gui/guiController.h"
#include "engine/gui/picturebox.h"
#include "engine/gui/winMain.h"
#include "engine/renderer/cameraState.h"
#include "engine/renderer/geometryStates.h"
#include "engine/renderer/lightingStates.h"
#include "engine/renderer/pixelStates.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/textureInstance.h"
#include "engine/renderer/textureStorage.h"
#include "engine/renderer/transformState.h"
#include "engine/system/updateContext.h"

using namespace RIR;
using namespace RIR::RENDERING::RENDERSTATE;
using RIR::MESH::POSTPROCESSING::triMesh;
using RIR::RENDERING::INSTANCING::textureInstance;
using P3 = MATH::point3<float>;
using M4 = MATH::matrix4<float>;

namespace
{

const char* const backgroundId = "RES_DESKTOP_BACKGROUND_IMG";
const CORE::color NONE(0, 0, 0, 0);

// Root first; each node is connected under the one before it.
const char* const CHAIN[] = {"RENDER_TARGET", "viewport", "lighting", "light0", "alpha", "blend", "colorMaterial",
                             "material", "cull", "z", "pointSize", "texture", "cam", "TR", "PICK", "cube"};

} // namespace

winSettingsPreview::winSettingsPreview(SYSTEM::winBase* parent) : gWinInterface(parent, nullptr)
{
}

winSettingsPreview::~winSettingsPreview() = default;

bool winSettingsPreview::init()
{
    buildStates();
    for (std::size_t i = 1; i < sizeof CHAIN / sizeof *CHAIN; ++i)
        sceneController.getNode(CHAIN[i])->connect(sceneController.getNode(CHAIN[i - 1]), false);
    sceneController.setRoot("RENDER_TARGET");
    showOnlyClientArea(true);
    camera->initViewMatrix(M4().getLookAtLH(P3(0, 0, 0.85f), P3(0, 0, 0), P3(0, 1, 0)));
    prepare(sphere);
    sphere.makeSphere(64, 64);
    prepare(cylinder);
    cylinder.makeCylinder(64, 64, 0, 1, 0);
    return true;
}

void winSettingsPreview::buildStates()
{
    addScreenTargetAndViewport();
    addTextureAndHeadLightNodes();
    sceneController.addAlphaStateNode("alpha")->set(false, alphastate::AF_GEQUAL, 0.2f);
    sceneController.addBlendStateNode("blend")->set(false, blendstate::SB_SRC_ALPHA,
                                                    blendstate::DB_ONE_MINUS_SRC_ALPHA);
    sceneController.addColorMaterialStateNode("colorMaterial")
        ->set(colorMaterialstate::CM_OFF, colorMaterialstate::FM_FRONT_AND_BACK);
    const CORE::color ambient(50, 50, 50, 50), diffuse(100, 100, 100, 255), specular(32, 32, 32, 255);
    sceneController.addMaterialStateNode("material")
        ->set(NONE, ambient, diffuse, specular, 1.0f, NONE, ambient, diffuse, specular, 1.0f);
    sceneController.addCullStateNode("cull")->set(false, cullstate::FF_CCW);
    sceneController.addPointSizeStateNode("pointSize")->set(1.0f);
    transformState = sceneController.addTransformStateNode("TR");
    camera = sceneController.addCameraStateNode("cam");
    sceneController.addPickRayNode("PICK");
    // The controller owns what it stores, so "cube" lends the window's own node.
    sceneNode.renderCallBack = SYSTEM::makeSharedDelegate<&winSettingsPreview::onLastMileRender>(this);
    sceneController.addShellNode("cube")->target = &sceneNode;
}

void winSettingsPreview::prepare(triMesh& mesh)
{
    RENDERING::renderingContext* context = GUI::window::getRenderingContext();
    mesh.setRender(context ? context->renderer : nullptr);
    SYSTEM::flags<int> flags = mesh.renderFlags.cV();
    flags.setFlag(MESH::meshInterface::RENDER_FACES);
    mesh.renderFlags.setValue(flags);
    mesh.shading.setValue(MESH::meshInterface::SMOOTH_SHADING);
    mesh.colorMaterial.set(colorMaterialstate::CM_OFF, colorMaterialstate::FM_FRONT_AND_BACK);
    mesh.blendState.set(false, blendstate::SB_SRC_ALPHA, blendstate::DB_ONE_MINUS_SRC_ALPHA);
    mesh.cullState.set(false, cullstate::FF_CCW);
}

bool winSettingsPreview::update()
{
    sceneController.update();
    return true;
}

void winSettingsPreview::draw()
{
    RENDERING::renderingContext* context = GUI::window::getRenderingContext();
    const float width = context ? float(context->width.cV()) : 0.0f;
    const float height = context ? float(context->height.cV()) : 0.0f;
    if (camera && width > 0.0f && height > 0.0f)
        camera->initProjectionMatrix(M4().getPerspectiveLHDeg(45.0f, width / height, 0.01f, 20.0f));
    GUI::guiController* gui = GUI::window::getGuiController();
    SYSTEM::winBase* host = gui ? gui->getEngineWindow() : nullptr;
    SYSTEM::updateContext* clock = host ? host->getUpdateContext() : nullptr;
    const float t = clock ? float(clock->updateTotalTime.cV()) : 0.0f;
    rotation.setRotateRad(t / 1000.0f, 0.0f, 0.0f, -1.0f);

    MATH::axisAlignedBox3<float> box;
    box.setNull();
    box.add(sphere.computedBoundingBoxRef(false));
    box.add(cylinder.computedBoundingBoxRef(false));
    const float d = box.diag();
    if (transformState && std::isfinite(d) && d > 0.0f)
    {
        const P3 centre = box.getCenter();
        M4 tilt, shift, scale;
        tilt.setRotateDeg(30.0f, 1.0f, 0.0f, 0.0f);
        shift.setTranslate(-centre.x, -centre.y, -centre.z);
        scale.setScale(-0.6f / d, 0.6f / d, 0.6f / d);
        transformState->initWorldMatrix(rotation * tilt * shift * scale);
    }
    sceneController.render();
    if (host && getWindowShowMode() != SYSTEM::WINDOW_SHOW_HIDDEN)
        host->refresh();
}

void winSettingsPreview::onLastMileRender()
{
    RENDERING::renderingContext* context = GUI::window::getRenderingContext();
    sphere.render(context);
    cylinder.render(context);
}

void winSettingsPreview::updateColor(const CORE::color& background0, const CORE::color& background1,
                                     const materialstate& material)
{
    setDesktopColorNormalLevel0(background0, background1);
    sphere.material.set(material);
    cylinder.material.set(material);
}

void winSettingsPreview::updateBackgroundImg(const std::string& name)
{
    RENDERING::renderingContext* context = GUI::widget::getWindow() ? GUI::widget::getWindow()->getRenderingContext()
                                                                    : nullptr;
    CORE::textureStorage* textures = context ? context->textureStorage.get() : nullptr;
    if (textures && textures->isValid(backgroundId))
        textures->erase(backgroundId);
    bool loaded = false;
    if (textures && !name.empty())
    {
        std::string path;
        getProgramFolder(path);
        loaded = textures->loadTextureFromFile(path + "config/backgroundTheme/" + name, backgroundId,
                                               TEXTURE::FILTER(2), 1.0f, CORE::textureStorage::SRS_MEMORY_MANAGEMENT(0),
                                               false);
    }
    showBackground(loaded);
}

void winSettingsPreview::showBackground(bool shown)
{
    GUI::picturebox* client = getClientArea();
    if (!client)
        return;
    textureInstance& texture = client->texture;
    if (shown)
        texture.connectToResourceStorage(std::string(backgroundId));
    else
        texture.disconnectToResourceStorage();
    texture.applyMode = textureInstance::AM_BLEND;
    texture.enable = shown;
    setDesktopColorNormalLevel1(shown ? CORE::color(255, 255, 255, 255) : NONE);
}
