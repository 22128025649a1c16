// The registration's own records of a scan: a private copy of the scan mesh (positions, normals,
// triangles, colours), its pose and cached ICP samples, and the kd-tree over point indices whose
// nodes also bound their points' normals, so that only points whose normal lies within 45 degrees
// of the query normal are paired. Also the process-wide random generator of the registration.
#pragma once

#include "engine/core/color.h"
#include "engine/math/matrix4.h"
#include "engine/math/point3.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace RIR
{
namespace MESH
{
namespace POSTPROCESSING
{

// Integers 0 to 32767 from a 32-bit linear congruential state, shared by the whole process; the
// subsampling and the pair thinning reseed it from the clock (whole seconds) before each use, so
// runs differ. Usable with std::shuffle. Not for concurrent registrations.
class registrationRandom
{
public:
    using result_type = unsigned;
    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return 32767; }
    result_type operator()();
    void seed(std::uint32_t value) { state = value; }
    // Seeds from the clock, or from the fixed seed when one is set.
    void reseed();
    // Tests fix the seed every reseed uses; an empty value goes back to the clock.
    void fixSeed(std::optional<std::uint32_t> value) { fixedSeed = value; }

private:
    std::uint32_t state = 1;
    std::optional<std::uint32_t> fixedSeed;
};
registrationRandom& registrationGenerator();

using float3 = MATH::point3<float>;

// An axis-aligned box that starts empty at (1e33, ...) / (-1e33, ...) and caches its centre.
struct scanBounds
{
    float3 min{1e33f, 1e33f, 1e33f};
    float3 max{-1e33f, -1e33f, -1e33f};
    float3 centre{0.0f, 0.0f, 0.0f};
    bool centreValid = false;

    void setEmpty() { *this = scanBounds(); }
    bool isEmpty() const { return max.x < min.x; }
    void add(const float3& p);
    void add(const scanBounds& b);
    const float3& getCentre();
};

// Sets the flag of every vertex on an open fan (at most one corner, a gap between consecutive
// corners of its fan, or an open fan end); flags must hold one entry per vertex.
void markBorderVertices(std::vector<std::uint8_t>& flags, const std::vector<std::int32_t>& triangles);

// The scan's private mesh copy, scan-local coordinates; triangles hold three vertex indices each
// (slot k is corner k mod 3 of triangle k / 3; also known as faces).
class Mesh
{
public:
    virtual ~Mesh() = default;
    // Empties positions, normals and triangles and frees their storage.
    void clear();
    // A uniform random subset of min(count, vertices) vertices in index order (selection sampling
    // with the clock-seeded generator); every vertex when count reaches the vertex count.
    // (Also known as pickSamples.) Always true.
    bool subsample(std::vector<float3>& points, std::vector<float3>& outNormals, int count) const;
    // Sizes borderFlags to the vertex count and marks the border once.
    void ensureBorderFlags();

    std::vector<CORE::color> colors;
    std::vector<float3> positions;
    std::vector<float3> normals;
    std::vector<std::uint8_t> borderFlags;
    std::vector<std::int32_t> triangles;
    int faceNumber = 0;
    scanBounds bounds;
    float3 center{0.0f, 0.0f, 0.0f};
    float radius = 0.0f;
};

// A kd-tree node over point indices; leaves hold at most 16 points. The tree refers to the
// position and normal arrays it was built over and does not own them.
class KDindtree
{
public:
    // Builds over the count indices of list (the list is reordered in place).
    KDindtree(const float3* positions, const float3* normals, int* list, int count);
    // The point closest to q within radius (exclusive) whose normal has a dot product above
    // cos 45 degrees with qn; radius shrinks to its distance and best receives its index. The
    // result tells whether the search ball lay strictly inside this node's box (the walk stops).
    bool search(const float3* positions, const float3* normals, const float3& q, const float3& qn, int& best,
                float& radius) const;
    // A copy of the tree in two flat arrays (nodes with adjacent children, each leaf's points with their
    // normals in leaf order), built once over the arrays the tree was built over; searchFlat then finds
    // what search finds, without following pointers or indices.
    void flatten(const float3* positions, const float3* normals);
    bool flattened() const { return !flatNodes.empty(); }
    void searchFlat(const float3& q, const float3& qn, int& best, float& radius) const;

    int axis = 0;
    float split = 0.0f;
    float3 boxMin;
    float3 boxMax;
    int leafCount = 0;
    std::unique_ptr<KDindtree> lower;
    std::unique_ptr<KDindtree> upper;
    std::vector<int> indices;
    // Every normal below the node lies within coneAngle (radians) of the unit coneAxis.
    float3 coneAxis{0.0f, 0.0f, 1.0f};
    float coneAngle = 0.0f;
    float coneThreshold = 0.0f;

private:
    struct flatNode
    {
        float3 boxMin, boxMax, coneAxis;
        float coneThreshold, split;
        int axis;
        // Children at lower and lower + 1; a leaf (lower < 0) holds count points from first.
        int lower, first, count;
    };
    struct flatPoint
    {
        float3 position, normal;
        int index;
    };
    void flattenInto(int at, const float3* positions, const float3* normals, std::vector<flatNode>& nodes,
                     std::vector<flatPoint>& points) const;
    bool searchFlat(int at, const float3& q, const float3& qn, int& best, float& radius) const;

    std::vector<flatNode> flatNodes;
    std::vector<flatPoint> flatPoints;

    void makeLeaf(const float3* normals, const int* list, int count);
    void setCone(const float3& axis, float angle);
    bool ballInside(const float3& q, float radius) const;
};

// Abstract base of registrable objects.
class TbObj
{
public:
    virtual ~TbObj() = default;
};

class RigidScan : public TbObj
{
public:
    ~RigidScan() override = default;
    // (Also known as vertexNumber.)
    virtual unsigned vertexCount() const { return 0; }
    // (Also known as sample.)
    virtual void subsample(std::vector<float3>&, std::vector<float3>&, int) {}
    virtual void computeBounds() {}
    virtual bool closestPoint(const float3&, const float3&, float3&, float3&, float&, bool) { return false; }

    // Scan-local to world, row vectors.
    MATH::matrix4<float> matrix;
    float3 center{0.0f, 0.0f, 0.0f};
    scanBounds bounds;
    // "rm" followed by the index; the index orders scans wherever a tie must be broken.
    std::string name;
    unsigned index = 0;
    std::vector<float3> samples;
    std::vector<float3> sampleNormals;
};

class GenericScan : public RigidScan
{
public:
    ~GenericScan() override = default;
    unsigned vertexCount() const override;
    void subsample(std::vector<float3>& points, std::vector<float3>& outNormals, int count) override;
    // The mesh bounds and their centre; centre (0, 0, 0) without positions.
    void computeBounds() override;
    // p and n in scan-local coordinates; radius (exclusive) shrinks to the found distance. With
    // acceptBorder false a border vertex found as the nearest gives no result.
    bool closestPoint(const float3& p, const float3& n, float3& outPoint, float3& outNormal, float& radius,
                      bool acceptBorder) override;
    // Drops the mesh copy, the tree and the samples; the pose stays.
    void releaseMesh();

    std::unique_ptr<Mesh> mesh;
    // Built by the first closest-point query. (Also known as tree.)
    std::unique_ptr<KDindtree> kdTree;
};

} // namespace POSTPROCESSING
} // namespace MESH
} // namespace RIR
