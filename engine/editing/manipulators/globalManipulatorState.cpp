#include "engine/editing/manipulators/globalManipulatorState.h"
#include "engine/editing/manipulators/globalManipulatorStateMath.h"

#include <cfloat>
#include <cmath>

namespace RIR
{
namespace MESH
{
namespace EDITING
{
namespace MANIPULATOR
{

using MATH::matrix3;
using MATH::matrix4;
using MATH::point3;
using cube = std::vector<point3<float>>;

namespace STATEMATH
{

const int cornerSigns[8][3] = {{-1, -1, 1}, {1, -1, 1}, {1, -1, -1}, {-1, -1, -1},
                               {-1, 1, 1},  {1, 1, 1},  {1, 1, -1},  {-1, 1, -1}};

float degreesToRadians()
{
    const float pi = static_cast<float>(4.0 * std::atan(1.0));
    return pi / 180.0f;
}

point3<float> centreOf(const cube& points)
{
    if (points.empty())
        return point3<float>(FLT_MAX, FLT_MAX, FLT_MAX);
    point3<float> sum(0.0f, 0.0f, 0.0f);
    for (const point3<float>& p : points)
        sum += p;
    return sum * (1.0f / static_cast<float>(points.size()));
}

void axesOf(const cube& c, point3<float>& x, point3<float>& y, point3<float>& z)
{
    if (c.size() != 8)
    {
        x = y = z = point3<float>(0.0f, 0.0f, 0.0f);
        return;
    }
    x = c[1] - c[0];
    y = c[4] - c[0];
    z = c[0] - c[3];
}

void normalizedAxesOf(const cube& c, point3<float>& x, point3<float>& y, point3<float>& z)
{
    axesOf(c, x, y, z);
    x.normalize();
    y.normalize();
    z.normalize();
}

matrix3<float> rowsOf(const point3<float>& x, const point3<float>& y, const point3<float>& z)
{
    return matrix3<float>(x.x, x.y, x.z, y.x, y.y, y.z, z.x, z.y, z.z);
}

point3<float> timesNoDivide(const point3<float>& p, const matrix4<float>& m)
{
    return point3<float>(p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0] + m[3][0],
                         p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1] + m[3][1],
                         p.x * m[0][2] + p.y * m[1][2] + p.z * m[2][2] + m[3][2]);
}

matrix4<float> translation(const point3<float>& v)
{
    return matrix4<float>().setTranslate(v);
}

} // namespace STATEMATH

using namespace STATEMATH;

namespace
{

// Edge length with the root taken in double, and the axis divided by it (zero when not positive).
float lengthOf(const point3<float>& axis)
{
    return static_cast<float>(std::sqrt(static_cast<double>(axis.squaredLength())));
}

point3<float> dividedBy(const point3<float>& axis, float length)
{
    if (!(length > 0.0f))
        return point3<float>(0.0f, 0.0f, 0.0f);
    return point3<float>(axis.x / length, axis.y / length, axis.z / length);
}

matrix4<float> rotationRows(const point3<float>& x, const point3<float>& y, const point3<float>& z)
{
    return matrix4<float>(x.x, x.y, x.z, 0.0f, y.x, y.y, y.z, 0.0f, z.x, z.y, z.z, 0.0f, 0.0f, 0.0f, 0.0f,
                          1.0f);
}

struct cubeFrame
{
    explicit cubeFrame(const cube& c)
    {
        point3<float> axes[3];
        axesOf(c, axes[0], axes[1], axes[2]);
        for (int i = 0; i < 3; ++i)
        {
            length[i] = lengthOf(axes[i]);
            unit[i] = dividedBy(axes[i], length[i]);
        }
        centre = centreOf(c);
    }
    float length[3];
    point3<float> unit[3];
    point3<float> centre;
};

} // namespace

globalManipulatorState::globalManipulatorState()
{
    reset();
}

bool globalManipulatorState::isValid() const
{
    return referenceShape.size() == 8 && manipShape.size() == 8;
}

void globalManipulatorState::makeUnitCube(cube& c)
{
    c.clear();
    for (const int* s : cornerSigns)
        c.emplace_back(0.5f * static_cast<float>(s[0]), 0.5f * static_cast<float>(s[1]),
                       0.5f * static_cast<float>(s[2]));
}

void globalManipulatorState::reset()
{
    makeUnitCube(referenceShape);
    makeUnitCube(manipShape);
}

void globalManipulatorState::makeReference()
{
    if (isValid())
        referenceShape = manipShape;
}

void globalManipulatorState::resetToReference()
{
    if (isValid())
        manipShape = referenceShape;
}

bool globalManipulatorState::operator==(const globalManipulatorState& other) const
{
    // point3 compares its raw bytes.
    return referenceShape == other.referenceShape && manipShape == other.manipShape;
}

point3<float> globalManipulatorState::getCenter() const
{
    return centreOf(manipShape);
}

point3<float> globalManipulatorState::getReferenceCenter() const
{
    return centreOf(referenceShape);
}

void globalManipulatorState::getShapeAxes(point3<float>& x, point3<float>& y, point3<float>& z) const
{
    axesOf(manipShape, x, y, z);
}

void globalManipulatorState::getReferenceShapeAxes(point3<float>& x, point3<float>& y, point3<float>& z) const
{
    axesOf(referenceShape, x, y, z);
}

void globalManipulatorState::getNormalizedShapeAxes(point3<float>& x, point3<float>& y,
                                                    point3<float>& z) const
{
    normalizedAxesOf(manipShape, x, y, z);
}

void globalManipulatorState::getNormalizedReferenceShapeAxes(point3<float>& x, point3<float>& y,
                                                             point3<float>& z) const
{
    normalizedAxesOf(referenceShape, x, y, z);
}

void globalManipulatorState::getWorldToManipShapeRotation(matrix3<float>& m) const
{
    point3<float> x, y, z;
    getNormalizedShapeAxes(x, y, z);
    m = rowsOf(x, y, z);
}

void globalManipulatorState::getWorldToReferenceShapeRotation(matrix3<float>& m) const
{
    point3<float> x, y, z;
    getNormalizedReferenceShapeAxes(x, y, z);
    m = rowsOf(x, y, z);
}

void globalManipulatorState::getWorldToRefCoordRotation(const point3<float>& x, const point3<float>& y,
                                                        const point3<float>& z, matrix3<float>& m) const
{
    m = rowsOf(x, y, z);
}

void globalManipulatorState::rigidTranslate(const point3<float>& v)
{
    if (!isValid())
        return;
    for (point3<float>& p : manipShape)
        p += v;
}

void globalManipulatorState::transform(const matrix4<float>& M, cube& points)
{
    if (M == matrix4<float>::IDENTITY())
        return;
    for (point3<float>& p : points)
        p = timesNoDivide(p, M);
}

void globalManipulatorState::transform(const matrix4<float>& M)
{
    if (isValid())
        transform(M, manipShape);
}

void globalManipulatorState::rotateAboutLocalAxis(referenceAxis_t a, const float& angle, bool inDegrees)
{
    if (!isValid())
        return;
    const float factor = inDegrees ? degreesToRadians() : 1.0f;
    point3<float> axes[3];
    getNormalizedShapeAxes(axes[0], axes[1], axes[2]);
    matrix4<float> R;
    R.setRotateRad(factor * angle, axes[a]);
    const point3<float> m = getCenter();
    transform(translation(-m), manipShape);
    transform(R, manipShape);
    transform(translation(m), manipShape);
}

void globalManipulatorState::rotateAboutXLocalAxis(const float& angle, bool inDegrees)
{
    rotateAboutLocalAxis(REF_AXIS_X, angle, inDegrees);
}

void globalManipulatorState::rotateAboutYLocalAxis(const float& angle, bool inDegrees)
{
    rotateAboutLocalAxis(REF_AXIS_Y, angle, inDegrees);
}

void globalManipulatorState::rotateAboutZLocalAxis(const float& angle, bool inDegrees)
{
    rotateAboutLocalAxis(REF_AXIS_Z, angle, inDegrees);
}

void globalManipulatorState::translateWrtLocalAxis(referenceAxis_t a, const float& distance)
{
    if (!isValid())
        return;
    point3<float> axes[3];
    getNormalizedShapeAxes(axes[0], axes[1], axes[2]);
    transform(translation(axes[a] * distance), manipShape);
}

void globalManipulatorState::translateWrtXLocalAxis(const float& distance)
{
    translateWrtLocalAxis(REF_AXIS_X, distance);
}

void globalManipulatorState::translateWrtYLocalAxis(const float& distance)
{
    translateWrtLocalAxis(REF_AXIS_Y, distance);
}

void globalManipulatorState::translateWrtZLocalAxis(const float& distance)
{
    translateWrtLocalAxis(REF_AXIS_Z, distance);
}

void globalManipulatorState::scaleWrtLocalAxis(const point3<float>& factors)
{
    if (!isValid())
        return;
    point3<float> axes[3];
    getShapeAxes(axes[0], axes[1], axes[2]);
    double half[3], unit[3][3];
    for (int i = 0; i < 3; ++i)
    {
        const double x = axes[i].x, y = axes[i].y, z = axes[i].z;
        const double length = std::sqrt(x * x + y * y + z * z);
        half[i] = 0.5 * length;
        const bool positive = length > 0.0;
        unit[i][0] = positive ? x / length : 0.0;
        unit[i][1] = positive ? y / length : 0.0;
        unit[i][2] = positive ? z / length : 0.0;
    }
    const point3<float> m = getCenter();
    const double f[3] = {factors.x, factors.y, factors.z};
    for (int k = 0; k < 8; ++k)
    {
        double c[3] = {m.x, m.y, m.z};
        for (int i = 0; i < 3; ++i)
        {
            const double s = cornerSigns[k][i] * half[i] * f[i];
            for (int j = 0; j < 3; ++j)
                c[j] += s * unit[i][j];
        }
        manipShape[k] =
            point3<float>(static_cast<float>(c[0]), static_cast<float>(c[1]), static_cast<float>(c[2]));
    }
}

void globalManipulatorState::scaleWrtXLocalAxis(const float& factor)
{
    scaleWrtLocalAxis(point3<float>(factor, 1.0f, 1.0f));
}

void globalManipulatorState::scaleWrtYLocalAxis(const float& factor)
{
    scaleWrtLocalAxis(point3<float>(1.0f, factor, 1.0f));
}

void globalManipulatorState::scaleWrtZLocalAxis(const float& factor)
{
    scaleWrtLocalAxis(point3<float>(1.0f, 1.0f, factor));
}

matrix4<float> globalManipulatorState::getShapeTransform(point3<float>& scale) const
{
    scale = point3<float>(1.0f, 1.0f, 1.0f);
    if (!isValid() || referenceShape == manipShape)
        return matrix4<float>::IDENTITY();
    const cubeFrame r(referenceShape), c(manipShape);
    const matrix4<float> Rr = rotationRows(r.unit[0], r.unit[1], r.unit[2]);
    const matrix4<float> Rc = rotationRows(c.unit[0], c.unit[1], c.unit[2]);
    matrix4<float> S;
    S.setScale(r.length[0] / c.length[0], r.length[1] / c.length[1], r.length[2] / c.length[2]);
    const matrix4<float> N = translation(-c.centre) * Rc.getInverse() * S * Rr * translation(r.centre);
    scale = point3<float>(c.length[0] / r.length[0], c.length[1] / r.length[1], c.length[2] / r.length[2]);
    return N.getInverse();
}

matrix4<float> globalManipulatorState::getShapeTransform() const
{
    point3<float> scale;
    return getShapeTransform(scale);
}

void globalManipulatorState::setNewLocalOrigoState(const globalManipulatorState& other)
{
    if (!isValid() || !other.isValid())
        return;
    const matrix4<float> M = getShapeTransform();
    cube current;
    for (const point3<float>& p : other.referenceShape)
        current.push_back(timesNoDivide(p, M));
    referenceShape = other.referenceShape;
    manipShape = current;
}

} // namespace MANIPULATOR
} // namespace EDITING
} // namespace MESH
} // namespace RIR
