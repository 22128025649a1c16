// Hole loops: the border of a triangle mesh (directed face edges whose opposite no face has) traced
// into closed loops of vertex ids, one per hole, in the winding direction of the faces beside it. An
// open scan's outer boundary is a loop too; callers tell it from holes by size.
#pragma once

#include "engine/algo/triangleWorkMesh.h"
#include "engine/mesh/meshInterface.h"
#include "engine/system/callBack.h"

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

namespace RIR
{
namespace MESH
{
namespace ALGO
{

using borderHalfEdges = std::set<std::pair<std::int32_t, std::int32_t>>;
using holeLoop = std::vector<unsigned int>;

// For every end of a border half-edge, every vertex that shares a face with it, ascending.
class borderRings
{
public:
    // The ring of v as [first, second); empty when v ends no border half-edge.
    std::pair<const std::int32_t*, const std::int32_t*> ring(std::int32_t v) const;
    bool contains(std::int32_t v, std::int32_t w) const;

private:
    friend void buildBorderRings(const triangleWorkMesh& mesh, const borderHalfEdges& border, borderRings& rings);
    std::vector<std::int32_t> slotOf; // by vertex id: index into start, -1 for no ring
    std::vector<std::uint32_t> start; // ring s is members[start[s]] to members[start[s + 1] - 1]
    std::vector<std::int32_t> members;
};

borderHalfEdges findBorderHalfEdges(const triangleWorkMesh& mesh);
void buildBorderRings(const triangleWorkMesh& mesh, const borderHalfEdges& border, borderRings& rings);
// Consumes border. False, with the message on the error stream, when a traced edge ends at a vertex
// no border half-edge leaves (holes then holds the loops traced so far).
bool traceHoleLoops(borderHalfEdges& border, std::vector<holeLoop>& holes);

// The entry counts of the loops, largest first. False, sizes untouched, when the border cannot be
// traced. Progress 1 on entry and 100 on success.
bool computeHoleFillingFindHoleDimension(const meshInterface& mesh, std::vector<unsigned int>& sizes,
                                         SYSTEM::callBack* progress);
// The loops; when a vertex flag is set, entries whose flag is not 0 are left out of every loop and
// runEnds receives per loop the last and the first entry of the left-out run (flags past the end of
// vertexFlags read as 0).
bool computeHoleFillingFindHole(const meshInterface& mesh, const std::vector<unsigned char>& vertexFlags,
                                std::vector<holeLoop>& holes,
                                std::vector<std::pair<unsigned int, unsigned int>>& runEnds);

// The flag of vertex v, 0 past the end of flags.
inline unsigned char vertexFlagOf(const std::vector<unsigned char>& flags, unsigned int v)
{
    return v < flags.size() ? flags[v] : 0;
}
bool anyFlagSet(const std::vector<unsigned char>& flags);

} // namespace ALGO
} // namespace MESH
} // namespace RIR
