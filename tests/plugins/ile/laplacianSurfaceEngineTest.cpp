#include "plugins/ile/laplacianSurfaceEngine.h"

#include "engine/meshnode/editMeshNode.h"

#include <gtest/gtest.h>

#include <Eigen/Dense>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

using RIR::MESH::EDITING::editMeshNode;
using RIR::MATH::point3;
using RIR::THIRD_PARTY::ILE::laplacianSurfaceEngine;
using RIR::THIRD_PARTY::ILE::vertexList;

namespace
{

const unsigned SIDE = 40;

unsigned at(unsigned i, unsigned j)
{
    return j * SIDE + i;
}

// A 40 x 40 grid of vertices, jittered in the plane and bent out of it so that the cotangent weights
// differ from side to side, two triangles per cell; then a lone triangle apart from it.
void jitteredGrid(editMeshNode& mesh, std::vector<std::array<unsigned, 3>>& triangles)
{
    for (unsigned j = 0; j < SIDE; ++j)
        for (unsigned i = 0; i < SIDE; ++i)
            mesh.addVertex(float(i) + 0.25f * std::sin(1.7f * float(i) + 2.3f * float(j)),
                           float(j) + 0.25f * std::cos(2.9f * float(i) - 1.1f * float(j)),
                           0.8f * std::sin(0.3f * float(i)) * std::cos(0.2f * float(j)));
    for (unsigned j = 0; j + 1 < SIDE; ++j)
        for (unsigned i = 0; i + 1 < SIDE; ++i)
        {
            triangles.push_back({at(i, j), at(i + 1, j), at(i + 1, j + 1)});
            triangles.push_back({at(i, j), at(i + 1, j + 1), at(i, j + 1)});
        }
    const unsigned lone = mesh.addVertex(100.0f, 0.0f, 0.0f);
    mesh.addVertex(101.0f, 0.0f, 0.0f);
    mesh.addVertex(100.0f, 1.0f, 0.0f);
    triangles.push_back({lone, lone + 1, lone + 2});
    for (const auto& t : triangles)
        mesh.addTriFace(t[0], t[1], t[2]);
}

Eigen::Vector3d positionOf(const editMeshNode& mesh, unsigned v)
{
    const point3<float>& p = mesh.vPos(v);
    return Eigen::Vector3d(p.x, p.y, p.z);
}

// The stiffness matrix of linear finite elements over the triangles (gradients of the hat functions),
// which a cotangent Laplacian equals.
Eigen::MatrixXd stiffness(const editMeshNode& mesh, const std::vector<std::array<unsigned, 3>>& triangles)
{
    Eigen::MatrixXd k = Eigen::MatrixXd::Zero(mesh.vn(), mesh.vn());
    for (const auto& t : triangles)
    {
        const Eigen::Vector3d p[3] = {positionOf(mesh, t[0]), positionOf(mesh, t[1]), positionOf(mesh, t[2])};
        const Eigen::Vector3d normal = (p[1] - p[0]).cross(p[2] - p[0]);
        const double area = 0.5 * normal.norm();
        const Eigen::Vector3d unit = normal.normalized();
        Eigen::Vector3d gradient[3];
        for (int c = 0; c < 3; ++c)
            gradient[c] = unit.cross(p[(c + 2) % 3] - p[(c + 1) % 3]) / (2.0 * area);
        for (int a = 0; a < 3; ++a)
            for (int b = 0; b < 3; ++b)
                k(t[a], t[b]) += area * gradient[a].dot(gradient[b]);
    }
    return k;
}

struct handleGroup
{
    unsigned i0, i1, j0, j1;
    Eigen::Vector3d move;
};

} // namespace

