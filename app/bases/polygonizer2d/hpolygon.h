// The triangulator's polygon: contours as one flat point list with contour sizes, read from a text
// file or set from outlines, triangulated by an HGrid into triangles of point indices, written as
// TECPLOT and OBJ result files.
#pragma once

#include "engine/math/point3.h"

#include <array>
#include <string>
#include <vector>

namespace RIR
{
namespace POLYGONIZER2D
{

struct HPoint
{
    double x;
    double y;
};

class HPolygon
{
public:
    // Reads the polygon text file: the number of contours, then per contour its point count and that
    // many "x y" pairs. Raises ExceptFile (with the path) when the file cannot be opened or a count or
    // number is missing, negative or malformed; the polygon is then left as it was.
    void ReadFile(const std::string& path);
    // One contour per outline (x and y of each point, converted to double), outline after outline.
    void SetContours(const std::vector<std::vector<MATH::point3<float>>>& outlines);
    // Replaces the triangle list by the triangulation of the closed contours (last point repeating the
    // first); it holds nothing when the triangulation failed (its report is then on the standard error
    // stream). Never raises.
    void Triangulate();
    // The TECPLOT result file at path, then the OBJ file path + ".obj"; false when either could not be
    // written (a file that cannot be written keeps what it held).
    bool WriteTecplot(const std::string& path) const;
    // The OBJ file name + ".obj".
    bool WriteObj(const std::string& name) const;

    // Receives the debug files of a failed triangulation; none when empty, the default.
    void SetDebugFolder(const std::string& folder) { debugFolder = folder; }

    const std::vector<HPoint>& Points() const { return points; }
    const std::vector<int>& ContourSizes() const { return contourSizes; }
    // Point indices, counter-clockwise; a closing point that repeats the first keeps its index.
    const std::vector<std::array<int, 3>>& Triangles() const { return triangles; }

private:
    std::string ObjText() const;

    std::vector<HPoint> points;
    std::vector<int> contourSizes;
    std::vector<std::array<int, 3>> triangles;
    std::string debugFolder;
};

} // namespace POLYGONIZER2D
} // namespace RIR
