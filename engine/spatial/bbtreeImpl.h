// Template members of bbnode and bbtree; included by bbtree.h only.
#pragma once

#include <algorithm>
#include <limits>

namespace RIR
{
namespace MATH
{
namespace SPATIAL
{

template <class ElemWrap, class Intersect> bbnode<ElemWrap, Intersect>::~bbnode()
{
    if (!left && !right)
        return;
    // Children are detached before they are deleted, so no destructor recurses.
    std::vector<bbnode*> pending;
    if (left)
        pending.push_back(left);
    if (right)
        pending.push_back(right);
    left = right = nullptr;
    while (!pending.empty())
    {
        bbnode* n = pending.back();
        pending.pop_back();
        if (n->left)
            pending.push_back(n->left);
        if (n->right)
            pending.push_back(n->right);
        n->left = n->right = nullptr;
        delete n;
    }
}

template <class ElemWrap> bbtree<ElemWrap>::~bbtree()
{
    clear();
}

template <class ElemWrap> void bbtree<ElemWrap>::clear()
{
    delete root;
    root = nullptr;
    leafTable.clear();
    leafOfElement.clear();
    std::vector<pickNode>().swap(pickNodes);
    std::vector<pickEntry>().swap(pickEntries);
    pickReady.store(false, std::memory_order_release);
}

template <class ElemWrap>
bool bbtree<ElemWrap>::readPositions(const ElemWrap& wrap, unsigned begin, unsigned end)
{
    positions.clear();
    positions.reserve(end - begin);
    point3<float> p;
    for (unsigned i = begin; i < end; ++i)
    {
        wrap.getPosition(i, p);
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
        {
            std::vector<point3<float>>().swap(positions);
            return false;
        }
        positions.push_back(p);
    }
    return true;
}

template <class ElemWrap>
bool bbtree<ElemWrap>::build(const ElemWrap& wrap, unsigned begin, unsigned end, unsigned leafSize)
{
    if (end < begin || end - begin > unsigned(std::numeric_limits<std::int32_t>::max()))
        return false;
    // The representative positions are read once; the split reads them many times.
    if (!readPositions(wrap, begin, end))
        return false;

    clear();
    std::vector<std::uint32_t>().swap(indices);
    const unsigned n = end - begin;
    indices.reserve(n);
    root = new node();
    for (unsigned i = begin; i < end; ++i)
        indices.push_back(i);
    elements = &wrap;
    rangeBegin = begin;

    for (const point3<float>& p : positions)
        root->box.add(p);
    if (ElemWrap::isFaceElement)
    {
        root->box.min -= FACE_ROOT_MARGIN;
        root->box.max += FACE_ROOT_MARGIN;
    }
    root->first = 0;
    root->last = std::int32_t(n) - 1;

    split(leafSize);
    std::vector<point3<float>>().swap(positions);
    if (ElemWrap::isFaceElement)
        growBoxesBottomUp();
    makeLeafTable();
    return true;
}

template <class ElemWrap> void bbtree<ElemWrap>::split(unsigned leafSize)
{
    if (ElemWrap::isFaceElement && leafSize == 0)
        leafSize = 1;
    std::vector<node*> work;
    work.reserve(ElemWrap::isFaceElement ? 1024 : 1000);
    work.push_back(root);
    while (!work.empty())
    {
        node* n = work.back();
        work.pop_back();
        if (!splitNode(n, leafSize))
        {
            if (ElemWrap::isFaceElement)
                growFaceLeafBox(n);
            continue;
        }
        if (n->left)
            work.push_back(n->left);
        if (n->right)
            work.push_back(n->right);
    }
}

template <class ElemWrap> bool bbtree<ElemWrap>::splitNode(node* n, unsigned leafSize)
{
    const unsigned count = unsigned(n->last - n->first + 1);
    if (count <= leafSize)
        return false;
    if (ElemWrap::isFaceElement
            ? n->depth >= FACE_DEPTH_LIMIT
            : (n->box.squaredDiagonal() < VERTEX_MIN_SQUARED_DIAGONAL || n->depth >= MAX_DEPTH))
        return false;

    const point3<float> extent(std::fabs(n->box.max.x - n->box.min.x), std::fabs(n->box.max.y - n->box.min.y),
                               std::fabs(n->box.max.z - n->box.min.z));
    const int axis = extent.x >= std::max(extent.y, extent.z) ? 0 : (extent.y >= extent.z ? 1 : 2);
    const float lo = n->box.min[axis], hi = n->box.max[axis];
    const float half = extent[axis] * 0.5f;
    float leftMax = hi - half, rightMin = lo + half;
    if (!std::isfinite(half)) // an extent beyond the float range: take the midpoint without overflow
        leftMax = rightMin = lo * 0.5f + hi * 0.5f;

    const std::int32_t p = partitionByAxis(n->first, n->last, axis, leftMax);
    // A vertex box too small to halve in float keeps its points together unless the split
    // still separates them.
    const bool boxShrinks = leftMax < hi && rightMin > lo;
    if (!ElemWrap::isFaceElement && !boxShrinks && (p == n->first || p == n->last + 1))
        return false;

    node* children[2] = {new node(), new node()};
    for (node* c : children)
    {
        c->parent = n;
        c->box = n->box;
    }
    children[0]->box.max[axis] = leftMax;
    children[1]->box.min[axis] = rightMin;
    if (p != n->first)
    {
        children[0]->first = n->first;
        children[0]->last = p - 1;
    }
    if (p != n->last + 1)
    {
        children[1]->first = p;
        children[1]->last = n->last;
    }
    n->first = n->last = -1;
    for (node*& c : children)
    {
        if (c->first == -1)
        {
            delete c;
            c = nullptr;
        }
        else
            c->depth = std::uint16_t(n->depth + 1);
    }
    n->left = children[0];
    n->right = children[1];
    return true;
}

template <class ElemWrap> int bbtree<ElemWrap>::partitionByAxis(int first, int last, int axis, float value)
{
    // Elements at or below the value go to the front; the result is the first back position.
    auto front = [&](std::uint32_t e) { return positions[e - rangeBegin][axis] <= value; };
    int i = first, j = last;
    for (;;)
    {
        while (i <= j && front(indices[i]))
            ++i;
        while (i <= j && !front(indices[j]))
            --j;
        if (i >= j)
            return i;
        std::swap(indices[i], indices[j]);
        ++i;
        --j;
    }
}

template <class ElemWrap> void bbtree<ElemWrap>::growFaceLeafBox(node* n) const
{
    // A face leaf's box is its half box from the split grown by the boxes of its faces.
    box faces;
    for (std::int32_t k = n->first; k >= 0 && k <= n->last; ++k)
        elements->addToBBox(indices[k], faces);
    n->box.add(faces);
}

template <class ElemWrap> void bbtree<ElemWrap>::preOrder(node* from, std::vector<node*>& out) const
{
    if (!from)
        return;
    std::vector<node*> stack{from};
    while (!stack.empty())
    {
        node* n = stack.back();
        stack.pop_back();
        out.push_back(n);
        if (n->right)
            stack.push_back(n->right);
        if (n->left)
            stack.push_back(n->left);
    }
}

template <class ElemWrap> void bbtree<ElemWrap>::growBoxesBottomUp()
{
    std::vector<node*> order;
    preOrder(root, order);
    for (auto it = order.rbegin(); it != order.rend(); ++it)
    {
        node* n = *it;
        if (n->left)
            n->box.add(n->left->box);
        if (n->right)
            n->box.add(n->right->box);
    }
}

template <class ElemWrap> void bbtree<ElemWrap>::makeLeafTable()
{
    std::vector<node*> order;
    preOrder(root, order);
    leafTable.clear();
    for (node* n : order)
        if (n->isLeaf())
        {
            n->leafId = std::uint32_t(leafTable.size());
            leafTable.push_back(n);
        }
}

template <class ElemWrap> void bbtree<ElemWrap>::makeLeafOfElement()
{
    leafOfElement.assign(indices.size(), node::NO_LEAF);
    for (const node* l : leafTable)
        for (std::int32_t k = l->first; k >= 0 && k <= l->last; ++k)
            leafOfElement[indices[k] - rangeBegin] = l->leafId;
}

template <class ElemWrap> void bbtree<ElemWrap>::refitElements(const std::vector<unsigned>& moved)
{
    if (!root)
        return;
    if (leafOfElement.empty())
        makeLeafOfElement();
    // Mark the leaves of the moved elements and every ancestor of them.
    bool any = false;
    for (unsigned v : moved)
    {
        if (v < rangeBegin || v - rangeBegin >= leafOfElement.size())
            continue;
        const std::uint32_t id = leafOfElement[v - rangeBegin];
        if (id == node::NO_LEAF)
            continue;
        for (node* n = leafTable[id]; n && !n->refitMark; n = n->parent)
            n->refitMark = 1;
        any = true;
    }
    if (!any)
        return;
    // Recompute the marked nodes, children before parents.
    std::vector<node*> order, stack;
    if (root->refitMark)
        stack.push_back(root);
    while (!stack.empty())
    {
        node* n = stack.back();
        stack.pop_back();
        order.push_back(n);
        if (n->right && n->right->refitMark)
            stack.push_back(n->right);
        if (n->left && n->left->refitMark)
            stack.push_back(n->left);
    }
    for (auto it = order.rbegin(); it != order.rend(); ++it)
    {
        node* n = *it;
        n->box.setEmpty();
        if (n->isLeaf())
        {
            box b;
            for (std::int32_t k = n->first; k >= 0 && k <= n->last; ++k)
                elements->addToBBox(indices[k], b);
            n->box.add(b);
        }
        else
        {
            if (n->left)
                n->box.add(n->left->box);
            if (n->right)
                n->box.add(n->right->box);
        }
        n->refitMark = 0;
        if (pickNodes.empty())
            continue;
        // The groups stay; their boxes follow the elements.
        if (n->isLeaf())
            refitPickGroup(n->pickIndex);
        copyPickBox(n);
    }
}

template <class ElemWrap> unsigned bbtree<ElemWrap>::pickSplit(unsigned count)
{
    return PICK_GROUP * ((count + 2 * PICK_GROUP - 1) / (2 * PICK_GROUP));
}

template <class ElemWrap> std::size_t bbtree<ElemWrap>::pickNodesFor(unsigned count)
{
    return count <= PICK_GROUP ? 1u
                               : 1u + pickNodesFor(pickSplit(count)) + pickNodesFor(count - pickSplit(count));
}

template <class ElemWrap> void bbtree<ElemWrap>::ensurePickLayout() const
{
    if (pickReady.load(std::memory_order_acquire))
        return;
    std::lock_guard<std::mutex> lock(pickMutex);
    if (pickReady.load(std::memory_order_relaxed))
        return;
    // Made once by the first pick; the nodes' pick indices and the layout are read by nothing else.
    const_cast<bbtree*>(this)->makePickLayout();
    pickReady.store(true, std::memory_order_release);
}

template <class ElemWrap> void bbtree<ElemWrap>::makePickLayout()
{
    if (!pickable<ElemWrap>::value || !root || indices.empty())
        return;
    std::vector<node*> order;
    preOrder(root, order);
    std::size_t nodes = 0;
    for (const node* n : order)
        nodes += n->isLeaf() ? pickNodesFor(n->rangeSize()) : 1u;
    pickNodes.reserve(nodes);
    pickEntries.resize(indices.size());
    float size = 0.0f;
    for (int i = 0; i < 3; ++i)
        size = std::max({size, std::fabs(root->box.min[i]), std::fabs(root->box.max[i])});
    pickMargin = 1e-5f * size;
    layOutPick(root);
    std::vector<pickElement>().swap(pickScratch);
}

template <class ElemWrap> void bbtree<ElemWrap>::layOutPick(node* n)
{
    n->pickIndex = std::uint32_t(pickNodes.size());
    pickNodes.emplace_back();
    if (n->isLeaf())
    {
        writePickGroups(n);
        copyPickBox(n);
        return;
    }
    node* second = n->left && n->right ? n->right : nullptr;
    layOutPick(n->left ? n->left : n->right);
    pickNodes[n->pickIndex].next = second ? std::uint32_t(pickNodes.size()) : 0u;
    pickNodes[n->pickIndex].count = 0;
    if (second)
        layOutPick(second);
    copyPickBox(n);
}

template <class ElemWrap> void bbtree<ElemWrap>::copyPickBox(const node* n)
{
    // The bounds the ray node test forms from the box, so that the walks agree on every node.
    pickNode& out = pickNodes[n->pickIndex];
    for (int i = 0; i < 3; ++i)
    {
        const float center = (n->box.max[i] + n->box.min[i]) * 0.5f;
        const float half = (n->box.max[i] - n->box.min[i]) * 0.5f + 0.0f;
        out.lo[i] = center - half;
        out.hi[i] = center + half;
    }
}

template <class ElemWrap> void bbtree<ElemWrap>::writePickGroups(node* leaf)
{
    const unsigned count = leaf->rangeSize();
    pickScratch.resize(count);
    for (unsigned k = 0; k < count; ++k)
    {
        pickElement& e = pickScratch[k];
        e.position = std::uint32_t(leaf->first) + k;
        elements->getPosition(indices[e.position], e.at);
    }
    std::uint32_t entry = std::uint32_t(leaf->first);
    writePickGroup(pickScratch.data(), count, leaf->pickIndex, entry);
    refitPickGroup(leaf->pickIndex);
}

template <class ElemWrap>
void bbtree<ElemWrap>::writePickGroup(pickElement* group, unsigned count, std::uint32_t at,
                                      std::uint32_t& entry)
{
    constexpr float inf = std::numeric_limits<float>::infinity();
    if (count <= PICK_GROUP)
    {
        pickNodes[at].next = entry;
        pickNodes[at].count = count;
        for (unsigned i = 0; i < count; ++i)
        {
            const unsigned f = indices[group[i].position];
            pickEntry& e = pickEntries[entry++];
            e.position = group[i].position;
            e.corner[0] = pickEntry::NO_CORNER;
            if constexpr (pickable<ElemWrap>::value)
            {
                unsigned c[3];
                if (f >= elements->fn() || elements->getTriangleNumFace(f) != 1 || elements->isFaceDeleted(f))
                    continue;
                elements->getTriangle(f, 0, c[0], c[1], c[2]);
                if (c[0] < elements->vn() && c[1] < elements->vn() && c[2] < elements->vn())
                    std::copy(c, c + 3, e.corner);
            }
        }
        return;
    }
    // Splits at the median of the representative positions along their longest extent, the first
    // part a multiple of the group size, so that the groups are full.
    point3<float> lo(inf, inf, inf), hi(-inf, -inf, -inf);
    for (unsigned i = 0; i < count; ++i)
        for (int a = 0; a < 3; ++a)
        {
            lo[a] = std::min(lo[a], group[i].at[a]);
            hi[a] = std::max(hi[a], group[i].at[a]);
        }
    const point3<float> extent = hi - lo;
    const int axis = extent.x >= std::max(extent.y, extent.z) ? 0 : (extent.y >= extent.z ? 1 : 2);
    const unsigned split = pickSplit(count);
    auto key = [axis](const pickElement& e) { return e.at[axis] == e.at[axis] ? e.at[axis] : inf; };
    std::nth_element(group, group + split, group + count,
                     [&](const pickElement& a, const pickElement& b) { return key(a) < key(b); });
    const std::uint32_t first = std::uint32_t(pickNodes.size());
    pickNodes.emplace_back();
    writePickGroup(group, split, first, entry);
    const std::uint32_t second = std::uint32_t(pickNodes.size());
    pickNodes.emplace_back();
    writePickGroup(group + split, count - split, second, entry);
    pickNodes[at].next = second;
    pickNodes[at].count = 0;
}

template <class ElemWrap> void bbtree<ElemWrap>::refitPickGroup(std::uint32_t at)
{
    constexpr float inf = std::numeric_limits<float>::infinity();
    point3<float> lo(inf, inf, inf), hi(-inf, -inf, -inf);
    pickNode& n = pickNodes[at];
    if (!n.count)
    {
        refitPickGroup(at + 1);
        refitPickGroup(n.next);
        const pickNode &a = pickNodes[at + 1], &b = pickNodes[n.next];
        for (int i = 0; i < 3; ++i)
        {
            n.lo[i] = std::min(a.lo[i], b.lo[i]);
            n.hi[i] = std::max(a.hi[i], b.hi[i]);
        }
        return;
    }
    // The group's box: its triangles' corners, other faces' boxes, grown by the margin.
    auto grow = [&](const point3<float>& p)
    {
        for (int a = 0; a < 3; ++a)
        {
            lo[a] = std::min(lo[a], p[a]);
            hi[a] = std::max(hi[a], p[a]);
        }
    };
    for (std::uint32_t k = n.next; k < n.next + n.count; ++k)
    {
        const pickEntry& e = pickEntries[k];
        if constexpr (pickable<ElemWrap>::value)
            if (e.corner[0] != pickEntry::NO_CORNER)
            {
                for (const std::uint32_t c : e.corner)
                    grow(elements->vertexPosition(c));
                continue;
            }
        box b;
        elements->addToBBox(indices[e.position], b);
        if (!b.isNull())
        {
            grow(b.min);
            grow(b.max);
        }
    }
    for (int a = 0; a < 3; ++a)
    {
        const bool none = !(lo[a] <= hi[a]);
        n.lo[a] = none ? inf : lo[a] - pickMargin;
        n.hi[a] = none ? -inf : hi[a] + pickMargin;
    }
}

template <class ElemWrap> unsigned bbtree<ElemWrap>::getLeaves(std::vector<unsigned>& out) const
{
    for (const node* l : leafTable)
        out.push_back(l->leafId);
    return unsigned(leafTable.size());
}

template <class ElemWrap> unsigned bbtree<ElemWrap>::getNumLeafElements(unsigned id) const
{
    const node* l = leaf(id);
    return l ? l->rangeSize() : 0u;
}

template <class ElemWrap> unsigned bbtree<ElemWrap>::getLeafElement(unsigned id, unsigned position) const
{
    const node* l = leaf(id);
    if (!l || position >= l->rangeSize())
        return 0xFFFFFFFFu;
    return indices[unsigned(l->first) + position];
}

template <class ElemWrap>
unsigned bbtree<ElemWrap>::getLeafElements(unsigned id, std::vector<unsigned>& out) const
{
    const node* l = leaf(id);
    const unsigned n = l ? l->rangeSize() : 0u;
    for (unsigned k = 0; k < n; ++k)
        out.push_back(indices[unsigned(l->first) + k]);
    return n;
}

template <class ElemWrap> bool bbtree<ElemWrap>::getLeafBBox(unsigned id, axisAlignedBox3<float>& b) const
{
    const node* l = leaf(id);
    if (!l)
        return false;
    b.min = l->box.min;
    b.max = l->box.max;
    return true;
}

template <class ElemWrap>
template <class Test, class OnLeaf>
void bbtree<ElemWrap>::visitLeaves(const Test& test, bool mark, OnLeaf&& onLeaf) const
{
    if (!root || !test(root->box))
        return;
    // A visited node at depth d leaves at most one pending sibling per level above it.
    std::array<const node*, MAX_DEPTH + 2> stack;
    std::size_t top = 0;
    stack[top++] = root;
    while (top)
    {
        const node* n = stack[--top];
        if (mark)
            n->markVisited();
        if (n->hasRange())
        {
            onLeaf(n);
            continue;
        }
        const bool goLeft = n->left && test(n->left->box);
        const bool goRight = n->right && test(n->right->box);
        if (goRight)
            stack[top++] = n->right;
        if (goLeft)
            stack[top++] = n->left;
    }
}

template <class ElemWrap>
template <class OnLeaves>
void bbtree<ElemWrap>::visitLeavesNearestFirst(const ray3<float>& ray, OnLeaves&& onLeaves) const
{
    const rayNodeTest test(ray.origin, ray.direction, 0.0f);
    if (!root || !test(root->box))
        return;
    struct pending
    {
        const node* n;
        float squaredGap; // of the box from the origin
    };
    // Each visit pops one node and pushes at most its two children: one pending node per level.
    std::array<pending, MAX_DEPTH + 2> stack;
    std::size_t top = 0;
    stack[top++] = {root, root->box.squaredDistanceTo(ray.origin)};
    nearestHitReach reach(root->box, ray.origin);
    std::array<const node*, NEAREST_BATCH> batch;
    unsigned batched = 0;
    auto flush = [&]
    {
        if (batched)
            reach.narrow(onLeaves(batch.data(), batched));
        batched = 0;
    };
    while (top)
    {
        const pending p = stack[--top];
        if (p.squaredGap > reach.squared)
            continue;
        p.n->markVisited();
        if (p.n->hasRange())
        {
            // One leaf at a time until a hit bounds the walk; then the remaining leaves go in
            // batches, pruned by that hit.
            batch[batched++] = p.n;
            if (batched == NEAREST_BATCH || !reach.bounded())
                flush();
            continue;
        }
        pending passed[2];
        int count = 0;
        for (const node* c : {p.n->left, p.n->right})
            if (c && test(c->box))
            {
                passed[count] = {c, c->box.squaredDistanceTo(ray.origin)};
                if (passed[count].squaredGap <= reach.squared)
                    ++count;
            }
        if (count == 2 && passed[1].squaredGap < passed[0].squaredGap)
            std::swap(passed[0], passed[1]);
        // The nearer child goes on top. What its visit reads next (the boxes of its children, or
        // the elements of a leaf) is fetched meanwhile.
        while (count)
        {
            const node* c = passed[--count].n;
            for (const node* g : {c->left, c->right})
                if (g)
                    __builtin_prefetch(&g->box);
            if (c->hasRange())
                __builtin_prefetch(&indices[std::size_t(c->first)]);
            stack[top++] = passed[count];
        }
    }
    flush();
}

template <class ElemWrap>
template <class OnEntries>
bool bbtree<ElemWrap>::visitPickEntriesNearestFirst(const ray3<float>& ray, OnEntries&& onEntries) const
{
    if (!pickable<ElemWrap>::value || !root)
        return false;
    ensurePickLayout();
    if (pickNodes.empty())
        return false;
    root->markVisited();
    const rayNodeTest test(ray.origin, ray.direction, 0.0f);
    constexpr float inf = std::numeric_limits<float>::infinity();
    const int nearSide[3] = {test.sign[0], test.sign[1], test.sign[2]};
    // The slab test of the ray node test on the stored bounds.
    auto meets = [&](const pickNode& n)
    {
        float lo[3], hi[3];
        for (int i = 0; i < 3; ++i)
        {
            const float a = ((nearSide[i] ? n.hi[i] : n.lo[i]) - ray.origin[i]) * test.inverse[i];
            const float b = ((nearSide[i] ? n.lo[i] : n.hi[i]) - ray.origin[i]) * test.inverse[i];
            lo[i] = a == a ? a : -inf;
            hi[i] = b == b ? b : inf;
        }
        float tmin = lo[0], tmax = hi[0];
        if (tmin > hi[1] || lo[1] > tmax)
            return false;
        tmin = lo[1] > tmin ? lo[1] : tmin;
        tmax = hi[1] < tmax ? hi[1] : tmax;
        return !(tmin > hi[2] || lo[2] > tmax);
    };
    auto gap = [&](const pickNode& n)
    {
        float sum = 0.0f;
        for (int i = 0; i < 3; ++i)
        {
            const float below = n.lo[i] - ray.origin[i], above = ray.origin[i] - n.hi[i];
            const float g = below > 0.0f ? below : (above > 0.0f ? above : 0.0f);
            sum += g * g;
        }
        return sum;
    };
    if (!meets(pickNodes[0]))
        return true;
    struct pending
    {
        std::uint32_t at;
        float squaredGap;
    };
    // The tree's depth and the groups' halvings below a leaf bound the pending nodes.
    std::array<pending, MAX_DEPTH + 64> stack;
    std::size_t top = 0;
    stack[top++] = {0u, gap(pickNodes[0])};
    nearestHitReach reach(root->box, ray.origin);
    while (top)
    {
        const pending p = stack[--top];
        if (p.squaredGap > reach.squared)
            continue;
        const pickNode& n = pickNodes[p.at];
        if (n.count)
        {
            reach.narrow(onEntries(&pickEntries[n.next], n.count));
            continue;
        }
        pending passed[2];
        int count = 0;
        for (const std::uint32_t c : {p.at + 1, n.next})
            if (c && meets(pickNodes[c]))
            {
                passed[count] = {c, gap(pickNodes[c])};
                if (passed[count].squaredGap <= reach.squared)
                    ++count;
            }
        if (count == 2 && passed[1].squaredGap < passed[0].squaredGap)
            std::swap(passed[0], passed[1]);
        while (count)
        {
            const pending& c = passed[--count];
            const pickNode& g = pickNodes[c.at];
            __builtin_prefetch(g.count ? static_cast<const void*>(&pickEntries[g.next]) : &pickNodes[g.next]);
            stack[top++] = c;
        }
    }
    return true;
}

template <class ElemWrap>
bool bbtree<ElemWrap>::collectLeavesInSphere(float x, float y, float z, float radius, nodeList& out) const
{
    const std::size_t before = out.size();
    visitLeaves(sphereNodeTest{point3<float>(x, y, z), radius}, true,
                [&](const node* l) { out.push_back(l); });
    return out.size() > before;
}

template <class ElemWrap>
bool bbtree<ElemWrap>::collectLeavesAtPoint(float x, float y, float z, nodeList& out) const
{
    const std::size_t before = out.size();
    visitLeaves(pointNodeTest{point3<float>(x, y, z)}, true, [&](const node* l) { out.push_back(l); });
    return out.size() > before;
}

template <class ElemWrap>
void bbtree<ElemWrap>::intersectRayFromRoot(float ox, float oy, float oz, float dx, float dy, float dz,
                                            nodeList& out) const
{
    visitLeaves(rayNodeTest(point3<float>(ox, oy, oz), point3<float>(dx, dy, dz), 0.0f), true,
                [&](const node* l) { out.push_back(l); });
}

} // namespace SPATIAL
} // namespace MATH
} // namespace RIR
