// A synthetic arch for the base step: a U of quads at y = height (model coordinates) about the
// occlusal plane y = 0, a half ring round (0, height, 0) opening towards -z with straight legs about
// 15 long, its faces looking towards the occlusal plane as a scanned arch's do. Its only border is
// the cut one, all round the strip.
#pragma once

#include "engine/meshnode/editMeshNode.h"

#include <cmath>
#include <vector>

namespace roveze_test
{

// Per point along the strip: the direction of its row from the centre and a leg offset; a half
// ring of steps steps between legs from z = -15 to 0 in legStep steps.
inline void archStripRows(unsigned steps, float legStep, std::vector<RIR::MATH::point3<float>>& across,
                          std::vector<RIR::MATH::point3<float>>& along)
{
    using P3 = RIR::MATH::point3<float>;
    for (float z = -15; z < 0; z += legStep)
    {
        across.push_back(P3(-1, 0, 0));
        along.push_back(P3(0, 0, z));
    }
    for (unsigned k = 0; k <= steps; ++k)
    {
        const float a = 3.14159265f * float(k) / float(steps);
        across.push_back(P3(-std::cos(a), 0, std::sin(a)));
        along.push_back(P3(0, 0, 0));
    }
    for (float z = 0; z >= -15; z -= legStep)
    {
        across.push_back(P3(1, 0, 0));
        along.push_back(P3(0, 0, z));
    }
}

// The strip runs from radius innerRadius to outerRadius in bands rows of quads. Like a gum line
// between teeth, every other border point is 3 higher than its neighbours, so that the border found
// on the walls is no straight run the simplification would cut down to its ends. Inner rows rise
// towards the occlusal plane like a crown, by up to crown.
inline void addArchStrip(RIR::MESH::EDITING::editMeshNode& arch, float height, float innerRadius = 22,
                         float outerRadius = 28, unsigned bands = 1, float crown = 0)
{
    using P3 = RIR::MATH::point3<float>;
    std::vector<P3> across, along;
    archStripRows(48, 2.5f, across, along);
    const unsigned n = unsigned(across.size());
    const unsigned rows = bands + 1;
    const float towardsOcclusal = height > 0 ? -1.0f : 1.0f;
    for (unsigned k = 0; k < n; ++k)
        for (unsigned r = 0; r < rows; ++r)
        {
            const float t = float(r) / float(bands);
            const bool border = r == 0 || r == bands || k == 0 || k + 1 == n;
            const float wave = border ? (k % 2 == 0 ? -1.5f : 1.5f) : 0.0f;
            const float lift = towardsOcclusal * crown * std::sin(3.14159265f * t);
            P3 p = across[k] * (innerRadius + (outerRadius - innerRadius) * t) + along[k] +
                   P3(0, height + wave + lift, 0);
            // The legs end slanting like a last molar, so that the arch's hull has points across
            // its open end.
            if ((k == 0 || k + 1 == n) && r == 0)
                p.z -= 2.5f;
            arch.addVertex(p);
        }
    for (unsigned k = 0; k + 1 < n; ++k)
        for (unsigned r = 0; r < bands; ++r)
        {
            const unsigned a = k * rows + r;
            if (height > 0)
                arch.addQuadFace(a, a + rows, a + rows + 1, a + 1);
            else
                arch.addQuadFace(a, a + 1, a + rows + 1, a + rows);
        }
}

// The strip as a plain U: 24 steps round the half ring, legs of 5-long quads ending square, a level
// border. Its border is a straight run along many walls, which the simplification cuts to a few
// points, so some walls of the base outline carry none, as on scans with a short front or a back
// wall across the open end.
inline void addEvenArchStrip(RIR::MESH::EDITING::editMeshNode& arch, float height)
{
    using P3 = RIR::MATH::point3<float>;
    std::vector<P3> across, along;
    archStripRows(24, 5, across, along);
    const unsigned n = unsigned(across.size());
    for (unsigned k = 0; k < n; ++k)
    {
        arch.addVertex(across[k] * 22 + along[k] + P3(0, height, 0));
        arch.addVertex(across[k] * 28 + along[k] + P3(0, height, 0));
    }
    for (unsigned k = 0; k + 1 < n; ++k)
    {
        const unsigned a = 2 * k;
        if (height > 0)
            arch.addQuadFace(a, a + 2, a + 3, a + 1);
        else
            arch.addQuadFace(a, a + 1, a + 3, a + 2);
    }
}

} // namespace roveze_test
