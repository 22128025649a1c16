#include "engine/algo/vcgWorkMesh.h"

#include <vector>

namespace RIR
{
namespace MESH
{
namespace ALGO
{

using THIRD_PARTY::VCG::CFaceO;
using THIRD_PARTY::VCG::CVertexO;
using THIRD_PARTY::VCG::vcgMesh;

bool loadWorkMesh(const meshInterface* source, vcgMesh* target, bool withSelection)
{
    if (!source || !target)
        return false;
    const unsigned vn = source->vn(), fn = source->fn();
    const bool faceFlags = source->hasFaceFlags(), normals = source->hasVN(), colours = source->hasVC();
    std::vector<unsigned> live;
    live.reserve(fn);
    for (unsigned f = 0; f < fn; ++f)
        if (!faceFlags || !source->isFaceDeleted(f))
            live.push_back(f);
    target->Clear();
    target->vertexColours = colours;
    // The arrays are not contiguous: elements are reached by index.
    target->AddVertices(vn);
    for (unsigned i = 0; i < vn; ++i)
    {
        CVertexO* v = &target->vert[i];
        v->P() = source->vPos(i);
        if (normals)
            v->N() = source->vNor(i);
        if (colours)
        {
            const CORE::color& c = source->vCol(i);
            v->C() = {{c.r, c.g, c.b, c.a}};
        }
    }
    target->AddFaces(live.size());
    for (std::size_t j = 0; j < live.size(); ++j)
    {
        const unsigned i = live[j];
        CFaceO* f = &target->face[j];
        for (int k = 0; k < 3; ++k)
            f->V(k) = &target->vert[source->fV(i, unsigned(k))];
        if (withSelection && faceFlags && source->isFaceSelected(i))
            f->SetS();
    }
    return true;
}

bool storeWorkMesh(const vcgMesh* source, meshInterface* target, bool withSelection)
{
    if (!source || !target)
        return false;
    target->clear();
    if (source->vert.empty())
        return true;
    std::vector<unsigned> renumbered(source->vert.size(), 0);
    unsigned liveVertices = 0;
    for (const CVertexO& v : source->vert)
        if (!v.IsD())
            renumbered[v.Index()] = liveVertices++;
    target->vertexReserve(liveVertices);
    target->vertexNormalResize(liveVertices);
    target->resizeVertFlags(liveVertices);
    for (const CVertexO& v : source->vert)
        if (!v.IsD())
        {
            const unsigned id = target->addVertex(v.cP().x, v.cP().y, v.cP().z);
            target->vNor(id) = v.cN();
        }
    if (source->vertexColours)
    {
        // Marks the colours present, then each vertex gets its own back.
        target->setVertexColor(CORE::color(255, 255, 255, 255));
        for (const CVertexO& v : source->vert)
            if (!v.IsD())
            {
                const std::array<unsigned char, 4>& c = v.cC();
                target->vCol(renumbered[v.Index()]) = CORE::color(c[0], c[1], c[2], c[3]);
            }
    }
    unsigned liveFaces = 0;
    for (const CFaceO& f : source->face)
        liveFaces += f.IsD() ? 0u : 1u;
    target->facesReserve(liveFaces);
    target->resizeFvData(liveFaces);
    target->resizeFaceFlags(liveFaces);
    for (const CFaceO& f : source->face)
        if (!f.IsD())
        {
            target->addTriFace(renumbered[f.V(0)->Index()], renumbered[f.V(1)->Index()], renumbered[f.V(2)->Index()]);
            if (withSelection && f.IsS())
                target->selectFace(target->fn() - 1);
        }
    return true;
}

} // namespace ALGO
} // namespace MESH
} // namespace RIR
