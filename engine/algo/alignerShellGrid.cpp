#include "engine/algo/alignerShell.h"

#include "engine/algo/alignerShellParts.h"
#include "engine/algo/workMeshSurfaceTree.h"
#include "engine/system/parallelTasks.h"
#include "engine/system/workPieces.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <unordered_map>

namespace RIR
{
namespace MESH
{
namespace ALGO
{

namespace
{

using point = MATH::point3<float>;

// Nodes per block side.
constexpr std::int32_t BLOCK = 8;
constexpr std::int32_t BLOCK_NODES = BLOCK * BLOCK * BLOCK;
// The slabs the shell's surface is made in at once.
constexpr std::size_t SURFACE_SLABS = 8;
// The value of a node outside the band: outside the shell.
constexpr float OUTSIDE = 1.0e6f;
// The rounding of the grooves on the outside, in thicknesses.
constexpr float ROUNDING = 1.0f;
// The searches at the nodes take up to this many threads (as many as there are processors).
constexpr unsigned SEARCH_THREADS = 16;
// At most this many nodes are sampled (about 1 GB of values).
constexpr std::size_t MAX_NODES = std::size_t(256) << 20;
// The six tetrahedra of a cell round its diagonal from corner 0 to corner 7 (corner bits x 1, y 2, z 4):
// every cell is cut the same way, so neighbouring cells share the triangles of their common side.
constexpr int TETRAHEDRA[6][4] = {{0, 1, 3, 7}, {0, 1, 5, 7}, {0, 2, 3, 7}, {0, 2, 6, 7}, {0, 4, 5, 7}, {0, 4, 6, 7}};

// What the shell's function needs of the model: the surface tree, normals and the trim distances.
struct shellField
{
    const triangleWorkMesh& model;
    const workMeshSurfaceTree& tree;
    std::vector<point> faceNormals, vertexNormals;
    // Per face and side (opposite its corner): the sum of the normals of the faces on both sides.
    std::vector<std::array<point, 3>> sideNormals;
    std::vector<float> trim;
    float clearance = 0.0f, thickness = 0.0f, rounding = 0.0f, band = 0.0f;

    float envelope() const { return clearance + thickness + rounding; }

    shellField(const triangleWorkMesh& m, const workMeshSurfaceTree& t) : model(m), tree(t) {}

    void prepareSides()
    {
        sideNormals.assign(model.faces.size(), {faceNormals[0], faceNormals[0], faceNormals[0]});
        // Each side of each face (3 f + k, opposite corner k) by its corners; of the faces along one side
        // the first and second make a pair, then the third and fourth, and so on.
        std::vector<std::pair<std::uint64_t, std::uint32_t>> bySide;
        bySide.reserve(model.faces.size() * 3);
        for (std::size_t f = 0; f < model.faces.size(); ++f)
            for (int k = 0; k < 3; ++k)
            {
                sideNormals[f][std::size_t(k)] = faceNormals[f];
                const std::uint32_t a = std::uint32_t(model.faces[f][(k + 1) % 3]);
                const std::uint32_t b = std::uint32_t(model.faces[f][(k + 2) % 3]);
                bySide.emplace_back(alignerShellParts::sideKey(std::int32_t(a), std::int32_t(b)),
                                    std::uint32_t(3 * f + std::size_t(k)));
            }
        std::sort(bySide.begin(), bySide.end());
        for (std::size_t i = 0; i + 1 < bySide.size(); ++i)
        {
            if (bySide[i].first != bySide[i + 1].first)
                continue;
            const std::size_t f = bySide[i].second / 3, g = bySide[i + 1].second / 3;
            const point sum = faceNormals[f] + faceNormals[g];
            sideNormals[f][bySide[i].second % 3] = sum;
            sideNormals[g][bySide[i + 1].second % 3] = sum;
            ++i;
        }
    }

