// Scan-like surfaces for the registration tests.
#pragma once

#include "engine/postprocessing/triMesh.h"

#include <cmath>
#include <random>

namespace roveze_test
{

// A bumpy height field z = 0.4 sin(1.3 x) cos(1.1 y) + 0.2 sin(2.1 y) over n x n vertices with the
// given spacing, with unit vertex normals; heights get Gaussian noise of sigma when it is not 0.
inline RIR::MESH::POSTPROCESSING::triMesh bumpySurface(unsigned n, float spacing, float sigma = 0.0f,
                                                       unsigned seed = 7)
{
    RIR::MESH::POSTPROCESSING::triMesh m;
    std::mt19937 random(seed);
    std::normal_distribution<float> noise(0.0f, sigma > 0.0f ? sigma : 1.0f);
    for (unsigned j = 0; j < n; ++j)
        for (unsigned i = 0; i < n; ++i)
        {
            const float x = float(i) * spacing;
            const float y = float(j) * spacing;
            float z = 0.4f * std::sin(1.3f * x) * std::cos(1.1f * y) + 0.2f * std::sin(2.1f * y);
            if (sigma > 0.0f)
                z += noise(random) * sigma;
            m.addVertex(x, y, z);
        }
    for (unsigned j = 0; j + 1 < n; ++j)
        for (unsigned i = 0; i + 1 < n; ++i)
        {
            const unsigned a = j * n + i;
            m.addQuadFace(a, a + 1, a + n + 1, a + n);
        }
    m.computeVertexFaceNormals(true);
    for (auto& v : m.getVertexNormalVector())
        v.normalize();
    return m;
}

inline RIR::MATH::matrix4<float> moveBy(float x, float y, float z)
{
    RIR::MATH::matrix4<float> m;
    m.setTranslate(x, y, z);
    return m;
}

// Largest element difference of two matrices.
inline float matrixDistance(const RIR::MATH::matrix4<float>& a, const RIR::MATH::matrix4<float>& b)
{
    float d = 0.0f;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            d = std::max(d, std::fabs(a(r, c) - b(r, c)));
    return d;
}

} // namespace roveze_test
