#include "app/attachments/attachmentModifier.h"

#include "tests/app/attachments/attachmentFixtures.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

using namespace attachment_test;

namespace
{

struct placementFixture : ::testing::Test
{
    placementFixture()
    {
        blockTemplate(on.addTemplate("rect.am"), 3.0f, 1.0f, 2.0f);
        on.teeth.push_back(&tooth);
    }
    // A new item from rect.am placed on tooth 0 at the point.
    bool place(const point3& at, bool snap = true)
    {
        item.fileName = "rect.am";
        item.thickness.setValue(1.0f);
        return on.editor.placeNewItem(snap, &item, 0, 0, at);
    }
    editMeshNode tooth;
    attachmentDescriptor item;
    // Let go of the item before it goes.
    editorOnTeeth<attachmentModifier> on;
};

float angleDegrees(const point3& a, const point3& b)
{
    const float c = (a * b) / (a.length() * b.length());
    return std::acos(std::max(-1.0f, std::min(1.0f, c))) * 180.0f / float(M_PI);
}

float determinant3(const matrix4& m)
{
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

} // namespace

TEST_F(placementFixture, theItemsUpAxisTurnsOntoTheSurfaceNormal)
{
    struct row
    {
        const char* name;
        bool flipped;
        point3 normal;
    };
    const row rows[] = {
        {"normal +Y: no turn", false, point3(0, 1, 0)},
        {"normal -Y: a proper half turn", true, point3(0, -1, 0)},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.name);
        flatTooth(tooth, 10.0f, 10, r.flipped);
        item.reset();
        ASSERT_TRUE(place(point3(0.3f, 2.0f, -0.2f)));
        const point3 up = point3(0, 1, 0) * item.rotMatrix;
        EXPECT_LT(angleDegrees(up, r.normal), 1e-3f);
        EXPECT_NEAR(determinant3(item.rotMatrix), 1.0f, 1e-5f);
        EXPECT_NEAR(item.plane.normal.y, r.normal.y, 1e-6f);
        if (!r.flipped)
        {
            EXPECT_EQ(item.rotMatrix, matrix4());
        }
    }
}

TEST_F(placementFixture, onAFlatRegionTheItemSitsOnTheContactPointAndNothingMoves)
{
    flatTooth(tooth, 10.0f, 10);
    const editMeshNode& shape = *on.editor.library.find("rect.am");
    ASSERT_TRUE(place(point3(0.5f, 3.0f, 0.25f)));
    std::vector<float> distances;
    float offset = 1.0f;
    const unsigned k = on.editor.measureBaseDistances(
        &item, &tooth, item.plane.normal, item.placement.getCurrentMatrix() * item.rotMatrix * item.traMatrix, offset,
        distances);
    EXPECT_EQ(k, distances.size());
    for (float e : distances)
        EXPECT_NEAR(e, 0.0f, 1e-5f);
    EXPECT_NEAR(offset, 0.0f, 1e-5f);
    const point3 contact = item.traMatrix.getTranslateVector();
    EXPECT_NEAR(contact.x, 0.5f, 1e-5f);
    EXPECT_NEAR(contact.y, 0.0f, 1e-5f);
    EXPECT_NEAR(contact.z, 0.25f, 1e-5f);
    ASSERT_EQ(item.mesh->vn(), shape.vn());
    for (unsigned v = 0; v < shape.vn(); ++v)
    {
        const point3 a = item.mesh->getEditMesh().vPos(v), b = shape.getEditMesh().vPos(v);
        EXPECT_NEAR((a - b).length(), 0.0f, 1e-5f) << v;
    }
}

TEST_F(placementFixture, aBaseLineThatMissesTheToothKeepsTheLargestDistanceAndStays)
{
    // A tooth smaller than the block's base: the lines of the base's corners pass beside it.
    flatTooth(tooth, 0.5f, 2);
    ASSERT_TRUE(place(point3(0, 1, 0)));
    std::vector<float> distances;
    float offset = 0;
    const matrix4 m = item.placement.getCurrentMatrix() * item.rotMatrix * item.traMatrix;
    on.editor.measureBaseDistances(&item, &tooth, item.plane.normal, m, offset, distances);
    const editMeshNode& shape = *on.editor.library.find("rect.am");
    unsigned missed = 0;
    std::size_t j = 0;
    for (unsigned v = 0; v < shape.vn(); ++v)
    {
        if (!shape.getEditMesh().isVertSelected(v))
            continue;
        const point3 at = item.mesh->getEditMesh().vPos(v);
        const bool beside = std::fabs(at.x) > 0.5f || std::fabs(at.z) > 0.5f;
        if (beside)
        {
            ++missed;
            EXPECT_EQ(distances[j], FLT_MAX) << v;
            EXPECT_EQ(at.y, shape.getEditMesh().vPos(v).y) << v << " is not moved";
        }
        ++j;
    }
    EXPECT_GT(missed, 0u);
}

