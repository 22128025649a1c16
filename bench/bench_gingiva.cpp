// The gum editor's plug-in engine on a gum of 200,000 vertices with 16 handle groups, as the gum editor
// prepares it: a band 30 wide along an arch of radius 25 (800 x 250 vertices), one tooth centre 6 above
// the arch line per group, each group the gum vertices closest to 48 outline points around its tooth,
// the vertices no centre is within 15 of fixed. Measured: the precompute (Laplacian and factorisation)
// and one update after one tooth moved (targets: below 5 s and below 50 ms).
#include "plugins/ile/laplacianSurfaceEngine.h"

#include "engine/meshnode/editMeshNode.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

using RIR::MATH::point3;
using RIR::MESH::EDITING::editMeshNode;
using RIR::THIRD_PARTY::ILE::laplacianSurfaceEngine;
using RIR::THIRD_PARTY::ILE::vertexList;

namespace
{

constexpr unsigned ALONG = 800;
constexpr unsigned ACROSS = 250;
constexpr unsigned TEETH = 16;
constexpr unsigned OUTLINE_POINTS = 48;
constexpr float PI = 3.14159265f;

float archAngle(float u)
{
    return PI * (-15.0f + 210.0f * u) / 180.0f;
}

struct gum
{
    editMeshNode mesh;
    vertexList fixed;
    std::vector<vertexList> groups;

    gum()
    {
        for (unsigned i = 0; i < ALONG; ++i)
            for (unsigned j = 0; j < ACROSS; ++j)
            {
                const float a = archAngle(float(i) / float(ALONG - 1));
                const float across = float(j) / float(ACROSS - 1);
                const float r = 10.0f + 30.0f * across;
                mesh.addVertex(r * std::cos(a), r * std::sin(a), 2.0f * std::cos(PI * (across - 0.5f)));
            }
        for (unsigned i = 0; i + 1 < ALONG; ++i)
            for (unsigned j = 0; j + 1 < ACROSS; ++j)
            {
                const unsigned a = i * ACROSS + j, b = a + 1, c = a + ACROSS + 1, d = a + ACROSS;
                mesh.addTriFace(a, b, c);
                mesh.addTriFace(a, c, d);
            }
        std::vector<point3<float>> centres;
        for (unsigned t = 0; t < TEETH; ++t)
        {
            const float a = archAngle((float(t) + 0.5f) / float(TEETH));
            centres.emplace_back(25.0f * std::cos(a), 25.0f * std::sin(a), 6.0f);
            groups.emplace_back();
            for (unsigned k = 0; k < OUTLINE_POINTS; ++k)
            {
                const float b = 2.0f * PI * float(k) / float(OUTLINE_POINTS);
                const point3<float> outline(centres.back().x + 4.0f * std::cos(b), centres.back().y + 4.0f * std::sin(b),
                                            2.0f);
                float distance = 0;
                point3<float> position;
                unsigned vertex = 0;
                if (mesh.getClosestVertex(outline, 3.4028235e38f, distance, position, vertex))
                    groups.back().push_back(vertex);
            }
        }
        for (unsigned v = 0; v < mesh.vn(); ++v)
        {
            bool near = false;
            for (const point3<float>& c : centres)
                near = near || (mesh.vPos(v) - c).norm() < 15.0f;
            if (!near)
                fixed.push_back(v);
        }
    }

    vertexList handles() const
    {
        vertexList all;
        for (const vertexList& g : groups)
            all.insert(all.end(), g.begin(), g.end());
        return all;
    }

    // The group's vertices moved by d along x and z.
    void moveGroup(unsigned t, float d)
    {
        for (unsigned v : groups[t])
        {
            const point3<float>& p = mesh.vPos(v);
            mesh.setvPos(v, p.x + d, p.y, p.z + d);
        }
    }
};

gum& sharedGum()
{
    static gum g;
    return g;
}

void gingivaPrecompute(benchmark::State& state)
{
    gum& g = sharedGum();
    const vertexList handles = g.handles();
    laplacianSurfaceEngine engine;
    engine.initialise();
    engine.setMesh(&g.mesh);
    for (auto _ : state)
        if (!engine.run(handles, g.fixed))
            state.SkipWithError("the precompute failed");
    state.counters["vertices"] = double(g.mesh.vn());
    state.counters["free"] = double(engine.freeVertexCount());
    state.counters["handles"] = double(handles.size());
    state.counters["fixed"] = double(g.fixed.size());
}
BENCHMARK(gingivaPrecompute)->Unit(benchmark::kMillisecond)->Iterations(3);

void gingivaUpdate(benchmark::State& state)
{
    gum& g = sharedGum();
    laplacianSurfaceEngine engine;
    engine.initialise();
    engine.setMesh(&g.mesh);
    if (!engine.run(g.handles(), g.fixed))
        state.SkipWithError("the precompute failed");
    float step = 0.1f;
    for (auto _ : state)
    {
        g.moveGroup(5, step);
        step = -step;
        if (engine.update(0) < 0)
            state.SkipWithError("the update failed");
    }
    // Once more, looked at: a moved tooth's group carries the free gum with it.
    std::vector<point3<float>> before;
    for (unsigned v = 0; v < g.mesh.vn(); ++v)
        before.push_back(g.mesh.vPos(v));
    g.moveGroup(5, 0.1f);
    const int answer = engine.update(0);
    unsigned moved = 0;
    for (unsigned v = 0; v < g.mesh.vn(); ++v)
        moved += !(g.mesh.vPos(v) == before[v]);
    g.moveGroup(5, -0.1f);
    engine.update(0);
    if (answer < 0 || moved <= g.groups[5].size())
        state.SkipWithError("the update moved no free gum vertex");
    state.counters["free"] = double(engine.freeVertexCount());
}
BENCHMARK(gingivaUpdate)->Unit(benchmark::kMillisecond);

} // namespace
