#include "common/wizard/gAxis.h"

#include "common/frame/applicationInterface.h"
#include "engine/gui/guiController.h"
#include "engine/gui/label.h"
#include "engine/postprocessing/triMesh.h"
#include "engine/renderer/cameraState.h"
#include "engine/renderer/geometryStates.h"
#include "engine/renderer/lightingStates.h"
#include "engine/renderer/pixelStates.h"
#include "engine/renderer/renderTargetInstance.h"
#include "engine/renderer/renderer.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/textureInstance.h"
#include "engine/renderer/trackballNode.h"
#include "engine/renderer/transformState.h"
#include "engine/renderer/viewportStates.h"
#include "engine/system/winBase.h"

#include <algorithm>
#include <limits>

using namespace RIR;
using namespace RIR::RENDERING::RENDERSTATE;
using RIR::MESH::POSTPROCESSING::triMesh;
using P3 = MATH::point3<float>;
using M4 = MATH::matrix4<float>;

namespace
{

const char* const MESH_NAMES[6] = {"A0_C0", "A0_CY", "A1_C0", "A1_CY", "A2_C0", "A2_CY"};
const wchar_t* const LABEL_TEXTS[3] = {L"X-Axis", L"Y-Axis", L"Z-Axis"};
const CORE::color LABEL_COLOURS[3] = {CORE::color(255, 0, 0, 255), CORE::color(0, 198, 0, 255),
                                      CORE::color(0, 0, 255, 255)};
const CORE::color GREY(160, 160, 160, 255);

// Unit vector of axis a scaled by s.
P3 along(int a, float s)
{
    P3 p(0, 0, 0);
    (a == 0 ? p.x : a == 1 ? p.y : p.z) = s;
    return p;
}

// Scale (thin, thin, long) with the long side on axis a.
M4 arrowScale(int a, float thin, float length)
{
    const P3 s = along(a, length - thin) + P3(thin, thin, thin);
    return M4().setScale(s.x, s.y, s.z);
}

} // namespace

gAxis::gAxis(SYSTEM::winBase* host, GUI::widget* redirect, CAM::trackballNode* trackball)
    : axisTrackball(trackball), host(host), redirect(redirect), scene(host)
{
}

// The labels belong to the host's GUI controller, which may have destroyed them already; they stop
// following the gizmo when its labelsVisible goes.
gAxis::~gAxis() = default;

bool gAxis::widgetsInit()
{
    return true;
}

bool gAxis::init()
{
    buildStates();
    widgetsInit();
    buildMeshes();
    buildLabels();
    static const char* const CHAIN[] = {"RENDER_TARGET", "viewport", "scaleMat", "TRACK_ROT", "orthoCam",
                                        "z", "lighting", "light0", "alpha", "blend", "cull", "texture",
                                        "colorMaterial"};
    for (std::size_t i = 1; i < sizeof CHAIN / sizeof *CHAIN; ++i)
        scene.getNode(CHAIN[i])->connect(scene.getNode(CHAIN[i - 1]), false);
    for (triMesh* m : axisMeshes)
        m->connect(scene.getNode("colorMaterial"), false);
    followHostSize();
    return scene.setRoot("RENDER_TARGET");
}

