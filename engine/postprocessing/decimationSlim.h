// The simplifier of the edge-collapse decimator: a max-heap of collapse candidates keyed by minus
// their quadric error, and the quadric edge-collapse reduction over an MxStdModel. Quadrics and
// errors are doubles; positions, targets and keys floats.
#pragma once

#include "engine/postprocessing/decimationModel.h"
#include "engine/postprocessing/decimationQuadrics.h"

#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace RIR
{
namespace SYSTEM
{
class callBack;
}

namespace MESH
{
namespace POSTPROCESSING
{
namespace DECI
{

// The slot of a candidate that is not in the heap.
constexpr int NOT_IN_HEAP = -47;

// One edge that may collapse (also known as the collapse edge); first < second when created.
struct collapseCandidate
{
    unsigned first = std::numeric_limits<unsigned>::max();
    unsigned second = std::numeric_limits<unsigned>::max();
    // Minus the cost, so that the cheapest collapse is on top.
    float heapKey = 0.0f;
    int heapIndex = NOT_IN_HEAP;
    MATH::point3<float> target{0, 0, 0};
};

// A binary max-heap of candidates; every move writes the entry's position into its heapIndex. Keys
// are compared strictly, so equal keys never swap.
class candidateHeap
{
public:
    candidateHeap() { entries.reserve(64); }

    std::size_t size() const { return entries.size(); }
    bool empty() const { return entries.empty(); }
    collapseCandidate* at(std::size_t i) const { return entries[i].item; }

    // Appends with the entry's key and sifts it up.
    void heapInsert(collapseCandidate* entry);
    // Re-sorts an entry in the heap after its key changed.
    void heapUpdate(collapseCandidate* entry);
    // Takes the entry out; null (heap unchanged) when it is not in the heap.
    collapseCandidate* heapRemove(collapseCandidate* entry);
    // Takes out the top entry; null when the heap is empty.
    collapseCandidate* heapExtract();
    void siftDown(std::size_t i);
    // Asks the cache for the entry's slot and its parent's, which its next update reads first.
    void prefetch(const collapseCandidate* entry) const
    {
        if (entry->heapIndex < 0)
            return;
        const std::size_t i = std::size_t(entry->heapIndex);
        __builtin_prefetch(&entries[i]);
        if (i > 0)
            __builtin_prefetch(&entries[(i - 1) / 2]);
    }

private:
    // The key is kept beside the pointer so that sifting compares without visiting the records.
    struct slot
    {
        float key;
        collapseCandidate* item;
    };

    void siftUp(std::size_t i);
    void place(const slot& s, std::size_t i);

    std::vector<slot> entries;
};

// The sifting is inline: every heap operation of the reduction runs through it.
inline void candidateHeap::place(const slot& s, std::size_t i)
{
    entries[i] = s;
    s.item->heapIndex = int(i);
}

inline void candidateHeap::siftUp(std::size_t i)
{
    const slot moving = entries[i];
    while (i > 0 && moving.key > entries[(i - 1) / 2].key)
    {
        place(entries[(i - 1) / 2], i);
        i = (i - 1) / 2;
    }
    place(moving, i);
}

inline void candidateHeap::siftDown(std::size_t i)
{
    const slot moving = entries[i];
    const std::size_t n = entries.size();
    for (;;)
    {
        std::size_t child = 2 * i + 1;
        if (child >= n)
            break;
        // The slots two and three levels down are fetched ahead, so that the walk waits on memory
        // less often (the four grandchildren lie in one or two cache lines, their children in two or three).
        if (8 * i + 7 < n)
        {
            __builtin_prefetch(&entries[4 * i + 3]);
            __builtin_prefetch(&entries[8 * i + 7]);
            __builtin_prefetch(&entries[8 * i + 11]);
        }
        else if (4 * i + 3 < n)
            __builtin_prefetch(&entries[4 * i + 3]);
        if (child + 1 < n && entries[child + 1].key > entries[child].key)
            ++child;
        if (!(entries[child].key > moving.key))
            break;
        place(entries[child], i);
        i = child;
    }
    place(moving, i);
}

// Settings and bookkeeping of a simplifier. The model is not owned.
class MxStdSlim
{
public:
    explicit MxStdSlim(MxStdModel& model);
    MxStdSlim(const MxStdSlim&) = delete;
    MxStdSlim& operator=(const MxStdSlim&) = delete;

    virtual bool prepare() = 0;
    virtual bool reduceTo(unsigned targetFaces, SYSTEM::callBack* progress) = 0;
    virtual ~MxStdSlim() = default;

    MxStdModel& model;
    candidateHeap heap;
    // Counted from the valid flags at construction.
    unsigned liveVertexCount = 0;
    unsigned liveFaceCount = 0;
    bool prepared = false;
    // Where the merged vertex goes: 0 an end point; 1 an end point or the midpoint; 2 the best
    // point of the segment, else as 1; 3 the point of least error, else as 2.
    int placementMode = 3;
    // How face planes count: 0, 3 and 5 alike (5 with unnormalised planes), 1 and 4 by face area
    // (4 also divides the cost by the summed area), 2 by the corner angle.
    int weightingMode = 1;
    // Collapses that would remove faces are skipped (also known as lossFreeOnly).
    bool joinOnly = false;
    // Weight of the planes that hold border edges (also known as borderWeight).
    double boundaryPenalty = 1000.0;
    // The shape penalties apply only while shapePenalty is above 1.
    double compactnessLimit = 0.0;
    double shapePenalty = 1.0;
    // Fold test factor (also known as foldThreshold).
    double flipTolerance = 0.0;
    // Face count of a vertex above which collapses are penalised (also known as degreeLimit).
    int valenceLimit = 24;
};

// Adds the per-vertex quadrics: face planes by the weighting mode, border constraint planes, and an
// optional transform (not owned; null by default).
class MxQSlim : public MxStdSlim
{
public:
    explicit MxQSlim(MxStdModel& model);

    // Quadrics, border constraints and the transform; then prepared is set.
    bool prepare() override;
    bool reduceTo(unsigned targetFaces, SYSTEM::callBack* progress) override = 0;
    ~MxQSlim() override = default;

    void buildQuadrics();
    // The constraint plane through the border edge (v1, v2), upright on each listed face.
    void addBorderConstraint(unsigned v1, unsigned v2, const std::vector<unsigned>& faces);
    void transformQuadrics();

    std::vector<errorQuadric> vertexQuadrics;
    const matrix4d* quadricTransform = nullptr;

private:
    // addBorderConstraint for every edge that exactly one face uses.
    void collectBorderConstraints();
};

// Edge-collapse reduction: one candidate per edge, the cheapest collapsed first, the kept vertex
// moved to the candidate's target. Collapses are never refused for topology or folds; folds and
// poor shapes only raise the cost, and only with the shape penalties on.
class MxEdgeQSlim : public MxQSlim
{
public:
    explicit MxEdgeQSlim(MxStdModel& model);

    // The quadric part, then a candidate for every pair of vertices that share a face.
    bool prepare() override;
    // Collapses until at most targetFaces faces are valid (true), or the heap runs empty (false).
    // Reports the integer percentage of the way whenever it grows.
    bool reduceTo(unsigned targetFaces, SYSTEM::callBack* progress) override;
    // Frees the candidates.
    ~MxEdgeQSlim() override = default;
    // Target, key and heap position of a candidate (also known as refreshEdge).
    virtual void evaluateEdge(collapseCandidate* edge);
    // Moves removed's candidates to kept and drops those kept already has.
    virtual void beforeContraction(const pairContraction& record);
    virtual void afterContraction(const pairContraction&) {}
    virtual void beforeExpansion(const pairContraction&) {}
    // The candidate update after a vertex split that undoes record; the reduction never splits.
    virtual void afterExpansion(const pairContraction& record);

    // Target and key by the placement and weighting modes.
    void placeTarget(collapseCandidate& edge) const;
    // Lowers the key for high valence, folding faces and poor compactness.
    void addShapePenalties(collapseCandidate& edge);
    // The faces of v that survive the collapse and would fold over with v at target.
    unsigned countFolds(unsigned v, unsigned other, const MATH::point3<float>& target) const;
    // The least compactness of those faces with v at target; 1 without such a face.
    double worstCompactness(unsigned v, unsigned other, const MATH::point3<float>& target) const;
    // One collapse of a planned record: counts, quadric, candidates, model, re-evaluation.
    void applyContraction(const pairContraction& record);

    using edgeList = inlineList<collapseCandidate*, 8>;
    const edgeList& edgesOf(unsigned v) const { return vertexEdges[v]; }

    // Called with every record about to collapse and its cost; none by default.
    std::function<void(const pairContraction&, double)> collapseObserver;

private:
    collapseCandidate* createEdge(unsigned i, unsigned j);
    // Cache hints only: the edge records of a collapse's two ends, and the lists of the far corners
    // of its dead faces (their lists lose an entry in the collapse). The results do not depend on them.
    void prefetchEdges(unsigned i, unsigned j) const;
    void prefetchWings(const pairContraction& record) const;
    // Takes the candidate out of both its vertices' lists.
    void unlinkEdge(collapseCandidate* edge);
    // Candidates live in a pool that the simplifier frees as a whole; a deleted one is only
    // forgotten.
    void deleteEdge(collapseCandidate*) {}

    // Blocks of EDGE_BLOCK records, filled in order of creation (records never move).
    static constexpr std::size_t EDGE_BLOCK = 1 << 16;
    std::vector<std::unique_ptr<collapseCandidate[]>> edgeBlocks;
    std::size_t edgesInLastBlock = EDGE_BLOCK;
    std::vector<edgeList> vertexEdges;
    std::vector<unsigned> ringKept, ringRemoved;
    // Per vertex, the contraction that last found it at the end of one of the kept vertex's edges.
    std::vector<unsigned> nearKept;
    unsigned contractionStamp = 0;
    pairContraction scratch;
};

} // namespace DECI
} // namespace POSTPROCESSING
} // namespace MESH
} // namespace RIR
