// The placement of the transform gizmo as two boxes of eight corners: the reference cube where the
// placed object's frame started and the current cube where it has been moved, turned and stretched.
// The matrix between them is derived on demand. Corner order (unit cube, each coordinate +-0.5):
// 0 (-,-,+), 1 (+,-,+), 2 (+,-,-), 3 (-,-,-), 4 (-,+,+), 5 (+,+,+), 6 (+,+,-), 7 (-,+,-); the shape axes
// are X = c1 - c0, Y = c4 - c0, Z = c0 - c3, unnormalised, so they carry the edge lengths.
//
// globalManipulatorState.cpp: cubes, moves and the shape transform; globalManipulatorStateEuler.cpp:
// Euler angles, interpolation and the XML form.
#pragma once

#include "engine/math/matrix3.h"
#include "engine/math/matrix4.h"
#include "engine/math/point3.h"
#include "engine/math/xmlForward.h"

#include <string>
#include <vector>

namespace RIR
{
namespace MESH
{
namespace EDITING
{
namespace MANIPULATOR
{

enum referenceAxis_t
{
    REF_AXIS_X = 0,
    REF_AXIS_Y = 1,
    REF_AXIS_Z = 2
};

enum eulerAnglesConfig_t
{
    EULER_XYZ = 0,
    EULER_XZY = 1,
    EULER_YXZ = 2,
    EULER_YZX = 3,
    EULER_ZXY = 4,
    EULER_ZYX = 5
};

// A state read from a damaged file may hold other than eight points per list (isValid false). Such a
// state reads only the points it has and changes nothing when asked to move: its shape transform is the
// identity, its Euler form zeros, and reset makes it valid again.
class globalManipulatorState
{
public:
    globalManipulatorState();
    globalManipulatorState(const globalManipulatorState& other) = default;
    globalManipulatorState& operator=(const globalManipulatorState& other) = default;
    virtual ~globalManipulatorState() = default;

    // Eight points in each list.
    bool isValid() const;
    void reset();
    void makeReference();
    void resetToReference();

    // Same counts and bit-for-bit identical coordinates (+0 and -0 differ).
    bool operator==(const globalManipulatorState& other) const;
    bool operator!=(const globalManipulatorState& other) const { return !(*this == other); }

    // The mean of the corners; every coordinate the largest float for an empty list.
    MATH::point3<float> getCenter() const;
    MATH::point3<float> getReferenceCenter() const;
    // Zero axes for a list without eight points.
    void getShapeAxes(MATH::point3<float>& x, MATH::point3<float>& y, MATH::point3<float>& z) const;
    void getReferenceShapeAxes(MATH::point3<float>& x, MATH::point3<float>& y, MATH::point3<float>& z) const;
    void getNormalizedShapeAxes(MATH::point3<float>& x, MATH::point3<float>& y, MATH::point3<float>& z) const;
    void getNormalizedReferenceShapeAxes(MATH::point3<float>& x, MATH::point3<float>& y,
                                         MATH::point3<float>& z) const;
    // Rows: the normalised X, Y and Z axes.
    void getWorldToManipShapeRotation(MATH::matrix3<float>& m) const;
    void getWorldToReferenceShapeRotation(MATH::matrix3<float>& m) const;
    // Rows x, y, z as given.
    void getWorldToRefCoordRotation(const MATH::point3<float>& x, const MATH::point3<float>& y,
                                    const MATH::point3<float>& z, MATH::matrix3<float>& m) const;

    void rigidTranslate(const MATH::point3<float>& v);
    // Every current corner becomes p * M without the division by w; the exact identity does nothing.
    void transform(const MATH::matrix4<float>& M);
    // About the cube's own axes through its centre.
    void rotateAboutXLocalAxis(const float& angle, bool inDegrees);
    void rotateAboutYLocalAxis(const float& angle, bool inDegrees);
    void rotateAboutZLocalAxis(const float& angle, bool inDegrees);
    // Along the cube's normalised axes.
    void translateWrtXLocalAxis(const float& distance);
    void translateWrtYLocalAxis(const float& distance);
    void translateWrtZLocalAxis(const float& distance);
    // Stretches along the cube's own axes about its centre; the cube is rebuilt as a parallelepiped.
    void scaleWrtLocalAxis(const MATH::point3<float>& factors);
    void scaleWrtXLocalAxis(const float& factor);
    void scaleWrtYLocalAxis(const float& factor);
    void scaleWrtZLocalAxis(const float& factor);

    // The matrix carrying the reference cube onto the current cube (row-vector points) and the per-axis
    // scale, current over reference edge length.
    MATH::matrix4<float> getShapeTransform(MATH::point3<float>& scale) const;
    MATH::matrix4<float> getShapeTransform() const;
    MATH::matrix4<float> getCurrentMatrix() const { return getShapeTransform(); }
    // Keeps this state's motion, re-anchored on other's reference cube.
    void setNewLocalOrigoState(const globalManipulatorState& other);

    // Three angles (the first-named axis of the order first) and three distances along the current
    // cube's normalised axes. An order outside the six keeps the incoming rotation values.
    void getCurrentEulerTransform(const eulerAnglesConfig_t& order, MATH::point3<float>& rotation,
                                  MATH::point3<float>& translation, bool inDegrees, bool reversed) const;
    void getCurrentEulerTransform(const eulerAnglesConfig_t& order, float& r0, float& r1, float& r2,
                                  float& t0, float& t1, float& t2, bool inDegrees, bool reversed) const;
    // The current cube := the reference cube turned about its own axes (angle i about axis i, in the
    // given order) and moved along the turned axes. The reversal flag is not used; an order outside the
    // six changes nothing.
    void transform(const eulerAnglesConfig_t& order, const float& r0, const float& r1, const float& r2,
                   const float& t0, const float& t1, const float& t2, bool inDegrees, bool reversed);
    void transform(const eulerAnglesConfig_t& order, const MATH::point3<float>& rotation,
                   const MATH::point3<float>& translation, bool inDegrees, bool reversed);
    // a's cube turned by the blend of both rotations at t, its centre moved to the blend of its images.
    void lerp(const globalManipulatorState& a, const globalManipulatorState& b, float t);

    // Appends name with "ReferenceManipShape" and "ManipShape" lists of "POINT3" children; true.
    bool saveToXML(IO::XML::xmlNode* parent, const std::string& name) const;
    // Reads both lists, whatever their order and lengths; false when one is missing. A missing or
    // unreadable coordinate reads as 0.
    bool openFromXML(IO::XML::xmlElement& element);

    std::vector<MATH::point3<float>> referenceShape;
    std::vector<MATH::point3<float>> manipShape;

private:
    static void makeUnitCube(std::vector<MATH::point3<float>>& cube);
    static void transform(const MATH::matrix4<float>& M, std::vector<MATH::point3<float>>& points);
    void rotateAboutLocalAxis(referenceAxis_t axis, const float& angle, bool inDegrees);
    void translateWrtLocalAxis(referenceAxis_t axis, const float& distance);
};

} // namespace MANIPULATOR
} // namespace EDITING
} // namespace MESH
} // namespace RIR
