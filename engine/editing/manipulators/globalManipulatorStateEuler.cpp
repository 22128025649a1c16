#include "engine/editing/manipulators/globalManipulatorState.h"
#include "engine/editing/manipulators/globalManipulatorStateMath.h"
#include "engine/io/xmlNode.h"

#include <cmath>
#include <utility>

namespace RIR
{
namespace MESH
{
namespace EDITING
{
namespace MANIPULATOR
{

using namespace STATEMATH;
using MATH::matrix3;
using MATH::matrix4;
using MATH::point3;

namespace
{

const int eulerAxes[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
const int reversedOrder[6] = {EULER_ZYX, EULER_YZX, EULER_ZXY, EULER_XZY, EULER_YXZ, EULER_XYZ};

bool knownOrder(int order)
{
    return order >= 0 && order < 6;
}

using extractor = bool (matrix3<float>::*)(float&, float&, float&) const;
const extractor extractors[6] = {&matrix3<float>::toEulerAnglesXYZ, &matrix3<float>::toEulerAnglesXZY,
                                 &matrix3<float>::toEulerAnglesYXZ, &matrix3<float>::toEulerAnglesYZX,
                                 &matrix3<float>::toEulerAnglesZXY, &matrix3<float>::toEulerAnglesZYX};

float clamped(float v)
{
    return std::fabs(v) < 0.001f ? 0.0f : v;
}

float dotInDouble(const point3<float>& a, const point3<float>& b)
{
    return static_cast<float>(static_cast<double>(a.x) * b.x + static_cast<double>(a.y) * b.y +
                              static_cast<double>(a.z) * b.z);
}

const std::string REFERENCE_LIST = "ReferenceManipShape", CURRENT_LIST = "ManipShape", POINT_NAME = "POINT3",
                  X_NAME = "X", Y_NAME = "Y", Z_NAME = "Z";

void writeList(IO::XML::xmlNode* state, const std::string& name, const std::vector<point3<float>>& points)
{
    IO::XML::xmlElement* list = IO::XML::xmlElement(name).connect(state, true);
    for (const point3<float>& p : points)
        p.saveToXML(list, POINT_NAME, X_NAME, Y_NAME, Z_NAME);
}

// Every element child as a point, whatever its name; false when the list is missing.
bool readList(const IO::XML::xmlElement& state, const std::string& name, std::vector<point3<float>>& points)
{
    const auto* list = dynamic_cast<const IO::XML::xmlElement*>(state.findNode(name));
    if (!list)
        return false;
    for (int i = 0; const IO::XML::xmlNode* child = list->getChildNode(i); ++i)
    {
        const auto* e = dynamic_cast<const IO::XML::xmlElement*>(child);
        if (!e)
            continue;
        point3<float> p(0.0f, 0.0f, 0.0f);
        p.openFromXML(*e, X_NAME, Y_NAME, Z_NAME);
        points.push_back(p);
    }
    return true;
}

} // namespace

void globalManipulatorState::getCurrentEulerTransform(const eulerAnglesConfig_t& order,
                                                      point3<float>& rotation, point3<float>& translation,
                                                      bool inDegrees, bool reversed) const
{
    if (!isValid())
    {
        rotation = translation = point3<float>(0.0f, 0.0f, 0.0f);
        return;
    }
    matrix3<float> W;
    getWorldToReferenceShapeRotation(W);
    const point3<float> r = getReferenceCenter();
    const matrix3<float> Q = W.inverse();
    globalManipulatorState local(*this);
    for (point3<float>& p : local.manipShape)
        p = (p - r) * Q;
    for (point3<float>& p : local.referenceShape)
        p = p * Q;
    const matrix3<float> M = local.getShapeTransform().toMatrix3();

    const int o = order;
    if (knownOrder(o))
        (M.*extractors[reversed ? reversedOrder[o] : o])(rotation.x, rotation.y, rotation.z);
    rotation = point3<float>(clamped(rotation.x), clamped(rotation.y), clamped(rotation.z));
    if (reversed)
        std::swap(rotation.x, rotation.z);
    if (inDegrees)
        rotation *= 180.0f / static_cast<float>(4.0 * std::atan(1.0));

    const point3<float> d = getCenter() - getReferenceCenter();
    point3<float> x, y, z;
    getNormalizedShapeAxes(x, y, z);
    translation =
        point3<float>(clamped(dotInDouble(d, x)), clamped(dotInDouble(d, y)), clamped(dotInDouble(d, z)));
    rotation = -rotation;
}

void globalManipulatorState::getCurrentEulerTransform(const eulerAnglesConfig_t& order, float& r0, float& r1,
                                                      float& r2, float& t0, float& t1, float& t2,
                                                      bool inDegrees, bool reversed) const
{
    point3<float> rotation(r0, r1, r2), translation(t0, t1, t2);
    getCurrentEulerTransform(order, rotation, translation, inDegrees, reversed);
    r0 = rotation.x;
    r1 = rotation.y;
    r2 = rotation.z;
    t0 = translation.x;
    t1 = translation.y;
    t2 = translation.z;
}

void globalManipulatorState::transform(const eulerAnglesConfig_t& order, const float& r0, const float& r1,
                                       const float& r2, const float& t0, const float& t1, const float& t2,
                                       bool inDegrees, bool)
{
    const int o = order;
    if (!isValid() || !knownOrder(o))
        return;
    globalManipulatorState work(*this);
    work.manipShape = work.referenceShape;
    const float factor = inDegrees ? degreesToRadians() : 1.0f;
    const float angles[3] = {factor * r0, factor * r1, factor * r2};
    const point3<float> r = getReferenceCenter();
    transform(translation(-r), work.manipShape);
    for (int n = 0; n < 3; ++n)
    {
        const int i = eulerAxes[o][n];
        point3<float> axes[3];
        work.getNormalizedShapeAxes(axes[0], axes[1], axes[2]);
        matrix4<float> R;
        R.setRotateRad(angles[i], axes[i]);
        transform(R, work.manipShape);
    }
    transform(translation(r), work.manipShape);
    point3<float> x, y, z;
    work.getNormalizedShapeAxes(x, y, z);
    transform(translation(x * t0), work.manipShape);
    transform(translation(y * t1), work.manipShape);
    transform(translation(z * t2), work.manipShape);
    *this = work;
}

void globalManipulatorState::transform(const eulerAnglesConfig_t& order, const point3<float>& rotation,
                                       const point3<float>& translation, bool inDegrees, bool reversed)
{
    transform(order, rotation.x, rotation.y, rotation.z, translation.x, translation.y, translation.z,
              inDegrees, reversed);
}

void globalManipulatorState::lerp(const globalManipulatorState& a, const globalManipulatorState& b, float t)
{
    if (!a.isValid() || !b.isValid())
        return;
    const matrix4<float> Ma = a.getShapeTransform(), Mb = b.getShapeTransform();
    const matrix3<float> blend = matrix4<float>::interpolateRotationMatricex(Ma, Mb, t);
    matrix4<float> R;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            R(row, column) = blend(row, column);
    const point3<float> m = a.getCenter();
    const point3<float> pa = m * Ma, pb = m * Mb;
    const point3<float> p(pa.x * (1.0f - t) + t * pb.x, pa.y * (1.0f - t) + t * pb.y,
                          pa.z * (1.0f - t) + t * pb.z);
    const matrix4<float> F = translation(-m) * R * translation(p);
    *this = a;
    transform(F);
}

bool globalManipulatorState::saveToXML(IO::XML::xmlNode* parent, const std::string& name) const
{
    IO::XML::xmlElement* state = parent ? IO::XML::xmlElement(name).connect(parent, true) : nullptr;
    if (!state)
        return false;
    writeList(state, REFERENCE_LIST, referenceShape);
    writeList(state, CURRENT_LIST, manipShape);
    return true;
}

bool globalManipulatorState::openFromXML(IO::XML::xmlElement& element)
{
    referenceShape.clear();
    manipShape.clear();
    return readList(element, REFERENCE_LIST, referenceShape) && readList(element, CURRENT_LIST, manipShape);
}

} // namespace MANIPULATOR
} // namespace EDITING
} // namespace MESH
} // namespace RIR
