#include "engine/editing/manipulators/globalManipulator.h"

#include "engine/editing/manipulators/globalManipulatorStateMath.h"

#include <algorithm>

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
using RENDERING::RENDERSTATE::alphastate;
using RENDERING::RENDERSTATE::blendstate;
using RENDERING::RENDERSTATE::colorMaterialstate;

const CORE::color HANDLE_GREY(127, 127, 127, 30), SPHERE_GREY(127, 127, 127, 127), YELLOW(255, 255, 0, 255),
    RING_AUX(0, 255, 255, 255), NONE(0, 0, 0, 0);

void link(SYSTEM::fieldBase& handleField, SYSTEM::fieldBase& gizmoField)
{
    handleField.connect(&gizmoField, true);
}

void linkMaterial(RENDERING::RENDERSTATE::materialstate& m, SYSTEM::field<CORE::color>& ambient,
                  SYSTEM::field<CORE::color>& emissive, SYSTEM::field<CORE::color>& specular,
                  SYSTEM::field<float>& shininess)
{
    link(m.frontEmissive, emissive);
    link(m.frontAmbient, ambient);
    link(m.frontSpecular, specular);
    link(m.frontShininess, shininess);
    link(m.backEmissive, emissive);
    link(m.backAmbient, ambient);
    link(m.backSpecular, specular);
    link(m.backShininess, shininess);
}

// Body length, head length, head radius and body radius from the size fields 2, 0, 1 and 3.
void linkSizes(globalManipulatorArrow& a, SYSTEM::field<float> (&sizes)[4])
{
    link(a.bodyLength, sizes[2]);
    link(a.headLength, sizes[0]);
    link(a.headRadius, sizes[1]);
    link(a.bodyRadius, sizes[3]);
}

void addFlag(editMeshNode& node, int bit)
{
    SYSTEM::flags<int> bits = node.renderFlags.cV();
    bits.setFlag(bit);
    node.renderFlags.setValue(bits);
}

void translucent(editMeshNode& node)
{
    node.alphaState.set(false, alphastate::AF_GEQUAL, 0.2f);
    node.blendState.set(true, blendstate::SB_SRC_ALPHA, blendstate::DB_ONE_MINUS_SRC_ALPHA);
}

} // namespace

