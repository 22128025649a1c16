#include "engine/algo/alignerShell.h"

#include "engine/algo/alignerShellParts.h"
#include "engine/algo/workMeshSurfaceTree.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <queue>
#include <unordered_map>
#include <unordered_set>

namespace RIR
{
namespace MESH
{
namespace ALGO
{

namespace
{

using point = MATH::point3<float>;
using parts = alignerShellParts;

// The radii that bridge the gaps between crowns, tried in turn after the offset alone: a missing molar's
// gap is about 11 mm wide.
const float BRIDGES[] = {2.0f, 3.0f, 4.5f, 6.5f, 9.0f, 12.0f};

// Segments as faces without area, which the surface tree measures as their sides.
struct segments
{
    triangleWorkMesh mesh;
    workMeshSurfaceTree tree;
    bool built = false;

    void add(const point& a, const point& b)
    {
        const std::int32_t n = std::int32_t(mesh.vertices.size());
        mesh.vertices.push_back(a);
        mesh.vertices.push_back(b);
        mesh.faces.push_back({{n, n + 1, n + 1}});
    }
    void build() { built = !mesh.faces.empty() && tree.build(mesh); }
    // The distance of p from the nearest segment, or limit when none is nearer.
    float distance(const point& p, float limit) const
    {
        point q;
        std::int32_t face = -1;
        float squared = 0.0f;
        return built && tree.closestPoint(p, limit * limit, q, face, &squared) ? std::min(limit, std::sqrt(squared))
                                                                               : limit;
    }
};

// A closed chain of the level's crossings, and a corner on its negative side.
struct chain
{
    std::vector<point> points;
    float length = 0.0f;
    std::int32_t inside = -1;
};

// The zero level of per-vertex values over the marked faces (no value exactly 0): one segment per face
// it crosses, joined through the sides they cross; each closed chain of them.
std::vector<chain> closedChains(const triangleWorkMesh& model, const std::vector<char>& faces,
                                const std::vector<float>& level)
{
    std::unordered_map<std::uint64_t, point> crossing;
    std::unordered_map<std::uint64_t, std::int32_t> insideCorner;
    std::unordered_map<std::uint64_t, std::vector<std::uint64_t>> next;
    for (std::size_t f = 0; f < model.faces.size(); ++f)
    {
        if (!faces[f])
            continue;
        std::uint64_t ends[2];
        int found = 0;
        for (int k = 0; k < 3 && found < 2; ++k)
        {
            const std::int32_t a = model.faces[f][k], b = model.faces[f][(k + 1) % 3];
            const float la = level[std::size_t(a)], lb = level[std::size_t(b)];
            if ((la < 0.0f) == (lb < 0.0f))
                continue;
            const std::uint64_t key = parts::sideKey(a, b);
            const float t = la / (la - lb);
            crossing[key] = model.vertices[std::size_t(a)] +
                            (model.vertices[std::size_t(b)] - model.vertices[std::size_t(a)]) * t;
            insideCorner[key] = la < 0.0f ? a : b;
            ends[found++] = key;
        }
        if (found == 2)
        {
            next[ends[0]].push_back(ends[1]);
            next[ends[1]].push_back(ends[0]);
        }
    }
    std::vector<chain> chains;
    std::unordered_set<std::uint64_t> walked;
    for (const auto& [start, links] : next)
    {
        if (walked.count(start) || links.size() != 2)
            continue;
        chain c;
        c.points.push_back(crossing[start]);
        c.inside = insideCorner[start];
        walked.insert(start);
        std::uint64_t previous = start, at = links[0];
        bool closed = false;
        while (true)
        {
            const point step = crossing[at] - c.points.back();
            c.length += std::sqrt(step * step);
            if (at == start)
            {
                closed = true;
                break;
            }
            if (!walked.insert(at).second)
                break;
            c.points.push_back(crossing[at]);
            const std::vector<std::uint64_t>& around = next[at];
            if (around.size() != 2)
                break;
            const std::uint64_t following = around[0] == previous ? around[1] : around[0];
            previous = at;
            at = following;
        }
        if (closed && c.points.size() >= 3)
            chains.push_back(std::move(c));
    }
    return chains;
}

// A point every spacing along the closed chain, at least eight.
std::vector<point> resampled(const chain& loop, float spacing)
{
    std::vector<point> line;
    const std::size_t count = std::max<std::size_t>(8, std::size_t(std::ceil(loop.length / spacing)));
    const float every = loop.length / float(count);
    float carried = 0.0f;
    line.push_back(loop.points[0]);
    for (std::size_t i = 0; i < loop.points.size() && line.size() < count; ++i)
    {
        const point a = loop.points[i], b = loop.points[(i + 1) % loop.points.size()];
        const float piece = std::sqrt((b - a) * (b - a));
        float along = every - carried;
        while (along <= piece && line.size() < count)
        {
            line.push_back(a + (b - a) * (along / piece));
            along += every;
        }
        carried = piece - (along - every);
    }
    return line;
}

// Distances over the gum's sides from seeds (a corner, a point and the distance there): each corner takes
// the seed reached through its neighbours that gives it the least base + straight distance to the seed's
// point. Unlike the straight distance it goes round the model's edges, not through it.
class gumDistances
{
public:
    struct seed
    {
        std::int32_t corner;
        point at;
        float base;
    };