void gAxis::buildStates()
{
    RENDERING::INSTANCING::renderTargetInstance* target = scene.addRenderTargetStateNode("RENDER_TARGET");
    target->set(RENDERING::INSTANCING::renderTargetInstance::RT_SCREEN, "", 0, 0, 0, 0,
                CORE::color(255, 255, 255, 255), 1.0f, 0, false, true, false, true, true);
    viewportstate* viewport = scene.addViewportStateNode("viewport");
    target->x.connect(&rectX, true);
    target->y.connect(&rectY, true);
    target->width.connect(&rectWidth, true);
    target->height.connect(&rectHeight, true);
    viewport->rectX.connect(&rectX, true);
    viewport->rectY.connect(&rectY, true);
    viewport->rectWidth.connect(&rectWidth, true);
    viewport->rectHeight.connect(&rectHeight, true);

    scene.addTransformStateNode("scaleMat")->initWorldMatrix(M4().setScale(-0.9f, 0.9f, 0.9f));
    RENDERING::transformState* rotation = scene.addTransformStateNode("TRACK_ROT");
    RENDERING::cameraState* camera = scene.addCameraStateNode("orthoCam");
    camera->initProjectionMatrix(M4().getOrthoLH(-1, 1, -1, 1, -5, 5));
    if (axisTrackball)
    {
        rotation->world().connect(&axisTrackball->rotationMatrix, true);
        camera->view().connect(&axisTrackball->view(), true);
    }
    scene.addZbufferStateNode("z");
    scene.addLightingStateNode("lighting")->set(true, true);
    const applicationSettingsInterface* settings = application ? application->settings : nullptr;
    lightstate* light = scene.addLightStateNode("light0");
    light->set(0, lightstate::LT_DIRECTIONAL, true, settings ? settings->LightAmbient : CORE::color(0, 0, 0, 255),
               settings ? settings->LightDiffuse : CORE::color(255, 255, 255, 255),
               settings ? settings->LightSpecular : CORE::color(0, 0, 0, 255), P3(0, 1, 0), P3(0, 0, 1), 0.0f,
               180.0f, 1.0f, 0.0f, 0.0f, M4::IDENTITY(), M4::IDENTITY(), false);
    light->enable = true;
    scene.addAlphaStateNode("alpha")->set(false, alphastate::AF_GEQUAL, 0.2f);
    scene.addBlendStateNode("blend")->set(false, blendstate::SB_SRC_ALPHA, blendstate::DB_ONE_MINUS_SRC_ALPHA);
    scene.addCullStateNode("cull")->enable.setValue(false);
    RENDERING::INSTANCING::textureInstance* texture = scene.addTextureStateNode("texture");
    texture->enable = false;
    texture->unit = 0;
    texture->applyMode = RENDERING::INSTANCING::textureInstance::AM_MODULATE;
    texture->wrapS = texture->wrapT = RENDERING::INSTANCING::textureInstance::WM_CLAMP;
    scene.addColorMaterialStateNode("colorMaterial")
        ->set(colorMaterialstate::CM_AMBIENT_AND_DIFFUSE, colorMaterialstate::FM_FRONT_AND_BACK);
}

void gAxis::buildMeshes()
{
    RENDERING::renderer* render = host && host->getRenderingContext() ? host->getRenderingContext()->renderer
                                                                      : nullptr;
    for (int i = 0; i < 6; ++i)
    {
        const int a = i / 2;
        const bool cone = i % 2 == 0;
        triMesh* m = new triMesh(render);
        const P3 axis = along(a, 1.0f);
        if (cone)
            m->makeCone(16, axis.x, axis.y, axis.z);
        else
            m->makeCylinder(1, 16, axis.x, axis.y, axis.z);
        const P3 shift = along(a, cone ? 0.6f : 0.25f);
        m->transform((cone ? arrowScale(a, 0.12f, 0.35f) : arrowScale(a, 0.025f, 0.5f)) *
                     M4().setTranslate(shift.x, shift.y, shift.z));
        m->setVertexColor(GREY);
        m->material.set(GREY, GREY, GREY, GREY, 0.0f, GREY, GREY, GREY, GREY, 0.0f);
        m->renderFlags.setValue(SYSTEM::flags<int>(1 | 8));
        m->colorMaterial.set(colorMaterialstate::CM_AMBIENT_AND_DIFFUSE, colorMaterialstate::FM_FRONT_AND_BACK);
        m->computeVertexFaceNormalizedNormals(true);
        axisMeshes[i] = static_cast<triMesh*>(scene.addNode(m, MESH_NAMES[i]));
    }
}

void gAxis::buildLabels()
{
    GUI::guiController* gui = host ? dynamic_cast<GUI::guiController*>(host->getGuiController()) : nullptr;
    if (!gui)
        return;
    for (int i = 0; i < 3; ++i)
    {
        GUI::label* l = gui->addLabel();
        if (!l)
            continue;
        l->setCaptionAutosize(LABEL_TEXTS[i], true);
        l->setTextColorNormal(LABEL_COLOURS[i]);
        l->setRedirect(redirect);
        l->visible.connect(&labelsVisible, true);
        axisLabels[i] = l;
    }
}

void gAxis::alignTopRight(int right, int top)
{
    rectWidth.setValue(SIZE);
    rectHeight.setValue(SIZE);
    rectX.setValue(right - SIZE);
    rectY.setValue(top - SIZE);
}