    // The signed distance from the model at x (OUTSIDE when nothing lies within limit) and into g the trim
    // distance of its nearest point. face: a face near x to begin the search with (-1: none), then the
    // nearest one (-1 when OUTSIDE).
    float distance(const point& x, float limit, std::int32_t& face, float& g) const
    {
        point p;
        float squared = 0.0f;
        if (!tree.closestPoint(x, limit * limit, face, p, face, &squared) || face < 0)
        {
            face = -1;
            return OUTSIDE;
        }
        const float distance = std::sqrt(squared);
        const triangleWorkMesh::face& corners = model.faces[std::size_t(face)];
        double weight[3];
        barycentric(p, corners, weight);
        // The side of the surface by the pseudo-normal of the nearest element: corner, side or face.
        const double near = 1.0e-5;
        point normal = faceNormals[std::size_t(face)];
        for (int k = 0; k < 3; ++k)
            if (weight[k] > 1.0 - near)
                normal = vertexNormals[std::size_t(corners[k])];
            else if (weight[k] < near && weight[(k + 1) % 3] >= near && weight[(k + 2) % 3] >= near)
                normal = sideNormals[std::size_t(face)][std::size_t(k)];
        g = 0.0f;
        for (int k = 0; k < 3; ++k)
            g += float(weight[k]) * trim[std::size_t(corners[k])];
        return (x - p) * normal < 0.0f ? -distance : distance;
    }

    void barycentric(const point& p, const triangleWorkMesh::face& corners, double weight[3]) const
    {
        const point& a = model.vertices[std::size_t(corners[0])];
        const point e0 = model.vertices[std::size_t(corners[1])] - a;
        const point e1 = model.vertices[std::size_t(corners[2])] - a;
        const point e2 = p - a;
        const double d00 = e0 * e0, d01 = e0 * e1, d11 = e1 * e1, d20 = e2 * e0, d21 = e2 * e1;
        const double det = d00 * d11 - d01 * d01;
        if (!(det > 0.0))
        {
            weight[0] = 1.0;
            weight[1] = weight[2] = 0.0;
            return;
        }
        double v = (d11 * d20 - d01 * d21) / det, w = (d00 * d21 - d01 * d20) / det;
        v = std::min(1.0, std::max(0.0, v));
        w = std::min(1.0 - v, std::max(0.0, w));
        weight[0] = 1.0 - v - w;
        weight[1] = v;
        weight[2] = w;
    }
};

// The sampled blocks of the grid.
struct sparseGrid
{
    point origin;
    float step = 0.0f;
    std::int32_t size[3] = {0, 0, 0};
    std::int32_t blocks[3] = {0, 0, 0};
    // Per block its place in values, -1 when it lies outside the band.
    std::vector<std::int32_t> slot;
    std::vector<float> values;
    // Per node the trim distance of the model point nearest to it.
    std::vector<float> trims;

