#include "app/bases/baseHeightProfiles.h"

#include <algorithm>

namespace RIR
{
namespace ORTHOENGINE
{

using P3 = MATH::point3<float>;

const baseHeightProfile& upperBaseHeightProfile()
{
    static const baseHeightProfile profile{
        14,
        7,
        1.0f,
        {11.8651f, 9.9685f, 1.8122f, 0.0f, 0.0f, 1.8122f, 9.9685f},
        {
            {12.0751f, 12.148f, 12.2491f, 12.1689f, 11.9833f, 11.6164f, 11.0389f},
            {9.548f, 8.7097f, 7.8585f, 6.8227f, 5.5701f, 4.2824f, 2.9215f},
            {1.8434f, 1.8103f, 1.64155f, 1.4283f, 1.1381f, 0.8608f, 0.4807f},
            {0.2645f, 0.5195f, 1.2038f, 2.7318f, 5.1416f, 7.7259f, 9.4573f, 10.0119f, 9.4213f, 7.6397f, 5.3103f,
             2.925f, 1.2634f, 0.3964f, 0.00320005f},
            {0.4458f, 0.836f, 1.1159f, 1.3623f, 1.5965f, 1.695f, 1.8586f},
            {2.949f, 4.2068f, 5.5446f, 6.8377f, 7.8388f, 8.6481f, 9.311f},
            {11.0211f, 11.5391f, 11.9051f, 12.157f, 12.2087f, 12.1464f, 12.0289f},
        }};
    return profile;
}

const baseHeightProfile& lowerBaseHeightProfile()
{
    static const baseHeightProfile profile{
        26,
        13,
        -1.0f,
        {11.778f, 11.2823f, 11.2445f, 11.2067f, 11.3305f, 11.4543f, 11.7519f, 12.0495f, 4.4776f, 0.109f, 0.0f,
         4.4459f, 12.2736f},
        {
            {11.5301f},
            {11.2487f},
            {11.1962f},
            {11.2392f},
            {11.3776f},
            {11.6031f},
            {11.9007f},
            {12.4825f, 12.2127f, 11.4966f, 10.5306f, 9.06851f, 7.60645f, 6.04202f},
            {3.3685f, 2.2595f, 1.1842f},
            {0.5283f, 1.7916f, 3.4248f, 4.87723f, 6.21672f, 6.94552f, 7.3178f, 7.38696f, 7.33742f, 6.98474f, 6.27555f,
             4.95567f, 3.4564f, 1.7763f, 0.466101f},
            {1.1132f, 2.2264f, 3.3362f},
            {5.93109f, 7.41625f, 8.79904f, 10.1818f, 11.291f, 12.1503f, 12.5633f},
            {12.0258f},
        }};
    return profile;
}

namespace
{

float largestEdgeAmount(const baseHeightProfile& profile)
{
    float largest = 0;
    for (const auto& amounts : profile.edgeAmounts)
        for (float a : amounts)
            largest = std::max(largest, a);
    return largest;
}

// Cuts the mesh edge between ring vertices from and to into amounts.size() pieces of equal length,
// each cut vertex raised by its amount. A split keeps the edge on the half from its first vertex,
// so the cuts go in from the far end when the edge starts at from, outwards from from otherwise.
void cutRingEdge(MESH::editMesh& mesh, unsigned from, unsigned to, const std::vector<float>& amounts, float sign)
{
    const unsigned e = mesh.findSharedEdgeFromVertices(from, to);
    if (e == mesh.getMaxValue())
        return;
    const unsigned k = unsigned(amounts.size());
    const P3 start = mesh.vPos(from);
    const P3 d = mesh.vPos(to) - start;
    const float step = d.length() / float(k + 1);
    P3 unit = d;
    unit.normalize();
    const bool startsAtFrom = mesh.E2V(e, 0) == from;
    for (unsigned n = 0; n < k; ++n)
    {
        const unsigned m = startsAtFrom ? k - n : n + 1;
        const unsigned v = mesh.splitEdge(e);
        if (v == mesh.getMaxValue())
            return;
        P3 p = start + unit * (float(m) * step);
        p.y += sign * amounts[m - 1];
        mesh.vPos(v) = p;
    }
}

} // namespace

bool applyBaseHeightProfile(const baseHeightProfile& profile, float overallHeight, MESH::EDITING::editMeshNode& node)
{
    if (node.vn() != profile.vertexCount)
        return false;
    MESH::editMesh& mesh = node.getEditMesh();
    mesh.computeEdges(false);
    mesh.computeVE(true);
    const unsigned r = unsigned(profile.ringAmounts.size());
    const float level = profile.sign * (0.5f * overallHeight - 13.0f - largestEdgeAmount(profile));
    for (unsigned i = 0; i < r; ++i)
        mesh.vPos(profile.firstRingVertex + i).y = level;
    for (unsigned i = 0; i < r; ++i)
        cutRingEdge(mesh, profile.firstRingVertex + i, profile.firstRingVertex + (i + 1) % r,
                    profile.edgeAmounts[i], profile.sign);
    for (unsigned i = 0; i < r; ++i)
        mesh.vPos(profile.firstRingVertex + i).y += profile.sign * profile.ringAmounts[i];
    return true;
}

} // namespace ORTHOENGINE
} // namespace RIR