void gAxis::followHostSize()
{
    RENDERING::renderingContext* context = host ? host->getRenderingContext() : nullptr;
    if (context)
        alignTopRight(context->x.cV() + context->width.cV(), context->y.cV() + context->height.cV());
}

bool gAxis::update()
{
    followHostSize();
    scene.update();
    return true;
}

P3 gAxis::labelCentre(int axis) const
{
    const RENDERING::transformState* rotation = scene.getTransformStateNode("TRACK_ROT");
    const RENDERING::cameraState* camera = scene.getCameraStateNode("orthoCam");
    const viewportstate viewport(rectX.cV(), rectY.cV(), rectWidth.cV(), rectHeight.cV(), false,
                                 viewportstate::VIEWPORT_AS_DEFINED);
    P3 out;
    RENDERING::renderer::project(*rotation, *camera, viewport, along(axis, axis == 0 ? -0.8f : 0.8f), out);
    return P3(out.x + static_cast<float>(rectX.cV()), out.y + static_cast<float>(rectY.cV()), out.z);
}

void gAxis::draw()
{
    if (!labelsVisible.cV())
        return;
    placeLabels();
    scene.render();
}

gAxis::labelRect gAxis::labelArea() const
{
    const RENDERING::renderingContext* context = host ? host->getRenderingContext() : nullptr;
    if (!context)
        return {float(rectX.cV()), float(rectY.cV()), float(rectWidth.cV()), float(rectHeight.cV())};
    return {float(context->x.cV()), float(context->y.cV()), float(context->width.cV()), float(context->height.cV())};
}

void gAxis::placeLabels()
{
    const labelRect area = labelArea();
    std::vector<labelRect> placed;
    for (int i = 0; i < 3; ++i)
    {
        GUI::label* l = axisLabels[i];
        if (!l)
            continue;
        const P3 c = labelCentre(i);
        const labelRect wanted{c.x - 0.5f * l->getWidth(), c.y - 0.5f * l->getHeight(), l->getWidth(), l->getHeight()};
        const labelRect at = nearestFreePlace(wanted, area, placed);
        l->setPosition(at.x, at.y);
        placed.push_back(at);
    }
}

bool gAxis::labelRect::overlaps(const labelRect& o) const
{
    return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height;
}

gAxis::labelRect gAxis::nearestFreePlace(const labelRect& wanted, const labelRect& area,
                                         const std::vector<labelRect>& taken)
{
    // The nearest free place, if any, has each side at the wanted place or a gap beside a taken
    // label's side; clamping into the area (a margin inside its edges) keeps a candidate inside.
    const float gap = 4.0f, margin = 2.0f;
    std::vector<float> xs{wanted.x}, ys{wanted.y};
    for (const labelRect& t : taken)
    {
        xs.insert(xs.end(), {t.x - wanted.width - gap, t.x + t.width + gap});
        ys.insert(ys.end(), {t.y - wanted.height - gap, t.y + t.height + gap});
    }
    const auto clamp = [margin](float v, float lo, float size, float room)
    { return std::max(lo + std::min(margin, 0.5f * (room - size)), std::min(v, lo + room - size - margin)); };
    labelRect best = wanted;
    best.x = clamp(wanted.x, area.x, wanted.width, area.width);
    best.y = clamp(wanted.y, area.y, wanted.height, area.height);
    float bestDistance = std::numeric_limits<float>::max();
    for (float x : xs)
        for (float y : ys)
        {
            labelRect r = wanted;
            r.x = clamp(x, area.x, wanted.width, area.width);
            r.y = clamp(y, area.y, wanted.height, area.height);
            const labelRect spaced{r.x - gap + 0.5f, r.y - gap + 0.5f, r.width + 2 * gap - 1, r.height + 2 * gap - 1};
            if (std::any_of(taken.begin(), taken.end(), [&](const labelRect& t) { return spaced.overlaps(t); }))
                continue;
            const float d = (r.x - wanted.x) * (r.x - wanted.x) + (r.y - wanted.y) * (r.y - wanted.y);
            if (d < bestDistance)
            {
                bestDistance = d;
                best = r;
            }
        }
    return best;
}