    point position(std::int32_t i, std::int32_t j, std::int32_t k) const
    {
        return origin + point(float(i) * step, float(j) * step, float(k) * step);
    }
    std::size_t blockIndex(std::int32_t bi, std::int32_t bj, std::int32_t bk) const
    {
        return (std::size_t(bk) * std::size_t(blocks[1]) + std::size_t(bj)) * std::size_t(blocks[0]) + std::size_t(bi);
    }
    // The grid's outermost nodes count as outside, so the zero set closes within the grid.
    float at(std::int32_t i, std::int32_t j, std::int32_t k) const
    {
        if (i <= 0 || j <= 0 || k <= 0 || i >= size[0] - 1 || j >= size[1] - 1 || k >= size[2] - 1)
            return OUTSIDE;
        const std::int32_t s = slot[blockIndex(i / BLOCK, j / BLOCK, k / BLOCK)];
        if (s < 0)
            return OUTSIDE;
        return values[std::size_t(s) * BLOCK_NODES +
                      std::size_t(((k % BLOCK) * BLOCK + (j % BLOCK)) * BLOCK + (i % BLOCK))];
    }
    // The position of the n-th node of the block in slot order b.
    point nodePosition(std::size_t b, std::size_t n) const
    {
        const std::int32_t bi = std::int32_t(b % std::size_t(blocks[0]));
        const std::int32_t bj = std::int32_t((b / std::size_t(blocks[0])) % std::size_t(blocks[1]));
        const std::int32_t bk = std::int32_t(b / (std::size_t(blocks[0]) * std::size_t(blocks[1])));
        const std::int32_t i = std::int32_t(n % BLOCK), j = std::int32_t((n / BLOCK) % BLOCK), k = std::int32_t(n / (BLOCK * BLOCK));
        return position(bi * BLOCK + i, bj * BLOCK + j, bk * BLOCK + k);
    }
    std::uint64_t nodeId(std::int32_t i, std::int32_t j, std::int32_t k) const
    {
        return (std::uint64_t(k) * std::uint64_t(size[1]) + std::uint64_t(j)) * std::uint64_t(size[0]) +
               std::uint64_t(i);
    }
};

// Samples the blocks that come within the band of the model.
bool sampleGrid(const shellField& field, const point& low, const point& high, float step, sparseGrid& grid,
                alignerShellStatistics& statistics)
{
    grid.step = step;
    grid.origin = low;
    std::size_t blockCount = 1;
    for (int a = 0; a < 3; ++a)
    {
        grid.size[a] = std::int32_t(std::ceil((high[a] - low[a]) / step)) + 1;
        grid.blocks[a] = (grid.size[a] + BLOCK - 1) / BLOCK;
        blockCount *= std::size_t(grid.blocks[a]);
    }
    if (blockCount * BLOCK_NODES / 64 > MAX_NODES)
        return false;
    grid.slot.assign(blockCount, -1);
    const float halfDiagonal = std::sqrt(3.0f) * 0.5f * float(BLOCK - 1) * step;
    std::vector<char> near(blockCount, 0);
    // Per block the distance from its centre to the model, which bounds its nodes' from below.
    std::vector<float> centreDistance(blockCount, 0.0f);
    const float h = float(BLOCK - 1) * 0.5f;
    SYSTEM::forEachPiece(blockCount, 64, [&](std::size_t first, std::size_t last) {
        for (std::size_t b = first; b < last; ++b)
        {
            const std::int32_t bi = std::int32_t(b % std::size_t(grid.blocks[0]));
            const std::int32_t bj = std::int32_t((b / std::size_t(grid.blocks[0])) % std::size_t(grid.blocks[1]));
            const std::int32_t bk = std::int32_t(b / (std::size_t(grid.blocks[0]) * std::size_t(grid.blocks[1])));
            const point centre = grid.position(bi * BLOCK, bj * BLOCK, bk * BLOCK) + point(h, h, h) * step;
            const float reach = field.band + halfDiagonal;
            point p;
            std::int32_t face = -1;
            float squared = 0.0f;
            near[b] = field.tree.closestPoint(centre, reach * reach, p, face, &squared) ? 1 : 0;
            centreDistance[b] = std::sqrt(squared);
        }
    });
    std::int32_t used = 0;
    for (std::size_t b = 0; b < blockCount; ++b)
        if (near[b])
            grid.slot[b] = used++;
    if (std::size_t(used) * BLOCK_NODES > MAX_NODES)
        return false;
    statistics.blocksSampled = std::size_t(used);
    statistics.nodesSampled = std::size_t(used) * BLOCK_NODES;
    grid.values.assign(std::size_t(used) * BLOCK_NODES, OUTSIDE);
    grid.trims.assign(std::size_t(used) * BLOCK_NODES, 0.0f);
    std::vector<std::size_t> sampled;
    sampled.reserve(std::size_t(used));
    for (std::size_t b = 0; b < blockCount; ++b)
        if (near[b])
            sampled.push_back(b);
    SYSTEM::forEachPiece(sampled.size(), 4, [&](std::size_t first, std::size_t last) {
        for (std::size_t s = first; s < last; ++s)
        {
            const std::size_t b = sampled[s];
            const std::int32_t bi = std::int32_t(b % std::size_t(grid.blocks[0]));
            const std::int32_t bj = std::int32_t((b / std::size_t(grid.blocks[0])) % std::size_t(grid.blocks[1]));
            const std::int32_t bk = std::int32_t(b / (std::size_t(grid.blocks[0]) * std::size_t(grid.blocks[1])));
            float* out = &grid.values[std::size_t(grid.slot[b]) * BLOCK_NODES];
            float* trims = &grid.trims[std::size_t(grid.slot[b]) * BLOCK_NODES];
            // A node farther from the centre's nearest point than the band (by a margin far above the
            // rounding) is outside it without a search.
            const point centre = grid.position(bi * BLOCK, bj * BLOCK, bk * BLOCK) + point(h, h, h) * step;
            const float beyond = field.band * 1.001f;
            // Each node's search begins with the face nearest to a neighbour found before it, within the
            // neighbour's distance and a step.
            std::int32_t nearest[BLOCK_NODES];
            for (std::int32_t k = 0; k < BLOCK; ++k)
                for (std::int32_t j = 0; j < BLOCK; ++j)
                    for (std::int32_t i = 0; i < BLOCK; ++i)
                    {
                        const std::int32_t n = (k * BLOCK + j) * BLOCK + i;
                        const point x = grid.position(bi * BLOCK + i, bj * BLOCK + j, bk * BLOCK + k);
                        nearest[n] = -1;
                        if (centreDistance[b] - std::sqrt((x - centre) * (x - centre)) > beyond)
                            continue;
                        std::int32_t face = -1;
                        float limit = field.band;
                        const std::int32_t before[3] = {i > 0 ? n - 1 : -1, j > 0 ? n - BLOCK : -1,
                                                        k > 0 ? n - BLOCK * BLOCK : -1};
                        for (std::int32_t m : before)
                            if (m >= 0 && nearest[m] >= 0)
                            {
                                face = nearest[m];
                                limit = std::min(limit, std::fabs(out[m]) + step * 1.001f);
                                break;
                            }
                        out[n] = field.distance(x, limit, face, trims[n]);
                        nearest[n] = face;
                    }
        }
    }, SYSTEM::taskThreads(SEARCH_THREADS));
    return true;
}

// The level set of the sampled values, tetrahedron by tetrahedron, each triangle facing the side above it;
// only in the blocks marked label in only, when given, and in the blocks from first to last. keys, when
// given, receives each vertex's side of the grid (its lower node * 8 + the side's direction bits).
void extractSurface(const sparseGrid& grid, float level, triangleWorkMesh& shell,
                    const std::vector<char>* only = nullptr, char label = 1, std::size_t first = 0,
                    std::size_t last = std::size_t(-1), std::vector<std::uint64_t>* keys = nullptr)
{
    std::unordered_map<std::uint64_t, std::int32_t> edgeVertex;
    const auto vertexOn = [&](const std::int32_t (&a)[3], const std::int32_t (&b)[3], float fa, float fb) {
        // The side runs from the corner of fewer bits (a) to b along a positive direction.
        const int bits = (b[0] - a[0]) | ((b[1] - a[1]) << 1) | ((b[2] - a[2]) << 2);
        const std::uint64_t key = grid.nodeId(a[0], a[1], a[2]) * 8 + std::uint64_t(bits);
        const auto found = edgeVertex.find(key);
        if (found != edgeVertex.end())
            return found->second;
        float t = fa / (fa - fb);
        t = std::min(0.999f, std::max(0.001f, t));
        const point pa = grid.position(a[0], a[1], a[2]), pb = grid.position(b[0], b[1], b[2]);
        shell.vertices.push_back(pa + (pb - pa) * t);
        if (keys)
            keys->push_back(key);
        const std::int32_t made = std::int32_t(shell.vertices.size() - 1);
        edgeVertex.emplace(key, made);
        return made;
    };
    const auto addTriangle = [&](std::int32_t a, std::int32_t b, std::int32_t c, const point& outward) {
        const point& pa = shell.vertices[std::size_t(a)];
        const point n = (shell.vertices[std::size_t(b)] - pa).cross(shell.vertices[std::size_t(c)] - pa);
        if (n * outward >= 0.0f)
            shell.faces.push_back({{a, b, c}});
        else
            shell.faces.push_back({{a, c, b}});
    };
    for (std::size_t b = first; b < std::min(last, grid.slot.size()); ++b)
    {
        if (grid.slot[b] < 0 || (only && (*only)[b] != label))
            continue;
        const std::int32_t bi = std::int32_t(b % std::size_t(grid.blocks[0]));
        const std::int32_t bj = std::int32_t((b / std::size_t(grid.blocks[0])) % std::size_t(grid.blocks[1]));
        const std::int32_t bk = std::int32_t(b / (std::size_t(grid.blocks[0]) * std::size_t(grid.blocks[1])));
        for (std::int32_t k = bk * BLOCK; k < std::min(grid.size[2] - 1, (bk + 1) * BLOCK); ++k)
            for (std::int32_t j = bj * BLOCK; j < std::min(grid.size[1] - 1, (bj + 1) * BLOCK); ++j)
                for (std::int32_t i = bi * BLOCK; i < std::min(grid.size[0] - 1, (bi + 1) * BLOCK); ++i)
                {
                    float f[8];
                    std::int32_t corner[8][3];
                    int inside = 0;
                    for (int c = 0; c < 8; ++c)
                    {
                        corner[c][0] = i + (c & 1);
                        corner[c][1] = j + ((c >> 1) & 1);
                        corner[c][2] = k + ((c >> 2) & 1);
                        f[c] = grid.at(corner[c][0], corner[c][1], corner[c][2]) - level;
                        // No node lies on the surface: zero counts as outside.
                        if (f[c] < 0.0f)
                            ++inside;
                        else
                            f[c] = std::max(f[c], 1.0e-7f);
                    }
                    if (inside == 0 || inside == 8)
                        continue;
                    for (const int(&tet)[4] : TETRAHEDRA)
                    {
                        int in[4], out[4], ni = 0, no = 0;
                        point inCentre(0.0f, 0.0f, 0.0f), outCentre(0.0f, 0.0f, 0.0f);
                        for (int c : tet)
                        {
                            const point p = grid.position(corner[c][0], corner[c][1], corner[c][2]);
                            if (f[c] < 0.0f)
                            {
                                in[ni++] = c;
                                inCentre += p;
                            }
                            else
                            {
                                out[no++] = c;
                                outCentre += p;
                            }
                        }
                        if (ni == 0 || no == 0)
                            continue;
                        const point outward = outCentre / float(no) - inCentre / float(ni);
                        const auto cut = [&](int p, int q) {
                            // Always from the corner of fewer bits.
                            return p < q ? vertexOn(corner[p], corner[q], f[p], f[q])
                                         : vertexOn(corner[q], corner[p], f[q], f[p]);
                        };
                        if (ni == 1 || no == 1)
                        {
                            const int lone = ni == 1 ? in[0] : out[0];
                            const int* rest = ni == 1 ? out : in;
                            addTriangle(cut(lone, rest[0]), cut(lone, rest[1]), cut(lone, rest[2]), outward);
                        }
                        else
                        {
                            const std::int32_t ac = cut(in[0], out[0]), ad = cut(in[0], out[1]);
                            const std::int32_t bd = cut(in[1], out[1]), bc = cut(in[1], out[0]);
                            addTriangle(ac, ad, bd, outward);
                            addTriangle(ac, bd, bc, outward);
                        }
                    }
                }
    }
}

// The level set as extractSurface makes it over the whole grid, made in slabs of layers of blocks (across
// the third axis, which orders the blocks) on threads of their own and joined in order: a vertex on the
// plane between two slabs is made by both and kept as the lower one made it, so the vertices come in the
// order of their first use as one pass would number them.
void extractSurfaceInSlabs(const sparseGrid& grid, float level, triangleWorkMesh& shell)
{
    const std::size_t perLayer = std::size_t(grid.blocks[0]) * std::size_t(grid.blocks[1]);
    const std::int32_t layers = grid.blocks[2];
    // The layers shared out by their sampled blocks.
    std::vector<std::size_t> sampled(std::size_t(layers), 0);
    std::size_t all = 0;
    for (std::size_t b = 0; b < grid.slot.size(); ++b)
        if (grid.slot[b] >= 0)
        {
            ++sampled[b / perLayer];
            ++all;
        }
    const std::size_t slabs = std::min<std::size_t>(SURFACE_SLABS, std::size_t(layers));
    std::vector<std::int32_t> start{0};
    std::size_t sum = 0;
    for (std::int32_t l = 0; l < layers; ++l)
    {
        if (start.size() < slabs && sum * slabs >= start.size() * all && l > start.back())
            start.push_back(l);
        sum += sampled[std::size_t(l)];
    }
    start.push_back(layers);
    const std::size_t count = start.size() - 1;
    std::vector<triangleWorkMesh> parts(count);
    std::vector<std::vector<std::uint64_t>> keys(count);
    SYSTEM::forEachPiece(count, 1, [&](std::size_t from, std::size_t to) {
        for (std::size_t s = from; s < to; ++s)
            extractSurface(grid, level, parts[s], nullptr, 1, std::size_t(start[s]) * perLayer,
                           std::size_t(start[s + 1]) * perLayer, &keys[s]);
    });
    shell = triangleWorkMesh();
    const std::uint64_t perPlane = std::uint64_t(grid.size[0]) * std::uint64_t(grid.size[1]);
    // A side lies on the plane of node layer k when its lower node does and it does not run across.
    const auto onPlane = [&](std::uint64_t key, std::int32_t k) {
        return (key & 4) == 0 && (key / 8) / perPlane == std::uint64_t(k);
    };
    std::unordered_map<std::uint64_t, std::int32_t> below, above;
    for (std::size_t s = 0; s < count; ++s)
    {
        const std::int32_t lowPlane = start[s] * BLOCK, highPlane = start[s + 1] * BLOCK;
        std::vector<std::int32_t> global(parts[s].vertices.size());
        above.clear();
        for (std::size_t v = 0; v < global.size(); ++v)
        {
            const std::uint64_t key = keys[s][v];
            const auto found = s > 0 && onPlane(key, lowPlane) ? below.find(key) : below.end();
            if (found != below.end())
            {
                global[v] = found->second;
                continue;
            }
            global[v] = std::int32_t(shell.vertices.size());
            shell.vertices.push_back(parts[s].vertices[v]);
            if (onPlane(key, highPlane))
                above.emplace(key, global[v]);
        }
        for (const triangleWorkMesh::face& f : parts[s].faces)
            shell.faces.push_back({{global[std::size_t(f[0])], global[std::size_t(f[1])], global[std::size_t(f[2])]}});
        parts[s] = triangleWorkMesh();
        below.swap(above);
    }
}

// The blocks whose nodes blockOut asks about (those with a node less than 2 steps beyond the trim line)
// and their neighbours: a search from a block's node reaches no farther than the next block.
std::vector<char> blocksNearTheShell(const sparseGrid& grid)
{
    std::vector<char> asked(grid.slot.size(), 0), near(grid.slot.size(), 0);
    for (std::size_t b = 0; b < grid.slot.size(); ++b)
        if (grid.slot[b] >= 0)
        {
            const float* trims = &grid.trims[std::size_t(grid.slot[b]) * BLOCK_NODES];
            asked[b] = std::any_of(trims, trims + BLOCK_NODES, [&](float g) { return g > -2.0f * grid.step; });
        }
    for (std::int32_t bk = 0; bk < grid.blocks[2]; ++bk)
        for (std::int32_t bj = 0; bj < grid.blocks[1]; ++bj)
            for (std::int32_t bi = 0; bi < grid.blocks[0]; ++bi)
            {
                if (!asked[grid.blockIndex(bi, bj, bk)])
                    continue;
                for (std::int32_t k = std::max(0, bk - 1); k <= std::min(grid.blocks[2] - 1, bk + 1); ++k)
                    for (std::int32_t j = std::max(0, bj - 1); j <= std::min(grid.blocks[1] - 1, bj + 1); ++j)
                        for (std::int32_t i = std::max(0, bi - 1); i <= std::min(grid.blocks[0] - 1, bi + 1); ++i)
                            near[grid.blockIndex(i, j, k)] = 1;
            }
    return near;
}

// The envelope taken in slabs of blocks across the grid's longest side, each slab's mesh and tree made on
// a thread of its own. A slab's triangles are those the whole would have in its blocks, so the distance
// from the nearest slab is the distance from the whole.
class envelopeSlabs
{
public:
    // A face of a slab's mesh.
    struct place
    {
        std::int32_t slab = -1, face = -1;
    };

