// A kd-tree over float point triples that live elsewhere (normally a work mesh's vertices, which must
// stay in place while the tree is used), with a nearest-point query under a squared distance limit
// and an optional acceptance predicate. Leaves hold up to 7 points; a chain of splits that separates
// nothing (coincident points) ends in a leaf at depth 64. A built tree may be searched from several
// threads while nobody rebuilds it.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

namespace RIR
{
namespace MESH
{
namespace ALGO
{

class triangleWorkMesh;

class KDtree
{
public:
    // Whether a stored point may be returned.
    class CompatFunc
    {
    public:
        virtual ~CompatFunc() = default;
        virtual bool operator()(const float* p) const = 0;
    };
    // Accepts a point whose first float's index ((p - base) in floats) is not in the set.
    class NotInSet : public CompatFunc
    {
    public:
        explicit NotInSet(const float* pointBase) : base(pointBase) {}
        bool operator()(const float* p) const override { return indices.count(std::int32_t(p - base)) == 0; }
        const float* base;
        std::set<std::int32_t> indices;
    };

    struct node
    {
        std::int32_t pointCount = 0; // 0 for an inner node and for an empty leaf
        std::uint32_t depth = 0;
        float centre[3] = {0.0f, 0.0f, 0.0f};
        float radius = 0.0f;
        std::int32_t splitAxis = 0;
        node* child1 = nullptr;
        node* child2 = nullptr;
        std::vector<const float*> points;
    };

    KDtree() = default;
    explicit KDtree(const triangleWorkMesh& mesh);
    KDtree(const KDtree&) = delete;
    KDtree& operator=(const KDtree&) = delete;
    ~KDtree() { clear(); }

    // Frees the current tree, then builds over the n consecutive triples from points.
    void build(const float* points, std::int32_t n);
    void clear();
    // The nearest accepted point whose squared distance is below maxSquaredDistance (the root's
    // squared radius when that is 0 or less), null when none; among equals the first met.
    const float* closest_to_pt(const float* p, float maxSquaredDistance, const CompatFunc* accept) const;

    const node* root() const { return top; }

private:
    struct search;
    static node* buildNode(const float** first, const float** last, std::uint32_t depth);
    static void freeNode(node* n);
    static void searchNode(const node* n, search& s);

    node* top = nullptr;
};

} // namespace ALGO
} // namespace MESH
} // namespace RIR
