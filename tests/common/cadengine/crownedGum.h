// A stretch of scanned gum with crowns on its crest, made up for the crown-foot tests: a height field
// over x along the arch and y across it (buccal y > 0), occlusal +z, each crown a rounded block sunk
// into the gum so that a crease rings it. The open border is jagged; on request the lingual side runs
// on into a palate vault, the buccal side down into a vestibule fold, and a stretch of the buccal
// border comes up onto the crowns. Noise along z; then, for an upper arch, mirrored in z, and placed
// into a frame of its own. Each face is labelled with its crown's number (1 up), 0 for the gum.
#pragma once

#include "engine/math/matrix4.h"
#include "engine/meshnode/editMeshNode.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace roveze_test
{

struct gumCrown
{
    float centre = 0.0f, halfAlong = 4.0f, halfAcross = 4.0f, height = 8.0f;
    // Tipped across the arch (radians; positive raises the buccal side) and turned about the occlusal axis.
    float tip = 0.0f, turn = 0.0f;
    // Cusps along and across (1 and 1: a single rounded top).
    int cuspsAlong = 1, cuspsAcross = 1;
};

struct gumStrip
{
    float length = 48.0f, halfWidth = 9.0f, spacing = 0.25f, crest = 10.0f;
    // How far the crowns' blocks reach under the gum's crest, mm.
    float sink = 3.0f;
    // Rounding of the crease at the crowns' feet, mm (0: sharp).
    float blend = 0.0f;
    std::vector<gumCrown> crowns;
    bool palate = false, fold = false;
    // The buccal border comes up onto the crowns for 8 mm from here along x; negative: nowhere.
    float borderRise = -1.0f;
    float noise = 0.02f;
    unsigned seed = 1;
    bool upper = false;
    RIR::MATH::matrix4<float> frame = RIR::MATH::matrix4<float>::IDENTITY();
};

// Four crowns 9 mm apart along the strip, the second tipped lingually.
inline std::vector<gumCrown> fourCrowns()
{
    std::vector<gumCrown> crowns(4);
    for (std::size_t i = 0; i < crowns.size(); ++i)
        crowns[i].centre = 10.0f + 9.0f * float(i);
    crowns[1].tip = -0.12f;
    crowns[2].cuspsAlong = crowns[2].cuspsAcross = 2;
    crowns[3].turn = 0.3f;
    crowns[3].height = 7.0f;
    return crowns;
}

struct stripScan
{
    RIR::MESH::EDITING::editMeshNode mesh;
    std::vector<int> labels;
    RIR::MATH::point3<float> occlusal;
    // The lowest occlusal height of any corner of a crown face.
    float lowestCrown = std::numeric_limits<float>::max();
};

namespace gumDetail
{

inline float gum(const gumStrip& s, float y)
{
    float z = s.crest - 0.1f * y * y;
    if (s.fold && y > 6.5f)
        z = s.crest - 0.1f * 6.5f * 6.5f + 0.9f * (y - 6.5f);
    if (s.palate && y < -6.0f)
    {
        const float d = std::min(-6.0f - y, 10.0f);
        z = s.crest - 3.6f - 1.2f * d + 0.06f * d * d;
    }
    return z;
}

// The highest crown over (x, y) and its number (0: none).
inline float crown(const gumStrip& s, float x, float y, int& which)
{
    float best = -std::numeric_limits<float>::max();
    which = 0;
    for (std::size_t i = 0; i < s.crowns.size(); ++i)
    {
        const gumCrown& c = s.crowns[i];
        const float dx = x - c.centre;
        const float u = (dx * std::cos(c.turn) + y * std::sin(c.turn)) / c.halfAlong;
        const float v = (-dx * std::sin(c.turn) + y * std::cos(c.turn)) / c.halfAcross;
        if (std::fabs(u) >= 1.0f || std::fabs(v) >= 1.0f)
            continue;
        const float pi = 3.14159265f;
        float shape = std::sqrt((1.0f - std::pow(u, 4.0f)) * (1.0f - std::pow(v, 4.0f)));
        if (c.cuspsAlong > 1 || c.cuspsAcross > 1)
            shape *= 1.0f - 0.15f * std::pow(std::sin(pi * float(c.cuspsAlong) * (u + 1.0f) / 2.0f) *
                                                 std::sin(pi * float(c.cuspsAcross) * (v + 1.0f) / 2.0f),
                                             2.0f);
        const float z = s.crest - s.sink + c.height * shape + std::tan(c.tip) * y;
        if (z > best)
            best = z, which = int(i) + 1;
    }
    return best;
}

// The larger of a and b, rounded over a band of width k where they meet.
inline float roundedMax(float a, float b, float k)
{
    if (k <= 0.0f)
        return std::max(a, b);
    const float h = std::max(k - std::fabs(a - b), 0.0f) / k;
    return std::max(a, b) + h * h * k * 0.25f;
}

} // namespace gumDetail

inline void makeGumStrip(const gumStrip& s, stripScan& out)
{
    using RIR::MATH::point3;
    using namespace gumDetail;
    std::mt19937 random(s.seed);
    std::normal_distribution<float> noise(0.0f, std::max(s.noise, 1e-9f));
    std::uniform_real_distribution<float> jag(0.0f, 1.5f);
    const float lingual = s.palate ? -17.0f : -s.halfWidth;
    const unsigned along = unsigned(s.length / s.spacing), across = unsigned((s.halfWidth - lingual) / s.spacing);
    RIR::MESH::editMesh& m = out.mesh.getEditMesh();
    for (unsigned i = 0; i <= along; ++i)
        for (unsigned j = 0; j <= across; ++j)
        {
            const float x = s.length * float(i) / float(along), y = lingual + (s.halfWidth - lingual) * float(j) / float(across);
            int which = 0;
            const float z = roundedMax(gum(s, y), crown(s, x, y, which), s.blend);
            m.addVertex(x, y, z + (s.noise > 0.0f ? noise(random) : 0.0f));
        }
    // The border's jag, per 0.7 mm along x, on either side.
    std::vector<float> buccalJag, lingualJag;
    for (float x = 0.0f; x <= s.length + 1.0f; x += 0.7f)
        buccalJag.push_back(jag(random)), lingualJag.push_back(jag(random));
    auto inside = [&](float x, float y)
    {
        const std::size_t bin = std::size_t(x / 0.7f);
        float buccal = s.halfWidth - buccalJag[bin], inner = lingual + lingualJag[bin];
        if (s.borderRise >= 0.0f && x >= s.borderRise && x <= s.borderRise + 8.0f)
            buccal = 2.5f + 0.5f * buccalJag[bin];
        return y < buccal && y > inner;
    };
    const unsigned row = across + 1;
    for (unsigned i = 0; i < along; ++i)
        for (unsigned j = 0; j < across; ++j)
        {
            const unsigned a = i * row + j, b = a + row, c = b + 1, d = a + 1;
            const unsigned tri[2][3] = {{a, b, c}, {a, c, d}};
            for (const auto& t : tri)
            {
                const point3<float> centroid = (m.vPos(t[0]) + m.vPos(t[1]) + m.vPos(t[2])) * (1.0f / 3.0f);
                if (!inside(centroid.x, centroid.y))
                    continue;
                int which = 0;
                const float top = crown(s, centroid.x, centroid.y, which);
                out.labels.push_back(top > gum(s, centroid.y) ? which : 0);
                if (s.upper)
                    m.addTriFace(t[0], t[2], t[1], true);
                else
                    m.addTriFace(t[0], t[1], t[2], true);
            }
        }
    point3<float> up(0.0f, 0.0f, 1.0f);
    if (s.upper)
    {
        for (unsigned v = 0; v < m.vn(); ++v)
            m.vPos(v).z = -m.vPos(v).z;
        up.z = -1.0f;
    }
    for (unsigned v = 0; v < m.vn(); ++v)
        m.vPos(v) = m.vPos(v) * s.frame;
    const point3<float> origin = point3<float>(0.0f, 0.0f, 0.0f) * s.frame;
    out.occlusal = up * s.frame - origin;
    out.occlusal.normalize();
    for (unsigned f = 0; f < m.fn(); ++f)
        if (out.labels[f] != 0)
            for (unsigned k = 0; k < 3; ++k)
                out.lowestCrown = std::min(out.lowestCrown, m.vPos(m.F2V(f, k)) * out.occlusal);
    m.computeBBox();
    out.mesh.computeNormals();
}

} // namespace roveze_test