    // The level of the grid in the blocks marked in near; false when it has no face or a tree cannot be built.
    bool build(const sparseGrid& grid, float level, const std::vector<char>& near)
    {
        int axis = 0;
        for (int a = 1; a < 3; ++a)
            if (grid.blocks[a] > grid.blocks[axis])
                axis = a;
        // The layers of blocks across the axis, shared out by their marked blocks.
        std::vector<std::size_t> layers(std::size_t(grid.blocks[axis]), 0);
        std::size_t marked = 0;
        for (std::size_t b = 0; b < near.size(); ++b)
            if (near[b] && grid.slot[b] >= 0)
            {
                ++layers[std::size_t(blockCoordinate(grid, b, axis))];
                ++marked;
            }
        std::vector<char> slabOfLayer(layers.size(), 0);
        std::size_t sum = 0;
        for (std::size_t l = 0; l < layers.size(); ++l)
        {
            slabOfLayer[l] = char(std::min<std::size_t>(SLABS - 1, marked ? sum * SLABS / marked : 0));
            sum += layers[l];
        }
        std::vector<char> label(near.size(), 0);
        for (std::size_t b = 0; b < near.size(); ++b)
            if (near[b])
                label[b] = char(slabOfLayer[std::size_t(blockCoordinate(grid, b, axis))] + 1);
        meshes.assign(SLABS, triangleWorkMesh());
        std::vector<char> built(SLABS, 0);
        SYSTEM::forEachPiece(SLABS, 1, [&](std::size_t first, std::size_t last) {
            for (std::size_t k = first; k < last; ++k)
            {
                extractSurface(grid, level, meshes[k], &label, char(k + 1));
                built[k] = meshes[k].faces.empty() || trees[k].build(meshes[k]);
            }
        });
        std::size_t faces = 0;
        for (std::size_t k = 0; k < SLABS; ++k)
        {
            if (!built[k])
                return false;
            faces += meshes[k].faces.size();
        }
        return faces > 0;
    }

