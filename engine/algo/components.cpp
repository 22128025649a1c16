#include "engine/algo/components.h"

#include "engine/algo/liveTriangles.h"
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

struct orientedTriangles : detail::liveTriangles
{
    explicit orientedTriangles(const meshInterface& mesh) : detail::liveTriangles(mesh) {}

    std::vector<MATH::point3<float>>& vertices = positions;
    std::vector<std::vector<unsigned>> adjacentFaces;

    float largestX(unsigned f) { return std::max(vertices[at(f, 0)].x, std::max(vertices[at(f, 1)].x, vertices[at(f, 2)].x)); }
    // Position of vertex v among f's corners, 3 when absent.
    unsigned positionOf(unsigned f, unsigned v)
    {
        unsigned k = 0;
        while (k < 3 && at(f, k) != v)
            ++k;
        return k;
    }
    void flip(unsigned f) { std::swap(at(f, 1), at(f, 2)); }

    void orient()
    {
        adjacentFaces.assign(vertices.size(), {});
        for (unsigned f = 0; f < faceCount(); ++f)
            for (unsigned k = 0; k < 3; ++k)
                adjacentFaces[at(f, k)].push_back(f);
        std::vector<int> label(faceCount(), -1);
        std::vector<unsigned> seeds;
        std::vector<unsigned> stack;
        for (unsigned f = 0; f < faceCount(); ++f)
        {
            if (label[f] != -1)
                continue;
            const int c = int(seeds.size());
            label[f] = c;
            seeds.push_back(f);
            float best = largestX(f);
            stack.push_back(f);
            while (!stack.empty())
            {
                const unsigned g = stack.back();
                stack.pop_back();
                for (unsigned k = 0; k < 3; ++k)
                {
                    const unsigned a = at(g, k), b = at(g, (k + 1) % 3);
                    for (unsigned h : adjacentFaces[a])
                    {
                        if (label[h] != -1)
                            continue;
                        const unsigned pb = positionOf(h, b);
                        if (pb == 3)
                            continue;
                        // h runs the same way round the shared side as g: turn it.
                        if (pb == (positionOf(h, a) + 1) % 3)
                            flip(h);
                        label[h] = c;
                        const float x = largestX(h);
                        if (x > best)
                        {
                            best = x;
                            seeds[c] = h;
                        }
                        stack.push_back(h);
                    }
                }
            }
        }
        std::vector<bool> flipped(seeds.size(), false);
        for (std::size_t c = 0; c < seeds.size(); ++c)
        {
            const unsigned s = seeds[c];
            unsigned extreme = at(s, 0);
            for (unsigned k = 1; k < 3; ++k)
                if (vertices[at(s, k)].x > vertices[extreme].x)
                    extreme = at(s, k);
            float sum = 0.0f;
            for (unsigned h : adjacentFaces[extreme])
                sum += MATH::triangle3AreaVector(vertices[at(h, 0)], vertices[at(h, 1)], vertices[at(h, 2)]).x;
            flipped[c] = sum < 0.0f;
        }
        for (unsigned f = 0; f < faceCount(); ++f)
            if (flipped[std::size_t(label[f])])
                flip(f);
    }
};

} // namespace

void computeOrient(const meshInterface& input, meshInterface& output, SYSTEM::callBack* progress)
{
    IO::detail::setProgress(progress, 1);
    orientedTriangles t(input);
    const unsigned vn = unsigned(t.vertices.size());
    t.orient();

    output.clear();
    output.deselectAllFaces();
    output.deselectAllVertices();
    output.vertexReserve(vn);
    output.vertexNormalResize(vn);
    output.resizeVertFlags(vn);
    output.facesReserve(t.faceCount());
    output.resizeFvData(t.faceCount());
    output.resizeFaceFlags(t.faceCount());
    for (const MATH::point3<float>& p : t.vertices)
        output.addVertex(p.x, p.y, p.z);
    for (unsigned f = 0; f < t.faceCount(); ++f)
    {
        const unsigned a = t.at(f, 0), b = t.at(f, 1), c = t.at(f, 2);
        if (a != b && b != c && c != a)
            output.addTriFace(a, b, c);
    }
    IO::detail::setProgress(progress, 100);
}

} // namespace ALGO
} // namespace MESH
} // namespace RIR
