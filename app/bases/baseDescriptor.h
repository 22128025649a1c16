// The parameters of one virtual base seen from above: a seven-corner outline, symmetric in the y
// axis, in the base frame (x across the arch, y from back to front, z along the occlusal normal),
// the height of its plane and the corners once computed. The style classes differ only in their
// defaults. baseDescriptor.cpp holds the defaults and the corner computation, baseOutlineSketch.cpp
// the sketches and prisms built from them.
//
// Corner order (seen from +z the polygon runs clockwise):
//
//                 0            apex
//          6 ---/   \--- 1     front corners
//         /               |
//        5                2    widest corners
//         |               |
//          4 ----------- 3     back corners, at y = backY
#pragma once

#include "engine/math/point3.h"

#include <string>
#include <vector>

struct cadRep;
struct cadPolygon;

namespace RIR
{
namespace ORTHOENGINE
{

struct baseDescriptor
{
    baseDescriptor() = default;
    baseDescriptor(const baseDescriptor&) = default;
    baseDescriptor& operator=(const baseDescriptor&) = default;

    // out = profile moved along y so that corner 3 sits at backY; a profile of other than seven
    // points gives a fixed seven-corner outline behind backY instead. The profile stays as it is.
    virtual void makeDefaultProfile(std::vector<MATH::point3<float>>& out) const;
    virtual ~baseDescriptor() = default;

    // out = the seven corners the fields describe (z 0); false when corner 1 has x <= 0, the
    // outline then folding over the middle line. out is filled either way.
    bool computeProfile(std::vector<MATH::point3<float>>& out) const;
    // Append the pointed outline's sketch to sketch (positions, points, nine segments, the two
    // axis lines, one polygon over corners 0 to 6), run every constraint of sketch once and
    // answer computeProfile's result. Nothing of sketch is cleared.
    int buildUpperSketch(cadRep& sketch) const;
    // The same elements, plus an arc from corner 1 to corner 6 kept tangent to the front edges,
    // its arcPoints interior points as positions 7 on, and a second polygon: the rounded outline
    // (the arc points from last to first, then corners 1 to 6).
    int buildLowerSketch(cadRep& sketch, unsigned arcPoints) const;
    // The upper sketch's last polygon as a prism 200 deep below the outline plane.
    int buildUpperOutlineSolid(cadRep& sketch, std::vector<MATH::point3<float>>& points,
                               std::vector<std::vector<unsigned>>& faces) const;
    // The lower sketch's rounded outline as a prism 200 high above the outline plane.
    int buildLowerOutlineSolid(cadRep& sketch, std::vector<MATH::point3<float>>& points,
                               std::vector<std::vector<unsigned>>& faces, unsigned arcPoints) const;
    // The upper sketch's last polygon as a prism of one step along one offset per corner; with
    // other than one offset per corner points and faces stay as they were.
    int buildUpperOutlineSolidWithOffsets(cadRep& sketch, const std::vector<MATH::point3<float>>& offsets,
                                          std::vector<MATH::point3<float>>& points,
                                          std::vector<std::vector<unsigned>>& faces) const;

    // The outline inspection dumps (baseOutlineInsets.cpp). Each appends to the sketch the outline
    // its builder makes and then the inset of that outline (every corner 1.5 along its bisector) as
    // further positions and one plain polygon over them, and answers the sketch builder's result;
    // a file that cannot be written stays as it was. The inset goes beside it, to the file whose name
    // is "inset01f." followed by the given file name.
    // out = the upper outline as OBJ text, extruded in one step along one offset per corner.
    int buildUpperInsetSketch(cadRep& sketch, const std::vector<MATH::point3<float>>& offsets,
                              std::string& out) const;
    // The upper sketch built once to count the positions it adds, then buildUpperInsetSketch with
    // 200 downwards per such position on the same sketch, which builds it a second time.
    int buildUpperInsetSketchDown(cadRep& sketch, std::string& out) const;
    // The upper outline extruded 45 downwards saved at path, its inset as a prism beside it.
    int dumpUpperOutline(cadRep& sketch, const std::string& path) const;
    int dumpUpperOutlineFiles(const std::string& path) const;
    // The rounded lower outline and its inset, both as prisms.
    int dumpLowerOutline(cadRep& sketch, const std::string& path, unsigned arcPoints) const;
    int dumpLowerOutlineFiles(const std::string& path, unsigned arcPoints) const;

    // Lengths in millimetres, angles in degrees.
    float backWidth = 0;  // distance of the back corners 3 and 4
    float backY = -20;    // y of the back edge
    float heelLength = 0; // y rise of the heel edges, corner 3 to corner 2
    float sideLength = 0; // y rise of the side edges, corner 2 to corner 1
    // Signed height of the outline plane along z: positive for an upper base, negative for a lower.
    float planeOffset = 0;
    // The plane height a parameter set in ABO mode takes.
    float baseOffset = 35;
    float frontAngle = 0; // front edge (corner 1 to apex) against the x axis
    float sideAngle = 0;  // side edge against the x axis
    float heelAngle = 0;  // inner angle at a back corner; above 90 the heels open outwards
    // The computed corners in the order above, normally seven.
    std::vector<MATH::point3<float>> profile;

protected:
    void setDimensions(float width, float heel, float side);
    void setAngles(float front, float side, float heel);
};

struct upBaseDescriptor : baseDescriptor
{
    upBaseDescriptor();
};

struct downBaseDescriptor : baseDescriptor
{
    downBaseDescriptor();
};

struct ParallelUpDescriptor : upBaseDescriptor
{
    ParallelUpDescriptor();
};
struct ABOUpDescriptor : upBaseDescriptor
{
    ABOUpDescriptor();
};
struct ABO2013UpDescriptor : upBaseDescriptor
{
    ABO2013UpDescriptor();
};
struct RickettsUpDescriptor : upBaseDescriptor
{
    RickettsUpDescriptor();
};
struct TweedUpDescriptor : upBaseDescriptor
{
    TweedUpDescriptor();
};

struct ParallelDownDescriptor : downBaseDescriptor
{
    ParallelDownDescriptor();
};
struct ABODownDescriptor : downBaseDescriptor
{
    ABODownDescriptor();
};
struct ABO2013DownDescriptor : downBaseDescriptor
{
    ABO2013DownDescriptor();
};
struct RickettsDownDescriptor : downBaseDescriptor
{
    RickettsDownDescriptor();
};
struct TweedDownDescriptor : downBaseDescriptor
{
    TweedDownDescriptor();
};

// The outline polygon's positions as ring 0, then one ring per step, ring s moved by s / steps of
// each corner's offset; steps x n side quadrilaterals, then ring 0 reversed as the cap. Every ring
// is shifted by yShift in y. points is replaced, faces appended to. With other than one offset per
// polygon index nothing is touched.
void extrudeOutline(const cadPolygon& outline, std::vector<MATH::point3<float>>& points,
                    std::vector<std::vector<unsigned>>& faces,
                    const std::vector<MATH::point3<float>>& offsets, unsigned steps, float yShift);

} // namespace ORTHOENGINE
} // namespace RIR