    // The distance from x to the nearest face below limit into distance (untouched when none), beginning
    // with from; the face, slab -1 when none.
    place nearest(const point& x, float limit, place from, float& distance) const
    {
        float best = limit * limit;
        place found;
        point p;
        if (from.slab >= 0)
            search(std::size_t(from.slab), x, from.face, best, found, p);
        for (std::size_t k = 0; k < SLABS && best > 0.0f; ++k)
            if (std::int32_t(k) != from.slab)
                search(k, x, -1, best, found, p);
        if (found.face >= 0)
            distance = std::sqrt(best);
        return found;
    }

private:
    static constexpr std::size_t SLABS = 8;

    static std::int32_t blockCoordinate(const sparseGrid& grid, std::size_t b, int axis)
    {
        const std::size_t across = std::size_t(grid.blocks[0]);
        const std::size_t plane = across * std::size_t(grid.blocks[1]);
        return std::int32_t(axis == 0   ? b % across
                            : axis == 1 ? (b / across) % std::size_t(grid.blocks[1])
                                        : b / plane);
    }

    void search(std::size_t k, const point& x, std::int32_t seed, float& best, place& found, point& p) const
    {
        std::int32_t face = -1;
        float squared = 0.0f;
        if (trees[k].closestPoint(x, best, seed, p, face, &squared) && squared < best)
        {
            best = squared;
            found = {std::int32_t(k), face};
        }
    }

