// A flat arch with round bumps standing for crowns, and outlines drawn round them.
#pragma once

#include "engine/editing/modifiers/polylineDescriptor.h"
#include "engine/meshnode/editMeshNode.h"

#include <cmath>
#include <limits>
#include <vector>

namespace roveze_test
{

struct bumpyArch
{
    // cellsX x cellsY cells of size step from the origin, two triangles each; a bump of height 1
    // at every centre.
    bumpyArch(unsigned cellsX, unsigned cellsY, float cellSize, std::vector<RIR::MATH::point3<float>> bumpCentres)
        : w(cellsX), h(cellsY), step(cellSize), centres(std::move(bumpCentres))
    {
        RIR::MESH::editMesh& m = node.getEditMesh();
        for (unsigned y = 0; y <= h; ++y)
            for (unsigned x = 0; x <= w; ++x)
                m.addVertex(step * float(x), step * float(y), height(step * float(x), step * float(y)));
        for (unsigned y = 0; y < h; ++y)
            for (unsigned x = 0; x < w; ++x)
            {
                const unsigned a = y * (w + 1) + x;
                m.addTriFace(a, a + 1, a + w + 2, true);
                m.addTriFace(a, a + w + 2, a + w + 1, true);
            }
        m.computeEdges(false);
        m.computeVE(true);
        m.computeBBox();
    }

    float height(float x, float y) const
    {
        float z = 0;
        for (const RIR::MATH::point3<float>& c : centres)
            z += std::exp(-((x - c.x) * (x - c.x) + (y - c.y) * (y - c.y)) / 0.6f);
        return z;
    }

    unsigned vertexAt(unsigned x, unsigned y) const { return y * (w + 1) + x; }

    // count points on the circle of radius round bump b, attached to the surface.
    RIR::MESH::EDITING::MODIFIER::polylineDescriptor outline(unsigned b, float radius, unsigned count)
    {
        RIR::MESH::EDITING::MODIFIER::polylineDescriptor polyline;
        polyline.meshes.push_back(&node);
        for (unsigned k = 0; k < count; ++k)
        {
            const float a = 6.2831853f * float(k) / float(count);
            const float x = centres[b].x + radius * std::cos(a), y = centres[b].y + radius * std::sin(a);
            polyline.controlPoints.emplace_back(RIR::MATH::point3<float>(x, y, height(x, y)), faceNear(x, y), 0);
        }
        return polyline;
    }

    unsigned faceNear(float x, float y) const
    {
        const unsigned cx = std::min(unsigned(x / step), w - 1), cy = std::min(unsigned(y / step), h - 1);
        return 2 * (cy * w + cx);
    }

    unsigned w, h;
    float step;
    std::vector<RIR::MATH::point3<float>> centres;
    RIR::MESH::EDITING::editMeshNode node;
};

// The mean of face f's corners.
inline RIR::MATH::point3<float> faceCentre(const RIR::MESH::editMesh& m, unsigned f)
{
    RIR::MATH::point3<float> c(0, 0, 0);
    for (unsigned k = 0; k < m.F2VNUM(f); ++k)
        c = c + m.vPos(m.F2V(f, k));
    return c / float(m.F2VNUM(f));
}

// The distance in the plane from a point to c.
inline float planeDistance(const RIR::MATH::point3<float>& p, const RIR::MATH::point3<float>& c)
{
    return std::hypot(p.x - c.x, p.y - c.y);
}

} // namespace roveze_test
