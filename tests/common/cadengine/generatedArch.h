// An open arch scan made up for the closing tests: a U of crowns standing on gum, its surface a
// capsule bent along the U with the lower part cut away along a noisy border, every vertex jittered
// and every quad split along a random diagonal. The same seed always gives the same mesh.
#pragma once

#include "closingChecks.h"
#include "engine/meshnode/editMeshNode.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <vector>

namespace roveze_test
{

namespace archDetail
{

constexpr float pi = 3.14159265f;
constexpr float legAngle = 1.75f; // the U's legs, in radians from its front

// The U's centre line in the x-z plane, t in [0, 1] from one leg's end to the other's.
inline RIR::MATH::point3<float> centreLine(float t)
{
    const float a = legAngle * (2.0f * t - 1.0f);
    return RIR::MATH::point3<float>(24.0f * std::sin(a), 0.0f, 26.0f * std::cos(a));
}

} // namespace archDetail

// Only the largest piece of what is left once faces were deleted, compacted, its edges rebuilt.
inline void keepLargestPieceCompacted(RIR::MESH::EDITING::editMeshNode& node)
{
    RIR::MESH::editMesh& m = node.getEditMesh();
    m.computeEdges(false);
    m.computeVE(true);
    node.keepLargestPiece();
    node.removeUnReferenceVertex();
    m.compactVertices();
    m.compactFaces();
    m.compactEdges();
    m.checkMeshState();
    m.computeEdges(false);
    m.computeVE(true);
    m.computeBBox();
}

// How far above the gum's usual border the scan's border lies at a vertex, from where the vertex lies
// along the U (0 to 1 from one leg's end to the other's), round its section (-pi/2 at the gum's bottom,
// 0 on the side facing the U's inside, pi/2 at the crest, +-pi outside) and a random number in [-1, 1] of its own.
using borderRise = std::function<float(float along, float round, float random)>;

// About targetFaces faces before the border is cut (some 70% stay). Heights run from about -1 at
// the gum's border to about 21 at the crowns' tips, y up.
inline void makeGeneratedArch(RIR::MESH::EDITING::editMeshNode& node, unsigned seed, unsigned targetFaces,
                              const borderRise& rise = borderRise())
{
    using RIR::MATH::point3;
    using namespace archDetail;
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    // Rings along the U and vertices round each ring, both spaced alike.
    const float length = 85.0f, perimeter = 60.0f;
    const unsigned around =
        std::max(12u, unsigned(std::sqrt(0.5f * float(targetFaces) * perimeter / length)));
    const unsigned along = std::max(8u, unsigned(0.5f * float(targetFaces) / float(around)));
    const float spacing = length / float(along);
    const float phase[3] = {unit(random) * pi, unit(random) * pi, unit(random) * pi};

    RIR::MESH::editMesh& m = node.getEditMesh();
    auto jitter = [&](float scale)
    { return point3<float>(unit(random), unit(random), unit(random)) * (0.15f * spacing * scale); };
    // The dome at each end: rings shrink towards the end's pole.
    auto endScale = [&](float s)
    {
        const float cap = 6.0f, into = std::max(0.0f, std::max(cap - s, s - (length - cap))) / cap;
        return std::sqrt(std::max(0.0f, 1.0f - into * into));
    };
    auto surfacePoint = [&](float s, float angle)
    {
        const float t = s / length;
        const point3<float> c = centreLine(t), ahead = centreLine(std::min(1.0f, t + 0.001f)),
                            behind = centreLine(std::max(0.0f, t - 0.001f));
        point3<float> tangent = ahead - behind;
        tangent = tangent / tangent.length();
        const point3<float> side(tangent.z, 0.0f, -tangent.x);
        const float e = endScale(s), up = std::sin(angle), low = std::max(0.0f, -up);
        // Gum flaring out towards the border, a crown every 8 along the U on top.
        const float crown =
            std::pow(std::max(0.0f, up), 3.0f) * (0.6f + 0.4f * std::cos(2.0f * pi * s / 8.0f));
        const float width = 5.0f + 1.5f * low * low * low + 0.8f * crown;
        const float height = 8.0f + (12.0f + 1.5f * crown) * e * up;
        return c + side * (e * width * std::cos(angle)) + point3<float>(0.0f, height, 0.0f);
    };
    const unsigned first = m.vn();
    // Per vertex, where it lies along the U and round its section.
    std::vector<std::pair<float, float>> place;
    m.addVertex(surfacePoint(0.0f, 0.0f));
    place.emplace_back(0.0f, 0.0f);
    for (unsigned i = 1; i < along; ++i)
        for (unsigned j = 0; j < around; ++j)
        {
            const float angle = 2.0f * pi * float(j) / float(around);
            m.addVertex(surfacePoint(spacing * float(i), angle) + jitter(endScale(spacing * float(i))));
            place.emplace_back(spacing * float(i) / length, angle > pi ? angle - 2.0f * pi : angle);
        }
    m.addVertex(surfacePoint(length, 0.0f));
    place.emplace_back(1.0f, 0.0f);
    const unsigned last = m.vn() - 1;
    auto at = [&](unsigned i, unsigned j) { return first + 1 + (i - 1) * around + j % around; };
    for (unsigned j = 0; j < around; ++j)
    {
        m.addTriFace(first, at(1, j + 1), at(1, j), true);
        m.addTriFace(last, at(along - 1, j), at(along - 1, j + 1), true);
    }
    for (unsigned i = 1; i + 1 < along; ++i)
        for (unsigned j = 0; j < around; ++j)
        {
            const unsigned a = at(i, j), b = at(i, j + 1), c = at(i + 1, j + 1), d = at(i + 1, j);
            if (random() % 2)
            {
                m.addTriFace(a, b, c, true);
                m.addTriFace(a, c, d, true);
            }
            else
            {
                m.addTriFace(a, b, d, true);
                m.addTriFace(b, c, d, true);
            }
        }
    // The scan's border: a wavy line along the U round height 0, noisy from vertex to vertex.
    std::vector<float> border(m.vn());
    for (unsigned v = 0; v < m.vn(); ++v)
    {
        const point3<float>& p = m.vPos(v);
        const float a = std::atan2(p.x, p.z);
        border[v] = 0.6f * std::sin(3.0f * a + phase[0]) + 0.4f * std::sin(7.0f * a + phase[1]) +
                    0.3f * std::sin(13.0f * a + phase[2]) + 0.25f * unit(random);
    }
    if (rise)
        for (unsigned v = 0; v < m.vn(); ++v)
            border[v] += rise(place[v - first].first, place[v - first].second, unit(random));
    for (unsigned f = 0; f < m.fn(); ++f)
        for (unsigned k = 0; !m.isFaceDeleted(f) && k < 3; ++k)
            if (m.vPos(m.F2V(f, k)).y < border[m.F2V(f, k)])
                m.deleteFace(f);
    keepLargestPieceCompacted(node);
}

// The live corners' lowest and highest y.
inline std::pair<float, float> liveHeightRange(const RIR::MESH::editMesh& m)
{
    std::pair<float, float> range(1e30f, -1e30f);
    for (unsigned f = 0; f < m.fn(); ++f)
        for (unsigned k = 0; !m.isFaceDeleted(f) && k < m.F2VNUM(f); ++k)
        {
            range.first = std::min(range.first, m.vPos(m.F2V(f, k)).y);
            range.second = std::max(range.second, m.vPos(m.F2V(f, k)).y);
        }
    return range;
}

// The cut the cut-and-close tool makes at that fraction of the arch's height: every face with a
// corner below the plane deleted, its corners selected, then only the largest piece kept.
inline void cutGeneratedArch(RIR::MESH::EDITING::editMeshNode& node, float fraction)
{
    const std::pair<float, float> range = liveHeightRange(node.getEditMesh());
    const float level = range.first + fraction * (range.second - range.first);
    cutFacesWhere(node.getEditMesh(), [&](const RIR::MATH::point3<float>& p) { return p.y < level; });
    node.keepLargestPiece();
}

} // namespace roveze_test
