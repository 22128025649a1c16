// The candidate heap and the quadric edge-collapse reduction.
#include "engine/postprocessing/decimationSlim.h"

#include "engine/system/callBack.h"

#include <algorithm>
#include <cstdint>

namespace RIR
{
namespace MESH
{
namespace POSTPROCESSING
{
namespace DECI
{

namespace
{

vec3d widen(const MATH::point3<float>& p)
{
    return vec3d(p.x, p.y, p.z);
}

// Not inlined: GCC 12 at -O3 folds an inlined narrow-then-widen of x and y into the unrounded
// doubles, so the cost would be taken off the float target.
__attribute__((noinline)) MATH::point3<float> narrow(const vec3d& p)
{
    return MATH::point3<float>(float(p.x), float(p.y), float(p.z));
}

bool contains(const std::vector<unsigned>& list, unsigned v)
{
    return std::find(list.begin(), list.end(), v) != list.end();
}

unsigned farEnd(const collapseCandidate& edge, unsigned v)
{
    return edge.first == v ? edge.second : edge.first;
}

} // namespace

// ---------------------------------------------------------------- candidate heap

void candidateHeap::heapInsert(collapseCandidate* entry)
{
    entries.push_back({entry->heapKey, entry});
    siftUp(entries.size() - 1);
}

void candidateHeap::heapUpdate(collapseCandidate* entry)
{
    const std::size_t i = std::size_t(entry->heapIndex);
    entries[i].key = entry->heapKey;
    if (i > 0 && entry->heapKey > entries[(i - 1) / 2].key)
        siftUp(i);
    else
        siftDown(i);
}

collapseCandidate* candidateHeap::heapRemove(collapseCandidate* entry)
{
    if (entry->heapIndex == NOT_IN_HEAP)
        return nullptr;
    const std::size_t i = std::size_t(entry->heapIndex);
    const slot last = entries.back();
    entries.pop_back();
    entry->heapIndex = NOT_IN_HEAP;
    if (last.item != entry)
    {
        place(last, i);
        if (entry->heapKey > last.key)
            siftDown(i);
        else
            siftUp(i);
    }
    return entry;
}

collapseCandidate* candidateHeap::heapExtract()
{
    if (entries.empty())
        return nullptr;
    collapseCandidate* top = entries.front().item;
    const slot last = entries.back();
    entries.pop_back();
    if (!entries.empty())
    {
        place(last, 0);
        siftDown(0);
    }
    top->heapIndex = NOT_IN_HEAP;
    return top;
}

// ---------------------------------------------------------------- settings and quadrics

MxStdSlim::MxStdSlim(MxStdModel& m) : model(m)
{
    for (unsigned v = 0; v < m.vertexCount(); ++v)
        liveVertexCount += m.isVertexValid(v) ? 1 : 0;
    for (unsigned f = 0; f < m.faceCount(); ++f)
        liveFaceCount += m.isFaceValid(f) ? 1 : 0;
}

MxQSlim::MxQSlim(MxStdModel& m) : MxStdSlim(m), vertexQuadrics(m.vertexCount()) {}

bool MxQSlim::prepare()
{
    buildQuadrics();
    if (boundaryPenalty > 0.0)
        collectBorderConstraints();
    if (quadricTransform)
        transformQuadrics();
    prepared = true;
    return true;
}

void MxQSlim::buildQuadrics()
{
    std::fill(vertexQuadrics.begin(), vertexQuadrics.end(), errorQuadric());
    for (unsigned f = 0; f < model.faceCount(); ++f)
    {
        const MxBlockModel::triangle& t = model.face(f);
        const vec3d p0 = widen(model.vertex(t[0])), p1 = widen(model.vertex(t[1])), p2 = widen(model.vertex(t[2]));
        vec3d n = (p1 - p0).cross(p2 - p0);
        if (weightingMode != 5)
            n = unitUnlessTrivial(n);
        const errorQuadric plane(n.x, n.y, n.z, -n.dot(p0));
        const double area = 0.5 * model.faceNormalDouble(f, false).length();
        for (unsigned c = 0; c < 3; ++c)
        {
            errorQuadric k = plane;
            if (weightingMode == 1 || weightingMode == 4)
                k *= area;
            else if (weightingMode == 2)
                k *= model.cornerAngle(f, c);
            k.weight = area;
            vertexQuadrics[t[c]] += k;
        }
    }
}

void MxQSlim::addBorderConstraint(unsigned v1, unsigned v2, const std::vector<unsigned>& faces)
{
    const vec3d p1 = widen(model.vertex(v1)), e = widen(model.vertex(v2)) - p1;
    const bool byLength = weightingMode == 1 || weightingMode == 4;
    for (unsigned f : faces)
    {
        const vec3d m = model.faceNormalDouble(f, true);
        const vec3d p = unitUnlessTrivial(e.cross(m));
        errorQuadric k(p.x, p.y, p.z, -p.dot(p1));
        k *= boundaryPenalty;
        k.weight = 1.0;
        if (byLength)
        {
            k *= e.squaredLength();
            k.weight = e.squaredLength();
        }
        vertexQuadrics[v1] += k;
        vertexQuadrics[v2] += k;
    }
}

void MxQSlim::collectBorderConstraints()
{
    std::vector<unsigned> ring, shared;
    for (unsigned i = 0; i < model.vertexCount(); ++i)
    {
        ring.clear();
        model.gatherVertexRing(i, ring);
        for (unsigned j : ring)
        {
            if (j <= i)
                continue;
            for (unsigned f : model.facesOf(i))
                model.faceStatus(f).mark = 1;
            for (unsigned f : model.facesOf(j))
                model.faceStatus(f).mark = 0;
            shared.clear();
            for (unsigned f : model.facesOf(i))
                if (model.faceStatus(f).mark == 0)
                    shared.push_back(f);
            if (shared.size() == 1)
                addBorderConstraint(i, j, shared);
        }
    }
}

void MxQSlim::transformQuadrics()
{
    for (errorQuadric& q : vertexQuadrics)
        transformQuadric(q, *quadricTransform);
}

// ---------------------------------------------------------------- edge collapse

MxEdgeQSlim::MxEdgeQSlim(MxStdModel& m) : MxQSlim(m), vertexEdges(m.vertexCount()), nearKept(m.vertexCount(), 0)
{
    ringKept.reserve(6);
    ringRemoved.reserve(6);
}

bool MxEdgeQSlim::prepare()
{
    MxQSlim::prepare();
    std::vector<unsigned> ring;
    for (unsigned i = 0; i < model.vertexCount(); ++i)
    {
        ring.clear();
        model.gatherVertexRing(i, ring);
        for (unsigned j : ring)
            if (i < j)
                evaluateEdge(createEdge(i, j));
    }
    return true;
}

collapseCandidate* MxEdgeQSlim::createEdge(unsigned i, unsigned j)
{
    if (edgesInLastBlock == EDGE_BLOCK)
    {
        edgeBlocks.emplace_back(new collapseCandidate[EDGE_BLOCK]);
        edgesInLastBlock = 0;
    }
    collapseCandidate* edge = &edgeBlocks.back()[edgesInLastBlock++];
    edge->first = i;
    edge->second = j;
    vertexEdges[i].push_back(edge);
    vertexEdges[j].push_back(edge);
    return edge;
}

void MxEdgeQSlim::unlinkEdge(collapseCandidate* edge)
{
    removeBySwap(vertexEdges[edge->first], edge);
    removeBySwap(vertexEdges[edge->second], edge);
}

void MxEdgeQSlim::evaluateEdge(collapseCandidate* edge)
{
    placeTarget(*edge);
    if (shapePenalty > 1.0)
        addShapePenalties(*edge);
    if (edge->heapIndex == NOT_IN_HEAP)
        heap.heapInsert(edge);
    else
        heap.heapUpdate(edge);
}

void MxEdgeQSlim::placeTarget(collapseCandidate& edge) const
{
    const errorQuadric q = vertexQuadrics[edge.first] + vertexQuadrics[edge.second];
    const vec3d p1 = widen(model.vertex(edge.first)), p2 = widen(model.vertex(edge.second));
    vec3d best;
    double cost = 0.0;
    if (placementMode == 3 && quadricOptimize(q, best))
    {
        edge.target = narrow(best);
        cost = q.evaluate(widen(edge.target));
    }
    else if (placementMode >= 2 && segmentOptimize(q, best, p1, p2))
    {
        edge.target = narrow(best);
        cost = q.evaluate(best);
    }
    else
    {
        const double e1 = q.evaluate(p1), e2 = q.evaluate(p2);
        best = e2 > e1 ? p1 : p2;
        cost = e2 > e1 ? e1 : e2;
        if (placementMode >= 1)
        {
            const vec3d mid = (p1 + p2) * 0.5;
            const double em = q.evaluate(mid);
            if (em < cost)
            {
                best = mid;
                cost = em;
            }
        }
        edge.target = narrow(best);
    }
    // A zero weight (faces without area) leaves the cost as it is rather than making it infinite.
    if (weightingMode == 4 && q.weight != 0.0)
        cost /= q.weight;
    edge.heapKey = float(-cost);
}

void MxEdgeQSlim::addShapePenalties(collapseCandidate& edge)
{
    const unsigned v1 = edge.first, v2 = edge.second;
    for (unsigned f : model.facesOf(v2))
        model.faceStatus(f).secondMark = 0;
    for (unsigned f : model.facesOf(v1))
        model.faceStatus(f).secondMark = 1;
    for (unsigned f : model.facesOf(v2))
        ++model.faceStatus(f).secondMark;
    double penalty = 0.0;
    const int degree = int(std::max(model.facesOf(v1).size(), model.facesOf(v2).size()));
    if (degree > valenceLimit)
        penalty = double(degree - valenceLimit) * shapePenalty * 0.001;
    const unsigned folds = countFolds(v1, v2, edge.target) + countFolds(v2, v1, edge.target);
    if (folds > 0)
        penalty += double(folds) * shapePenalty;
    if (compactnessLimit > 0.0)
    {
        const double c = std::min(worstCompactness(v1, v2, edge.target), worstCompactness(v2, v1, edge.target));
        if (c < compactnessLimit)
            penalty += 1.0 - c;
    }
    edge.heapKey -= float(penalty);
}

unsigned MxEdgeQSlim::countFolds(unsigned v, unsigned, const MATH::point3<float>& target) const
{
    unsigned folds = 0;
    for (unsigned f : model.facesOf(v))
    {
        if (model.faceStatus(f).secondMark != 1)
            continue;
        const MxBlockModel::triangle& t = model.face(f);
        const unsigned c = t[0] == v ? 0 : t[1] == v ? 1 : 2;
        const MATH::point3<float>& a = model.vertex(t[(c + 1) % 3]);
        const MATH::point3<float>& b = model.vertex(t[(c + 2) % 3]);
        const MATH::point3<float> e = b - a, w = model.vertex(v) - a;
        const MATH::point3<float> p = unitUnlessTrivial(e.cross(w).cross(e));
        if (flipTolerance * double(p.dot(w)) > double(p.dot(target - a)))
            ++folds;
    }
    return folds;
}

double MxEdgeQSlim::worstCompactness(unsigned v, unsigned, const MATH::point3<float>& target) const
{
    double worst = 1.0;
    for (unsigned f : model.facesOf(v))
    {
        if (model.faceStatus(f).secondMark != 1)
            continue;
        vec3d p[3];
        for (unsigned c = 0; c < 3; ++c)
        {
            const unsigned u = model.face(f)[c];
            p[c] = widen(u == v ? target : model.vertex(u));
        }
        worst = std::min(worst, triangleCompactness(p[0], p[1], p[2]));
    }
    return worst;
}

bool MxEdgeQSlim::reduceTo(unsigned targetFaces, SYSTEM::callBack* progress)
{
    const std::uint64_t initial = liveFaceCount;
    while (liveFaceCount > targetFaces)
    {
        if (progress)
        {
            const std::uint64_t p = (initial - liveFaceCount) * 100 / (initial - targetFaces);
            if (std::uint64_t(progress->value.cV()) < p)
                progress->setValue(float(p));
        }
        collapseCandidate* edge = heap.heapExtract();
        if (!edge)
            return false;
        const unsigned i = edge->first, j = edge->second;
        if (model.isVertexValid(i) && model.isVertexValid(j))
        {
            prefetchEdges(i, j);
            model.planContraction(i, j, scratch, &edge->target);
            prefetchWings(scratch);
            if (joinOnly && !scratch.deadFaces.empty())
            {
                unlinkEdge(edge);
            }
            else
            {
                if (collapseObserver)
                    collapseObserver(scratch, -double(edge->heapKey));
                applyContraction(scratch);
            }
        }
        else
        {
            unlinkEdge(edge);
        }
        deleteEdge(edge);
    }
    return true;
}

void MxEdgeQSlim::prefetchEdges(unsigned i, unsigned j) const
{
    for (unsigned v : {i, j})
        for (const collapseCandidate* edge : vertexEdges[v])
            __builtin_prefetch(edge);
}

void MxEdgeQSlim::prefetchWings(const pairContraction& record) const
{
    for (unsigned f : record.deadFaces)
        for (unsigned v : model.face(f))
            if (v != record.kept && v != record.removed)
            {
                const vertexFaceList* faces = &model.facesOf(v);
                const edgeList* edges = &vertexEdges[v];
                __builtin_prefetch(faces);
                __builtin_prefetch(reinterpret_cast<const char*>(faces + 1) - 1);
                __builtin_prefetch(edges);
                __builtin_prefetch(reinterpret_cast<const char*>(edges + 1) - 1);
            }
}

void MxEdgeQSlim::applyContraction(const pairContraction& record)
{
    --liveVertexCount;
    liveFaceCount -= unsigned(record.deadFaces.size());
    vertexQuadrics[record.kept] += vertexQuadrics[record.removed];
    beforeContraction(record);
    model.contract(record);
    afterContraction(record);
    // Every edge of kept is rated again; the memory each rating waits on is requested first.
    for (const collapseCandidate* edge : vertexEdges[record.kept])
    {
        heap.prefetch(edge);
        const unsigned u = farEnd(*edge, record.kept);
        __builtin_prefetch(&vertexQuadrics[u]);
        __builtin_prefetch(reinterpret_cast<const char*>(&vertexQuadrics[u] + 1) - 1);
        __builtin_prefetch(&model.vertex(u));
    }
    for (collapseCandidate* edge : vertexEdges[record.kept])
        evaluateEdge(edge);
}

void MxEdgeQSlim::beforeContraction(const pairContraction& record)
{
    const unsigned i = record.kept, j = record.removed;
    // A stamp per contraction marks the far ends of i's edges (the stamps never repeat before
    // they wrap, and a wrap only starts them again from 1).
    if (++contractionStamp == 0)
    {
        std::fill(nearKept.begin(), nearKept.end(), 0u);
        contractionStamp = 1;
    }
    for (const collapseCandidate* edge : vertexEdges[i])
        nearKept[farEnd(*edge, i)] = contractionStamp;
    for (collapseCandidate* edge : vertexEdges[j])
    {
        const unsigned u = farEnd(*edge, j);
        if (u == i || nearKept[u] == contractionStamp)
        {
            removeBySwap(vertexEdges[u], edge);
            heap.heapRemove(edge);
            // The edge (i, j) itself belongs to the reduction loop, which deletes it.
            if (u != i)
                deleteEdge(edge);
        }
        else
        {
            edge->first = i;
            edge->second = u;
            vertexEdges[i].push_back(edge);
        }
    }
    vertexEdges[j].clear();
}

void MxEdgeQSlim::afterExpansion(const pairContraction& record)
{
    const unsigned i = record.kept, j = record.removed;
    ringKept.clear();
    ringRemoved.clear();
    vertexEdges[j].clear();
    model.gatherVertexRing(i, ringKept);
    model.gatherVertexRing(j, ringRemoved);
    edgeList& edges = vertexEdges[i];
    for (std::size_t k = 0; k < edges.size();)
    {
        collapseCandidate* edge = edges[k];
        const unsigned u = farEnd(*edge, i);
        if (contains(ringKept, u))
        {
            if (contains(ringRemoved, u))
                evaluateEdge(createEdge(j, u));
            ++k;
        }
        else
        {
            edges[k] = edges.back();
            edges.pop_back();
            edge->first = j;
            edge->second = u;
            vertexEdges[j].push_back(edge);
        }
        evaluateEdge(edge);
    }
    if (contains(ringKept, j))
        evaluateEdge(createEdge(i, j));
}

} // namespace DECI
} // namespace POSTPROCESSING
} // namespace MESH
} // namespace RIR
