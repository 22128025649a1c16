// The VCG-style triangle work mesh of the cleaning algorithms: vertex and face records in growing
// arrays whose references stay valid, deletion by flag (never compacted), face-face rings round every
// edge, the fan walk round a vertex, per-element temporary data and per-mesh user bits.
#pragma once

#include "engine/math/point3.h"

#include <array>
#include <cstddef>
#include <deque>
#include <vector>

namespace RIR
{
namespace THIRD_PARTY
{
namespace VCG
{

using coord = MATH::point3<float>;

// Bits of the flag word of both element kinds; the bits from FIRST_USER_BIT up are handed out per
// mesh by vcgMesh::newUserBit.
enum ELEMENT_FLAG : int
{
    FLAG_DELETED = 0x01,
    FLAG_VISITED = 0x02,
    FLAG_SELECTED = 0x04,
    FLAG_BORDER0 = 0x08, // faces: edge 0, 1, 2 on the border
    FLAG_BORDER1 = 0x10,
    FLAG_BORDER2 = 0x20,
    FIRST_USER_BIT = 0x40
};

// What both element kinds share: the flag word and the element's slot in its array.
class elementBase
{
public:
    int& Flags() { return flags; }
    int Flags() const { return flags; }
    bool IsD() const { return (flags & FLAG_DELETED) != 0; }
    bool IsV() const { return (flags & FLAG_VISITED) != 0; }
    bool IsS() const { return (flags & FLAG_SELECTED) != 0; }
    void SetD() { flags |= FLAG_DELETED; }
    void SetV() { flags |= FLAG_VISITED; }
    void SetS() { flags |= FLAG_SELECTED; }
    void ClearV() { flags &= ~FLAG_VISITED; }
    void ClearS() { flags &= ~FLAG_SELECTED; }
    bool IsUserBit(int bit) const { return (flags & bit) != 0; }
    void SetUserBit(int bit) { flags |= bit; }
    void ClearUserBit(int bit) { flags &= ~bit; }
    // Position in the element array (0 for the first element ever added).
    std::size_t Index() const { return slot; }

private:
    friend class vcgMesh;
    int flags = 0;
    std::size_t slot = 0;
};

class CVertexO : public elementBase
{
public:
    coord& P() { return position; }
    const coord& cP() const { return position; }
    coord& N() { return normal; }
    const coord& cN() const { return normal; }
    float& Q() { return quality; }
    std::array<unsigned char, 4>& C() { return colour; }
    const std::array<unsigned char, 4>& cC() const { return colour; }
    // Copies position, flags, normal, quality and colour of another vertex.
    void ImportData(const CVertexO& other);

private:
    coord position{0.0f, 0.0f, 0.0f};
    coord normal{0.0f, 0.0f, 0.0f};
    float quality = 0.0f;
    std::array<unsigned char, 4> colour{{255, 255, 255, 255}};
};

// Edge j runs from V(j) to V((j + 1) % 3). FFp(j) is the next face in the ring round edge j (the face
// itself on a border edge) and FFi(j) that face's index of the same edge.
class CFaceO : public elementBase
{
public:
    CVertexO*& V(int j) { return corners[j]; }
    CVertexO* V(int j) const { return corners[j]; }
    CVertexO* V0(int j) const { return corners[j]; }
    CVertexO* V1(int j) const { return corners[(j + 1) % 3]; }
    CVertexO* V2(int j) const { return corners[(j + 2) % 3]; }
    const coord& P(int j) const { return corners[j]->cP(); }
    CFaceO*& FFp(int j) { return ring[j]; }
    CFaceO* FFp(int j) const { return ring[j]; }
    int& FFi(int j) { return ringEdge[j]; }
    int FFi(int j) const { return ringEdge[j]; }
    coord& N() { return normal; }

private:
    std::array<CVertexO*, 3> corners{{nullptr, nullptr, nullptr}};
    std::array<CFaceO*, 3> ring{{nullptr, nullptr, nullptr}};
    std::array<int, 3> ringEdge{{-1, -1, -1}};
    coord normal{0.0f, 0.0f, 0.0f};
};

// Deleting an element only sets its flag and lowers the live count.
class vcgMesh
{
public:
    vcgMesh() = default;
    // Elements point at each other: a copy would point into the source.
    vcgMesh(const vcgMesh&) = delete;
    vcgMesh& operator=(const vcgMesh&) = delete;

    std::deque<CVertexO> vert;
    std::deque<CFaceO> face;
    // Live element counts.
    std::size_t vn = 0;
    std::size_t fn = 0;
    // The vertex colours hold the source's colours (not only the white default).
    bool vertexColours = false;

    // Empties both arrays and frees the user bits.
    void Clear();
    // Append n elements and return the first of them; references to older elements stay valid.
    CVertexO* AddVertices(std::size_t n);
    CFaceO* AddFaces(std::size_t n);
    void DeleteVertex(CVertexO& v);
    void DeleteFace(CFaceO& f);

    // A flag bit of this mesh's own, 0 when all are taken; given back with DeleteUserBit.
    int NewUserBit();
    void DeleteUserBit(int bit);

private:
    template <class Element> static Element* append(std::deque<Element>& elements, std::size_t& live, std::size_t n);

    int usedUserBits = 0;
};

// One value per element of a container, indexed by the element; bound to the container's size at
// construction.
template <class Element, class T> class SimpleTempData
{
public:
    SimpleTempData(const std::deque<Element>& container, const T& initial)
        : values(container.size(), initial)
    {
    }
    T& operator[](const Element& e) { return values[e.Index()]; }
    const T& operator[](const Element& e) const { return values[e.Index()]; }

private:
    std::vector<T> values;
};

// Face-face rings: the faces on one edge (same two vertices, either direction) are linked in a
// cycle in face order; an edge of one face links to itself.
void updateFaceFaceTopology(vcgMesh& m);
bool isBorder(const CFaceO& f, int j);
// A border or an edge of exactly two mutually linked faces.
bool isManifold(const CFaceO& f, int j);
// Takes f out of the ring of its edge j (not a border) and makes that edge a border of f.
void ffDetach(CFaceO& f, int j);

// A position on the mesh: face, edge index and one end vertex of that edge.
class facePos
{
public:
    facePos(CFaceO* face, int edge);
    facePos(CFaceO* face, int edge, CVertexO* vertex) : f(face), z(edge), v(vertex) {}
    // The other edge of the face at v; the face across the edge; both (one step round v).
    void FlipE();
    void FlipF();
    void NextE();
    bool IsBorder() const { return VCG::isBorder(*f, z); }
    // Faces round v reached by walking the fan, halved when the walk bounces off a border.
    int NumberOfIncidentFaces() const;
    // Corner index of v in f.
    int VInd() const;
    bool operator==(const facePos& o) const { return f == o.f && z == o.z && v == o.v; }
    bool operator!=(const facePos& o) const { return !(*this == o); }

    CFaceO* f;
    int z;
    CVertexO* v;
};

} // namespace VCG
} // namespace THIRD_PARTY
} // namespace RIR