globalManipulator::globalManipulator() : manipulator(false)
{
    for (SYSTEM::field<bool>& f : scaleArrowDisplayed)
        f.V() = true;
    for (SYSTEM::field<bool>& f : translationArrowDisplayed)
        f.V() = true;
    for (SYSTEM::field<CORE::color>& f : circleColors)
        f.V() = CORE::color(0, 255, 0, 255);
    for (int f = 0; f < 6; ++f)
        translationArrowHeadColors[f].V() = translationArrowBodyColors[f].V() = CORE::color(255, 0, 0, 255);

    auto own = [this](auto* w)
    {
        ownedWidgets.emplace_back(w);
        return w;
    };
    shape = own(new manipulatorCube(-1, 0));
    centerSphere = own(new manipulatorSphere(P3(0, 0, 0), 1.0f, SPHERE_GREY, SPHERE_GREY));
    manipulator::transform.V() = MATH::matrix4<float>::IDENTITY();

    shapeDisplayScaleFactor.registerEventOnChangeValue(
        SYSTEM::makeSharedDelegate<&globalManipulator::onShapeDisplayScaleFactorValueChange>(this));
    for (SYSTEM::field<float>* f : {&cornerDisplayScaleFactor, &scaleArrowDisplayScaleFactor,
                                    &translationArrowDisplayScaleFactor, &circleDisplayScaleFactor})
        f->registerEventOnChangeValue(
            SYSTEM::makeSharedDelegate<&globalManipulator::onProportionalDisplayScaleFactorValueChangeScale>(
                this));

    // The box.
    shape->visible.setValue(true);
    shape->pickable.setValue(false);
    shape->shapeName = "GLOBAL_MANIP_SHAPE";
    box().makeCube();
    box().computeNormalizedFaceNormals();
    shape->shape.setVertexColor(shapeColor);
    shape->shape.colorMaterial.mode = colorMaterialstate::CM_DIFFUSE;
    translucent(shape->shape);
    addFlag(shape->shape, meshInterface::RENDER_EDGES);
    for (unsigned i = 0; i < 6; ++i)
        for (unsigned j = 0; j < 6; ++j)
        {
            // Compared as values, so that -0 counts as 0.
            const P3 sum = box().fNor(i) + box().fNor(j);
            if (j != i && sum.x == 0.0f && sum.y == 0.0f && sum.z == 0.0f)
            {
                oppositeFaces.push_back(j);
                break;
            }
        }
    shape->auxShapeMesh->makeCube();
    for (editMesh* m : {shape->shapeMesh, shape->auxShapeMesh})
    {
        m->setColor(HANDLE_GREY);
        m->scale(1.0f);
    }
    box().computeNormalizedNormals();
    addFlag(shape->shape, meshInterface::RENDER_DEPTH_SORTED);
    addManipulatorWidget(shape);
    referenceCorners = corners();
    const std::vector<P3> c = referenceCorners;
    const P3 centre = boxCentre();

    addManipulatorWidget(centerSphere);
    centerSphere->visible.setValue(true);
    centerSphere->pickable.setValue(false);
    for (editMesh* m : {centerSphere->shapeMesh, centerSphere->auxShapeMesh})
    {
        m->makeSphere(16, 16);
        m->setColor(SPHERE_GREY);
    }

    for (unsigned i = 0; i < 8; ++i)
    {
        manipulatorSphere* s = own(new manipulatorSphere(c[i], cornerDisplayScaleFactor.cV(),
                                                         cornerColor.cV(), cornerHighlightColor.cV()));
        link(s->color, cornerColor);
        link(s->pickedColor, cornerPickedColor);
        link(s->highlightColor, cornerHighlightColor);
        link(s->disabledColor, cornerDisabledColor);
        addManipulatorWidget(s);
        cornerSpheres.push_back(s);
    }

    const editMesh& m = box();
    for (unsigned v = 0; v < 8; ++v)
        for (unsigned k = 0; k < m.V2ENUM(v); ++k)
        {
            const unsigned e = m.V2E(v, k);
            const unsigned n = m.E2V(e, 0) == v ? m.E2V(e, 1) : m.E2V(e, 0);
            P3 d = c[v] - c[n];
            d.normalize();
            for (float sign : {1.0f, -1.0f})
            {
                globalManipulatorArrow* a = own(new globalManipulatorArrow(
                    c[v], d * sign, scaleArrowDisplayScaleFactor.cV(), scaleArrowHeadColor.cV(),
                    scaleArrowHeadPickedColor.cV(), scaleArrowHeadHighlightColor.cV()));
                const unsigned index = unsigned(scaleArrows.size());
                const bool out = sign > 0.0f;
                if (d.x > 0.5f || -d.x > 0.5f)
                    (out ? scaleArrowsOutX : scaleArrowsInX).push_back(index);
                if (d.y > 0.5f || -d.y > 0.5f)
                    (out ? scaleArrowsOutY : scaleArrowsInY).push_back(index);
                if (d.z > 0.5f || -d.z > 0.5f)
                    (out ? scaleArrowsOutZ : scaleArrowsInZ).push_back(index);
                a->directionSign.V() = sign;
                link(a->headColor, scaleArrowHeadColor);
                link(a->headPickedColor, scaleArrowHeadPickedColor);
                link(a->headHighlightColor, scaleArrowHeadHighlightColor);
                link(a->headDisabledColor, scaleArrowHeadDisabledColor);
                link(a->bodyColor, scaleArrowBodyColor);
                link(a->bodyPickedColor, scaleArrowBodyPickedColor);
                link(a->bodyHighlightColor, scaleArrowBodyHighlightColor);
                link(a->bodyDisabledColor, scaleArrowBodyDisabledColor);
                linkMaterial(a->material, scaleArrowMaterialAmbient, scaleArrowMaterialEmissive,
                             scaleArrowMaterialSpecular, scaleArrowMaterialShininess);
                linkSizes(*a, scaleArrowSizeFields);
                addManipulatorWidget(a);
                a->cornerIndex = v;
                scaleArrows.push_back(a);
                scaleArrowNeighbors.push_back(n);
            }
        }

    for (editMesh* s : {centerSphere->shapeMesh, centerSphere->auxShapeMesh})
    {
        s->moveInOrigin();
        s->unitize(true);
        s->scale(0.5f * cornerSphereSizeFactor.cV());
        s->translate(centre);
        s->computeFABBTree(40);
    }

    P3 X, Y, Z;
    getNormalizedShapeAxes(X, Y, Z);
    box().computeBBox();
    const float r = 0.5f * (box().getBBox().max - box().getBBox().min).length();
    const P3 frames[3][3] = {{-Z, Y, X}, {X, -Z, Y}, {X, Y, Z}};
    for (int i = 0; i < 3; ++i)
    {
        manipulatorArc* ring = own(new manipulatorArc(-1));
        // Only the ring is a handle: the grab cube of the axis builder is dropped.
        ring->shapeMesh->clear();
        ring->auxHandleMesh->clear();
        buildRotationCircle(*ring, centre, frames[i][0], frames[i][1], frames[i][2], r,
                            circleDisplayScaleFactor.cV(), NONE, RING_AUX);
        addManipulatorWidget(ring);
        rotationCircles.push_back(ring);
        link(ring->color, circleColors[i]);
        link(ring->pickedColor, circlePickedColor);
        link(ring->highlightColor, circleHighlightColor);
        link(ring->disabledColor, circleDisabledColor);
        linkMaterial(ring->material, circleMaterialAmbient, circleMaterialEmissive, circleMaterialSpecular,
                     circleMaterialShininess);
    }

    for (unsigned f = 0; f < 6; ++f)
    {
        const P3 n = box().fNor(f);
        globalManipulatorArrow* a = own(
            new globalManipulatorArrow(centre + n * r, n, translationArrowDisplayScaleFactor.cV(), YELLOW));
        a->directionSign.V() = 1.0f;
        addManipulatorWidget(a);
        std::vector<unsigned>* pos[3] = {&translationArrowsPosX, &translationArrowsPosY,
                                         &translationArrowsPosZ};
        std::vector<unsigned>* neg[3] = {&translationArrowsNegX, &translationArrowsNegY,
                                         &translationArrowsNegZ};
        for (int axis = 0; axis < 3; ++axis)
        {
            if (n[axis] > 0.5f)
                pos[axis]->push_back(f);
            if (n[axis] < -0.5f)
                neg[axis]->push_back(f);
        }
        translationArrows.push_back(a);
        link(a->headColor, translationArrowHeadColors[f]);
        link(a->bodyColor, translationArrowBodyColors[f]);
        link(a->headPickedColor, translationArrowHeadPickedColor);
        link(a->bodyPickedColor, translationArrowBodyPickedColor);
        link(a->headHighlightColor, translationArrowHeadHighlightColor);
        link(a->headDisabledColor, translationArrowHeadDisabledColor);
        link(a->bodyHighlightColor, translationArrowBodyHighlightColor);
        link(a->bodyDisabledColor, translationArrowBodyDisabledColor);
        linkMaterial(a->material, translationArrowMaterialAmbient, translationArrowMaterialEmissive,
                     translationArrowMaterialSpecular, translationArrowMaterialShininess);
        linkSizes(*a, translationArrowSizeFields);
    }

    circlePlanes.renderFlags.setValue(SYSTEM::flags<int>(0x11));
    circlePlanes.cullState.enable.setValue(false);
    circlePlanes.material.frontDiffuse.setValue(circlePlanesColor.cV());
    circlePlanes.material.backDiffuse.setValue(circlePlanesColor.cV());
    translucent(circlePlanes);

    onProportionalDisplayScaleFactorValueChangeScale();
    updateVisualElementsSize();
}

