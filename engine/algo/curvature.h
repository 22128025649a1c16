// Principal curvatures and directions per vertex.
#pragma once

#include "engine/algo/algoForward.h"
#include "engine/math/point3.h"

#include <vector>

namespace RIR
{
namespace MESH
{
namespace ALGO
{
namespace SURFACE
{

// One entry per mesh vertex. principalCurvature1 is the curvature of larger magnitude (it may be
// the smaller number); curvatures are positive where the surface bends away from the side its
// normals point to (1/r on a sphere with outward normals). Directions are perpendicular to the
// vertex normal, principalDirection2 = normal x principalDirection1.
struct curvatureDescriptor
{
    curvatureDescriptor() = default;
    curvatureDescriptor(const std::vector<MATH::point3<float>>& direction1,
                        const std::vector<MATH::point3<float>>& direction2, const std::vector<float>& curvature1,
                        const std::vector<float>& curvature2);

    // All four arrays to n entries (new ones zero).
    void resize(unsigned n);
    // Empties the arrays and releases their storage.
    void clear();

    std::vector<MATH::point3<float>> principalDirection1;
    std::vector<MATH::point3<float>> principalDirection2;
    std::vector<float> principalCurvature1;
    std::vector<float> principalCurvature2;
};

// Fits a curvature tensor per triangle to the change of the vertex normals along its sides,
// averages it per vertex with Voronoi corner areas and diagonalises it. Uses the mesh's vertex
// normals when it has them (unit normals are expected), else unit normals from the faces; reads
// the first three corners of the live faces. Vertices without faces get zero curvatures. The
// reporter (may be null) gets 1 and 100.
void computeCurvature(const meshInterface& mesh, curvatureDescriptor& out, SYSTEM::callBack* progress);

// The Voronoi areas of the three corners of the triangle p0, p1, p2 (they sum to its area; the
// obtuse corner takes what the other two leave).
void cornerAreas(const MATH::point3<float>& p0, const MATH::point3<float>& p1, const MATH::point3<float>& p2,
                 float areas[3]);

} // namespace SURFACE

using SURFACE::computeCurvature;

} // namespace ALGO
} // namespace MESH
} // namespace RIR
