#include "engine/algo/components.h"

#include "engine/algo/triangleWorkMesh.h"
#include "engine/geometry/triangle3.h"
#include "engine/io/ioProgress.h"
#include "engine/mesh/meshInterface.h"

#include <algorithm>
#include <deque>
#include <utility>

namespace RIR
{
namespace MESH
{
namespace ALGO
{

namespace
{

unsigned growComponents(meshInterface& mesh, const std::vector<unsigned>& seeds, const std::vector<bool>& allowed,
                        std::vector<std::vector<unsigned>>& components)
{
    if (mesh.fn() == 0 || seeds.empty() || allowed.empty())
        return 0;
    if (!mesh.hasFF())
        mesh.computeFaceFaceTopology();
    std::vector<unsigned> label(mesh.fn(), 0);
    std::deque<unsigned> queue;
    unsigned count = 0;
    for (unsigned s : seeds)
    {
        if (label[s] != 0)
            continue;
        ++count;
        components.emplace_back();
        std::vector<unsigned>& list = components.back();
        label[s] = count;
        list.push_back(s);
        queue.push_back(s);
        while (!queue.empty())
        {
            const unsigned f = queue.front();
            queue.pop_front();
            for (unsigned j = 0; j < mesh.f2fNum(f); ++j)
            {
                const unsigned g = mesh.f2f(f, j);
                if (g < allowed.size() && allowed[g] && label[g] == 0)
                {
                    label[g] = count;
                    list.push_back(g);
                    queue.push_back(g);
                }
            }
        }
    }
    return count;
}

} // namespace

unsigned computeConnectedComponents(meshInterface& mesh, std::vector<std::vector<unsigned int>>& components)
{
    std::vector<unsigned> seeds(mesh.fn());
    for (unsigned f = 0; f < mesh.fn(); ++f)
        seeds[f] = f;
    return growComponents(mesh, seeds, std::vector<bool>(mesh.fn(), true), components);
}

unsigned computeConnectedComponents(meshInterface& mesh, std::vector<unsigned int> faces,
                                    std::vector<std::vector<unsigned int>>& components)
{
    std::vector<bool> allowed(mesh.fn(), false);
    for (unsigned f : faces)
    {
        if (f >= mesh.fn())
            return 0;
        allowed[f] = true;
    }
    return growComponents(mesh, faces, allowed, components);
}

namespace
{

using workFace = triangleWorkMesh::face;

float largestX(const triangleWorkMesh& mesh, const workFace& f)
{
    return std::max(mesh.vertices[std::size_t(f[0])].x,
                    std::max(mesh.vertices[std::size_t(f[1])].x, mesh.vertices[std::size_t(f[2])].x));
}

// Position of vertex v among f's corners, 3 when absent.
int positionOf(const workFace& f, std::int32_t v)
{
    int k = 0;
    while (k < 3 && f[k] != v)
        ++k;
    return k;
}

void flip(workFace& f)
{
    std::swap(f[1], f[2]);
}

// Makes every edge-connected component agree in orientation, then turns each so that the faces
// round its vertex of largest x face +x. The component of each face is kept in flags.
void orient(triangleWorkMesh& mesh)
{
    mesh.ensureFaces();
    mesh.strips.clear();
    mesh.computeAdjacentFaces();
    constexpr std::uint32_t UNREACHED = 0xFFFFFFFFu;
    mesh.flags.assign(mesh.faces.size(), UNREACHED);
    std::vector<std::size_t> seeds;
    std::vector<std::size_t> stack;
    for (std::size_t f = 0; f < mesh.faces.size(); ++f)
    {
        if (mesh.flags[f] != UNREACHED)
            continue;
        const std::uint32_t c = std::uint32_t(seeds.size());
        mesh.flags[f] = c;
        seeds.push_back(f);
        float best = largestX(mesh, mesh.faces[f]);
        stack.push_back(f);
        while (!stack.empty())
        {
            const workFace g = mesh.faces[stack.back()];
            stack.pop_back();
            for (int k = 0; k < 3; ++k)
            {
                const std::int32_t a = g[k], b = g[(k + 1) % 3];
                for (std::int32_t h : mesh.adjacentFaces[std::size_t(a)])
                {
                    workFace& other = mesh.faces[std::size_t(h)];
                    if (mesh.flags[std::size_t(h)] != UNREACHED)
                        continue;
                    const int pb = positionOf(other, b);
                    if (pb == 3)
                        continue;
                    // h runs the same way round the shared side as g: turn it.
                    if (pb == (positionOf(other, a) + 1) % 3)
                        flip(other);
                    mesh.flags[std::size_t(h)] = c;
                    const float x = largestX(mesh, other);
                    if (x > best)
                    {
                        best = x;
                        seeds[c] = std::size_t(h);
                    }
                    stack.push_back(std::size_t(h));
                }
            }
        }
    }
    std::vector<bool> flipped(seeds.size(), false);
    for (std::size_t c = 0; c < seeds.size(); ++c)
    {
        const workFace& s = mesh.faces[seeds[c]];
        std::int32_t extreme = s[0];
        for (int k = 1; k < 3; ++k)
            if (mesh.vertices[std::size_t(s[k])].x > mesh.vertices[std::size_t(extreme)].x)
                extreme = s[k];
        float sum = 0.0f;
        for (std::int32_t h : mesh.adjacentFaces[std::size_t(extreme)])
        {
            const workFace& t = mesh.faces[std::size_t(h)];
            sum += MATH::triangle3AreaVector(mesh.vertices[std::size_t(t[0])], mesh.vertices[std::size_t(t[1])],
                                             mesh.vertices[std::size_t(t[2])])
                       .x;
        }
        flipped[c] = sum < 0.0f;
    }
    for (std::size_t f = 0; f < mesh.faces.size(); ++f)
        if (flipped[mesh.flags[f]])
            flip(mesh.faces[f]);
}

} // namespace

void computeOrient(const meshInterface& input, meshInterface& output, SYSTEM::callBack* progress)
{
    IO::detail::setProgress(progress, 1);
    triangleWorkMesh mesh;
    loadFromMeshInterface(&input, &mesh);
    orient(mesh);
    mesh.writeToMeshInterface(&output, 0xFFFFFFFFu);
    IO::detail::setProgress(progress, 100);
}

} // namespace ALGO
} // namespace MESH
} // namespace RIR