globalManipulator::~globalManipulator()
{
    for (const std::unique_ptr<manipulatorWidget>& w : ownedWidgets)
        w->disconnect(this);
    ownedWidgets.clear();
}

std::vector<MATH::point3<float>> globalManipulator::corners() const
{
    std::vector<P3> c;
    for (unsigned i = 0; i < box().vn() && i < 8; ++i)
        c.push_back(box().vPos(i));
    return c;
}

MATH::point3<float> globalManipulator::boxCentre() const
{
    return STATEMATH::centreOf(corners());
}

void globalManipulator::setCorners(const std::vector<P3>& points)
{
    for (unsigned i = 0; i < box().vn() && i < points.size(); ++i)
        box().vPos(i) = points[i];
}

void globalManipulator::getShapeAxes(P3& x, P3& y, P3& z) const
{
    STATEMATH::axesOf(corners(), x, y, z);
}

void globalManipulator::getNormalizedShapeAxes(P3& x, P3& y, P3& z) const
{
    STATEMATH::normalizedAxesOf(corners(), x, y, z);
}

float globalManipulator::getShapeMaxDim() const
{
    P3 x, y, z;
    getShapeAxes(x, y, z);
    return std::max(std::max(z.length(), y.length()), x.length());
}

void globalManipulator::setFlag(const std::vector<unsigned>& indices,
                                const std::vector<globalManipulatorArrow*>& arrows, bool pickableFlag,
                                bool on)
{
    for (unsigned i : indices)
        (pickableFlag ? arrows[i]->pickable : arrows[i]->visible).setValue(on);
}

