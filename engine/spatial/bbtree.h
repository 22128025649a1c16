// The bounding-box tree over the elements of one mesh (its vertices or its faces): storage,
// top-down build by halving boxes at their midpoint, refit after vertex moves, leaf access and
// the leaf-collecting traversals that every query starts with.
#pragma once

#include "engine/geometry/axisAlignedBox3.h"
#include "engine/geometry/intersection.h"
#include "engine/geometry/ray3.h"
#include "engine/math/point3.h"

#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>
#include <mutex>
#include <type_traits>
#include <utility>
#include <vector>

namespace RIR
{
namespace MATH
{
namespace SPATIAL
{

// The box of a tree node: the maximum corner, then the minimum corner. Empty while a minimum
// coordinate exceeds its maximum; a new box is empty (max (-1, -1, -1), min (1, 1, 1)).
struct nodeBox
{
    point3<float> max{-1.0f, -1.0f, -1.0f};
    point3<float> min{1.0f, 1.0f, 1.0f};

    bool isEmpty() const { return min.x > max.x || min.y > max.y || min.z > max.z; }
    void setEmpty() { *this = nodeBox(); }
    // An empty box becomes the point; otherwise the box grows to hold it.
    void add(const point3<float>& p);
    // The union with a box; an empty box adds nothing.
    void add(const axisAlignedBox3<float>& b);
    void add(const nodeBox& b);
    axisAlignedBox3<float> toBox() const { return axisAlignedBox3<float>(min, max); }
    // Sum over the axes of (max - min) squared.
    float squaredDiagonal() const;
    // The squared distance from the point to the nearest point of the box, 0 inside it.
    float squaredDistanceTo(const point3<float>& p) const
    {
        float sum = 0.0f;
        for (int i = 0; i < 3; ++i)
        {
            const float below = min[i] - p[i], above = p[i] - max[i];
            const float gap = below > 0.0f ? below : (above > 0.0f ? above : 0.0f);
            sum += gap * gap;
        }
        return sum;
    }
};

// Node tests of the traversals. Each takes a node box and says whether to enter it.
struct sphereNodeTest // the box meets the ball (touching counts)
{
    point3<float> center;
    float radius;
    bool operator()(const nodeBox& b) const;
};
struct pointNodeTest // the box holds the point, bounds included
{
    point3<float> p;
    bool operator()(const nodeBox& b) const;
};
// Slab test of the ray's whole line against the box grown by the thickness on every side: boxes
// behind the origin pass too. entry receives the entry parameter, 0 when negative.
struct rayNodeTest
{
    ray3<float> ray;
    point3<float> inverse;
    int sign[3];
    float thickness;
    rayNodeTest(const point3<float>& o, const point3<float>& d, float grow);
    bool hits(const nodeBox& b, float& entry) const
    {
        const point3<float> center = (b.max + b.min) * 0.5f;
        const point3<float> half = (b.max - b.min) * 0.5f + thickness;
        return intersection<float>::ray3AxisAlignedBox3(center, half, ray, inverse, sign, entry);
    }
    bool operator()(const nodeBox& b) const
    {
        float entry;
        return hits(b, entry);
    }
};

// The pruning of the nearest-first ray walk. A computed hit point may lie a few units in the last
// place of the coordinates outside its face's box, and its distance carries rounding too: a box is
// skipped only when its distance from the origin exceeds the best hit's by more than both.
struct nearestHitReach
{
    float slack; // a hundred-thousandth of the largest coordinate of the root box and the origin
    float squared = std::numeric_limits<float>::infinity(); // boxes farther than this are skipped
    nearestHitReach(const nodeBox& root, const point3<float>& origin);
    // After a leaf: the squared distance of the best hit so far (infinity while none).
    void narrow(float bestSquared);
    // A hit has been found.
    bool bounded() const { return squared < std::numeric_limits<float>::infinity(); }
};

// The best hit of a nearest-hit walk: the squared distance from the ray's origin decides, then the
// smaller position in the tree's index array (the order the leaf collection lists the elements in);
// a hit at the position of the best does not replace it.
struct nearestHit
{
    static constexpr unsigned NONE = 0xFFFFFFFFu;
    float squaredDistance = std::numeric_limits<float>::infinity();
    unsigned position = NONE;
    point3<float> point;

