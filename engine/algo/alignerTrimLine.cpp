#include "engine/algo/alignerShell.h"

#include "engine/algo/alignerShellParts.h"
#include "engine/algo/workMeshSurfaceTree.h"

#include <algorithm>
#include <cmath>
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

std::uint64_t sideKey(std::int32_t a, std::int32_t b)
{
    return (std::uint64_t(std::uint32_t(std::min(a, b))) << 32) | std::uint32_t(std::max(a, b));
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
    std::vector<char> crownFaces(pieces.size());
    for (std::size_t f = 0; f < pieces.size(); ++f)
        crownFaces[f] = pieces[f] != gum;
    const triangleWorkMesh crowns = alignerShellParts::keptFaces(model, crownFaces);
    workMeshSurfaceTree tree;
    if (!tree.build(crowns))
        return false;
    // Per gum corner its distance from the crowns less the offset (beyond twice the offset: offset).
    std::vector<float> level(model.vertices.size(), offset);
    std::vector<char> done(model.vertices.size(), 0);
    for (std::size_t f = 0; f < model.faces.size(); ++f)
        if (pieces[f] == gum)
            for (int k = 0; k < 3; ++k)
            {
                const std::size_t v = std::size_t(model.faces[f][k]);
                if (done[v])
                    continue;
                done[v] = 1;
                point p;
                std::int32_t face = -1;
                float squared = 0.0f;
                if (tree.closestPoint(model.vertices[v], 4.0f * offset * offset, p, face, &squared))
                    level[v] = std::sqrt(squared) - offset;
                // Exactly on the level counts as beyond it.
                if (level[v] == 0.0f)
                    level[v] = 1e-6f;
            }
    // The level's crossings, one segment per gum face, joined through the sides they cross.
    std::unordered_map<std::uint64_t, point> crossing;
    std::unordered_map<std::uint64_t, std::vector<std::uint64_t>> next;
    for (std::size_t f = 0; f < model.faces.size(); ++f)
    {
        if (pieces[f] != gum)
            continue;
        std::uint64_t ends[2];
        int found = 0;
        for (int k = 0; k < 3 && found < 2; ++k)
        {
            const std::int32_t a = model.faces[f][k], b = model.faces[f][(k + 1) % 3];
            const float la = level[std::size_t(a)], lb = level[std::size_t(b)];
            if ((la < 0.0f) == (lb < 0.0f))
                continue;
            const std::uint64_t key = sideKey(a, b);
            const float t = la / (la - lb);
            crossing[key] = model.vertices[std::size_t(a)] +
                            (model.vertices[std::size_t(b)] - model.vertices[std::size_t(a)]) * t;
            ends[found++] = key;
        }
        if (found == 2)
        {
            next[ends[0]].push_back(ends[1]);
            next[ends[1]].push_back(ends[0]);
        }
    }
    // Walk each closed chain; keep the longest.
    std::unordered_map<std::uint64_t, char> walked;
    std::vector<point> best;
    float bestLength = 0.0f;
    for (const auto& [start, links] : next)
    {
        if (walked.count(start) || links.size() != 2)
            continue;
        std::vector<point> chain{crossing[start]};
        walked[start] = 1;
        std::uint64_t previous = start, at = links[0];
        float length = 0.0f;
        bool closed = false;
        while (true)
        {
            const point step = crossing[at] - chain.back();
            length += std::sqrt(step * step);
            if (at == start)
            {
                closed = true;
                break;
            }
            if (walked.count(at))
                break;
            walked[at] = 1;
            chain.push_back(crossing[at]);
            const std::vector<std::uint64_t>& around = next[at];
            if (around.size() != 2)
                break;
            const std::uint64_t following = around[0] == previous ? around[1] : around[0];
            previous = at;
            at = following;
        }
        if (closed && length > bestLength)
        {
            bestLength = length;
            best.swap(chain);
        }
    }
    if (best.size() < 3)
        return false;
    // A point every spacing along the loop, at least eight.
    const std::size_t count = std::max<std::size_t>(8, std::size_t(std::ceil(bestLength / spacing)));
    const float every = bestLength / float(count);
    float carried = 0.0f;
    line.push_back(best[0]);
    for (std::size_t i = 0; i < best.size() && line.size() < count; ++i)
    {
        const point a = best[i], b = best[(i + 1) % best.size()];
        const float piece = std::sqrt((b - a) * (b - a));
        float along = every - carried;
        while (along <= piece && line.size() < count)
        {
            line.push_back(a + (b - a) * (along / piece));
            along += every;
        }
        carried = piece - (along - every);
    }
    return line.size() >= 8;
}

} // namespace ALGO
} // namespace MESH
} // namespace RIR
