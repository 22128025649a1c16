// Nearest-point questions over a fixed array of 3-D points given as consecutive coordinate
// triples: the stored point nearest to a point, and the one nearest to a line.
#pragma once

#include <cstdint>
#include <memory>

namespace RIR
{
namespace MATH
{
namespace SPATIAL
{

// The tree keeps pointers into the caller's array, which must stay alive and unchanged while
// the tree is used; it never frees it. Squared distances are compared in single precision
// (the double tree rounds each squared term and every sum), so both trees pick the same point.
//
// Queries only read the tree and may run concurrently; build must not overlap them.
template <class T> class kdTree
{
public:
    // Leaves hold up to this many points without further allocation.
    static constexpr int LEAF_POINTS = 7;
    // Nodes at this depth are not split further: their points stay together in one leaf, as do
    // more than LEAF_POINTS coincident points.
    static constexpr int MAX_DEPTH = 96;

    kdTree() = default;
    // Builds at once, as build does.
    kdTree(const T* points, int count);
    kdTree(const kdTree&) = delete;
    kdTree& operator=(const kdTree&) = delete;
    virtual ~kdTree();

    // Replaces the tree by one over count triples. False, with the tree as it was, for a
    // negative count, a null array with points, or a coordinate that is not finite. Zero points
    // give the empty tree.
    bool build(const T* points, int count);
    bool isEmpty() const { return root == nullptr; }

    // The stored point nearest to the query within the squared search radius (strictly nearer
    // points win, so the first found keeps a tie); null when none or when the tree is empty.
    // A squared radius of 0 or less stands for the squared radius of the root's points.
    const T* closest_to_pt(const T* query, T squaredRadius) const;
    // The same for the distance to the whole line through origin along direction (normalised
    // first; points behind the origin count).
    const T* closest_to_ray(const T* origin, const T* direction, T squaredRadius) const;

private:
    struct node;
    struct search;

    void destroy();
    void searchPoint(const node* n, search& s) const;
    void searchLine(const node* n, search& s) const;
    float searchBound(T squaredRadius) const;

    node* root = nullptr;
    // Half the diagonal of the box of all points.
    T rootRadius = T(0);
};

extern template class kdTree<float>;
extern template class kdTree<double>;

} // namespace SPATIAL
} // namespace MATH
} // namespace RIR