    bool found() const { return position != NONE; }
    // True when the hit p at the position becomes the best.
    bool offer(const point3<float>& p, const point3<float>& origin, unsigned at)
    {
        const float d = (p - origin).squaredLength();
        if (!(d < squaredDistance || (d == squaredDistance && at < position)))
            return false;
        squaredDistance = d;
        position = at;
        point = p;
        return true;
    }
};

// The pick layout of a face tree: a copy of its nodes in pre-order, each leaf's elements further
// split into groups of at most PICK_GROUP, that the nearest-hit ray walk reads instead of the
// nodes and the mesh's face records. Made by the first pick after a build, so that trees never
// picked from cost nothing more. A node's first child follows it; next is the second child's
// index (0 for none) of an inner node, the first entry of a group.
struct pickNode
{
    float lo[3];
    std::uint32_t next;
    float hi[3];
    std::uint32_t count; // the entries of a group, 0 for an inner node
};
// One element of a group: its triangle's corners (NO_CORNER in the first for an element that is
// not one triangle, which the caller tests by its index) and its position in the index array.
struct pickEntry
{
    static constexpr std::uint32_t NO_CORNER = 0xFFFFFFFFu;
    std::uint32_t corner[3];
    std::uint32_t position;
};

// Face wrappers whose faces are triangle fans get a pick layout.
template <class W, class = void> struct pickable : std::false_type
{
};
template <class W>
struct pickable<W, std::void_t<decltype(std::declval<const W&>().getTriangleNumFace(0u)),
                               decltype(std::declval<const W&>().vertexPosition(0u))>>
    : std::bool_constant<W::isFaceElement>
{
};

template <class ElemWrap> struct dummy_intersect
{
};

// One node. Inner nodes have at least one child and the range -1/-1; leaves have no child and
// own the entries first..last of the tree's index array.
template <class ElemWrap, class Intersect = dummy_intersect<ElemWrap>> class bbnode
{
public:
    static constexpr std::uint32_t NO_LEAF = 0xFFFFFFFFu;

    bbnode* left = nullptr;
    bbnode* right = nullptr;
    bbnode* parent = nullptr;
    nodeBox box;
    std::int32_t first = -1;
    std::int32_t last = -1;
    std::uint16_t depth = 0;
    std::uint16_t refitMark = 0;
    // Bit 0 is set by the marking traversals on every node they visit; only a rebuild clears
    // it. Concurrent queries set it atomically.
    mutable std::atomic<std::uint32_t> visitMark{0};
    // The leaf id of a node without children, NO_LEAF for inner nodes.
    std::uint32_t leafId = NO_LEAF;
    // The node's place in the tree's pick layout (face trees).
    std::uint32_t pickIndex = 0;

    bbnode() = default;
    bbnode(const bbnode&) = delete;
    bbnode& operator=(const bbnode&) = delete;
    // Deletes the whole subtree, without recursion.
    virtual ~bbnode();

    // The node owns a non-empty range of elements.
    bool hasRange() const { return first != -1 && last != -1 && last - first + 1 != 0; }
    unsigned rangeSize() const { return first != -1 && last >= first ? unsigned(last - first + 1) : 0u; }
    bool isLeaf() const { return !left && !right; }
    bool isVisited() const { return (visitMark.load(std::memory_order_relaxed) & 1u) != 0; }
    void markVisited() const
    {
        if (!isVisited())
            visitMark.fetch_or(1u, std::memory_order_relaxed);
    }
};

// The tree. The elements are never copied: the build permutes one array of element indices so
// that each leaf owns one contiguous range of it. The element wrapper decides the variant:
// vertex trees (ElemWrap::isFaceElement false) stop splitting on a short box diagonal, face
// trees at depth 64 and grow their boxes to hold the whole faces.
//
// Leaf ids are positions in a table of the leaves in pre-order; they stay valid across refits
// and change with every build.
template <class ElemWrap> class bbtree
{
public:
    using node = bbnode<ElemWrap>;
    using nodeList = std::vector<const node*>;

    // Face trees stop at this depth; vertex trees stop at MAX_DEPTH whatever their diagonal, so
    // that coincident or far-away points cannot make a split run without end.
    static constexpr unsigned FACE_DEPTH_LIMIT = 64;
    static constexpr unsigned MAX_DEPTH = 128;
    static constexpr float VERTEX_MIN_SQUARED_DIAGONAL = 1e-5f;
    static constexpr float FACE_ROOT_MARGIN = 1e-6f;

    // The wrapper the tree was last built over; not owned.
    const ElemWrap* elements = nullptr;
    // After a build, every element index of the built range exactly once.
    std::vector<std::uint32_t> indices;
    node* root = nullptr;

    bbtree() = default;
    bbtree(const bbtree&) = delete;
    bbtree& operator=(const bbtree&) = delete;
    virtual ~bbtree();

    // Builds over the elements begin..end-1 of the wrapper with at most leafSize elements a
    // leaf (where the stop rules allow). False, with the tree as it was, when end < begin, the
    // range is too large for the index ranges, or an element's position is not finite.
    bool build(const ElemWrap& wrap, unsigned begin, unsigned end, unsigned leafSize);
    // Deletes every node; root becomes null.
    void clear();
    // After elements moved: the boxes of the leaves holding them are recomputed from the current
    // element boxes, and their ancestors become the unions of their children. Leaves, ranges and
    // leaf ids stay; indices found in no leaf are ignored.
    void refitElements(const std::vector<unsigned>& moved);

    // ---- leaves
    unsigned leafCount() const { return unsigned(leafTable.size()); }
    // The leaf of an id, null for an unknown id.
    const node* leaf(unsigned id) const { return id < leafTable.size() ? leafTable[id] : nullptr; }
    // Appends every leaf id in pre-order; returns how many.
    unsigned getLeaves(std::vector<unsigned>& out) const;
    // The number of elements of a leaf, 0 for an unknown id.
    unsigned getNumLeafElements(unsigned id) const;
    // The element at a position of a leaf; 0xFFFFFFFF for an unknown id or position.
    unsigned getLeafElement(unsigned id, unsigned position) const;
    // Appends the elements of a leaf in range order; returns how many.
    unsigned getLeafElements(unsigned id, std::vector<unsigned>& out) const;
    // Writes the leaf's corners; false, box untouched, for an unknown id.
    bool getLeafBBox(unsigned id, axisAlignedBox3<float>& box) const;

    // ---- leaf collections (depth first, left before right, marking every visited node)
    // Appends the leaves whose boxes meet the sphere; true when one was appended.
    bool collectLeavesInSphere(float x, float y, float z, float radius, nodeList& out) const;
    // Appends the leaves whose boxes hold the point; true when one was appended.
    bool collectLeavesAtPoint(float x, float y, float z, nodeList& out) const;
    // Appends the leaves whose boxes the ray's line meets (in both directions).
    void intersectRayFromRoot(float ox, float oy, float oz, float dx, float dy, float dz,
                              nodeList& out) const;

    // The traversal behind every query: when the root passes the test it is visited; a visited
    // node is marked (when mark is set), handed to onLeaf when it has a range, and otherwise both
    // children are tested before the passing ones are visited, left first.
    template <class Test, class OnLeaf> void visitLeaves(const Test& test, bool mark, OnLeaf&& onLeaf) const;
    // The nearest-hit walk of the thin ray: the nodes that visitLeaves would reach with the ray
    // node test, nearest to the origin first (by the distance of their boxes from it), marking
    // the visited ones. onLeaves takes an array of leaves and their number and returns the squared
    // distance from the origin of the best hit so far (infinity while none); nodes whose boxes lie
    // farther than that are not entered. Every hit within that distance, whichever leaf holds it,
    // is therefore offered, so the caller finds the same nearest hit (and the same one among
    // equally near hits) as over all the collected leaves. Leaves come one at a time until there
    // is a hit, then up to NEAREST_BATCH at a time, so that the caller can read the elements of
    // several leaves at once.
    static constexpr unsigned NEAREST_BATCH = 8;
    template <class OnLeaves> void visitLeavesNearestFirst(const ray3<float>& ray, OnLeaves&& onLeaves) const;
    // The same walk over the pick layout of a face tree: the nodes it reaches are those of the
    // walk above (tested alike), and within a leaf only the groups whose boxes the line meets, so
    // that the same hits are offered. onEntries takes a group's entries and their number and
    // returns the best squared distance so far. Marks the root only. The first call after a build
    // makes the layout (once, whichever thread calls). False, nothing offered, for trees without
    // one (vertex trees, empty trees).
    static constexpr unsigned PICK_GROUP = 4;
    template <class OnEntries>
    bool visitPickEntriesNearestFirst(const ray3<float>& ray, OnEntries&& onEntries) const;
    // The bytes of the pick layout (0 until the first pick).
    std::size_t pickLayoutBytes() const
    {
        return pickNodes.capacity() * sizeof(pickNode) + pickEntries.capacity() * sizeof(pickEntry);
    }

private:
    using box = axisAlignedBox3<float>;

    // Fills positions; false, emptied, when one is not finite.
    bool readPositions(const ElemWrap& wrap, unsigned begin, unsigned end);
    void split(unsigned leafSize);
    // True when the node is split; false when it stays a leaf.
    bool splitNode(node* n, unsigned leafSize);
    int partitionByAxis(int first, int last, int axis, float value);
    void growFaceLeafBox(node* n) const;
    void growBoxesBottomUp();
    void makeLeafTable();
    void makeLeafOfElement();
    void preOrder(node* from, std::vector<node*>& out) const;
    // The pick layout: a refit renews its boxes, the groups stay.
    struct pickElement
    {
        point3<float> at; // the representative position
        std::uint32_t position;
    };
    void makePickLayout();
    // The size of the first part of a split group, and the nodes below a leaf of count elements.
    static unsigned pickSplit(unsigned count);
    static std::size_t pickNodesFor(unsigned count);
    void layOutPick(node* n);
    void copyPickBox(const node* n);
    void writePickGroups(node* leaf);
    void writePickGroup(pickElement* group, unsigned count, std::uint32_t at, std::uint32_t& entry);
    // Renews the boxes of the groups below pickNodes[at] and of the nodes between.
    void refitPickGroup(std::uint32_t at);
    void ensurePickLayout() const;

    std::vector<pickNode> pickNodes;
    std::vector<pickEntry> pickEntries;
    float pickMargin = 0.0f;
    mutable std::mutex pickMutex;
    mutable std::atomic<bool> pickReady{false};
    std::vector<pickElement> pickScratch;

    std::vector<node*> leafTable;
    // The representative position of each element of the range, during a build only.
    std::vector<point3<float>> positions;
    // The leaf id of each element of the built range (made on the first refit).
    std::vector<std::uint32_t> leafOfElement;
    unsigned rangeBegin = 0;
};

} // namespace SPATIAL
} // namespace MATH
} // namespace RIR

#include "engine/spatial/bbtreeImpl.h"