TEST(laplacianSurfaceEngine, freeVerticesFollowTwoMovedHandleGroupsAsADenseSolveAndFixedOnesStay)
{
    editMeshNode mesh;
    std::vector<std::array<unsigned, 3>> triangles;
    jitteredGrid(mesh, triangles);
    const handleGroup groups[] = {{9, 12, 10, 12, {0.0, 0.0, 2.0}}, {25, 28, 24, 27, {1.5, -0.5, 0.7}}};
    vertexList handles, fixed;
    std::vector<bool> constrained(mesh.vn(), false);
    for (unsigned j = 0; j < SIDE; ++j)
        for (unsigned i = 0; i < SIDE; ++i)
            if (i == 0 || j == 0 || i == SIDE - 1 || j == SIDE - 1)
            {
                fixed.push_back(at(i, j));
                constrained[at(i, j)] = true;
            }
    for (const handleGroup& g : groups)
        for (unsigned j = g.j0; j <= g.j1; ++j)
            for (unsigned i = g.i0; i <= g.i1; ++i)
            {
                handles.push_back(at(i, j));
                constrained[at(i, j)] = true;
            }
    // A vertex listed twice is one constraint.
    handles.push_back(handles.front());

    laplacianSurfaceEngine engine;
    engine.initialise();
    ASSERT_TRUE(engine.setMesh(&mesh));
    ASSERT_TRUE(engine.run(handles, fixed));
    std::vector<point3<float>> rest;
    for (unsigned v = 0; v < mesh.vn(); ++v)
        rest.push_back(mesh.vPos(v));
    const Eigen::MatrixXd k = stiffness(mesh, triangles);
    auto restOf = [&rest](unsigned v) { return Eigen::Vector3d(rest[v].x, rest[v].y, rest[v].z); };

    Eigen::MatrixXd displacement = Eigen::MatrixXd::Zero(mesh.vn(), 3);
    for (const handleGroup& g : groups)
        for (unsigned j = g.j0; j <= g.j1; ++j)
            for (unsigned i = g.i0; i <= g.i1; ++i)
            {
                const Eigen::Vector3d p = positionOf(mesh, at(i, j)) + g.move;
                mesh.setvPos(at(i, j), float(p.x()), float(p.y()), float(p.z()));
                displacement.row(at(i, j)) = (positionOf(mesh, at(i, j)) - restOf(at(i, j))).transpose();
            }
    // The free vertices of the grid, solved densely: K_ff d_f = -K_fc d_c.
    std::vector<unsigned> gridFree;
    for (unsigned v = 0; v < SIDE * SIDE; ++v)
        if (!constrained[v])
            gridFree.push_back(v);
    Eigen::MatrixXd kff(gridFree.size(), gridFree.size()), load = Eigen::MatrixXd::Zero(gridFree.size(), 3);
    for (std::size_t a = 0; a < gridFree.size(); ++a)
    {
        for (std::size_t b = 0; b < gridFree.size(); ++b)
            kff(a, b) = k(gridFree[a], gridFree[b]);
        for (unsigned v = 0; v < mesh.vn(); ++v)
            if (constrained[v])
                load.row(a) -= k(gridFree[a], v) * displacement.row(v);
    }
    const Eigen::MatrixXd expected = kff.llt().solve(load);

    // The lone triangle holds no constraint: it is pinned, not solved.
    EXPECT_EQ(engine.update(0), int(gridFree.size()));
    EXPECT_EQ(engine.freeVertexCount(), gridFree.size());
    for (std::size_t a = 0; a < gridFree.size(); ++a)
        for (int c = 0; c < 3; ++c)
        {
            const double solved = positionOf(mesh, gridFree[a])(c) - restOf(gridFree[a])(c);
            ASSERT_NEAR(solved, expected(a, c), 1e-4) << "vertex " << gridFree[a] << " axis " << c;
        }
    for (unsigned v = 0; v < mesh.vn(); ++v)
    {
        if (v >= SIDE * SIDE || std::find(fixed.begin(), fixed.end(), v) != fixed.end())
        {
            EXPECT_EQ(std::memcmp(&mesh.vPos(v), &rest[v], sizeof(point3<float>)), 0) << "fixed vertex " << v;
        }
    }
    // Some free vertex really moved.
    EXPECT_GT(expected.cwiseAbs().maxCoeff(), 0.1);
}

TEST(laplacianSurfaceEngine, refusesWhatItCannotSolve)
{
    editMeshNode mesh;
    std::vector<std::array<unsigned, 3>> triangles;
    jitteredGrid(mesh, triangles);
    struct refusal
    {
        const char* what;
        bool withMesh;
        vertexList handles;
        int mode;
    };
    const refusal cases[] = {
        {"no mesh", false, {0}, 0},
        {"a handle beyond the vertices", true, {mesh.vn()}, 0},
    };
    for (const refusal& c : cases)
    {
        laplacianSurfaceEngine engine;
        engine.initialise();
        EXPECT_EQ(engine.setMesh(c.withMesh ? &mesh : nullptr), c.withMesh) << c.what;
        EXPECT_FALSE(engine.run(c.handles, {})) << c.what;
        EXPECT_EQ(engine.update(0), -1) << c.what;
    }
    laplacianSurfaceEngine engine;
    ASSERT_TRUE(engine.setMesh(&mesh));
    ASSERT_TRUE(engine.run({at(5, 5)}, {at(0, 0)}));
    EXPECT_EQ(engine.update(1), -1) << "a mode other than 0";
    mesh.addVertex(0.0f, 0.0f, 0.0f);
    EXPECT_EQ(engine.update(0), -1) << "a mesh that grew since run";
}