void globalManipulator::enableXScaling(bool on)
{
    setFlag(scaleArrowsOutX, scaleArrows, true, on);
    setFlag(scaleArrowsInX, scaleArrows, true, on);
}

void globalManipulator::enableYScaling(bool on)
{
    setFlag(scaleArrowsOutY, scaleArrows, true, on);
    setFlag(scaleArrowsInY, scaleArrows, true, on);
}

void globalManipulator::enableZScaling(bool on)
{
    setFlag(scaleArrowsOutZ, scaleArrows, true, on);
    setFlag(scaleArrowsInZ, scaleArrows, true, on);
}

void globalManipulator::enableFreeScaling(bool on)
{
    for (manipulatorSphere* s : cornerSpheres)
        s->pickable.setValue(on);
}

void globalManipulator::enableXRotation(bool on)
{
    rotationCircles[0]->pickable.setValue(on);
}

void globalManipulator::enableYRotation(bool on)
{
    rotationCircles[1]->pickable.setValue(on);
}

void globalManipulator::enableZRotation(bool on)
{
    rotationCircles[2]->pickable.setValue(on);
}

void globalManipulator::enableXTranslation(bool on)
{
    setFlag(translationArrowsPosX, translationArrows, true, on);
    setFlag(translationArrowsNegX, translationArrows, true, on);
}

void globalManipulator::enableYTranslation(bool on)
{
    setFlag(translationArrowsPosY, translationArrows, true, on);
    setFlag(translationArrowsNegY, translationArrows, true, on);
}

void globalManipulator::enableZTranslation(bool on)
{
    setFlag(translationArrowsPosZ, translationArrows, true, on);
    setFlag(translationArrowsNegZ, translationArrows, true, on);
}

void globalManipulator::displayXScaling(bool on)
{
    setFlag(scaleArrowsOutX, scaleArrows, false, on);
    setFlag(scaleArrowsInX, scaleArrows, false, on);
}

void globalManipulator::displayYScaling(bool on)
{
    setFlag(scaleArrowsOutY, scaleArrows, false, on);
    setFlag(scaleArrowsInY, scaleArrows, false, on);
}

void globalManipulator::displayZScaling(bool on)
{
    setFlag(scaleArrowsOutZ, scaleArrows, false, on);
    setFlag(scaleArrowsInZ, scaleArrows, false, on);
}

void globalManipulator::displayFreeScaling(bool on)
{
    for (manipulatorSphere* s : cornerSpheres)
        s->visible.setValue(on);
}

void globalManipulator::displayXRotation(bool on)
{
    rotationCircles[0]->visible.setValue(on);
}

void globalManipulator::displayYRotation(bool on)
{
    rotationCircles[1]->visible.setValue(on);
}

void globalManipulator::displayZRotation(bool on)
{
    rotationCircles[2]->visible.setValue(on);
}

void globalManipulator::displayXTranslation(bool positive, bool negative)
{
    setFlag(translationArrowsPosX, translationArrows, false, positive);
    setFlag(translationArrowsNegX, translationArrows, false, negative);
}

void globalManipulator::displayXTranslation(bool on)
{
    displayXTranslation(on, on);
}

void globalManipulator::displayYTranslation(bool on)
{
    setFlag(translationArrowsPosY, translationArrows, false, on);
    setFlag(translationArrowsNegY, translationArrows, false, on);
}

void globalManipulator::displayZTranslation(bool on)
{
    setFlag(translationArrowsPosZ, translationArrows, false, on);
    setFlag(translationArrowsNegZ, translationArrows, false, on);
}

void globalManipulator::buildRotationCircle(manipulatorArc& ring, const P3& centre, const P3& u, const P3& v,
                                            const P3& normal, float ringRadius, float tubeRadius,
                                            const CORE::color& colour, const CORE::color& auxColour)
{
    ring.color.V() = colour;
    ring.auxColor = auxColour;
    ring.ringNormal = normal;
    ring.center = centre;
    ring.ringRadius = ringRadius;
    ring.tubeRadius = tubeRadius;
    ring.ringMesh->makeTorus(u, v, normal, 32, 8, ringRadius, tubeRadius);
    ring.box.center = centre;
    ring.box.axis[0] = u;
    ring.box.axis[1] = v;
    ring.box.axis[2] = normal;
    for (int i = 0; i < 3; ++i)
        ring.box.extent[i] = ringRadius;
    ring.ringMesh->setColor(ring.color.cV());
    ring.auxRingMesh->clone(*ring.ringMesh);
    ring.auxRingMesh->setColor(ring.auxColor);
}

} // namespace MANIPULATOR
} // namespace EDITING
} // namespace MESH
} // namespace RIR
