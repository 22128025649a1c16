#include "engine/editing/modifiers/polylineDescriptor.h"
#include "engine/meshnode/editMeshNode.h"
#include "tests/support/builderChecks.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using RIR::CORE::color;
using RIR::MESH::EDITING::editMeshNode;
using RIR::MESH::EDITING::MODIFIER::polylineDescriptor;
using P3 = RIR::MATH::point3<float>;
using roveze_test::PART_VERTICES;

namespace
{

const color MARKER(255, 0, 0, 255), SEGMENT(0, 255, 0, 255);

// Control points (i, i * i, 0) on faces 10 + i of mesh 0.
polylineDescriptor polyline(unsigned n)
{
    polylineDescriptor d;
    for (unsigned i = 0; i < n; ++i)
        d.controlPoints.emplace_back(P3(float(i), float(i * i), 0), 10 + i, 0);
    return d;
}

// One part in the merged mesh: a marker on point i, or a segment from point i to point j.
struct part
{
    bool marker;
    unsigned i, j;
};

void expectParts(const editMeshNode& n, const polylineDescriptor& d, const std::vector<part>& parts,
                 const std::string& name)
{
    ASSERT_EQ(n.vn(), parts.size() * PART_VERTICES) << name;
    for (unsigned k = 0; k < parts.size(); ++k)
    {
        SCOPED_TRACE(name + ", part " + std::to_string(k));
        const P3& a = d.controlPoints[parts[k].i].position;
        if (parts[k].marker)
            roveze_test::expectSphere(n, k, a, 0.25f, MARKER);
        else
            roveze_test::expectSegment(n, k, a, d.controlPoints[parts[k].j].position, 0.2f, SEGMENT);
    }
}

} // namespace

TEST(polylineDescriptor, controlPointsKeepTheirOrderAndAttachment)
{
    const polylineDescriptor::polylineControlPoint loose;
    EXPECT_EQ(loose.face, polylineDescriptor::polylineControlPoint::NO_FACE);
    EXPECT_EQ(loose.meshIndex, 0u);
    EXPECT_EQ(loose.position, P3(0, 0, 0));
    const polylineDescriptor copy = polyline(3);
    ASSERT_EQ(copy.controlPoints.size(), 3u);
    for (unsigned i = 0; i < 3; ++i)
    {
        EXPECT_EQ(copy.controlPoints[i].position, P3(float(i), float(i * i), 0));
        EXPECT_EQ(copy.controlPoints[i].face, 10 + i);
    }
}

TEST(editMeshNodePolyline, markersAndSegmentsFollowTheControlPoints)
{
    struct polylineCase
    {
        const char* name;
        unsigned points;
        bool closed, dashed;
        std::vector<part> parts; // in the order they are merged
    };
    const polylineCase cases[] = {
        {"one point, open", 1, false, false, {{true, 0, 0}}},
        {"one point, closed", 1, true, false, {{true, 0, 0}}},
        {"no point", 0, true, true, {}},
        {"open", 3, false, false, {{true, 0, 0}, {false, 0, 1}, {true, 1, 1}, {false, 1, 2}, {true, 2, 2}}},
        {"closed",
         3,
         true,
         false,
         {{true, 0, 0}, {false, 0, 1}, {true, 1, 1}, {false, 1, 2}, {true, 2, 2}, {false, 2, 0}}},
        {"two points, closed: there and back",
         2,
         true,
         false,
         {{true, 0, 0}, {false, 0, 1}, {true, 1, 1}, {false, 1, 0}}},
        {"open, dashed",
         4,
         false,
         true,
         {{true, 0, 0}, {false, 0, 1}, {true, 1, 1}, {true, 2, 2}, {false, 2, 3}, {true, 3, 3}}},
        {"closed, dashed",
         4,
         true,
         true,
         {{true, 0, 0}, {false, 0, 1}, {true, 1, 1}, {true, 2, 2}, {false, 2, 3}, {true, 3, 3}}},
        {"closed, dashed, odd",
         3,
         true,
         true,
         {{true, 0, 0}, {false, 0, 1}, {true, 1, 1}, {true, 2, 2}, {false, 2, 0}}},
    };
    for (const polylineCase& c : cases)
    {
        const polylineDescriptor d = polyline(c.points);
        editMeshNode target;
        target.makeCube();
        editMeshNode::makeMeshFromPolyline(d, c.closed, c.dashed, MARKER, SEGMENT, target, 0.5f, 0.2f);
        expectParts(target, d, c.parts, c.name);
        EXPECT_EQ(target.hasVC(), !c.parts.empty()) << c.name;
    }
}

TEST(editMeshNodePolyline, theFileFormWritesTheSameMesh)
{
    roveze_test::tempFolder dir;
    const polylineDescriptor d = polyline(3);
    const std::string file = dir.file("polyline.ply");
    ASSERT_TRUE(editMeshNode::makeMeshFromPolyline(d, false, false, MARKER, SEGMENT, file, 0.5f, 0.2f));
    editMeshNode read;
    ASSERT_TRUE(read.readPlyFromFile(file, nullptr));
    expectParts(read, d, {{true, 0, 0}, {false, 0, 1}, {true, 1, 1}, {false, 1, 2}, {true, 2, 2}}, "file");
    EXPECT_FALSE(editMeshNode::makeMeshFromPolyline(d, false, false, MARKER, SEGMENT, dir.file("none/p.ply"),
                                                    0.5f, 0.2f));
}
