#include "engine/algo/meshCutting.h"

#include "engine/mesh/editMesh.h"
#include "engine/mesh/meshInterface.h"

#include <algorithm>
#include <cmath>

namespace RIR
{
namespace MESH
{
namespace ALGO
{
namespace PARTITIONING
{

namespace
{
using vec = MATH::point3<float>;

// Square root in double of a float sum of squares.
float length(const vec& d)
{
    return float(std::sqrt(double(d.x * d.x + d.y * d.y + d.z * d.z)));
}

bool cheaper(const meshCutting::candidate& a, const meshCutting::candidate& b)
{
    return a.cost > b.cost;
}

int regionOf(int label)
{
    return label == meshCutting::REGION1 || label == meshCutting::SEED1 ? 1 : 2;
}
} // namespace

meshCutting::meshCutting(editMesh& m) : mesh(&m), vertexLabel(m.vn(), UNLABELLED)
{
    m.computeFaceNormals();
    m.computeNormalizedVertexNormals();
}

float meshCutting::computeCurvatureEdgeWeight(unsigned u, unsigned w, const SURFACE::curvatureDescriptor& c) const
{
    const vec& n = mesh->vNor(u);
    const vec d = mesh->vPos(u) - mesh->vPos(w);
    // The step's direction in the tangent plane at u.
    vec tangent = d - n * (n * d);
    tangent.normalize();
    vec principal = c.principalDirection1[u];
    principal.normalize();
    const float q = principal * tangent;
    float kappa = (1.0f - q * q) * c.principalCurvature2[u] + q * q * c.principalCurvature1[u];
    if (kappa < 0.0f)
        kappa = std::pow(2.7182817f, std::sqrt(std::fabs(kappa))) - 1.0f;
    return normalWeight * length(n - mesh->vNor(w)) + length(d) + curvatureWeight * kappa;
}

void meshCutting::pushCheapestNeighbour(unsigned u, const SURFACE::curvatureDescriptor& c)
{
    bool found = false;
    candidate best{0, 0.0f, regionOf(vertexLabel[u])};
    for (unsigned k = 0; k < mesh->V2ENUM(u); ++k)
    {
        const unsigned w = mesh->getOppositeVertexFromEdge(u, mesh->V2E(u, k));
        if (w >= vertexLabel.size() || vertexLabel[w] != UNLABELLED)
            continue;
        const float cost = computeCurvatureEdgeWeight(u, w, c);
        if (!found || cost <= best.cost)
        {
            best.vertex = int(w);
            best.cost = cost;
            found = true;
        }
    }
    if (!found)
        return;
    candidateHeap.push_back(best);
    std::push_heap(candidateHeap.begin(), candidateHeap.end(), cheaper);
}

void meshCutting::pushAroundVertex(unsigned v, const SURFACE::curvatureDescriptor& c)
{
    pushCheapestNeighbour(v, c);
    for (unsigned k = 0; k < mesh->V2ENUM(v); ++k)
    {
        const unsigned w = mesh->getOppositeVertexFromEdge(v, mesh->V2E(v, k));
        if (w < vertexLabel.size() && vertexLabel[w] != UNLABELLED)
            pushCheapestNeighbour(w, c);
    }
}

void meshCutting::popCandidate()
{
    std::pop_heap(candidateHeap.begin(), candidateHeap.end(), cheaper);
    candidateHeap.pop_back();
}

void meshCutting::sweepLabelled()
{
    candidateHeap.erase(std::remove_if(candidateHeap.begin(), candidateHeap.end(),
                                       [this](const candidate& e) { return vertexLabel[e.vertex] != UNLABELLED; }),
                        candidateHeap.end());
    std::make_heap(candidateHeap.begin(), candidateHeap.end(), cheaper);
}

void meshCutting::growRegions(float nWeight, float cWeight, const SURFACE::curvatureDescriptor& c)
{
    normalWeight = nWeight;
    curvatureWeight = cWeight;
    const unsigned vn = unsigned(vertexLabel.size());
    unsigned left = 0;
    for (unsigned v = 0; v < vn; ++v)
        if (!mesh->isVertDeleted(v) && vertexLabel[v] != SEED1 && vertexLabel[v] != SEED2)
        {
            vertexLabel[v] = UNLABELLED;
            ++left;
        }
    const auto pushFromLabelled = [&] {
        for (unsigned v = 0; v < vn; ++v)
            if (!mesh->isVertDeleted(v) && vertexLabel[v] != UNLABELLED)
                pushCheapestNeighbour(v, c);
    };
    pushFromLabelled();
    unsigned long removals = 0;
    while (left > 0)
    {
        if (candidateHeap.empty())
        {
            pushFromLabelled();
            if (candidateHeap.empty())
                break;
            continue;
        }
        const candidate top = candidateHeap.front();
        popCandidate();
        ++removals;
        if (vertexLabel[top.vertex] == UNLABELLED)
        {
            vertexLabel[top.vertex] = top.region;
            --left;
            pushAroundVertex(unsigned(top.vertex), c);
        }
        if (removals % 30000 == 29999)
            sweepLabelled();
    }
}

void meshCutting::selectRegionFaces(int region, std::vector<bool>& bits) const
{
    const unsigned vn = unsigned(vertexLabel.size());
    for (unsigned f = 0; f < mesh->fn() && f < bits.size(); ++f)
    {
        if (mesh->F2VNUM(f) < 3)
            continue;
        unsigned inside = 0;
        for (unsigned k = 0; k < 3; ++k)
        {
            const unsigned v = mesh->F2V(f, k);
            if (v < vn && vertexLabel[v] != UNLABELLED && regionOf(vertexLabel[v]) == region)
                ++inside;
        }
        if (inside == 3)
            bits[f] = true;
        else if (inside == 0)
            bits[f] = false;
    }
}

} // namespace PARTITIONING

void computeCutting(editMesh& mesh, const SURFACE::curvatureDescriptor& curvature, const std::vector<unsigned>& seeds1,
                    const std::vector<unsigned>& seeds2, std::vector<unsigned>& faces, float normalWeight,
                    float curvatureWeight)
{
    if (seeds1.empty() && seeds2.empty())
        return;
    const unsigned vn = mesh.vn();
    for (const std::vector<unsigned>* seeds : {&seeds1, &seeds2})
        for (unsigned v : *seeds)
            if (v >= vn)
                return;
    if (curvature.principalDirection1.size() < vn || curvature.principalCurvature1.size() < vn ||
        curvature.principalCurvature2.size() < vn)
        return;
    PARTITIONING::meshCutting cutting(mesh);
    for (unsigned v : seeds2)
        cutting.vertexLabel[v] = PARTITIONING::meshCutting::SEED2;
    for (unsigned v : seeds1)
        cutting.vertexLabel[v] = PARTITIONING::meshCutting::SEED1;
    cutting.growRegions(normalWeight, curvatureWeight, curvature);
    std::vector<bool> bits(mesh.fn(), false);
    cutting.selectRegionFaces(1, bits);
    faces.clear();
    for (unsigned f = 0; f < bits.size(); ++f)
        if (bits[f])
            faces.push_back(f);
}

void computeSubset(const meshInterface* source, const std::vector<unsigned>& faces, meshInterface* target)
{
    if (!source || !target || faces.empty())
        return;
    for (unsigned f : faces)
        if (f >= source->fn() || source->f2vNum(f) < 3 || source->fV0(f) >= source->vn() ||
            source->fV1(f) >= source->vn() || source->fV2(f) >= source->vn())
            return;
    std::vector<unsigned> newIndex(source->vn(), 0xFFFFFFFFu);
    std::vector<unsigned> firstUse;
    for (unsigned f : faces)
        for (unsigned k = 0; k < 3; ++k)
        {
            const unsigned v = source->fV(f, k);
            if (newIndex[v] == 0xFFFFFFFFu)
            {
                newIndex[v] = unsigned(firstUse.size());
                firstUse.push_back(v);
            }
        }
    target->clear();
    target->vertexReserve(unsigned(firstUse.size()));
    for (unsigned v : firstUse)
        target->addVertex(source->vPos(v));
    target->facesReserve(unsigned(3 * faces.size()));
    for (unsigned f : faces)
        target->addTriFace(newIndex[source->fV0(f)], newIndex[source->fV1(f)], newIndex[source->fV2(f)]);
    target->clearAxisAlignedBoundingBoxRef();
    target->clearAxisAlignedBoundingBoxVert();
    target->clearFaceFaceTopology();
    target->clearSpatialIndexing();
}

} // namespace ALGO
} // namespace MESH
} // namespace RIR
