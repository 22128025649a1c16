// Surface reconstruction from oriented points: the Poisson indicator function of the points, solved
// on a refined Delaunay mesh of them, and its iso-surface through the points as a closed triangle mesh.
#pragma once

#include "engine/math/point3.h"

#include <array>
#include <memory>
#include <vector>

namespace RIR
{
namespace THIRD_PARTY
{
namespace POISSON
{

struct surface
{
    std::vector<MATH::point3<float>> points;
    std::vector<std::array<unsigned, 3>> triangles;
};

class reconstruction
{
public:
    reconstruction();
    ~reconstruction();
    reconstruction(const reconstruction&) = delete;
    reconstruction& operator=(const reconstruction&) = delete;

    // The implicit function of the points with their outward normals (one per point). False when it
    // cannot be solved: fewer than four points, points that span no volume, a solver failure.
    bool solve(const std::vector<MATH::point3<float>>& points, const std::vector<MATH::point3<float>>& normals);
    // The surface where the function takes its median value at the points, with facets of at least 20
    // degrees and sizes tied to the points' average spacing, oriented outwards. False, out untouched,
    // without a solved function or when no surface comes out.
    bool extract(surface& out);

private:
    struct function;
    std::unique_ptr<function> solved;
};

} // namespace POISSON
} // namespace THIRD_PARTY
} // namespace RIR
