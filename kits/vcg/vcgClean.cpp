#include "kits/vcg/vcgClean.h"

#include <algorithm>
#include <set>
#include <utility>

namespace RIR
{
namespace THIRD_PARTY
{
namespace VCG
{

namespace
{

bool hasNonManifoldEdge(const CFaceO& f)
{
    return !isManifold(f, 0) || !isManifold(f, 1) || !isManifold(f, 2);
}

template <class Element> std::vector<bool> selectionOf(const std::deque<Element>& elements)
{
    std::vector<bool> state(elements.size());
    for (std::size_t i = 0; i < elements.size(); ++i)
        state[i] = elements[i].IsS();
    return state;
}

template <class Element> void restoreSelection(std::deque<Element>& elements, const std::vector<bool>& state)
{
    for (std::size_t i = 0; i < elements.size(); ++i)
    {
        if (i < state.size() && state[i])
            elements[i].SetS();
        else
            elements[i].ClearS();
    }
}

} // namespace

void selectionStack::push()
{
    vertexStates.push_back(selectionOf(m.vert));
    faceStates.push_back(selectionOf(m.face));
}

bool selectionStack::pop()
{
    if (vertexStates.empty())
        return false;
    restoreSelection(m.vert, vertexStates.back());
    restoreSelection(m.face, faceStates.back());
    vertexStates.pop_back();
    faceStates.pop_back();
    return true;
}

void vcgClean::vertexClearSelection(vcgMesh& m)
{
    for (CVertexO& v : m.vert)
        v.ClearS();
}

void vcgClean::faceClearSelection(vcgMesh& m)
{
    for (CFaceO& f : m.face)
        f.ClearS();
}

void vcgClean::vertexClearVisited(vcgMesh& m)
{
    for (CVertexO& v : m.vert)
        v.ClearV();
}

void vcgClean::faceSelectFromVertexLoose(vcgMesh& m)
{
    faceClearSelection(m);
    for (CFaceO& f : m.face)
        if (!f.IsD() && (f.V(0)->IsS() || f.V(1)->IsS() || f.V(2)->IsS()))
            f.SetS();
}

int vcgClean::removeUnreferencedVertex(vcgMesh& m)
{
    SimpleTempData<CVertexO, char> referred(m.vert, 0);
    for (const CFaceO& f : m.face)
        if (!f.IsD())
            for (int j = 0; j < 3; ++j)
                referred[*f.V(j)] = 1;
    int deleted = 0;
    for (CVertexO& v : m.vert)
        if (!v.IsD() && !referred[v])
        {
            m.DeleteVertex(v);
            ++deleted;
        }
    return deleted;
}

int vcgClean::countNonManifoldVertexFF(vcgMesh& m, bool selectVert)
{
    if (selectVert)
        vertexClearSelection(m);
    SimpleTempData<CVertexO, int> faceCount(m.vert, 0);
    for (const CFaceO& f : m.face)
        if (!f.IsD())
            for (int j = 0; j < 3; ++j)
                ++faceCount[*f.V(j)];
    vertexClearVisited(m);
    // Ends of non-manifold edges are not counted here.
    for (const CFaceO& f : m.face)
        if (!f.IsD())
            for (int j = 0; j < 3; ++j)
                if (!isManifold(f, j))
                {
                    f.V0(j)->SetV();
                    f.V1(j)->SetV();
                }
    int count = 0;
    for (CFaceO& f : m.face)
        if (!f.IsD())
            for (int j = 0; j < 3; ++j)
                if (!f.V(j)->IsV())
                {
                    f.V(j)->SetV();
                    if (facePos(&f, j).NumberOfIncidentFaces() != faceCount[*f.V(j)])
                    {
                        if (selectVert)
                            f.V(j)->SetS();
                        ++count;
                    }
                }
    return count;
}

int vcgClean::removeNonManifoldVertex(vcgMesh& m)
{
    countNonManifoldVertexFF(m, true);
    faceSelectFromVertexLoose(m);
    for (CFaceO& f : m.face)
        if (!f.IsD() && f.IsS())
            m.DeleteFace(f);
    int removed = 0;
    for (CVertexO& v : m.vert)
        if (!v.IsD() && v.IsS())
        {
            m.DeleteVertex(v);
            ++removed;
        }
    return removed;
}

int vcgClean::splitNonManifoldVertex(vcgMesh& m, float moveFactor)
{
    using faceCorner = std::pair<CFaceO*, int>;
    std::vector<std::pair<CVertexO*, std::vector<faceCorner>>> toSplit;
    selectionStack saved(m);
    saved.push();
    countNonManifoldVertexFF(m, true);
    vertexClearVisited(m);
    for (CFaceO& f : m.face)
        if (!f.IsD())
            for (int j = 0; j < 3; ++j)
                if (f.V(j)->IsS() && !f.V(j)->IsV())
                {
                    f.V(j)->SetV();
                    const facePos start(&f, j);
                    facePos walk = start;
                    std::set<std::pair<std::size_t, int>> fan;
                    do
                    {
                        fan.insert({walk.f->Index(), walk.VInd()});
                        walk.NextE();
                    } while (walk != start);
                    toSplit.push_back({f.V(j), {}});
                    for (const std::pair<std::size_t, int>& c : fan)
                        toSplit.back().second.push_back({&m.face[c.first], c.second});
                }
    saved.pop();
    for (std::pair<CVertexO*, std::vector<faceCorner>>& split : toSplit)
    {
        CVertexO* old = split.first;
        CVertexO* added = m.AddVertices(1);
        added->ImportData(*old);
        coord delta(0.0f, 0.0f, 0.0f);
        for (const faceCorner& c : split.second)
        {
            c.first->V(c.second) = added;
            const coord barycentre = (c.first->P(0) + c.first->P(1) + c.first->P(2)) * (1.0f / 3.0f);
            delta += barycentre - old->cP();
        }
        delta = delta * (1.0f / float(split.second.size()));
        added->P() = added->cP() + delta * moveFactor;
    }
    return int(toSplit.size());
}

int vcgClean::removeNonManifoldFace(vcgMesh& m, bool smallestFirst)
{
    std::vector<CFaceO*> listed;
    for (CFaceO& f : m.face)
        if (!f.IsD() && hasNonManifoldEdge(f))
            listed.push_back(&f);
    if (smallestFirst)
        std::stable_sort(listed.begin(), listed.end(),
                         [](const CFaceO* a, const CFaceO* b) { return doubleArea(*a) < doubleArea(*b); });
    int removed = 0;
    for (CFaceO* f : listed)
        if (!f->IsD() && hasNonManifoldEdge(*f))
        {
            for (int j = 0; j < 3; ++j)
                if (!isBorder(*f, j))
                    ffDetach(*f, j);
            m.DeleteFace(*f);
            ++removed;
        }
    return removed;
}

float vcgClean::doubleArea(const CFaceO& f)
{
    return (f.P(1) - f.P(0)).cross(f.P(2) - f.P(0)).length();
}

} // namespace VCG
} // namespace THIRD_PARTY
} // namespace RIR
