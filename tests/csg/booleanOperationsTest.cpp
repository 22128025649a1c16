// The four boolean operations on closed meshes, bad inputs, and concurrent intersections.
#include "csg/Velkar.h"
#include "tests/csg/booleanFixtures.h"

#include <thread>

namespace
{
using namespace roveze_test;
using RIR::MESH::EDITING::MODIFIER::Velkar;
using operation = bool (Velkar::*)(const editMeshNode&, const editMeshNode&, editMeshNode&) const;

struct booleanCase
{
    const char* name;
    operation op;
    bool swap;
    double volume;
};

TEST(VelkarBooleans, volumesOfTheFourOperationsAndTheOperandOrder)
{
    // a = [0,1]^3, b a box of edge 2 from (0.25, 0.5, 0.375): no faces are coplanar.
    editMeshNode a, b;
    addBox(a, P3(0, 0, 0), P3(1, 1, 1));
    addBox(b, P3(0.25f, 0.5f, 0.375f), P3(2, 2, 2));
    const double va = 1, vb = 8, common = 0.75 * 0.5 * 0.625;
    const booleanCase cases[] = {
        {"or", &Velkar::or_, false, va + vb - common},
        {"and", &Velkar::and_, false, common},
        {"a minus b", &Velkar::diff, false, va - common},
        {"b minus a", &Velkar::diff, true, vb - common},
        {"symmetric", &Velkar::symmetricDiff, false, va + vb - 2 * common},
    };
    const Velkar v;
    for (const booleanCase& c : cases)
    {
        editMeshNode out;
        EXPECT_TRUE((v.*c.op)(c.swap ? b : a, c.swap ? a : b, out)) << c.name;
        const RIR::MESH::editMesh& m = out.getEditMesh();
        EXPECT_NEAR(enclosedVolume(m), c.volume, 1e-5) << c.name;
        ASSERT_GT(m.fn(), 0u) << c.name;
        for (unsigned f = 0; f < m.fn(); ++f)
            ASSERT_EQ(m.F2VNUM(f), 3u) << c.name;
    }
    EXPECT_NEAR(enclosedVolume(a.getEditMesh()), va, 1e-6) << "the inputs stay as they were";
    EXPECT_EQ(a.getEditMesh().fn(), 12u);
}

TEST(VelkarBooleans, disjointInputsGiveNoFaceAndTrue)
{
    editMeshNode a, b, out;
    addBox(a, P3(0, 0, 0), P3(1, 1, 1));
    addBox(b, P3(3, 0, 0), P3(1, 1, 1));
    EXPECT_TRUE(Velkar().and_(a, b, out));
    EXPECT_EQ(out.getEditMesh().fn(), 0u);
}

TEST(VelkarBooleans, aDeletedFaceTakesNoPartAndAFiveCornerFaceEntersWhole)
{
    // A pentagonal prism (two five-corner caps) standing in a box, plus a stray deleted triangle.
    editMeshNode prism, box, out;
    RIR::MESH::editMesh& m = prism.getEditMesh();
    const double pi = 3.14159265358979;
    for (int z = 0; z < 2; ++z)
        for (int k = 0; k < 5; ++k)
            m.addVertex(float(std::cos(2 * pi * k / 5)), float(std::sin(2 * pi * k / 5)), float(z) - 0.5f);
    m.addPolyFace({4, 3, 2, 1, 0}, true);
    m.addPolyFace({5, 6, 7, 8, 9}, true);
    for (unsigned k = 0; k < 5; ++k)
        m.addPolyFace({k, (k + 1) % 5, (k + 1) % 5 + 5, k + 5}, true);
    m.addVertex(9, 9, 9);
    m.addTriFace(0, 10, 1, true);
    m.checkMeshState();
    m.deleteFace(m.fn() - 1);
    addBox(box, P3(-2, -2, 0), P3(4, 4, 2));
    const double pentagon = 2.5 * std::sin(2 * pi / 5);
    ASSERT_TRUE(Velkar().and_(prism, box, out));
    EXPECT_NEAR(enclosedVolume(out.getEditMesh()), pentagon * 0.5, 1e-5);
}

TEST(VelkarBooleans, anOpenInputFailsWithALineAndLeavesOutAlone)
{
    editMeshNode open, box, out;
    addBox(open, P3(0, 0, 0), P3(1, 1, 1));
    open.getEditMesh().deleteFace(0);
    addBox(box, P3(0.5f, 0.5f, 0.5f), P3(1, 1, 1));
    out.getEditMesh().addVertex(7, 7, 7);
    testing::internal::CaptureStderr();
    const bool result = Velkar().and_(open, box, out);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(result);
    EXPECT_EQ(errors.rfind("CSG failed, exception: ", 0), 0u) << errors;
    EXPECT_NE(errors.find("not closed"), std::string::npos) << errors;
    EXPECT_EQ(out.getEditMesh().vn(), 1u);
    EXPECT_EQ(out.getEditMesh().fn(), 0u);
}

TEST(VelkarBooleans, aSelfIntersectingInputFails)
{
    editMeshNode twice, box, out;
    addBox(twice, P3(0, 0, 0), P3(1, 1, 1));
    addBox(twice, P3(0.5f, 0.5f, 0.5f), P3(1, 1, 1));
    addBox(box, P3(0.25f, 0.25f, 0.25f), P3(1, 1, 1));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Velkar().or_(twice, box, out));
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(errors.find("CSG failed, exception: the first operand intersects itself"), std::string::npos) << errors;
    EXPECT_EQ(out.getEditMesh().vn(), 0u);
}