    std::vector<triangleWorkMesh> meshes;
    workMeshSurfaceTree trees[SLABS];
};

// The shell's function in place of the distances: max(e - u - t, u - e, -g), e the distance to the
// envelope (the level c + t + u of d, u the rounding) for the nodes within it. Both surfaces are so
// offsets of the envelope, the outer one by u and the inner one by u + t: the wall keeps the thickness
// along the normals everywhere, a gap or an undercut the envelope spans is spanned by both, and the
// grooves between the crowns are rounded by u on the outside. Below c - 1 step, e - u - t >= c - d > 0
// follows from d alone (no node there is next to the inner surface); the envelope's false pieces, where
// the band ends inside the model, lie at least c + t + u + 2 steps deep, farther than u + t from every
// node asked.
void blockOut(const shellField& field, const envelopeSlabs& envelope, sparseGrid& grid)
{
    const float t = field.thickness, u = field.rounding, r = field.envelope();
    const float reach = u + t + 2.0f * grid.step;
    std::vector<std::size_t> sampled;
    for (std::size_t b = 0; b < grid.slot.size(); ++b)
        if (grid.slot[b] >= 0)
            sampled.push_back(b);
    SYSTEM::forEachPiece(sampled.size(), 4, [&](std::size_t first, std::size_t last) {
        for (std::size_t s = first; s < last; ++s)
        {
            const std::size_t b = sampled[s];
            float* values = &grid.values[std::size_t(grid.slot[b]) * BLOCK_NODES];
            const float* trims = &grid.trims[std::size_t(grid.slot[b]) * BLOCK_NODES];
            // As in the sampling, a node's search begins with the envelope's face nearest to a neighbour
            // asked before it (none: -1).
            envelopeSlabs::place nearest[BLOCK_NODES];
            float reached[BLOCK_NODES];
            for (std::int32_t n = 0; n < BLOCK_NODES; ++n)
            {
                const float d = values[n];
                if (d >= OUTSIDE)
                    continue;
                float f = d - r + u;
                if (d < field.clearance - grid.step)
                    f = field.clearance - d;
                else if (trims[n] <= -2.0f * grid.step)
                    // Beyond the line the trim term is the largest: e - u - t is at most 2 steps.
                    f = std::max(f, 2.0f * grid.step);
                else if (d < r)
                {
                    envelopeSlabs::place from;
                    float limit = reach;
                    const std::int32_t before[3] = {n % BLOCK > 0 ? n - 1 : -1,
                                                    (n / BLOCK) % BLOCK > 0 ? n - BLOCK : -1,
                                                    n >= BLOCK * BLOCK ? n - BLOCK * BLOCK : -1};
                    for (std::int32_t m : before)
                        if (m >= 0 && nearest[m].face >= 0)
                        {
                            from = nearest[m];
                            limit = std::min(limit, reached[m] + grid.step * 1.001f);
                            break;
                        }
                    float e = reach;
                    nearest[n] = envelope.nearest(grid.nodePosition(b, std::size_t(n)), limit, from, e);
                    reached[n] = e;
                    f = std::max(e - u - t, u - e);
                }
                values[n] = std::max(f, -trims[n]);
            }
        }
    }, SYSTEM::taskThreads(SEARCH_THREADS));
}

// Keeps the piece with the most faces (pieces joined through shared vertices); answers how many went.
std::size_t keepLargestPiece(triangleWorkMesh& shell)
{
    const std::vector<std::int32_t> pieces = alignerShellParts::facePieces(shell);
    std::unordered_map<std::int32_t, std::size_t> faces;
    for (std::int32_t p : pieces)
        ++faces[p];
    if (faces.size() <= 1)
        return 0;
    const std::int32_t kept =
        std::max_element(faces.begin(), faces.end(), [](const auto& a, const auto& b) { return a.second < b.second; })
            ->first;
    std::vector<char> keep(pieces.size());
    for (std::size_t f = 0; f < pieces.size(); ++f)
        keep[f] = pieces[f] == kept;
    shell = alignerShellParts::keptFaces(shell, keep);
    return faces.size() - 1;
}

} // namespace

ALIGNER_SHELL_RESULT computeAlignerShell(const triangleWorkMesh& input, const alignerShellRequest& request,
                                         triangleWorkMesh& shell, alignerShellStatistics* statistics)
{
    shell = triangleWorkMesh();
    alignerShellStatistics own;
    alignerShellStatistics& stats = statistics ? *statistics : own;
    stats = alignerShellStatistics();
    if (!alignerShellParts::validRequest(input, request))
        return ALIGNER_SHELL_BAD_INPUT;
    // Corners without faces (a stage model's crowns copy theirs off the gum) would be found by the tree
    // as points, nearer than the faces round them and without a side.
    const triangleWorkMesh model = alignerShellParts::keptFaces(input, std::vector<char>(input.faces.size(), 1));
    workMeshSurfaceTree tree;
    if (!tree.build(model))
        return ALIGNER_SHELL_BAD_INPUT;
    const float step = request.gridStep > 0.0f ? request.gridStep : defaultGridStep(request.thickness);
    stats.gridStep = step;
    shellField field(model, tree);
    field.clearance = request.clearance;
    field.thickness = request.thickness;
    field.rounding = ROUNDING * request.thickness;
    field.band = field.envelope() + 3.0f * step;
    alignerShellParts::normals(model, field.faceNormals, field.vertexNormals);
    field.prepareSides();
    // Beyond half the thickness the trim distance no longer decides f inside the band.
    const ALIGNER_SHELL_RESULT sides =
        alignerShellParts::sides(model, tree, field.vertexNormals, request, field.band, field.trim);
    if (sides != ALIGNER_SHELL_DONE)
        return sides;

    // The grid holds the crowns' side with the band round it.
    point low, high;
    bool any = false;
    for (std::size_t v = 0; v < model.vertices.size(); ++v)
    {
        if (field.trim[v] <= 0.0f)
            continue;
        const point& p = model.vertices[v];
        if (!any)
            low = high = p;
        for (int a = 0; a < 3; ++a)
        {
            low[a] = std::min(low[a], p[a]);
            high[a] = std::max(high[a], p[a]);
        }
        any = true;
    }
    if (!any)
        return ALIGNER_SHELL_EMPTY;
    // The outer surface closes at the grid's border: that border stays farther than the thickness from
    // the shell.
    const float margin = field.band + field.rounding + request.thickness + 2.0f * step;
    low = low - margin;
    high = high + margin;
    sparseGrid grid;
    if (!sampleGrid(field, low, high, step, grid, stats))
        return ALIGNER_SHELL_EMPTY;
    for (int a = 0; a < 3; ++a)
        stats.gridSize[a] = grid.size[a];
    // The envelope first, where the shell may come: the distances from it make both surfaces.
    envelopeSlabs envelope;
    if (!envelope.build(grid, field.envelope(), blocksNearTheShell(grid)))
        return ALIGNER_SHELL_EMPTY;
    blockOut(field, envelope, grid);
    grid.trims = std::vector<float>();
    extractSurfaceInSlabs(grid, 0.0f, shell);
    if (shell.faces.empty())
    {
        shell = triangleWorkMesh();
        return ALIGNER_SHELL_EMPTY;
    }
    stats.piecesDropped = keepLargestPiece(shell);
    stats.facesSampled = shell.faces.size();
    if (request.faceTarget > 0)
        reduceShell(shell, request.faceTarget, REDUCTION_TOLERANCE * request.thickness);
    return ALIGNER_SHELL_DONE;
}

} // namespace ALGO
} // namespace MESH
} // namespace RIR
