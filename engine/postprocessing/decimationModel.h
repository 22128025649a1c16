// The private work model of the edge-collapse decimator: vertex positions and triangles numbered by
// their slots, a status record and a face list per vertex, and the two halves of one edge collapse.
// Invalid elements keep their slots until packVertices; faces are never packed.
//
//        a                 a
//       / \               /|
//      / d \             / |        collapsing (kept, removed): the dead faces d and e, which use
//   kept---removed  ->  kept  |      both ends, disappear; the changed faces of removed are
//      \ e /             \ |        re-pointed at kept, which moves to the target.
//       \ /               \|
//        b                 b
#pragma once

#include "engine/math/point3.h"
#include "engine/postprocessing/decimationQuadrics.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace RIR
{
namespace MESH
{
namespace POSTPROCESSING
{
namespace DECI
{

// Four bytes per vertex or face: a scratch mark of the neighbourhood walks, the flags (bit 0
// valid), a second scratch mark (the shape penalties' survivor test) and user flags.
struct elementStatus
{
    static constexpr std::uint8_t VALID = 0x01;
    std::uint8_t mark = 0;
    std::uint8_t flags = VALID;
    std::uint8_t secondMark = 0;
    std::uint8_t userFlags = 0;
    bool isValid() const { return (flags & VALID) != 0; }
};

// A list that keeps its first N entries in place and moves to the heap beyond them, so that the
// per-vertex lists of a large model lie in one array and most cost no allocation.
template <class T, unsigned N> class inlineList
{
public:
    inlineList() = default;
    inlineList(std::initializer_list<T> values)
    {
        for (const T& v : values)
            push_back(v);
    }
    inlineList(const inlineList& other) { *this = other; }
    inlineList(inlineList&& other) noexcept { *this = std::move(other); }
    inlineList& operator=(const inlineList& other)
    {
        if (this != &other)
        {
            clear();
            for (const T& v : other)
                push_back(v);
        }
        return *this;
    }
    inlineList& operator=(inlineList&& other) noexcept
    {
        if (this == &other)
            return *this;
        release();
        count = other.count;
        capacity = other.capacity;
        if (other.data == other.local)
        {
            std::copy(other.local, other.local + other.count, local);
            data = local;
        }
        else
        {
            data = other.data;
            other.data = other.local;
            other.capacity = N;
        }
        other.count = 0;
        return *this;
    }
    ~inlineList() { release(); }

    void push_back(const T& v)
    {
        if (count == capacity)
            grow();
        data[count++] = v;
    }
    void pop_back() { --count; }
    void clear() { count = 0; }
    void reserve(std::size_t) {}
    std::size_t size() const { return count; }
    bool empty() const { return count == 0; }
    T& operator[](std::size_t i) { return data[i]; }
    const T& operator[](std::size_t i) const { return data[i]; }
    T& back() { return data[count - 1]; }
    T* begin() { return data; }
    T* end() { return data + count; }
    const T* begin() const { return data; }
    const T* end() const { return data + count; }
    bool operator==(const inlineList& o) const { return std::equal(begin(), end(), o.begin(), o.end()); }

private:
    void grow()
    {
        const unsigned larger = capacity * 2;
        T* bigger = new T[larger];
        std::copy(data, data + count, bigger);
        release();
        data = bigger;
        capacity = larger;
    }
    void release()
    {
        if (data != local)
            delete[] data;
        data = local;
        capacity = N;
    }

    T local[N];
    T* data = local;
    unsigned count = 0;
    unsigned capacity = N;
};

// The faces that use a vertex, in the order they were linked. Removal moves the last id into the
// freed place.
using vertexFaceList = inlineList<unsigned, 8>;

// One planned collapse (also known as the collapse record): kept stays and moves to the target,
// removed disappears. changedFaces holds the faces that use exactly one end, kept's first (the
// first pivot entries), deadFaces those that use both.
struct pairContraction
{
    unsigned kept = 0;
    unsigned removed = 0;
    MATH::point3<float> deltaKept{0, 0, 0};
    MATH::point3<float> deltaRemoved{0, 0, 0};
    std::vector<unsigned> changedFaces;
    unsigned pivot = 0;
    std::vector<unsigned> deadFaces;

    pairContraction();
};

// Positions and faces only; the hooks are empty.
class MxBlockModel
{
public:
    using position = MATH::point3<float>;
    using triangle = std::array<unsigned, 3>;

    MxBlockModel(unsigned vertexCapacity, unsigned faceCapacity);

    virtual unsigned appendVertex(float x, float y, float z);
    virtual void vertexAppended(unsigned) {}
    virtual void vertexReleased(unsigned) {}
    virtual unsigned appendFace(unsigned v0, unsigned v1, unsigned v2);
    virtual void faceAppended(unsigned) {}
    virtual void faceReleased(unsigned) {}
    virtual ~MxBlockModel() = default;

    unsigned vertexCount() const { return unsigned(positions.size()); }
    unsigned faceCount() const { return unsigned(faces.size()); }
    position& vertex(unsigned v) { return positions[v]; }
    const position& vertex(unsigned v) const { return positions[v]; }
    triangle& face(unsigned f) { return faces[f]; }
    const triangle& face(unsigned f) const { return faces[f]; }

protected:
    std::vector<position> positions;
    std::vector<triangle> faces;
};

// The model with topology: statuses and per-vertex face lists. Ids are not checked.
class MxStdModel : public MxBlockModel
{
public:
    MxStdModel(unsigned vertexCapacity, unsigned faceCapacity);

    unsigned appendVertex(float x, float y, float z) override;
    // Drops the vertex's face list and status; the last vertex's move into its slot.
    void vertexReleased(unsigned v) override;
    unsigned appendFace(unsigned v0, unsigned v1, unsigned v2) override;
    // Links the face into the lists of its three corners, in corner order (also known as linkFace).
    void faceAppended(unsigned f) override;
    // The last face's status moves into slot f.
    void faceReleased(unsigned f) override;

    elementStatus& vertexStatus(unsigned v) { return vertexStates[v]; }
    elementStatus& faceStatus(unsigned f) { return faceStates[f]; }
    const elementStatus& vertexStatus(unsigned v) const { return vertexStates[v]; }
    const elementStatus& faceStatus(unsigned f) const { return faceStates[f]; }
    bool isVertexValid(unsigned v) const { return vertexStates[v].isValid(); }
    bool isFaceValid(unsigned f) const { return faceStates[f].isValid(); }
    vertexFaceList& facesOf(unsigned v) { return vertexFaces[v]; }
    const vertexFaceList& facesOf(unsigned v) const { return vertexFaces[v]; }

    // Sets the mark of the three corners of every listed face.
    void markCorners(const vertexFaceList& faces, std::uint8_t value);
    // Appends the unmarked corners of the listed faces (faces in order, corners 0, 1, 2) and marks them.
    void collectNeighbours(const vertexFaceList& faces, std::vector<unsigned>& out);
    // Every vertex sharing a face with v, once, in first-seen order.
    void gatherVertexRing(unsigned v, std::vector<unsigned>& out);

    // Fills the record for collapsing removed into kept (also known as computeCollapse); without a
    // target both deltas are zero.
    void planContraction(unsigned kept, unsigned removed, pairContraction& record, const position* target);
    // Applies a planned collapse (also known as applyCollapse): kept moves, the dead faces are
    // unlinked, removed's changed faces point at kept, removed is invalid with an empty list.
    void contract(const pairContraction& record);
    // Clears the face's valid flag and takes it out of its corners' lists.
    void unlinkFace(unsigned f);
    // vertexReleased, then the last position moves into slot v.
    void removeVertexSlot(unsigned v);
    // Renumbers the valid vertices densely, in their order, and drops the other slots (also known
    // as compactVertices); faces keep their ids and are remapped.
    void packVertices();

    // (p1 - p0) × (p2 - p0) in double, normalised on request unless its squared length is 0 or 1.
    vec3d faceNormalDouble(unsigned f, bool normalise) const;
    // The angle at corner c of face f, in radians.
    double cornerAngle(unsigned f, unsigned c) const;

private:
    std::vector<elementStatus> vertexStates;
    std::vector<elementStatus> faceStates;
    std::vector<vertexFaceList> vertexFaces;
};

// Removes the first occurrence of id by moving the last entry into its place; nothing when absent.
template <class List, class T> void removeBySwap(List& list, const T& id)
{
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == id)
        {
            list[i] = list.back();
            list.pop_back();
            return;
        }
}

// v divided by its length unless its squared length is exactly 0 or 1.
template <class T> MATH::point3<T> unitUnlessTrivial(const MATH::point3<T>& v)
{
    const T l2 = v.squaredLength();
    if (l2 == T(0) || l2 == T(1))
        return v;
    return v / std::sqrt(l2);
}

} // namespace DECI
} // namespace POSTPROCESSING
} // namespace MESH
} // namespace RIR
