#include "app/segmentation/toothRoots.h"

#include "app/attachments/iprDescriptor.h"
#include "tests/app/segmentation/segmentationJobFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <list>
#include <memory>

namespace
{

using namespace segmentation_test;
using RIR::MATH::matrix4;

// A crown as a cut leaves it: the faces of a sheet's bump within 1.2 of its centre, stood up as an
// upper arch's crown (pointing down, its open border up).
std::unique_ptr<editMeshNode> crown()
{
    roveze_test::bumpyArch sheet{16, 16, 0.25f, {point3<float>(2, 2, 0)}};
    const RIR::MESH::editMesh& m = sheet.node.getEditMesh();
    std::vector<unsigned> faces;
    for (unsigned f = 0; f < m.fn(); ++f)
        if (roveze_test::planeDistance(roveze_test::faceCentre(m, f), sheet.centres[0]) < 1.2f)
            faces.push_back(f);
    std::unique_ptr<editMeshNode> tooth(new editMeshNode);
    tooth->getEditMesh().subset(m, faces);
    tooth->getEditMesh().computeEdges(false);
    tooth->getEditMesh().computeVE(true);
    standUp(*tooth);
    return tooth;
}

RIR::MATH::axisAlignedBox3<float> boxOf(const editMeshNode& node)
{
    editMeshNode copy;
    copy.clone(&node);
    return copy.computedBoundingBoxRef(true);
}

// How far the rooted model reaches beyond the crown's centre along direction.
float reach(const editMeshNode& tooth, const editMeshNode& rooted, const point3<float>& direction)
{
    const point3<float> centre = boxOf(tooth).getCenter();
    float farthest = 0;
    for (unsigned v = 0; v < rooted.vn(); ++v)
        farthest = std::max(farthest, (rooted.vPos(v) - centre) * direction);
    return farthest;
}

matrix4<float> turn(float degrees, float x, float y, float z)
{
    matrix4<float> m = matrix4<float>::IDENTITY();
    m.setRotateDeg(degrees, x, y, z);
    return m;
}

// The root grows from the crown's open border along the up vector turned by the frame's rotation (its
// translation plays no part), for the given length; a tooth without faces gets an empty root.
TEST(toothRoots, aRootGrowsAlongTheTurnedUpVectorByItsLength)
{
    struct row
    {
        const char* what;
        matrix4<float> frame;
        float length;
    };
    matrix4<float> moved = turn(30, 0, 1, 0);
    moved.setTranslate(5, 7, 9);
    const row rows[] = {
        {"identity, 4", matrix4<float>::IDENTITY(), 4.0f},
        {"identity, 8", matrix4<float>::IDENTITY(), 8.0f},
        {"turned about the long axis and moved", moved, 6.0f},
        {"tilted by 20 degrees", turn(20, 0, 0, 1), 6.0f},
    };
    case_test::testApplication app;
    const std::unique_ptr<editMeshNode> tooth = crown();
    const point3<float> up(0, 1, 0);
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.what);
        editMeshNode rooted;
        buildToothRoot(app, *tooth, up, r.frame, r.length, rooted);
        ASSERT_GT(rooted.fn(), tooth->fn());
        matrix4<float> rotation = r.frame;
        rotation.setTranslate(0, 0, 0);
        point3<float> axis = up * rotation;
        axis.normalize();
        EXPECT_NEAR(reach(*tooth, rooted, axis), r.length, 1.2f);
        EXPECT_EQ(rooted.vCol(0), app.settings->FaceMaterialTooth.frontAmbient.cV());
    }
    editMeshNode empty, rooted;
    rooted.clone(tooth.get());
    buildToothRoot(app, empty, up, matrix4<float>::IDENTITY(), 5.0f, rooted);
    EXPECT_EQ(rooted.fn(), 0u);
}

// Every listed position with a tooth is rooted with its slot's matrix and length; the others are
// emptied. The lower arch's roots grow down.
TEST(toothRoots, buildToothRootsRootsEveryListedTooth)
{
    case_test::testApplication app;
    const std::unique_ptr<editMeshNode> tooth = crown();
    for (unsigned arch : {0u, 1u})
    {
        SCOPED_TRACE(arch);
        toothSegmentationDescriptor d;
        d.toothIds = {3, 12};
        d.teeth.getModel(0)->clone(tooth.get());
        d.teeth.getModel(1)->clone(tooth.get());
        // A model beyond the list is not a tooth.
        d.teeth.getModel(2)->clone(tooth.get());
        d.rootedTeeth.getModel(2)->clone(tooth.get());
        d.roots[3].length.setValue(4.0f);
        d.roots[12].length.setValue(8.0f);
        buildToothRoots(app, d, arch);
        const point3<float> up(0, arch == 0 ? 1.0f : -1.0f, 0);
        for (unsigned k = 0; k < 2; ++k)
        {
            editMeshNode& rooted = *d.rootedTeeth.getModel(k);
            ASSERT_GT(rooted.fn(), tooth->fn()) << k;
            EXPECT_NEAR(reach(*tooth, rooted, up), d.roots[unsigned(d.toothIds[k])].length.cV(), 1.2f) << k;
        }
        EXPECT_EQ(d.rootedTeeth.getModel(2)->fn(), 0u);
    }
}

// The pair's value goes into its record whichever way round it is stored; the two reduced teeth are
// kept at their positions with their own roots; a slot outside the list changes nothing.
TEST(toothRoots, storeToothPairValueKeepsOneRecordPerPair)
{
    struct row
    {
        const char* what;
        std::list<iprRecord> before;
        unsigned slotA, slotB;
        std::list<iprRecord> after;
        bool stored;
    };
    const std::list<iprRecord> reversed{{9, 4, 0.1f}};
    const row rows[] = {
        {"a pair stored the other way round", reversed, 4, 9, {{9, 4, 0.3f}}, true},
        {"a pair stored this way round", {{4, 9, 0.1f}}, 4, 9, {{4, 9, 0.3f}}, true},
        {"a new pair", reversed, 4, 5, {{9, 4, 0.1f}, {4, 5, 0.3f}}, true},
        {"a slot outside the list", reversed, 4, 6, reversed, false},
    };
    case_test::testApplication app;
    const std::unique_ptr<editMeshNode> tooth = crown();
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.what);
        toothSegmentationDescriptor d;
        d.toothIds = {5, 4, 9};
        d.roots[r.slotA].length.setValue(3.0f);
        d.roots[r.slotB].length.setValue(7.0f);
        d.localOrigoMatrices[r.slotB] = turn(20, 0, 0, 1);
        iprDescriptor reductions;
        reductions.records = r.before;
        storeToothPairValue(app, d, reductions, point3<float>(0, 1, 0), r.slotA, *tooth, r.slotB, *tooth,
                            0.3f);
        EXPECT_EQ(reductions.records, r.after);
        const unsigned a = 1, b = r.slotB == 9 ? 2 : 0;
        EXPECT_EQ(reductions.teeth.getModel(a)->fn(), r.stored ? tooth->fn() : 0u);
        if (!r.stored)
            continue;
        EXPECT_EQ(reductions.teeth.getModel(b)->fn(), tooth->fn());
        EXPECT_NEAR(reach(*tooth, *reductions.rootedTeeth.getModel(a), point3<float>(0, 1, 0)), 3.0f, 1.2f);
        point3<float> tilted = point3<float>(0, 1, 0) * d.localOrigoMatrices[r.slotB];
        tilted.normalize();
        EXPECT_NEAR(reach(*tooth, *reductions.rootedTeeth.getModel(b), tilted), 7.0f, 1.2f);
    }
}

} // namespace
