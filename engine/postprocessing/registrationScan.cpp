#include "engine/postprocessing/registrationScan.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace RIR
{
namespace MESH
{
namespace POSTPROCESSING
{

registrationRandom::result_type registrationRandom::operator()()
{
    state = state * 1103515245u + 12345u;
    return (state >> 16) & 0x7fffu;
}

void registrationRandom::reseed()
{
    seed(fixedSeed ? *fixedSeed : std::uint32_t(std::time(nullptr)));
}

registrationRandom& registrationGenerator()
{
    static registrationRandom generator;
    return generator;
}

// ---------------------------------------------------------------- bounds

void scanBounds::add(const float3& p)
{
    min = float3(std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z));
    max = float3(std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z));
    centreValid = false;
}

void scanBounds::add(const scanBounds& b)
{
    add(b.min);
    add(b.max);
}

const float3& scanBounds::getCentre()
{
    if (!centreValid)
    {
        centre = (min + max) * 0.5f;
        centreValid = true;
    }
    return centre;
}

// ---------------------------------------------------------------- border vertices

void markBorderVertices(std::vector<std::uint8_t>& flags, const std::vector<std::int32_t>& triangles)
{
    const auto following = [&](std::size_t k) { return triangles[k % 3 == 2 ? k - 2 : k + 1]; };
    const auto preceding = [&](std::size_t k) { return triangles[k % 3 == 0 ? k + 2 : k - 1]; };
    const std::size_t vertices = flags.size();
    std::vector<std::size_t> start(vertices + 1, 0);
    for (std::int32_t v : triangles)
        ++start[std::size_t(v) + 1];
    for (std::size_t v = 0; v < vertices; ++v)
        start[v + 1] += start[v];
    std::vector<std::size_t> corners(triangles.size());
    std::vector<std::size_t> fill(start.begin(), start.end() - 1);
    for (std::size_t k = 0; k < triangles.size(); ++k)
        corners[fill[std::size_t(triangles[k])]++] = k;
    for (std::size_t v = 0; v < vertices; ++v)
    {
        std::size_t* list = corners.data() + start[v];
        const std::size_t n = start[v + 1] - start[v];
        if (n <= 1)
        {
            flags[v] = 1;
            continue;
        }
        for (std::size_t i = 0; i + 2 < n; ++i)
        {
            const std::int32_t b = preceding(list[i]);
            for (std::size_t j = i + 2; j < n; ++j)
                if (following(list[j]) == b)
                {
                    std::swap(list[i + 1], list[j]);
                    break;
                }
        }
        bool border = preceding(list[n - 1]) != following(list[0]);
        for (std::size_t i = 0; !border && i + 1 < n; ++i)
            border = preceding(list[i]) != following(list[i + 1]);
        if (border)
            flags[v] = 1;
    }
}

// ---------------------------------------------------------------- mesh copy

void Mesh::clear()
{
    std::vector<float3>().swap(positions);
    std::vector<float3>().swap(normals);
    std::vector<std::int32_t>().swap(triangles);
}

bool Mesh::subsample(std::vector<float3>& points, std::vector<float3>& outNormals, int count) const
{
    points.clear();
    outNormals.clear();
    const std::size_t total = positions.size();
    std::size_t needed = std::min(std::size_t(std::max(count, 0)), total);
    points.reserve(needed);
    outNormals.reserve(needed);
    registrationRandom& random = registrationGenerator();
    random.reseed();
    std::size_t remaining = total;
    for (std::size_t v = 0; v < total; ++v, --remaining)
    {
        const float u = float(random()) / 32767.0f;
        if (needed > 0 && float(needed) >= u * float(remaining))
        {
            points.push_back(positions[v]);
            outNormals.push_back(v < normals.size() ? normals[v] : float3(0.0f, 0.0f, 0.0f));
            --needed;
        }
    }
    return true;
}

void Mesh::ensureBorderFlags()
{
    if (!borderFlags.empty())
        return;
    borderFlags.assign(positions.size(), 0);
    markBorderVertices(borderFlags, triangles);
}

// ---------------------------------------------------------------- normal-cone tree

namespace
{

constexpr float PI_F = 3.14159265358979f;
constexpr float QUARTER_PI_F = 0.785398163397448f;

float squaredBoxDistance(const float3& q, const float3& lo, const float3& hi)
{
    float d = 0.0f;
    for (int k = 0; k < 3; ++k)
    {
        if (q[k] < lo[k])
            d += (lo[k] - q[k]) * (lo[k] - q[k]);
        else if (q[k] > hi[k])
            d += (q[k] - hi[k]) * (q[k] - hi[k]);
    }
    return d;
}

// The smallest cone holding both cones (axes of unit length).
void mergeCones(float3& axis, float& angle, const float3& otherAxis, float otherAngle)
{
    const float dot = std::max(-1.0f, std::min(1.0f, axis * otherAxis));
    const float theta = std::acos(dot);
    if (theta + otherAngle <= angle)
        return;
    if (theta + angle <= otherAngle)
    {
        axis = otherAxis;
        angle = otherAngle;
        return;
    }
    const float merged = (theta + angle + otherAngle) * 0.5f;
    if (merged >= PI_F)
    {
        axis = float3(0.0f, 0.0f, 1.0f);
        angle = PI_F;
        return;
    }
    const float turn = merged - angle;
    const float s = std::sin(theta);
    if (s < 1e-6f)
    {
        // Opposite axes: any axis perpendicular to both lies on an arc between them.
        float3 u, v, w = axis;
        float3::generateOrthonormalBasis(u, v, w, true);
        axis = axis * std::cos(turn) + u * std::sin(turn);
    }
    else
        axis = axis * (std::sin(theta - turn) / s) + otherAxis * (std::sin(turn) / s);
    axis.normalize();
    angle = merged;
}

} // namespace

void KDindtree::setCone(const float3& axisIn, float angle)
{
    coneAxis = axisIn;
    coneAngle = angle;
    coneThreshold = angle + QUARTER_PI_F <= PI_F ? std::cos(angle + QUARTER_PI_F) : -1.0f;
}

void KDindtree::makeLeaf(const float3* normals, const int* list, int count)
{
    leafCount = count;
    indices.assign(list, list + count);
    bool started = false;
    float3 axisOut(0.0f, 0.0f, 1.0f);
    float angle = 0.0f;
    for (int i = 0; i < count; ++i)
    {
        float3 n = normals[list[i]];
        if (n.squaredLength() == 0.0f)
            continue;
        n.normalize();
        if (!started)
        {
            axisOut = n;
            started = true;
        }
        else
            mergeCones(axisOut, angle, n, 0.0f);
    }
    setCone(axisOut, angle);
}

KDindtree::KDindtree(const float3* positions, const float3* normals, int* list, int count)
{
    boxMin = boxMax = positions[list[0]];
    for (int i = 1; i < count; ++i)
    {
        const float3& p = positions[list[i]];
        for (int k = 0; k < 3; ++k)
        {
            boxMin[k] = std::min(boxMin[k], p[k]);
            boxMax[k] = std::max(boxMax[k], p[k]);
        }
    }
    const float3 extent = boxMax - boxMin;
    axis = 0;
    if (extent.y > extent[axis])
        axis = 1;
    if (extent.z > extent[axis])
        axis = 2;
    if (extent[axis] == 0.0f)
    {
        makeLeaf(normals, list, 1);
        return;
    }
    if (count <= 16)
    {
        makeLeaf(normals, list, count);
        return;
    }
    split = (boxMin[axis] + boxMax[axis]) * 0.5f;
    int* middle = std::partition(list, list + count, [&](int i) { return positions[i][axis] <= split; });
    const int lowerCount = int(middle - list);
    if (lowerCount == 0 || lowerCount == count)
    {
        makeLeaf(normals, list, count);
        return;
    }
    lower = std::make_unique<KDindtree>(positions, normals, list, lowerCount);
    upper = std::make_unique<KDindtree>(positions, normals, middle, count - lowerCount);
    float3 axisOut = lower->coneAxis;
    float angle = lower->coneAngle;
    mergeCones(axisOut, angle, upper->coneAxis, upper->coneAngle);
    setCone(axisOut, angle);
}

bool KDindtree::ballInside(const float3& q, float radius) const
{
    for (int k = 0; k < 3; ++k)
        if (!(radius < q[k] - boxMin[k]) || !(radius < boxMax[k] - q[k]))
            return false;
    return true;
}

bool KDindtree::search(const float3* positions, const float3* normals, const float3& q, const float3& qn,
                       int& best, float& radius) const
{
    if (coneThreshold > coneAxis * qn)
        return false;
    if (!lower)
    {
        float r2 = radius * radius;
        bool found = false;
        for (int i : indices)
        {
            const float d2 = (positions[i] - q).squaredLength();
            if (d2 < r2 && double(normals[i] * qn) > 0.7071068453016754)
            {
                r2 = d2;
                best = i;
                found = true;
            }
        }
        if (found)
            radius = std::sqrt(r2);
        return ballInside(q, radius);
    }
    if (split >= q[axis])
    {
        if (lower->search(positions, normals, q, qn, best, radius))
            return true;
        if (squaredBoxDistance(q, upper->boxMin, boxMax) < radius * radius &&
            upper->search(positions, normals, q, qn, best, radius))
            return true;
    }
    else
    {
        if (upper->search(positions, normals, q, qn, best, radius))
            return true;
        if (squaredBoxDistance(q, boxMin, lower->boxMax) < radius * radius &&
            lower->search(positions, normals, q, qn, best, radius))
            return true;
    }
    return ballInside(q, radius);
}

void KDindtree::flatten(const float3* positions, const float3* normals)
{
    std::vector<flatNode> nodes(1);
    std::vector<flatPoint> points;
    flattenInto(0, positions, normals, nodes, points);
    flatNodes.swap(nodes);
    flatPoints.swap(points);
}

void KDindtree::flattenInto(int at, const float3* positions, const float3* normals, std::vector<flatNode>& nodes,
                            std::vector<flatPoint>& points) const
{
    flatNode n{boxMin, boxMax, coneAxis, coneThreshold, split, axis, -1, 0, 0};
    if (!lower)
    {
        n.first = int(points.size());
        n.count = int(indices.size());
        for (int i : indices)
            points.push_back({positions[i], normals[i], i});
    }
    else
    {
        n.lower = int(nodes.size());
        nodes.resize(nodes.size() + 2);
        lower->flattenInto(n.lower, positions, normals, nodes, points);
        upper->flattenInto(n.lower + 1, positions, normals, nodes, points);
    }
    nodes[std::size_t(at)] = n;
}

void KDindtree::searchFlat(const float3& q, const float3& qn, int& best, float& radius) const
{
    if (!flatNodes.empty())
        searchFlat(0, q, qn, best, radius);
}

// The walk of search over the flat copy, node for node and point for point.
bool KDindtree::searchFlat(int at, const float3& q, const float3& qn, int& best, float& radius) const
{
    const flatNode& n = flatNodes[std::size_t(at)];
    if (n.coneThreshold > n.coneAxis * qn)
        return false;
    const auto inside = [&]()
    {
        for (int k = 0; k < 3; ++k)
            if (!(radius < q[k] - n.boxMin[k]) || !(radius < n.boxMax[k] - q[k]))
                return false;
        return true;
    };
    if (n.lower < 0)
    {
        float r2 = radius * radius;
        bool found = false;
        for (const flatPoint* p = flatPoints.data() + n.first, *end = p + n.count; p != end; ++p)
        {
            const float d2 = (p->position - q).squaredLength();
            if (d2 < r2 && double(p->normal * qn) > 0.7071068453016754)
            {
                r2 = d2;
                best = p->index;
                found = true;
            }
        }
        if (found)
            radius = std::sqrt(r2);
        return inside();
    }
    const flatNode& lo = flatNodes[std::size_t(n.lower)];
    const flatNode& up = flatNodes[std::size_t(n.lower) + 1];
    if (n.split >= q[n.axis])
    {
        if (searchFlat(n.lower, q, qn, best, radius))
            return true;
        if (squaredBoxDistance(q, up.boxMin, up.boxMax) < radius * radius &&
            searchFlat(n.lower + 1, q, qn, best, radius))
            return true;
    }
    else
    {
        if (searchFlat(n.lower + 1, q, qn, best, radius))
            return true;
        if (squaredBoxDistance(q, lo.boxMin, lo.boxMax) < radius * radius && searchFlat(n.lower, q, qn, best, radius))
            return true;
    }
    return inside();
}

// ---------------------------------------------------------------- scans

unsigned GenericScan::vertexCount() const
{
    return mesh ? unsigned(mesh->positions.size()) : 0u;
}

void GenericScan::subsample(std::vector<float3>& points, std::vector<float3>& outNormals, int count)
{
    if (mesh)
        mesh->subsample(points, outNormals, count);
    else
    {
        points.clear();
        outNormals.clear();
    }
}

void GenericScan::computeBounds()
{
    bounds.setEmpty();
    if (mesh && !mesh->positions.empty())
    {
        bounds.add(mesh->bounds.min);
        bounds.add(mesh->bounds.max);
        center = bounds.getCentre();
    }
    else
        center = float3(0.0f, 0.0f, 0.0f);
}

bool GenericScan::closestPoint(const float3& p, const float3& n, float3& outPoint, float3& outNormal, float& radius,
                               bool acceptBorder)
{
    if (!mesh || mesh->positions.empty() || mesh->normals.size() != mesh->positions.size())
        return false;
    if (!kdTree)
    {
        std::vector<int> list(mesh->positions.size());
        for (std::size_t i = 0; i < list.size(); ++i)
            list[i] = int(i);
        kdTree = std::make_unique<KDindtree>(mesh->positions.data(), mesh->normals.data(), list.data(),
                                             int(list.size()));
        kdTree->flatten(mesh->positions.data(), mesh->normals.data());
    }
    const float start = radius;
    int best = -1;
    kdTree->searchFlat(p, n, best, radius);
    if (best < 0 || radius == start)
    {
        radius = start;
        return false;
    }
    if (!acceptBorder)
    {
        mesh->ensureBorderFlags();
        if (mesh->borderFlags[std::size_t(best)])
        {
            radius = start;
            return false;
        }
    }
    outPoint = mesh->positions[std::size_t(best)];
    outNormal = mesh->normals[std::size_t(best)];
    return true;
}

void GenericScan::releaseMesh()
{
    if (mesh)
        mesh->clear();
    mesh.reset();
    kdTree.reset();
    std::vector<float3>().swap(samples);
    std::vector<float3>().swap(sampleNormals);
}

} // namespace POSTPROCESSING
} // namespace MESH
} // namespace RIR
