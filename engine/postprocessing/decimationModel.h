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

#include <array>
#include <cmath>
#include <cstdint>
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

// The faces that use a vertex, in the order they were linked (room for 6 at the start). Removal
// moves the last id into the freed place.
using vertexFaceList = std::vector<unsigned>;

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
template <class T> void removeBySwap(std::vector<T>& list, const T& id)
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
