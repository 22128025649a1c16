// The transform operations of the transform gizmo, its state exchange and the finishing steps that the
// drags share.
#include "engine/editing/manipulators/globalManipulator.h"

namespace RIR
{
namespace MESH
{
namespace EDITING
{
namespace MANIPULATOR
{

using P3 = MATH::point3<float>;

namespace
{

MATH::quaternion<float> rotationOf(const MATH::matrix4<float>& m)
{
    const float* e = m.getArray();
    MATH::quaternion<float> q;
    q.fromRotationMatrix(MATH::matrix3<float>(e[0], e[1], e[2], e[4], e[5], e[6], e[8], e[9], e[10]));
    return q;
}

} // namespace

void globalManipulator::refreshBox()
{
    editMesh& m = box();
    m.computeNormalizedNormals();
    m.computeFABBTree(40);
    m.setBBoxStale();
    m.computeBBox();
    m.invalidateAllRenderFlags();
}

void globalManipulator::rotate(const MATH::quaternion<float>& q)
{
    const P3 g = boxCentre();
    std::vector<P3> c = corners();
    for (P3& p : c)
        p = g + q.rotate(p - g);
    setCorners(c);
    postTransform();
}

void globalManipulator::rotate(const MATH::matrix4<float>& m)
{
    rotate(rotationOf(m));
}

void globalManipulator::translate(const P3& v)
{
    box().translate(v);
    postTransform();
}

void globalManipulator::scale(const P3& s)
{
    box().scale(boxCentre(), s);
    postTransform();
}

void globalManipulator::transform(const MATH::matrix4<float>& m)
{
    box().transform(m);
    postTransform();
}

void globalManipulator::rotateManip(const MATH::quaternion<float>& q)
{
    rotate(q);
    postTransformManip();
}

void globalManipulator::rotateManip(const MATH::matrix4<float>& m)
{
    rotateManip(rotationOf(m));
}

void globalManipulator::translateManip(const P3& v)
{
    translate(v);
    postTransformManip();
}

void globalManipulator::scaleManip(const P3& s)
{
    scale(s);
    postTransformManip();
}

void globalManipulator::transformManip(const MATH::matrix4<float>& m)
{
    transform(m);
    postTransformManip();
}

void globalManipulator::reset()
{
    box().makeCube();
    shape->shape.setVertexColor(shapeColor);
    refreshBox();
    referenceCorners = corners();
    onProportionalDisplayScaleFactorValueChangeScale();
    updateVisualElementsSize();
    manipulator::transform.setValue(MATH::matrix4<float>::IDENTITY());
}

void globalManipulator::getState(globalManipulatorState& s) const
{
    s.referenceShape = referenceCorners;
    s.manipShape = corners();
}

bool globalManipulator::setState(const globalManipulatorState& s)
{
    if (!s.isValid())
        return false;
    referenceCorners = s.referenceShape;
    box().makeCube();
    setCorners(s.manipShape);
    refreshBox();
    manipulator::transform.setValue(getShapeTransform());
    onProportionalDisplayScaleFactorValueChangeScale();
    updateVisualElementsSize();
    return true;
}

void globalManipulator::postTransform()
{
    refreshBox();
    manipulator::transform.setValue(getShapeTransform());
    onProportionalDisplayScaleFactorValueChangeScale();
    updateVisualElementsSize();
}

void globalManipulator::postTransformManip()
{
    referenceCorners = corners();
    onProportionalDisplayScaleFactorValueChangeScale();
    updateVisualElementsSize();
    manipulator::transform.setValue(MATH::matrix4<float>::IDENTITY());
}

void globalManipulator::onShapeDisplayScaleFactorValueChange()
{
    const float f = shapeDisplayScaleFactor.cV();
    scale(P3(f, f, f));
    postTransformManip();
}

void globalManipulator::saveCurrShapePosition()
{
    savedCorners = corners();
}

void globalManipulator::restoreShapePosition()
{
    setCorners(savedCorners);
}

MATH::matrix4<float> globalManipulator::getShapeTransform(P3& scale) const
{
    globalManipulatorState s;
    getState(s);
    return s.getShapeTransform(scale);
}

MATH::matrix4<float> globalManipulator::getShapeTransform() const
{
    P3 scale;
    return getShapeTransform(scale);
}

MATH::matrix4<float> globalManipulator::getShapeRotation() const
{
    P3 X, Y, Z;
    getNormalizedShapeAxes(X, Y, Z);
    const MATH::matrix4<float> A(X.x, Y.x, Z.x, 0.0f, X.y, Y.y, Z.y, 0.0f, X.z, Y.z, Z.z, 0.0f, 0.0f, 0.0f,
                                 0.0f, 1.0f);
    return A.getInverse().getTranspose();
}

} // namespace MANIPULATOR
} // namespace EDITING
} // namespace MESH
} // namespace RIR
