#include "engine/spatial/axisAlignedBox3Tree.h"

#include "engine/geometry/intersection.h"

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace RIR
{
namespace MATH
{
namespace SPATIAL
{

namespace
{

template <class T> bool isFinite(const axisAlignedBox3<T>& b)
{
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(b.min[i]) || !std::isfinite(b.max[i]))
            return false;
    return true;
}

// Length of the diagonal, through a double square root (no overflow for float boxes).
template <class T> T diagonal(const axisAlignedBox3<T>& b)
{
    double sum = 0;
    for (int i = 0; i < 3; ++i)
    {
        const double e = double(b.max[i]) - double(b.min[i]);
        sum += e * e;
    }
    return T(std::sqrt(sum));
}

// The smallest parameter at which the ray has left the slab of every axis (infinite when a
// parallel ray stays inside a slab).
template <class T> T exitParameter(const axisAlignedBox3<T>& b, const ray3<T>& ray, const point3<T>& inverse)
{
    T exit = std::numeric_limits<T>::infinity();
    for (int i = 0; i < 3; ++i)
    {
        const T far = inverse[i] < T(0) ? b.min[i] : b.max[i];
        const T t = (far - ray.origin[i]) * inverse[i];
        if (t == t && t < exit)
            exit = t;
    }
    return exit;
}

template <class T> void halve(axisAlignedBox3TreeNode<T>* n)
{
    n->left = new axisAlignedBox3TreeNode<T>();
    n->right = new axisAlignedBox3TreeNode<T>();
    n->left->min = n->right->min = n->min;
    n->left->max = n->right->max = n->max;
    axisAlignedBox3Tree<T>::subdivision(*n, *n->left, *n->right);
}

template <class T> axisAlignedBox3TreeNode<T>* newRoot(const axisAlignedBox3<T>& box)
{
    auto* r = new axisAlignedBox3TreeNode<T>();
    r->type = box.type;
    r->min = box.min;
    r->max = box.max;
    return r;
}

} // namespace

template <class T> axisAlignedBox3TreeNode<T>::~axisAlignedBox3TreeNode()
{
    destroy();
}

template <class T> void axisAlignedBox3TreeNode<T>::destroy()
{
    std::vector<axisAlignedBox3TreeNode*> pending;
    for (axisAlignedBox3TreeNode* c : {left, right})
        if (c)
            pending.push_back(c);
    left = right = nullptr;
    while (!pending.empty())
    {
        axisAlignedBox3TreeNode* n = pending.back();
        pending.pop_back();
        for (axisAlignedBox3TreeNode* c : {n->left, n->right})
            if (c)
                pending.push_back(c);
        n->left = n->right = nullptr;
        delete n;
    }
}

template <class T> axisAlignedBox3Tree<T>::~axisAlignedBox3Tree()
{
    destroy();
}

template <class T> void axisAlignedBox3Tree<T>::destroy()
{
    delete root;
    root = nullptr;
}

template <class T> bool axisAlignedBox3Tree<T>::install(node* tree)
{
    destroy();
    root = tree;
    return true;
}

template <class T> bool axisAlignedBox3Tree<T>::set(const axisAlignedBox3<T>& box, T minDiagonal)
{
    if (box.isNull() || !isFinite(box) || !(minDiagonal > T(0)) || !std::isfinite(minDiagonal))
        return false;
    node* tree = newRoot(box);
    std::vector<std::pair<node*, unsigned>> work{{tree, 0u}};
    while (!work.empty())
    {
        const auto [n, depth] = work.back();
        work.pop_back();
        if (!(diagonal(*n) > minDiagonal))
            continue;
        if (depth >= MAX_DEPTH)
        {
            delete tree;
            return false;
        }
        halve(n);
        work.push_back({n->right, depth + 1});
        work.push_back({n->left, depth + 1});
    }
    return install(tree);
}

template <class T> bool axisAlignedBox3Tree<T>::set(const axisAlignedBox3<T>& box, unsigned depth)
{
    if (box.isNull() || !isFinite(box) || depth > MAX_DEPTH)
        return false;
    node* tree = newRoot(box);
    std::vector<std::pair<node*, unsigned>> work{{tree, 0u}};
    while (!work.empty())
    {
        const auto [n, d] = work.back();
        work.pop_back();
        if (d >= depth)
            continue;
        halve(n);
        work.push_back({n->right, d + 1});
        work.push_back({n->left, d + 1});
    }
    return install(tree);
}

template <class T>
void axisAlignedBox3Tree<T>::subdivision(const axisAlignedBox3<T>& box, axisAlignedBox3<T>& lower,
                                         axisAlignedBox3<T>& upper)
{
    const T dx = box.max.x - box.min.x, dy = box.max.y - box.min.y, dz = box.max.z - box.min.z;
    const int axis = dz > std::max(dx, dy) ? 2 : (dx >= dy ? 0 : 1);
    T m = (box.min[axis] + box.max[axis]) * T(0.5);
    if (!std::isfinite(m))
        m = box.min[axis] * T(0.5) + box.max[axis] * T(0.5);
    lower.min = upper.min = box.min;
    lower.max = upper.max = box.max;
    lower.max[axis] = m;
    upper.min[axis] = m;
}

template <class T>
const typename axisAlignedBox3Tree<T>::node*
axisAlignedBox3Tree<T>::ray3Intersect(const ray3<T>& ray, T maxDistance, T& distance) const
{
    distance = maxDistance / ray.direction.length();
    if (!root)
        return nullptr;
    point3<T> inverse;
    int sign[3];
    for (int i = 0; i < 3; ++i)
    {
        inverse[i] = T(1) / ray.direction[i];
        sign[i] = inverse[i] < T(0) ? 1 : 0;
    }
    const node* best = nullptr;
    std::vector<const node*> stack{root};
    while (!stack.empty())
    {
        const node* n = stack.back();
        stack.pop_back();
        T t;
        const point3<T> center = (n->max + n->min) * T(0.5), half = (n->max - n->min) * T(0.5);
        if (!intersection<T>::ray3AxisAlignedBox3(center, half, ray, inverse, sign, t) || !(t < distance))
            continue;
        if (n->isLeaf())
        {
            if (exitParameter(*n, ray, inverse) >= T(0))
            {
                distance = t;
                best = n;
            }
            continue;
        }
        if (n->right)
            stack.push_back(n->right);
        if (n->left)
            stack.push_back(n->left);
    }
    return best;
}

template class axisAlignedBox3TreeNode<float>;
template class axisAlignedBox3TreeNode<double>;
template class axisAlignedBox3Tree<float>;
template class axisAlignedBox3Tree<double>;

} // namespace SPATIAL
} // namespace MATH
} // namespace RIR
