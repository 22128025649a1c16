#include "kits/vcg/vcgMesh.h"

#include "engine/math/bucketSort.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace RIR
{
namespace THIRD_PARTY
{
namespace VCG
{

void CVertexO::ImportData(const CVertexO& other)
{
    Flags() = other.Flags();
    position = other.position;
    normal = other.normal;
    quality = other.quality;
    colour = other.colour;
}

void vcgMesh::Clear()
{
    vert.clear();
    face.clear();
    vn = fn = 0;
    vertexColours = false;
    usedUserBits = 0;
}

template <class Element> Element* vcgMesh::append(std::deque<Element>& elements, std::size_t& live, std::size_t n)
{
    const std::size_t first = elements.size();
    elements.resize(first + n);
    for (std::size_t i = first; i < elements.size(); ++i)
        elements[i].slot = i;
    live += n;
    return n ? &elements[first] : nullptr;
}

CVertexO* vcgMesh::AddVertices(std::size_t n)
{
    return append(vert, vn, n);
}

CFaceO* vcgMesh::AddFaces(std::size_t n)
{
    return append(face, fn, n);
}

void vcgMesh::DeleteVertex(CVertexO& v)
{
    if (v.IsD())
        return;
    v.SetD();
    --vn;
}

void vcgMesh::DeleteFace(CFaceO& f)
{
    if (f.IsD())
        return;
    f.SetD();
    --fn;
}

int vcgMesh::NewUserBit()
{
    for (int bit = FIRST_USER_BIT; bit > 0 && bit < (1 << 30); bit <<= 1)
        if ((usedUserBits & bit) == 0)
        {
            usedUserBits |= bit;
            return bit;
        }
    return 0;
}

void vcgMesh::DeleteUserBit(int bit)
{
    usedUserBits &= ~bit;
}

void updateFaceFaceTopology(vcgMesh& m)
{
    // The face edges ordered by their two vertices (face order kept among equal ones); the edges of
    // one group are linked in a cycle. A record names its face by its place in the face list: the
    // table and its sorted copy are the largest part of the memory the rings take.
    struct halfEdge
    {
        std::uint32_t smaller, larger; // vertex indices
        std::uint32_t face, z;
    };
    std::vector<halfEdge> edges;
    edges.reserve(m.fn * 3);
    std::uint32_t place = 0;
    for (CFaceO& f : m.face)
    {
        if (!f.IsD())
            for (std::uint32_t j = 0; j < 3; ++j)
            {
                const std::uint32_t a = std::uint32_t(f.V0(int(j))->Index()), b = std::uint32_t(f.V1(int(j))->Index());
                edges.push_back({std::min(a, b), std::max(a, b), place, j});
            }
        ++place;
    }
    MATH::bucketSort(edges, m.vert.size(), [](const halfEdge& e) { return e.smaller; },
                     [](const halfEdge& x, const halfEdge& y) { return x.larger < y.larger; });
    for (std::size_t first = 0; first < edges.size();)
    {
        std::size_t end = first + 1;
        while (end < edges.size() && edges[end].smaller == edges[first].smaller &&
               edges[end].larger == edges[first].larger)
            ++end;
        for (std::size_t q = first; q < end; ++q)
        {
            const halfEdge& next = edges[q + 1 < end ? q + 1 : first];
            CFaceO& f = m.face[edges[q].face];
            f.FFp(int(edges[q].z)) = &m.face[next.face];
            f.FFi(int(edges[q].z)) = int(next.z);
        }
        first = end;
    }
}

bool isBorder(const CFaceO& f, int j)
{
    return f.FFp(j) == &f;
}

bool isManifold(const CFaceO& f, int j)
{
    return isBorder(f, j) || f.FFp(j)->FFp(f.FFi(j)) == &f;
}

void ffDetach(CFaceO& f, int j)
{
    if (isBorder(f, j))
        return;
    CFaceO* first = f.FFp(j);
    const int firstEdge = f.FFi(j);
    // Walk the ring to the face that precedes f.
    CFaceO* last = first;
    int lastEdge = firstEdge;
    while (last->FFp(lastEdge) != &f)
    {
        CFaceO* next = last->FFp(lastEdge);
        lastEdge = last->FFi(lastEdge);
        last = next;
    }
    last->FFp(lastEdge) = first;
    last->FFi(lastEdge) = firstEdge;
    f.FFp(j) = &f;
    f.FFi(j) = j;
}

facePos::facePos(CFaceO* face, int edge) : f(face), z(edge), v(face->V(edge)) {}

void facePos::FlipE()
{
    z = f->V((z + 1) % 3) == v ? (z + 1) % 3 : (z + 2) % 3;
}

void facePos::FlipF()
{
    CFaceO* nf = f->FFp(z);
    const int nz = f->FFi(z);
    f = nf;
    z = nz;
}

void facePos::NextE()
{
    FlipE();
    FlipF();
}

int facePos::VInd() const
{
    for (int i = 0; i < 3; ++i)
        if (f->V(i) == v)
            return i;
    return -1;
}

int facePos::NumberOfIncidentFaces() const
{
    int count = 0;
    bool onBorder = false;
    facePos walk = *this;
    // A fan through non-manifold edges may never come back: the walk gives up after this many steps.
    const int limit = 1 << 20;
    do
    {
        ++count;
        walk.NextE();
        if (walk.IsBorder())
            onBorder = true;
    } while (walk != *this && count < limit);
    return onBorder ? count / 2 : count;
}

} // namespace VCG
} // namespace THIRD_PARTY
} // namespace RIR