TEST_F(placementFixture, theDeepestBaseVertexTouchesAndTheConformedBaseLiesOnACurvedTooth)
{
    // The proof on a sphere of radius 5: +Y goes to the radial direction, every base vertex is on the
    // sphere's mesh (measured by point-to-triangle distance, not by the engine's queries).
    on.toothNormals.resize(1);
    sphereTooth(tooth, 5.0f, 300, 150, &on.toothNormals[0]);
    const point3 directions[] = {point3(0, 1, 0), point3(1, 1, 0.3f), point3(-0.4f, 0.2f, 1), point3(0.1f, -1, 0.2f)};
    for (point3 d : directions)
    {
        d.normalize();
        SCOPED_TRACE(testing::Message() << d.x << " " << d.y << " " << d.z);
        item.reset();
        ASSERT_TRUE(place(d * 6.0f));
        const point3 up = point3(0, 1, 0) * item.rotMatrix;
        EXPECT_LT(angleDegrees(up, item.traMatrix.getTranslateVector()), 1.0f);
        EXPECT_LT(angleDegrees(up, d), 6.0f) << "the contact point is near the click";
        const RIR::MESH::editMesh& mesh = item.mesh->getEditMesh();
        float deepest = 0;
        for (unsigned v = 0; v < mesh.vn(); ++v)
            if (mesh.isVertSelected(v))
            {
                const float off = distanceToMesh(placedVertex(item, v), tooth);
                deepest = std::max(deepest, off);
            }
        EXPECT_LT(deepest, 1e-4f);
    }
}

TEST_F(placementFixture, aSidewaysDragResnapsKeepingTheTurnAboutTheNormalAndTheScale)
{
    on.toothNormals.resize(1);
    sphereTooth(tooth, 5.0f, 300, 150, &on.toothNormals[0]);
    ASSERT_TRUE(place(point3(0, 6, 0)));
    const point3 before = item.traMatrix.getTranslateVector();
    // The gizmo turned 30 degrees about the item's Y, scaled twice along X, then dragged sideways.
    item.placement.rotateAboutYLocalAxis(30.0f, true);
    item.placement.scaleWrtXLocalAxis(2.0f);
    const matrix4 turnedAndScaled = item.placement.getCurrentMatrix();
    item.placement.rigidTranslate(point3(1.5f, 0, 0));
    // The new contact point is on the sphere near the origin of the dragged frame (the face tree's
    // closest point looks in the leaf that holds the point first).
    const point3 dragged = point3(0, 0, 0) * (item.placement.getCurrentMatrix() * item.rotMatrix * item.traMatrix);
    ASSERT_GT(std::fabs(dragged.x), 1.0f);
    on.editor.selectItem(&item);
    on.editor.onManipulatorMoved();
    const point3 contact = item.traMatrix.getTranslateVector();
    EXPECT_LT((contact - dragged).length(), (before - dragged).length() / 2);
    EXPECT_LT(angleDegrees(contact, dragged), 3.0f);
    EXPECT_NEAR(contact.length(), 5.0f, 0.05f);
    EXPECT_LT(angleDegrees(point3(0, 1, 0) * item.rotMatrix, contact), 1.0f);
    const matrix4 kept = item.placement.getCurrentMatrix();
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(kept[i][j], turnedAndScaled[i][j], 1e-4f) << i << j;
    EXPECT_EQ(kept.getTranslateVector(), point3(0, 0, 0));
}

TEST_F(placementFixture, placingWithoutSnapKeepsTheNormalAndTheTurn)
{
    sphereTooth(tooth, 5.0f, 96, 48);
    ASSERT_TRUE(place(point3(0, 6, 0)));
    const point3 n = item.plane.normal;
    const matrix4 turn = item.rotMatrix;
    // As a changed X box places it: at its own origin, no snap.
    item.placement.scaleWrtXLocalAxis(2.0f);
    const point3 at = point3(0, 0, 0) * (item.placement.getCurrentMatrix() * item.rotMatrix * item.traMatrix);
    ASSERT_TRUE(on.editor.placeItem(false, &item, &tooth, nullptr, at));
    EXPECT_EQ(item.plane.normal, n);
    EXPECT_EQ(item.rotMatrix, turn);
}

