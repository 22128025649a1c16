// One axis-aligned box subdivided into a binary tree of boxes by repeated halving, down to a
// depth or until every box is small enough.
#pragma once

#include "engine/geometry/axisAlignedBox3.h"
#include "engine/geometry/ray3.h"

namespace RIR
{
namespace MATH
{
namespace SPATIAL
{

// A box with two children: the lower and the upper half of it along the split axis.
template <class T> class axisAlignedBox3TreeNode : public axisAlignedBox3<T>
{
public:
    axisAlignedBox3TreeNode* left = nullptr;  // owned
    axisAlignedBox3TreeNode* right = nullptr; // owned

    // An empty box without children.
    axisAlignedBox3TreeNode() = default;
    axisAlignedBox3TreeNode(const axisAlignedBox3TreeNode&) = delete;
    axisAlignedBox3TreeNode& operator=(const axisAlignedBox3TreeNode&) = delete;
    ~axisAlignedBox3TreeNode() override;

    bool isLeaf() const { return !left && !right; }
    // Deletes both subtrees (without recursion) and forgets them.
    void destroy();
};

template <class T> class axisAlignedBox3Tree
{
public:
    using node = axisAlignedBox3TreeNode<T>;
    // The deepest tree either form builds: 2^20 leaves.
    static constexpr unsigned MAX_DEPTH = 20;

    node* root = nullptr; // owned; null when empty

    axisAlignedBox3Tree() = default;
    axisAlignedBox3Tree(const axisAlignedBox3Tree&) = delete;
    axisAlignedBox3Tree& operator=(const axisAlignedBox3Tree&) = delete;
    ~axisAlignedBox3Tree();

    // Replaces the tree by the box halved until no box diagonal is longer than minDiagonal.
    // False, with the tree as it was, for an empty or non-finite box, a minimum diagonal that is
    // not a positive number, or one so small that more than MAX_DEPTH levels would be needed.
    bool set(const axisAlignedBox3<T>& box, T minDiagonal);
    // Replaces the tree by the complete tree of 2^depth leaves over the box. False, tree as it
    // was, for an empty or non-finite box or a depth above MAX_DEPTH.
    bool set(const axisAlignedBox3<T>& box, unsigned depth);

    // Halves the box across its longest extent (z when strictly longest, else x when at least
    // as long as y, else y); only the corners of the two halves are written.
    static void subdivision(const axisAlignedBox3<T>& box, axisAlignedBox3<T>& lower,
                            axisAlignedBox3<T>& upper);

    // Deletes every node.
    void destroy();

    // The leaf the ray enters first within maxDistance along it, with distance set to that entry
    // parameter (in units of the direction's length, 0 when the origin is inside); null when none,
    // distance then being maxDistance over the direction's length. Boxes wholly behind the origin
    // are not hit.
    const node* ray3Intersect(const ray3<T>& ray, T maxDistance, T& distance) const;

private:
    bool install(node* tree);
};

extern template class axisAlignedBox3TreeNode<float>;
extern template class axisAlignedBox3TreeNode<double>;
extern template class axisAlignedBox3Tree<float>;
extern template class axisAlignedBox3Tree<double>;

} // namespace SPATIAL
} // namespace MATH
} // namespace RIR