    gumDistances(const triangleWorkMesh& model, const std::vector<char>& faces) : model(model)
    {
        std::vector<std::vector<std::int32_t>> near(model.vertices.size());
        for (std::size_t f = 0; f < model.faces.size(); ++f)
            if (faces[f])
                for (int k = 0; k < 3; ++k)
                {
                    const std::int32_t a = model.faces[f][k], b = model.faces[f][(k + 1) % 3];
                    near[std::size_t(a)].push_back(b);
                    near[std::size_t(b)].push_back(a);
                }
        first.assign(near.size() + 1, 0);
        for (std::size_t v = 0; v < near.size(); ++v)
        {
            std::sort(near[v].begin(), near[v].end());
            near[v].erase(std::unique(near[v].begin(), near[v].end()), near[v].end());
            first[v + 1] = first[v] + std::uint32_t(near[v].size());
            links.insert(links.end(), near[v].begin(), near[v].end());
        }
    }

    // Per corner its distance (limit where none comes within it).
    std::vector<float> from(const std::vector<seed>& seeds, float limit) const
    {
        const std::size_t n = model.vertices.size();
        std::vector<float> distance(n, limit);
        std::vector<std::int32_t> by(n, -1);
        using entry = std::pair<float, std::int32_t>;
        std::priority_queue<entry, std::vector<entry>, std::greater<entry>> queue;
        for (std::size_t s = 0; s < seeds.size(); ++s)
        {
            const std::size_t v = std::size_t(seeds[s].corner);
            const point d = model.vertices[v] - seeds[s].at;
            const float value = seeds[s].base + std::sqrt(d * d);
            if (value < distance[v])
            {
                distance[v] = value;
                by[v] = std::int32_t(s);
                queue.push({value, std::int32_t(v)});
            }
        }
        while (!queue.empty())
        {
            const auto [value, v] = queue.top();
            queue.pop();
            if (value > distance[std::size_t(v)])
                continue;
            const seed& s = seeds[std::size_t(by[std::size_t(v)])];
            for (std::uint32_t i = first[std::size_t(v)]; i < first[std::size_t(v) + 1]; ++i)
            {
                const std::size_t w = std::size_t(links[i]);
                const point d = model.vertices[w] - s.at;
                const float candidate = s.base + std::sqrt(d * d);
                if (candidate < distance[w])
                {
                    distance[w] = candidate;
                    by[w] = by[std::size_t(v)];
                    queue.push({candidate, std::int32_t(w)});
                }
            }
        }
        return distance;
    }

private:
    const triangleWorkMesh& model;
    std::vector<std::uint32_t> first;
    std::vector<std::int32_t> links;
};

// The flat cap that closes a cut model (faces of one plane holding a tenth of the gum's area or more), which
// the line is not to run on.
std::vector<char> flatBase(const triangleWorkMesh& model, const std::vector<char>& gumFaces)
{
    std::vector<char> base(model.faces.size(), 0);
    std::unordered_map<std::uint64_t, double> byPlane;
    std::vector<point> normals(model.faces.size(), point(0.0f, 0.0f, 0.0f));
    std::vector<float> areas(model.faces.size(), 0.0f);
    double gumArea = 0.0;
    const auto planeKey = [](const point& normal, float at) {
        const auto q = [](float v, float step) { return std::uint64_t(std::int64_t(std::lround(v / step)) & 0xFFFF); };
        return (q(normal.x, 0.005f) << 48) | (q(normal.y, 0.005f) << 32) | (q(normal.z, 0.005f) << 16) | q(at, 0.02f);
    };
    for (std::size_t f = 0; f < model.faces.size(); ++f)
    {
        if (!gumFaces[f])
            continue;
        const point& a = model.vertices[std::size_t(model.faces[f][0])];
        const point normal = (model.vertices[std::size_t(model.faces[f][1])] - a).cross(model.vertices[std::size_t(model.faces[f][2])] - a);
        const float length = std::sqrt(normal * normal);
        if (!(length > 0.0f))
            continue;
        normals[f] = normal / length;
        areas[f] = 0.5f * length;
        gumArea += areas[f];
        byPlane[planeKey(normals[f], normals[f] * a)] += areas[f];
    }
    if (byPlane.empty())
        return base;
    const auto most = std::max_element(byPlane.begin(), byPlane.end(), [](const auto& x, const auto& y) { return x.second < y.second; });
    if (most->second < 0.1 * gumArea)
        return base;
    std::size_t faces = 0;
    point planeNormal(0.0f, 0.0f, 0.0f);
    float planeAt = 0.0f;
    for (std::size_t f = 0; f < model.faces.size(); ++f)
        if (areas[f] > 0.0f && planeKey(normals[f], normals[f] * model.vertices[std::size_t(model.faces[f][0])]) == most->first)
        {
            planeNormal = normals[f];
            planeAt = normals[f] * model.vertices[std::size_t(model.faces[f][0])];
            break;
        }
    for (std::size_t f = 0; f < model.faces.size(); ++f)
    {
        if (!(areas[f] > 0.0f) || normals[f] * planeNormal < 0.9999f)
            continue;
        bool onPlane = true;
        for (int k = 0; k < 3; ++k)
            onPlane = onPlane && std::fabs(model.vertices[std::size_t(model.faces[f][k])] * planeNormal - planeAt) < 0.01f;
        base[f] = onPlane;
        faces += onPlane ? 1 : 0;
    }
    if (faces < 8)
        std::fill(base.begin(), base.end(), 0);
    return base;
}

} // namespace

bool startingTrimLine(const triangleWorkMesh& model, float offset, float spacing, std::vector<point>& line)
{
    line.clear();
    if (model.faces.empty() || !(offset > 0.0f) || !(spacing > 0.0f))
        return false;
    const std::vector<std::int32_t> pieces = alignerShellParts::facePieces(model);
    std::unordered_map<std::int32_t, std::size_t> sizes;
    for (std::int32_t p : pieces)
        ++sizes[p];
    if (sizes.size() < 2)
        return false;
    const std::int32_t gum =
        std::max_element(sizes.begin(), sizes.end(), [](const auto& a, const auto& b) { return a.second < b.second; })
            ->first;
    // The crowns alone: the tree would take the gum's corners as loose points.
    std::vector<char> crownFaces(pieces.size()), gumFaces(pieces.size());
    std::vector<std::int32_t> crownPiece;
    for (std::size_t f = 0; f < pieces.size(); ++f)
    {
        crownFaces[f] = pieces[f] != gum;
        gumFaces[f] = !crownFaces[f];
        if (crownFaces[f])
            crownPiece.push_back(pieces[f]);
    }
    const triangleWorkMesh crowns = alignerShellParts::keptFaces(model, crownFaces);
    workMeshSurfaceTree tree;
    if (!tree.build(crowns))
        return false;
    // The crowns the line is to hold: pieces of at least a tenth of the largest crown's faces (not the
    // stray bits a scan's labels leave).
    std::size_t largestCrown = 0;
    for (const auto& [piece, faces] : sizes)
        if (piece != gum)
            largestCrown = std::max(largestCrown, faces);
    std::unordered_set<std::int32_t> wholeCrowns;
    for (const auto& [piece, faces] : sizes)
        if (piece != gum && faces * 10 >= largestCrown)
            wholeCrowns.insert(piece);
    const std::size_t crownCount = wholeCrowns.size();
    // A cut model's flat cap is no gum: where the gum is a strip under the crowns' feet the line keeps in
    // it, halfway between the feet and the cap where the strip is narrower than twice the offset.
    const std::vector<char> base = flatBase(model, gumFaces);
    for (std::size_t f = 0; f < model.faces.size(); ++f)
        gumFaces[f] = gumFaces[f] && !base[f];

    // Per gum corner its distance from the crowns (up to the widest bridge) and the crown nearest to it.
    const float reach = std::max(offset, BRIDGES[std::size(BRIDGES) - 1]);
    const std::size_t n = model.vertices.size();
    std::vector<char> onGum(n, 0);
    std::vector<float> distance(n, reach);
    std::vector<std::int32_t> nearestCrown(n, -1);
    for (std::size_t f = 0; f < model.faces.size(); ++f)
        if (gumFaces[f])
            for (int k = 0; k < 3; ++k)
                onGum[std::size_t(model.faces[f][k])] = 1;
    for (std::size_t v = 0; v < n; ++v)
    {
        point p;
        std::int32_t face = -1;
        float squared = 0.0f;
        if (onGum[v] && tree.closestPoint(model.vertices[v], reach * reach, p, face, &squared))
        {
            distance[v] = std::min(reach, std::sqrt(squared));
            nearestCrown[v] = face >= 0 ? crownPiece[std::size_t(face)] : -1;
        }
    }
    // The gum's open border but where the crowns stand on it: the line keeps a margin from it.
    const float margin = 0.25f * offset;
    segments border, capBorder;
    {
        std::unordered_map<std::uint64_t, int> uses, capUses;
        for (std::size_t f = 0; f < model.faces.size(); ++f)
            for (int k = 0; k < 3; ++k)
            {
                const std::uint64_t key = parts::sideKey(model.faces[f][k], model.faces[f][(k + 1) % 3]);
                if (gumFaces[f])
                    ++uses[key];
                else if (base[f])
                    ++capUses[key];
            }
        for (const auto& [key, count] : uses)
        {
            const std::size_t a = std::size_t(key >> 32), b = std::size_t(key & 0xFFFFFFFFu);
            if (count != 1)
                continue;
            if (capUses.count(key))
                capBorder.add(model.vertices[a], model.vertices[b]);
            else if (distance[a] >= 0.5f * offset || distance[b] >= 0.5f * offset)
                border.add(model.vertices[a], model.vertices[b]);
        }
        border.build();
        capBorder.build();
    }
    std::vector<float> fromCap(n, 2.0f * reach);
    for (std::size_t v = 0; v < n; ++v)
        if (onGum[v])
            fromCap[v] = capBorder.distance(model.vertices[v], 2.0f * reach);
    const gumDistances over(model, gumFaces);

    // The crowns' region on the gum closed by a bridging radius r (all within r of the crowns, less what
    // lies within r - offset of the rest), or at r = offset just within the offset; the first radius whose
    // region holds every crown in one piece gives its outline.
    chain best;
    std::size_t bestHeld = 0;
    std::vector<float> level(n, offset);
    std::vector<std::int32_t> parent(n);
    for (std::size_t round = 0; round <= std::size(BRIDGES) && bestHeld < crownCount; ++round)
    {
        const float r = round == 0 ? offset : BRIDGES[round - 1];
        if (round > 0 && r <= offset)
            continue;
        // The distance over the gum from the rest (beyond r), seeded where the sides cross r.
        std::vector<float> fromRest;
        if (round > 0)
        {
            std::vector<gumDistances::seed> rest;
            for (std::size_t f = 0; f < model.faces.size(); ++f)
                if (gumFaces[f])
                    for (int k = 0; k < 3; ++k)
                    {
                        const std::size_t a = std::size_t(model.faces[f][k]), b = std::size_t(model.faces[f][(k + 1) % 3]);
                        const float la = distance[a] - r, lb = distance[b] - r;
                        if (la >= 0.0f)
                            rest.push_back({std::int32_t(a), model.vertices[a], 0.0f});
                        else if (lb >= 0.0f)
                            rest.push_back({std::int32_t(a),
                                            model.vertices[a] + (model.vertices[b] - model.vertices[a]) * (la / (la - lb)),
                                            0.0f});
                    }
            fromRest = over.from(rest, r);
        }
        for (std::size_t v = 0; v < n; ++v)
        {
            if (!onGum[v])
                continue;
            float value = round == 0 ? distance[v] - offset
                                     : distance[v] >= r ? r - offset
                                                        : (r - offset) - fromRest[v];
            const float fromBorder = border.distance(model.vertices[v], margin);
            if (fromBorder < margin)
                value = std::max(value, margin - fromBorder);
            value = std::max(value, 0.5f * (distance[v] - fromCap[v]));
            // Exactly on the level counts as beyond it.
            level[v] = value == 0.0f ? 1e-6f : value;
        }
        // The region's pieces, and per piece the crowns it holds.
        std::iota(parent.begin(), parent.end(), 0);
        for (std::size_t f = 0; f < model.faces.size(); ++f)
            if (gumFaces[f])
                for (int k = 0; k < 3; ++k)
                {
                    const std::int32_t a = model.faces[f][k], b = model.faces[f][(k + 1) % 3];
                    if (level[std::size_t(a)] < 0.0f && level[std::size_t(b)] < 0.0f)
                        joinSets(parent, a, b);
                }
        std::unordered_map<std::int32_t, std::unordered_set<std::int32_t>> held;
        for (std::size_t v = 0; v < n; ++v)
            if (onGum[v] && level[v] < 0.0f && wholeCrowns.count(nearestCrown[v]))
                held[findRoot(parent, std::int32_t(v))].insert(nearestCrown[v]);
        std::int32_t region = -1;
        std::size_t most = 0;
        for (const auto& [root, crownsHeld] : held)
            if (crownsHeld.size() > most)
            {
                most = crownsHeld.size();
                region = root;
            }
        if (most <= bestHeld)
            continue;
        // Its outline: the longest closed chain round it.
        chain outline;
        for (chain& c : closedChains(model, gumFaces, level))
            if (findRoot(parent, c.inside) == region && c.length > outline.length)
                outline = std::move(c);
        if (outline.points.size() < 3)
            continue;
        best = std::move(outline);
        bestHeld = most;
    }
    if (best.points.size() < 3)
        return false;
    line = resampled(best, spacing);
    return line.size() >= 8;
}

} // namespace ALGO
} // namespace MESH
} // namespace RIR
