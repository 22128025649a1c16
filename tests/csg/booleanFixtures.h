// Closed test solids in mesh nodes, enclosed volumes, and the boolean driver run on an expression.
#pragma once

#include "csg/carveDriver.h"
#include "tests/engine/algo/algoFixtures.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace roveze_test
{

// The box [x, x + sx] x [y, y + sy] x [z, z + sz] of outward triangles.
inline void addBox(editMeshNode& n, const P3& corner, const P3& size)
{
    shape s = cubeShape();
    for (P3& p : s.points)
        p = P3(corner.x + p.x * size.x, corner.y + p.y * size.y, corner.z + p.z * size.z);
    addShape(n, s);
}

// The volume that the live faces enclose (each face a fan from its first corner).
inline double enclosedVolume(const RIR::MESH::editMesh& m)
{
    double v = 0;
    for (unsigned f = 0; f < m.fn(); ++f)
    {
        if (m.isFaceDeleted(f))
            continue;
        const P3& a = m.vPos(m.F2V(f, 0));
        for (unsigned k = 1; k + 1 < m.F2VNUM(f); ++k)
        {
            const P3& b = m.vPos(m.F2V(f, k));
            const P3& c = m.vPos(m.F2V(f, k + 1));
            v += (double(a.x) * (double(b.y) * c.z - double(b.z) * c.y) - double(a.y) * (double(b.x) * c.z - double(b.z) * c.x) +
                  double(a.z) * (double(b.x) * c.y - double(b.y) * c.x)) /
                 6.0;
        }
    }
    return v;
}

struct driverRun
{
    bool result = false;
    std::string errors;
    editMeshNode out;
};

// The driver on {"--em", text} (or the given arguments) over a and b, with its error lines.
inline void runDriver(const std::vector<std::string>& arguments, const editMeshNode& a, const editMeshNode& b,
                      driverRun& run)
{
    std::ostringstream discarded;
    testing::internal::CaptureStderr();
    run.result = RIR::MESH::EDITING::MODIFIER::carveLib::runExpression(arguments, a, b, run.out, discarded);
    run.errors = testing::internal::GetCapturedStderr();
}

} // namespace roveze_test
