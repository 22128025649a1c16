// Handle sizing and re-placing, drawing and the screen labels of the transform gizmo.
#include "engine/editing/manipulators/globalManipulator.h"

#include "engine/gui/guiController.h"
#include "engine/gui/label.h"
#include "engine/renderer/renderStateStack.h"
#include "engine/renderer/renderer.h"
#include "engine/renderer/renderingContext.h"
#include "engine/system/textEncoding.h"
#include "engine/system/winBase.h"

#include <cmath>

namespace RIR
{
namespace MESH
{
namespace EDITING
{
namespace MANIPULATOR
{

namespace
{

using P3 = MATH::point3<float>;
const unsigned TREE_LEAF = 40;

// Both meshes moved so that their barycentre is at the origin.
void centreOnOrigin(editMesh& m)
{
    P3 b;
    m.getBarycenter(b);
    m.translate(-b);
}

} // namespace

void globalManipulator::onProportionalDisplayScaleFactorValueChangeScale()
{
    cornerBaseSize = scaleArrowBaseSize = translationArrowBaseSize = circleBaseSize = 1.0f;
    if (proportionalDisplay.cV())
    {
        const float half = 0.5f * getShapeMaxDim();
        cornerBaseSize *= half;
        scaleArrowBaseSize *= half;
        translationArrowBaseSize *= half;
        circleBaseSize *= half;
        cornerBaseSize *= cornerDisplayScaleFactor.cV();
        scaleArrowBaseSize *= scaleArrowDisplayScaleFactor.cV();
        translationArrowBaseSize *= translationArrowDisplayScaleFactor.cV();
        circleBaseSize *= circleDisplayScaleFactor.cV();
    }
    cornerSphereSize = cornerSphereSizeFactor.cV() * cornerBaseSize;
    for (int i = 0; i < 4; ++i)
    {
        const float s = scaleArrowSizeFactors[i].cV() * scaleArrowBaseSize;
        const float t = translationArrowSizeFactors[i].cV() * translationArrowBaseSize;
        // Pushed only when changed: every linked arrow rebuilds on a notification.
        if (s != scaleArrowSizes[i])
            scaleArrowSizeFields[i].setValue(scaleArrowSizes[i] = s);
        if (t != translationArrowSizes[i])
            translationArrowSizeFields[i].setValue(translationArrowSizes[i] = t);
    }
    circleRadius = circleRadiusFactor.cV() * circleBaseSize;
    circleThickness = circleThicknessFactor.cV() * circleBaseSize;
}

void globalManipulator::recentre(manipulatorSphere& sphere, const P3& p)
{
    for (editMesh* m : {sphere.shapeMesh, sphere.auxShapeMesh})
    {
        centreOnOrigin(*m);
        m->translate(p);
        m->computeBBox();
        // The hit tests walk the faces; a query that wants the tree rebuilds it when stale.
        m->clearSpatialIndexing(false);
    }
    sphere.center = p;
}

void globalManipulator::replaceScaleArrows(bool notify)
{
    const std::vector<P3> c = corners();
    if (c.size() < 8)
        return;
    for (std::size_t k = 0; k < scaleArrows.size(); ++k)
    {
        globalManipulatorArrow& a = *scaleArrows[k];
        P3 d = c[a.cornerIndex] - c[scaleArrowNeighbors[k]];
        d.normalize();
        a.geometryDirty = true;
        if (notify)
        {
            a.origin.setValue(c[a.cornerIndex]);
            a.direction.setValue(d * a.directionSign.cV());
        }
        else
        {
            a.origin.V() = c[a.cornerIndex];
            a.direction.V() = d * a.directionSign.cV();
        }
    }
}

void globalManipulator::updateVisualElementsSize()
{
    const P3 m = boxCentre();
    box().setBBoxStale();
    box().computeBBox();
    const std::vector<P3> c = corners();
    for (std::size_t i = 0; i < cornerSpheres.size() && i < c.size(); ++i)
    {
        manipulatorSphere& s = *cornerSpheres[i];
        // A sphere already of this size only moves; a uniform scale keeps the unit normals.
        if (s.size != cornerSphereSize)
            for (editMesh* mesh : {s.shapeMesh, s.auxShapeMesh})
            {
                centreOnOrigin(*mesh);
                mesh->unitize(false);
                mesh->scale(cornerSphereSize);
            }
        recentre(s, c[i]);
        s.size = cornerSphereSize;
    }
    recentre(*centerSphere, m);
    replaceScaleArrows(true);

    P3 X, Y, Z;
    getNormalizedShapeAxes(X, Y, Z);
    const P3 frames[3][3] = {{-Z, Y, X}, {X, -Z, Y}, {X, Y, Z}};
    for (std::size_t i = 0; i < rotationCircles.size(); ++i)
        reshapeRotationCircle(*rotationCircles[i], m, frames[i][0], frames[i][1], frames[i][2], circleRadius,
                              circleThickness);
    updateCirclePlanes();

    box().computeBBox();
    for (std::size_t f = 0; f < translationArrows.size() && f < box().fn(); ++f)
    {
        globalManipulatorArrow& a = *translationArrows[f];
        a.direction.V() = box().fNor(unsigned(f));
        a.origin.V() = m + a.direction.cV() * (circleRadius + circleThickness);
        a.geometryDirty = true;
    }
}

void globalManipulator::updateCirclePlanes()
{
    P3 m = boxCentre(), X, Y, Z;
    box().setBBoxStale();
    box().computeBBox();
    getNormalizedShapeAxes(X, Y, Z);
    circlePlanes.material.frontDiffuse.setValue(circlePlanesColor.cV());
    circlePlanes.material.backDiffuse.setValue(circlePlanesColor.cV());
    makeCirclePlanes(circlePlanes, circleRadius, m, X, Y, Z);
}

void globalManipulator::makeCirclePlanes(editMeshNode& node, float radius, P3& centre, P3& x, P3& y, P3& z)
{
    const P3 spans[3][3] = {{z, y, x}, {x, z, y}, {x, y, z}};
    // The discs the gizmo built itself keep their faces: only the positions are written again (each rim
    // point radius (cos t a + sin t b), the hub the rim's mean, all moved by centre).
    if (&node == &circlePlanes && circlePlanesBuilt && node.getEditMesh().vn() == 3 * 33)
    {
        static const std::vector<P3> unit = []
        {
            editMesh disc;
            disc.makeCircle(P3(1, 0, 0), P3(0, 1, 0), P3(0, 0, 1), 32, 1.0f, true);
            std::vector<P3> rim;
            for (unsigned k = 0; k < 32 && k < disc.vn(); ++k)
                rim.push_back(disc.vPos(k));
            return rim;
        }();
        editMesh& m = node.getEditMesh();
        for (unsigned d = 0; d < 3; ++d)
        {
            P3 sum(0, 0, 0);
            for (unsigned k = 0; k < unit.size(); ++k)
            {
                const P3 p = (spans[d][0] * unit[k].x + spans[d][1] * unit[k].y) * radius;
                sum += p;
                m.vPos(d * 33 + k) = p + centre;
            }
            m.vPos(d * 33 + 32) = sum * (1.0f / 32.0f) + centre;
        }
        m.computeNormalizedNormals();
        m.setBBoxStale();
        m.computeBBox();
        m.invalidateAllRenderFlags();
        node.invalidateRenderData();
        return;
    }
    editMeshNode discs[3];
    for (int d = 0; d < 3; ++d)
        discs[d].getEditMesh().makeCircle(spans[d][0], spans[d][1], spans[d][2], 32, radius, true);
    node.clear();
    node.buildFrom({&discs[0], &discs[1], &discs[2]});
    node.getEditMesh().translate(centre);
    node.getEditMesh().computeBBox();
    node.invalidateRenderData();
    if (&node == &circlePlanes)
        circlePlanesBuilt = true;
}

void globalManipulator::reshapeRotationCircle(manipulatorArc& ring, const P3& centre, const P3& u,
                                              const P3& v, const P3& normal, float ringRadius,
                                              float tubeRadius)
{
    ring.ringRadius = ringRadius;
    ring.tubeRadius = tubeRadius;
    ring.center = centre;
    ring.ringNormal = normal;
    // cos and sin of i 2 pi / 32 and of -j 2 pi / 8.
    static const struct angles
    {
        angles()
        {
            const float twoPi = 2.0f * static_cast<float>(4.0 * std::atan(1.0));
            for (unsigned i = 0; i < 32; ++i)
                ring[i][0] = std::cos(float(i) * twoPi / 32.0f),
                ring[i][1] = std::sin(float(i) * twoPi / 32.0f);
            for (unsigned j = 0; j < 8; ++j)
                tube[j][0] = std::cos(-float(j) * twoPi / 8.0f),
                tube[j][1] = std::sin(-float(j) * twoPi / 8.0f);
        }
        float ring[32][2], tube[8][2];
    } table;
    for (editMesh* m : {ring.ringMesh, ring.auxRingMesh})
    {
        if (m->vn() < 32 * 8)
            continue;
        for (unsigned i = 0; i < 32; ++i)
        {
            const P3 out = u * table.ring[i][0] + v * table.ring[i][1];
            for (unsigned j = 0; j < 8; ++j)
            {
                const float cb = table.tube[j][0], sb = table.tube[j][1];
                m->vPos(i * 8 + j) =
                    centre + out * (ringRadius + tubeRadius * cb) + normal * (tubeRadius * sb);
                // The torus normal depends on the two angles only.
                m->vNor(i * 8 + j) = (out * cb + normal * sb).normalize();
            }
        }
        m->checkMeshState();
        m->computeNormalizedFaceNormals();
        m->invalidateAllRenderFlags();
    }
    ring.ringMesh->setBBoxStale();
    ring.ringMesh->computeBBox();
    ring.box.center = centre;
    for (int i = 0; i < 3; ++i)
        ring.box.extent[i] = ringRadius;
    ring.box.axis[0] = u;
    ring.box.axis[1] = v;
    ring.box.axis[2] = normal;
}

void globalManipulator::render(RENDERING::renderingContext* context)
{
    if (!context || !context->renderer)
        return;
    const RENDERING::renderer* r = context->renderer;
    currentTransformState = r->getCurrentTransformState();
    currentCameraState = r->getCurrentCameraState();
    r->getCurrentViewportState().clone(currentViewportState);
    unProjectPoint(P3(0, 0, 0), viewPoint);
    if (!visible.cV())
        return;

    RENDERING::RENDERSTATE::lightingstate lighting(true, false);
    RENDERING::RENDERSTATE::lightstate light;
    light.set(0, RENDERING::RENDERSTATE::lightstate::LT_DIRECTIONAL, true, CORE::color(0, 0, 0, 255),
              CORE::color(255, 255, 255, 255), CORE::color(0, 0, 0, 0), P3(0, 0, 1), P3(0, 1, 0), 0.0f,
              180.0f, 1.0f, 0.0f, 0.0f, MATH::matrix4<float>::IDENTITY(), MATH::matrix4<float>::IDENTITY(),
              false);
    RENDERING::RENDERSTATE::renderStateStack& states = *context->renderStateStack;
    states.pushState(lighting.renderStateId(), &lighting, true);
    states.pushState(light.renderStateId(), &light, true);

    if (displayCenterSphere.cV())
        centerSphere->render(context);
    if (displayCorners.cV())
        for (manipulatorSphere* s : cornerSpheres)
            s->render(context);
    if (displayScaleArrows.cV())
        for (std::size_t k = 0; k < scaleArrows.size(); ++k)
            if (scaleArrowDisplayed[k].cV())
                scaleArrows[k]->render(context);
    if (displayTranslationArrows.cV())
        for (std::size_t f = 0; f < translationArrows.size(); ++f)
            if (translationArrowDisplayed[f].cV())
                translationArrows[f]->render(context);
    if (displayRotationCircles.cV())
        for (manipulatorArc* ring : rotationCircles)
            ring->render(context);
    if (displayShape.cV())
        shape->shape.render(context);
    if (displayCirclePlanes.cV())
        circlePlanes.render(context);

    states.popState(light.renderStateId(), true);
    states.popState(lighting.renderStateId(), true);
    updateLabels(context);
}

GUI::label* globalManipulator::liveLabel(std::size_t index) const
{
    if (index >= labels.size() || labelWindowLifetime.expired() || !labelWindow)
        return nullptr;
    auto* gui = dynamic_cast<GUI::guiController*>(labelWindow->getGuiController());
    GUI::label* l = gui ? gui->getLabel(labels[index].labelName) : nullptr;
    return l == labels[index].labelWidget ? l : nullptr;
}

void globalManipulator::addLabels(SYSTEM::winBase* window)
{
    auto* gui = window ? dynamic_cast<GUI::guiController*>(window->getGuiController()) : nullptr;
    if (!gui)
        return;
    labels.clear();
    labelWindow = window;
    labelWindowLifetime = window->getLifetime();
    for (int i = 0; i < 6; ++i)
    {
        const std::string name = gui->getUniqueId();
        GUI::label* l = gui->addLabel(name);
        if (!l)
            continue;
        labels.push_back({name, l});
        std::wstring caption;
        GUI::convertUtf8ToUnicode(name, caption);
        l->setCaptionAutosize(caption, true);
        l->setRedirect(gui->getDesktopWidget());
        l->visible.setValue(false);
    }
}

void globalManipulator::setAxisCaption(size_t index, const std::wstring& text, const CORE::color& colour)
{
    GUI::label* l = liveLabel(index);
    if (!l)
        return;
    l->setCaptionAutosize(text, true);
    l->setTextColorNormal(colour);
    if (!labels[index].captioned)
        l->visible.connect(&visible, true);
    labels[index].captioned = true;
}

void globalManipulator::updateLabels(RENDERING::renderingContext*)
{
    for (std::size_t i = 0; i < 6 && i < labels.size() && i < translationArrows.size(); ++i)
    {
        GUI::label* l = liveLabel(i);
        if (!l || !l->visible.cV())
            continue;
        const globalManipulatorArrow& a = *translationArrows[i];
        const float s = translationArrowSizeFields[0].cV() + translationArrowSizeFactors[0].cV();
        const P3 anchor = (a.origin.cV() + a.direction.cV() * s) * 1.05f;
        P3 window;
        RENDERING::renderer::project(currentTransformState, currentCameraState, currentViewportState, anchor,
                                     window);
        l->setPosition(window.x - l->getWidth() / 2.0f, window.y - l->getHeight() / 2.0f);
    }
}

} // namespace MANIPULATOR
} // namespace EDITING
} // namespace MESH
} // namespace RIR