TEST_F(placementFixture, aNewAttachmentWithoutALibraryEntryIsNotPlaced)
{
    flatTooth(tooth, 10.0f, 4);
    // No library list, so no entry is selected: the item gets no file and no mesh.
    EXPECT_FALSE(on.editor.placeNewItem(true, &item, 0, 0, point3(0, 1, 0)));
    EXPECT_TRUE(item.fileName.empty());
    EXPECT_TRUE(!item.mesh || item.mesh->fn() == 0);
    EXPECT_EQ(item.traMatrix, matrix4());
}

TEST_F(placementFixture, anUnchangedDragDoesNotReplaceAndAForcedUpdateDoes)
{
    flatTooth(tooth, 10.0f, 10);
    ASSERT_TRUE(place(point3(1, 1, 1)));
    on.editor.selectItem(&item);
    on.editor.lastMatrix = item.placement.getCurrentMatrix();
    // A mark where placement would write: only a re-placement takes it away.
    const matrix4 mark = matrix4().setTranslate(7, 7, 7);
    item.traMatrix = mark;
    on.editor.onManipulatorMoved();
    EXPECT_EQ(item.traMatrix, mark) << "the matrix did not change";
    on.editor.forceManipulatorUpdate(&item);
    EXPECT_NE(item.traMatrix, mark);
    EXPECT_NEAR(item.traMatrix.getTranslateVector().y, 0.0f, 1e-5f);
}

TEST(bracketProjection, eachBaseVertexGoesAlongTheDirectionOntoTheTooth)
{
    editMeshNode tooth;
    flatTooth(tooth, 10.0f, 4);
    struct row
    {
        const char* name;
        float lift;    // the bracket's base above the tooth, in its own coordinates
        float placedY; // the placement's move along y
        float baseY;   // where the base vertices end, in the bracket's coordinates
    };
    const row rows[] = {
        {"above the tooth", 2.0f, 0.0f, 0.0f},
        {"below the tooth: moved back up", -2.0f, 0.0f, 0.0f},
        {"placed above it", 0.0f, 2.0f, -2.0f},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.name);
        editMeshNode bracket;
        blockTemplate(bracket, 3.0f, 1.0f, 2.0f);
        RIR::MESH::editMesh& mesh = bracket.getEditMesh();
        unsigned base = 0;
        for (unsigned v = 0; v < mesh.vn(); ++v)
        {
            mesh.vPos(v).y += r.lift;
            base += mesh.isVertSelected(v);
        }
        EXPECT_EQ(bracketModifier::projectSelectedVertices(
                      &bracket, &tooth, matrix4().setTranslate(0, r.placedY, 0), point3(0, -1, 0)),
                  base);
        for (unsigned v = 0; v < mesh.vn(); ++v)
        {
            if (mesh.isVertSelected(v))
            {
                EXPECT_NEAR(mesh.vPos(v).y, r.baseY, 1e-5f) << v;
            }
        }
    }
    editMeshNode empty;
    EXPECT_EQ(bracketModifier::projectSelectedVertices(&empty, &tooth, matrix4(), point3(0, -1, 0)), 0u);
}

// A bracket's base projected onto its tooth, then the tooth's mesh replaced by a grown one: projecting again
// puts every base vertex on the new surface, the ray turned with the bracket's placement.
TEST(bracketProjection, aReplacedToothTakesTheBaseOntoItsNewSurface)
{
    editMeshNode tooth;
    sphereTooth(tooth, 5.0f, 120, 60);
    editMeshNode bracket;
    blockTemplate(bracket, 3.0f, 1.0f, 2.0f);
    RIR::MESH::editMesh& mesh = bracket.getEditMesh();
    unsigned base = 0;
    for (unsigned v = 0; v < mesh.vn(); ++v)
    {
        mesh.vPos(v).y += 2.0f;
        base += mesh.isVertSelected(v);
    }
    const matrix4 placement =
        matrix4().setRotateDeg(15.0f, 0.0f, 0.0f, 1.0f) * matrix4().setTranslate(0.3f, 4.0f, 0.0f);
    for (float radius : {5.0f, 5.6f})
    {
        SCOPED_TRACE(radius);
        sphereTooth(tooth, radius, 120, 60);
        EXPECT_EQ(bracketModifier::projectSelectedVertices(&bracket, &tooth, placement, point3(0, -1, 0)),
                  base);
        float farthest = 0.0f;
        for (unsigned v = 0; v < mesh.vn(); ++v)
            if (mesh.isVertSelected(v))
                farthest = std::max(farthest, distanceToMesh(mesh.vPos(v) * placement, tooth));
        EXPECT_LT(farthest, 1e-4f);
    }
}
