// Turns an indexed triangle list into one triangle strip for the triangle-strip draw mode. Strips grow
// greedily over shared edges from the least connected triangles, every triangle keeps its winding, and
// separate strips are joined into one by repeated indices (the joins draw zero-area triangles).
//
// triStrip.cpp holds the entry, the builder and the block arrays; triStripAdjacency.cpp the edge
// links; triStripSearch.cpp the strip search and the joining.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace RIR
{
namespace MESH
{

class mesh;

class triStrip
{
public:
    // A link names no neighbour, or the neighbour's triangle number in the low 30 bits and the
    // neighbour's own edge number (0 to 2) in the top two bits.
    static constexpr std::uint32_t NO_LINK = 0xFFFFFFFFu;
    // Triangle numbers must fit the 30 bits of a link.
    static constexpr std::uint32_t MAX_TRIANGLES = 1u << 30;

    static std::uint32_t makeLink(std::uint32_t triangle, std::uint32_t edge)
    {
        return triangle | (edge << 30);
    }
    static std::uint32_t linkTriangle(std::uint32_t link) { return link & (MAX_TRIANGLES - 1); }
    static std::uint32_t linkEdge(std::uint32_t link) { return link >> 30; }

    // One input triangle: vertices a, b, c and a link per edge, edges numbered
    // 0 = {a, b}, 1 = {a, c}, 2 = {b, c}.
    struct triangle
    {
        std::uint32_t v[3];
        std::uint32_t link[3];
    };
    struct edgeRecord
    {
        std::uint32_t smaller, larger, triangle;
    };
    // The triangles in input order; the edge records live only while the links are built.
    struct adjacency
    {
        std::vector<triangle> triangles;
        std::vector<edgeRecord> edges;
    };

    // A growable u32 array kept in a chain of blocks: the first holds 4096 bytes, each further block
    // twice the previous one. Appending throws std::bad_alloc when a block cannot be had.
    class blockArray
    {
    public:
        void push(std::uint32_t value);
        std::uint32_t size() const { return count; }
        // All values in order in one array, kept until the next push or release; null when empty.
        const std::uint32_t* flatten();
        std::size_t blockCount() const { return blocks.size(); }
        std::size_t blockBytes(std::size_t i) const { return blocks[i].capacity() * sizeof(std::uint32_t); }

    private:
        friend class triStrip;
        std::vector<std::vector<std::uint32_t>> blocks;
        std::vector<std::uint32_t> collapsed;
        std::uint32_t count = 0;
    };

    // What a builder is made from. The 32-bit list is used when present, else the 16-bit list.
    struct creationParameters
    {
        std::uint32_t faceCount = 0;
        const std::uint32_t* indices32 = nullptr;
        const std::uint16_t* indices16 = nullptr;
        bool output16 = false;            // result indices as 16-bit values
        bool oneSided = false;            // every triangle keeps its winding
        bool leastConnectedFirst = false; // seeds by ascending neighbour count, else by number
        bool joinAll = false;             // one strip with repeated indices at the joints
        // Every index must be below this (with output16 also below 65536).
        std::uint64_t vertexCount = std::uint64_t(1) << 32;
    };

    // What the search delivers; the arrays belong to the builder and live until its release.
    struct stripResult
    {
        std::uint32_t stripCount = 0;
        const std::uint32_t* stripLengths = nullptr;
        const void* stripIndices = nullptr; // uint16_t values when output16, else uint32_t
        bool output16 = false;
    };

    // Working state of one strip computation.
    class stripBuilder
    {
    public:
        stripBuilder() = default;
        stripBuilder(const stripBuilder&) = delete;
        stripBuilder& operator=(const stripBuilder&) = delete;
        ~stripBuilder() { release(); }

        // Releases what the builder held, then builds the adjacency of the triangles. False, with no
        // adjacency, for a null list with triangles, more than MAX_TRIANGLES triangles, an index at or
        // above the vertex count, an edge shared by three or more triangles or a failed allocation.
        bool init(const creationParameters& params);
        // Frees everything; safe on an empty builder.
        void release();

        std::unique_ptr<adjacency> adjacencyRecord;
        std::vector<unsigned char> usedFaces;
        std::uint32_t stripCount = 0;
        blockArray stripLengths;
        blockArray stripRuns;
        std::uint32_t singleStripLength = 0;
        blockArray singleStrip;
        bool output16 = false;
        bool oneSided = false;
        bool leastConnectedFirst = false;
        bool joinAll = false;

    private:
        friend class triStrip;
        std::vector<std::uint16_t> narrowed; // the 16-bit copy of the result indices
    };

    triStrip() {}
    triStrip(const triStrip&) {}
    triStrip& operator=(const triStrip&) { return *this; }
    ~triStrip() {}

    // The joined, winding-keeping strip of faceCount triangles (three indices each). On success strip
    // receives a malloc'd array of stripLength indices that the caller frees with free; an empty list
    // gives a null strip of length 0. False, writing neither output, when the list is null, holds more
    // than MAX_TRIANGLES triangles, has an edge shared by three or more triangles, or memory runs out.
    static bool computeStrip(const std::uint32_t* indices, std::uint32_t faceCount, std::uint32_t*& strip,
                             std::uint32_t& stripLength);
    // The same, also failing when an index is not below vertexCount.
    static bool computeStrip(const std::uint32_t* indices, std::uint32_t faceCount, std::uint32_t vertexCount,
                             std::uint32_t*& strip, std::uint32_t& stripLength);
    // Changes nothing.
    static void compute(mesh* target);

    // Replaces the adjacency's records with the given triangles, every link NO_LINK, three edge
    // records per triangle. False, leaving the adjacency as it was, when the list is unusable
    // (see stripBuilder::init) or memory runs out.
    static bool addTriangles(adjacency& record, const creationParameters& params);
    // Links the two triangles of every edge shared by exactly two, then frees the edge records. False
    // when an edge is shared by three or more triangles. Of a zero-area triangle, an edge it repeats
    // within itself counts once and an edge from a vertex to itself links nothing.
    static bool linkTriangles(adjacency& record);
    static void releaseBlockArray(blockArray& array);
    // Grows the strips over the builder's adjacency into its block arrays and describes them in result.
    // False, leaving result as it was, when the builder has no adjacency or memory runs out.
    static bool searchStrips(stripBuilder& builder, stripResult& result);

    // Edge number (0 to 2) of the pair {x, y} in t in either orientation, 3 when t has no such edge.
    static std::uint32_t findEdge(const triangle& t, std::uint32_t x, std::uint32_t y);

private:
    static bool linkPair(adjacency& record, const edgeRecord& e, std::uint32_t other);
};

} // namespace MESH
} // namespace RIR
