#include "engine/algo/measurementDistance.h"
#include "engine/geometry/intersection.h"
#include "engine/postprocessing/editing.h"
#include "engine/postprocessing/faceGrid.h"
#include "engine/postprocessing/triMesh.h"

namespace RIR
{
namespace MESH
{
namespace POSTPROCESSING
{

namespace
{

// Records of faces in face order; the centres only when asked.
std::vector<faceRecord> makeRecords(const meshInterface& mesh, std::uint32_t meshIndex, bool liveOnly,
                                    bool withCentres)
{
    std::vector<faceRecord> records;
    records.reserve(mesh.fn());
    for (std::uint32_t f = 0; f < mesh.fn(); ++f)
    {
        if (liveOnly && mesh.isFaceDeleted(f))
            continue;
        faceRecord r;
        r.face = f;
        r.mesh = meshIndex;
        if (withCentres)
            r.centre = (mesh.vPos(mesh.fV(f, 0)) + mesh.vPos(mesh.fV(f, 1)) + mesh.vPos(mesh.fV(f, 2))) * 0.33333334f;
        records.push_back(r);
    }
    return records;
}

// Calls visit(begin, end) with the links of every cell, x outermost, then y, then z.
template <class Visit> void forEachCell(const staticFaceGrid& grid, Visit visit)
{
    for (int x = 0; x < grid.counts[0]; ++x)
        for (int y = 0; y < grid.counts[1]; ++y)
            for (int z = 0; z < grid.counts[2]; ++z)
            {
                const std::size_t c = std::size_t(grid.cellIndex(x, y, z));
                visit(grid.links.data() + grid.cells[c], grid.links.data() + grid.cells[c + 1]);
            }
}

// Marks the records of the first mesh that a face of the second covers; false when the grid could not
// be built (nothing marked).
bool markCovered(const triMesh& first, const triMesh& second, float threshold, bool testDistance, const float* cellSize,
                 std::vector<faceRecord>& firstRecords)
{
    std::vector<std::vector<faceRecord>> records(2);
    records[0].swap(firstRecords);
    records[1] = makeRecords(second, 1, false, true);
    bool built = true;
    if (!records[0].empty() && !records[1].empty())
    {
        const std::vector<const meshInterface*> meshes{&first, &second};
        staticFaceGrid grid;
        built = cellSize ? buildFaceGrid(grid, meshes, records, *cellSize) : buildFaceGrid(grid, meshes, records);
        if (built)
            forEachCell(grid, [&](const staticFaceGrid::link* begin, const staticFaceGrid::link* end) {
                bool shared = false;
                for (const staticFaceGrid::link* l = begin; l != end && !shared; ++l)
                    shared = recordOf(*l).mesh == 1;
                if (!shared)
                    return;
                for (const staticFaceGrid::link* a = begin; a != end; ++a)
                {
                    faceRecord& r = recordOf(*a);
                    if (r.mesh != 0 || r.removed)
                        continue;
                    if (!testDistance)
                    {
                        r.removed = true;
                        continue;
                    }
                    for (const staticFaceGrid::link* b = begin; b != end && !r.removed; ++b)
                    {
                        const faceRecord& o = recordOf(*b);
                        if (o.mesh == 1 && (r.centre - o.centre).length() < threshold)
                            r.removed = true;
                    }
                }
            });
    }
    firstRecords.swap(records[0]);
    return built;
}

bool writeDifference(const triMesh& first, float threshold, bool testDistance, const float* cellSize,
                     const triMesh& second, triMesh& kept, bool writeKept, triMesh& removed, bool writeRemoved)
{
    std::vector<faceRecord> records = makeRecords(first, 0, false, true);
    if (!markCovered(first, second, threshold, testDistance, cellSize, records))
        return false;
    std::vector<unsigned> keptFaces, removedFaces;
    for (const faceRecord& r : records)
        (r.removed ? removedFaces : keptFaces).push_back(r.face);
    if (writeKept)
        triMesh::subset(first, keptFaces, kept, false);
    if (writeRemoved)
        triMesh::subset(first, removedFaces, removed, false);
    return true;
}

} // namespace

bool editing::difference(const triMesh& first, const triMesh& second, float threshold, triMesh& result)
{
    triMesh unused;
    return writeDifference(first, threshold, true, nullptr, second, result, true, unused, false);
}

bool editing::difference(const triMesh& first, const triMesh& second, float threshold, bool testDistance,
                         float cellSize, triMesh& kept, bool writeKept, triMesh& removed, bool writeRemoved)
{
    return writeDifference(first, threshold, testDistance, &cellSize, second, kept, writeKept, removed, writeRemoved);
}

bool editing::difference(const triMesh& first, const triMesh& second, float threshold, float cellSize,
                         triMesh& result)
{
    triMesh unused;
    return writeDifference(first, threshold, true, &cellSize, second, result, true, unused, false);
}

bool editing::computeTriangleIntersect(meshInterface* first, meshInterface* second, unsigned& count,
                                       std::vector<unsigned>& firstFaces, std::vector<unsigned>& secondFaces,
                                       float cellSize, SYSTEM::callBack*)
{
    count = 0;
    if (!first || !second)
        return false;
    const std::vector<const meshInterface*> meshes{first, second};
    std::vector<std::vector<faceRecord>> records{makeRecords(*first, 0, true, false),
                                                 makeRecords(*second, 1, true, false)};
    staticFaceGrid grid;
    if (records[0].empty() || records[1].empty() || !buildFaceGrid(grid, meshes, records, cellSize))
        return false;
    firstFaces.reserve(firstFaces.size() + first->fn());
    secondFaces.reserve(secondFaces.size() + second->fn());
    std::vector<std::uint32_t> inFirst, inSecond;
    inFirst.reserve(1024);
    inSecond.reserve(1024);
    const auto corners = [](const meshInterface& m, std::uint32_t f, int k) { return &m.vPos(m.fV(f, unsigned(k))).x; };
    forEachCell(grid, [&](const staticFaceGrid::link* begin, const staticFaceGrid::link* end) {
        inFirst.clear();
        inSecond.clear();
        for (const staticFaceGrid::link* l = begin; l != end; ++l)
        {
            const faceRecord& r = recordOf(*l);
            (r.mesh == 0 ? inFirst : inSecond).push_back(r.face);
        }
        for (const std::uint32_t a : inFirst)
            for (const std::uint32_t b : inSecond)
                if (MATH::intersection<float>::triangleTriangle(corners(*first, a, 0), corners(*first, a, 1),
                                                                corners(*first, a, 2), corners(*second, b, 0),
                                                                corners(*second, b, 1), corners(*second, b, 2)))
                {
                    firstFaces.push_back(a);
                    secondFaces.push_back(b);
                    ++count;
                }
    });
    return count > 0;
}

bool editing::computeTriangleIntersect(meshInterface* first, meshInterface* second, unsigned& count, float cellSize,
                                       SYSTEM::callBack* progress)
{
    std::vector<unsigned> firstFaces, secondFaces;
    return computeTriangleIntersect(first, second, count, firstFaces, secondFaces, cellSize, progress);
}

bool editing::computeDistance(const meshInterface* from, const meshInterface* to, float maxDistance,
                              std::vector<float>& distances, SYSTEM::callBack* progress)
{
    return ALGO::MEASUREMENT::distance::computeDistance(from, to, maxDistance, distances, progress);
}

bool editing::computeSignedDistance(const meshInterface* from, meshInterface* to, bool selectedOnly,
                                    float maxDistance, std::vector<float>& distances, SYSTEM::callBack* progress)
{
    return ALGO::MEASUREMENT::distance::computeSignedDistance(from, to, selectedOnly, maxDistance, distances,
                                                               progress);
}

bool editing::computeSignedDistance(const meshInterface* from, meshInterface* to, bool selectedOnly,
                                    float maxDistance, std::vector<float>& distances,
                                    std::vector<MATH::point3<float>>& closest, std::vector<unsigned>& faces,
                                    SYSTEM::callBack* progress)
{
    return ALGO::MEASUREMENT::distance::computeSignedDistance(from, to, selectedOnly, maxDistance, distances,
                                                               closest, faces, progress);
}

} // namespace POSTPROCESSING
} // namespace MESH
} // namespace RIR
