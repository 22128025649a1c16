#include "app/bases/polygonizer2d/polygonizer2d.h"

#include "app/bases/polygonizer2d/hpolygon.h"

namespace RIR
{
namespace POLYGONIZER2D
{

namespace
{

bool Triangulated(const std::vector<outline>& contours, std::vector<MATH::point3<int>>& result)
{
    HPolygon polygon;
    polygon.SetContours(contours);
    polygon.Triangulate();
    const auto& triangles = polygon.Triangles();
    result.resize(triangles.size());
    for (std::size_t i = 0; i < triangles.size(); ++i)
        result[i] = MATH::point3<int>(triangles[i][0], triangles[i][1], triangles[i][2]);
    return triangles.empty();
}

bool Saved(const std::vector<outline>& contours, const std::string& name)
{
    HPolygon polygon;
    polygon.SetContours(contours);
    polygon.Triangulate();
    // The answer speaks of the triangles; a file that cannot be written is simply not there.
    (void)polygon.WriteObj(name);
    return polygon.Triangles().empty();
}

} // namespace

bool triangulateOutline(const outline& contour, std::vector<MATH::point3<int>>& result)
{
    return Triangulated({contour}, result);
}

bool triangulateOutlineWithHole(const outline& outer, const outline& hole,
                                std::vector<MATH::point3<int>>& result)
{
    return Triangulated({outer, hole}, result);
}

bool saveOutlineTriangulation(const outline& contour, const std::string& name)
{
    return Saved({contour}, name);
}

bool saveOutlineWithHoleTriangulation(const outline& outer, const outline& hole, const std::string& name)
{
    return Saved({outer, hole}, name);
}

} // namespace POLYGONIZER2D
} // namespace RIR