// The operands are checked at the same time; the failure reported is the first operand's when both
// fail, the second's when only it does.
TEST(VelkarBooleans, theFailureReportedIsTheFirstFailingOperands)
{
    editMeshNode twice, open, box;
    addBox(twice, P3(0, 0, 0), P3(1, 1, 1));
    addBox(twice, P3(0.5f, 0.5f, 0.5f), P3(1, 1, 1));
    addBox(open, P3(0, 0, 0), P3(1, 1, 1));
    open.getEditMesh().deleteFace(0);
    addBox(box, P3(0.25f, 0.25f, 0.25f), P3(1, 1, 1));
    struct failureCase
    {
        const editMeshNode &a, &b;
        const char* error;
    };
    const failureCase cases[] = {
        {twice, open, "CSG failed, exception: the first operand intersects itself"},
        {open, twice, "CSG failed, exception: the first operand is not closed"},
        {box, twice, "CSG failed, exception: the second operand intersects itself"},
        {box, open, "CSG failed, exception: the second operand is not closed"},
    };
    for (const failureCase& c : cases)
    {
        editMeshNode out;
        testing::internal::CaptureStderr();
        EXPECT_FALSE(Velkar().and_(c.a, c.b, out)) << c.error;
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_NE(errors.find(c.error), std::string::npos) << errors;
        EXPECT_EQ(out.getEditMesh().fn(), 0u) << c.error;
    }
}

TEST(VelkarBooleans, eightIntersectionsAtOnceOnSharedInputsAgree)
{
    editMeshNode a, b;
    addShape(a, sphereShape(1.0f, 2));
    addShape(b, sphereShape(1.0f, 2), P3(0.7f, 0.1f, 0.05f));
    editMeshNode serial;
    ASSERT_TRUE(Velkar().and_(a, b, serial));
    const double expected = enclosedVolume(serial.getEditMesh());
    ASSERT_GT(expected, 0.1);
    std::vector<editMeshNode> outs(8);
    std::vector<char> results(8, 0);
    std::vector<std::thread> jobs;
    for (std::size_t i = 0; i < outs.size(); ++i)
        jobs.emplace_back([&, i] { results[i] = Velkar().and_(a, b, outs[i]); });
    for (std::thread& t : jobs)
        t.join();
    for (std::size_t i = 0; i < outs.size(); ++i)
    {
        EXPECT_TRUE(results[i]);
        EXPECT_EQ(outs[i].getEditMesh().fn(), serial.getEditMesh().fn());
        EXPECT_DOUBLE_EQ(enclosedVolume(outs[i].getEditMesh()), expected);
    }
}

} // namespace
