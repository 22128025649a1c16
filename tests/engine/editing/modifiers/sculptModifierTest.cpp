#include "tests/engine/editing/modifiers/sculptFixture.h"

#include <cmath>
#include <cstdint>

using namespace roveze_test;
using RIR::MESH::editMesh;

TEST(sculptModifier, defaults)
{
    sculptModifier brush;
    EXPECT_FLOAT_EQ(brush.brushRadius.cV(), 0.15f);
    EXPECT_FLOAT_EQ(brush.brushStep.cV(), 0.005f);
    EXPECT_FLOAT_EQ(brush.smoothFactor.cV(), 1.0f);
    EXPECT_TRUE(brush.useFalloff.cV());
    EXPECT_EQ(brush.directionMode.cV(), 1ul);
    EXPECT_FLOAT_EQ(brush.minOffset.cV(), 0.0f);
    EXPECT_FLOAT_EQ(brush.maxOffset.cV(), 0.05f);
    EXPECT_EQ(brush.brushColor.cV(), RIR::CORE::color(160, 160, 255, 255));
    EXPECT_EQ(brush.arrowColor.cV(), RIR::CORE::color(255, 0, 0, 255));
    EXPECT_EQ(brush.getArrow().headColor.cV(), RIR::CORE::color(255, 0, 0, 255));
    EXPECT_TRUE(brush.recordUndo.cV());
    // The sphere exists for radius 0.15 in the brush colour.
    const editMeshNode& sphere = brush.getBrushNode();
    ASSERT_GT(sphere.vn(), 0u);
    float largest = 0.0f;
    for (unsigned v = 0; v < sphere.vn(); ++v)
        largest = std::max(largest, sphere.vPos(v).length());
    EXPECT_NEAR(largest, 0.15f, 1e-5f);
    EXPECT_EQ(sphere.vCol(0u), RIR::CORE::color(160, 160, 255, 255));
    brush.brushRadius = 0.5f;
    largest = 0.0f;
    for (unsigned v = 0; v < sphere.vn(); ++v)
        largest = std::max(largest, sphere.vPos(v).length());
    EXPECT_NEAR(largest, 0.5f, 1e-5f);
}

TEST(sculptModifier, smoothStepFalloff)
{
    const float R = 2.0f, k = 0.5f;
    const struct
    {
        float d, expected;
    } cases[] = {{0.0f, 1.0f}, {1.0f, 0.5f}, {2.0f, 0.0f}, {3.0f, 0.0f}, {-1.0f, 1.0f}, {0.5f, 0.84375f}};
    for (const auto& c : cases)
    {
        EXPECT_FLOAT_EQ(testedBrush::smoothStep(R, k, c.d), c.expected) << c.d;
        EXPECT_FLOAT_EQ(testedBrush::smoothStepOpt(R, k, R - c.d), c.expected) << c.d;
    }
}

TEST_F(sculptTest, aStepPushesAlongTheAreaNormalWithFalloff)
{
    brush.brushRadius = 0.5f;
    brush.brushStep = 0.1f;
    const std::vector<P3> before = positions(target);
    stroke();
    EXPECT_NEAR(brush.getOutParam().center.length(), 0.0f, 1e-6f);
    EXPECT_NEAR(brush.getOutParam().normal.z, 1.0f, 1e-6f);
    // The centre by the full step, a vertex at half the radius by half of it, a diagonal one by the
    // falloff at 0.25 * sqrt 2, one at the radius not.
    const float t = (0.5f - std::sqrt(0.125f)) * 2.0f;
    const struct
    {
        unsigned v;
        float dz;
    } moves[] = {{centre, 0.1f},
                 {right, 0.05f},
                 {right + 1, 0.0f},
                 {centre + 9, 0.05f},
                 {centre + 10, 0.1f * t * t * (3 - 2 * t)}};
    for (const auto& m : moves)
    {
        EXPECT_NEAR(target.vPos(m.v).z - before[m.v].z, m.dz, 1e-6f) << m.v;
        EXPECT_EQ(brush.getOutParam().touchedVertices[m.v], m.dz != 0.0f ? 1 : 0) << m.v;
    }
    // x and y stay.
    EXPECT_EQ(target.vPos(right).x, before[right].x);
}

TEST_F(sculptTest, withoutFalloffAndInvertedEveryTouchedVertexMovesByTheStep)
{
    brush.brushRadius = 0.5f;
    brush.brushStep = 0.1f;
    brush.useFalloff = false;
    brush.invertOperation = 1;
    const std::vector<P3> before = positions(target);
    stroke();
    unsigned touched = 0;
    for (unsigned v = 0; v < target.vn(); ++v)
    {
        const float dz = target.vPos(v).z - before[v].z;
        if (brush.getOutParam().touchedVertices[v])
        {
            ++touched;
            EXPECT_NEAR(dz, -0.1f, 1e-6f) << v;
        }
        else
            EXPECT_EQ(dz, 0.0f) << v;
    }
    EXPECT_EQ(touched, 9u) << "the centre and its eight neighbours, the farthest at 0.25 * sqrt 2";
    EXPECT_FLOAT_EQ(brush.getOutParam().sign, -1.0f);
}

TEST_F(sculptTest, directionModes)
{
    std::vector<P3> field(target.vn(), P3(1, 0, 0));
    descriptor.directions = {&field};
    brush.brushRadius = 0.1f;
    brush.brushStep = 0.1f;
    const struct
    {
        unsigned long mode;
        P3 move;
    } cases[] = {{0, P3(0, 0, 0.1f)}, {1, P3(0, 0, 0.1f)}, {2, P3(0, 0, 0)}, {3, P3(0.1f, 0, 0)}};
    for (const auto& c : cases)
    {
        editMeshNode grid;
        makeSculptGrid(grid);
        descriptor.targets = {&grid};
        brush.directionMode = c.mode;
        stroke();
        const P3 moved = grid.vPos(centre) - P3(0, 0, 0);
        EXPECT_NEAR(moved.x, c.move.x, 1e-6f) << c.mode;
        EXPECT_NEAR(moved.z, c.move.z, 1e-6f) << c.mode;
    }
}

TEST_F(sculptTest, clampToTheReference)
{
    editMeshNode reference;
    makeSculptGrid(reference);
    descriptor.references = {&reference};
    brush.clampToReference = true;
    brush.useFalloff = false;
    brush.brushRadius = 0.1f;
    const struct
    {
        float step;
        std::uint32_t invert;
        float z;
    } cases[] = {{0.07f, 0, 0.05f}, {0.03f, 0, 0.03f}, {0.03f, 1, 0.0f}};
    for (const auto& c : cases)
    {
        editMeshNode grid;
        makeSculptGrid(grid);
        descriptor.targets = {&grid};
        brush.brushStep = c.step;
        brush.invertOperation = c.invert;
        stroke();
        EXPECT_NEAR(grid.vPos(centre).z, c.z, 1e-6f) << c.step << " " << c.invert;
        EXPECT_EQ(grid.vPos(centre).x, 0.0f);
    }
}

TEST_F(sculptTest, nonPenetrativeSmoothingSnapsToTheReference)
{
    editMeshNode reference;
    makeSculptGrid(reference, 0.08f);
    descriptor.references = {&reference};
    brush.operation = sculptModifier::SCULPT_SMOOTH;
    brush.brushRadius = 0.25f;
    const struct
    {
        bool penetrative;
        float z;
    } cases[] = {{false, 0.08f}, {true, 0.05f}};
    for (const auto& c : cases)
    {
        editMeshNode grid;
        makeSculptGrid(grid);
        grid.vPos(centre).z = 0.1f;
        grid.computeNormals();
        grid.computeFABBTree(40);
        descriptor.targets = {&grid};
        brush.smoothPenetrative = c.penetrative;
        stroke();
        EXPECT_NEAR(grid.vPos(centre).z, c.z, 1e-6f) << c.penetrative;
        EXPECT_EQ(grid.vPos(right).z, 0.0f) << "only the centre is inside the radius";
    }
}

TEST_F(sculptTest, neighbourAverage)
{
    P3 average;
    testedBrush::vertexNeighbourAverage(target.getEditMesh(), centre, average);
    EXPECT_NEAR(average.length(), 0.0f, 1e-6f);
    testedBrush::vertexNeighbourAverage(target.getEditMesh(), 0, average);
    // Corner (-1, -1): edges to (-0.75, -1), (-1, -0.75) and the diagonal (-0.75, -0.75).
    EXPECT_NEAR(average.x, (3 * -1.0f - 0.75f - 1.0f - 0.75f) / 6.0f, 1e-6f);
}

TEST_F(sculptTest, aLockedVertexNeverMovesAndIsNeverRecorded)
{
    std::vector<std::uint32_t> locked((target.vn() + 31) / 32, 0);
    locked[centre / 32] |= 1u << (centre % 32);
    descriptor.lockedVertices = {&locked};
    brush.brushRadius = 0.5f;
    brush.brushStep = 0.1f;
    stroke();
    EXPECT_EQ(target.vPos(centre).z, 0.0f);
    EXPECT_GT(target.vPos(right).z, 0.0f);
    EXPECT_EQ(brush.getOutParam().touchedVertices[centre], 0);
    for (const auto* record : descriptor.stack.getUndoStack())
        for (const auto* entry :
             static_cast<const RIR::MESH::EDITING::MODIFIER::sculptUndoRedoRecord*>(record)->entries)
            for (const auto& saved : entry->vertices)
                EXPECT_NE(saved.index, centre);
}

TEST_F(sculptTest, theMirrorFollows)
{
    editMeshNode mirror;
    makeSculptGrid(mirror);
    descriptor.mirrors = {&mirror};
    brush.brushRadius = 0.5f;
    brush.brushStep = 0.1f;
    stroke();
    for (unsigned v = 0; v < target.vn(); ++v)
    {
        EXPECT_EQ(mirror.vPos(v), target.vPos(v)) << v;
        EXPECT_EQ(mirror.vNor(v), target.vNor(v)) << v;
    }
    for (unsigned f = 0; f < target.fn(); ++f)
        EXPECT_EQ(mirror.fNor(f), target.fNor(f)) << f;
    EXPECT_LT(target.vNor(right).z, 0.999f) << "the normals were renewed";
}

TEST_F(sculptTest, aStepLeavesNoScratchFlagAndAFreshFaceTree)
{
    brush.brushRadius = 0.5f;
    brush.brushStep = 0.1f;
    stroke();
    const editMesh& m = target.getEditMesh();
    for (unsigned v = 0; v < target.vn(); ++v)
        EXPECT_FALSE(m.getVertFlag(v, editMesh::VERT_SCRATCH | editMesh::VERT_MARK)) << v;
    for (unsigned f = 0; f < target.fn(); ++f)
        EXPECT_FALSE(m.getFaceFlag(f, editMesh::FACE_SCRATCH)) << f;
    // The next step of a stroke, and the next stroke, meet the raised centre.
    RIR::MATH::ray3<float> unused;
    brush.onMouseDragEnter(100, 100, unused);
    for (float z : {0.1f, 0.2f})
    {
        brush.onMouseDrag(100, 100, unused);
        EXPECT_NEAR(brush.getOutParam().center.z, z, 1e-5f);
        EXPECT_NEAR(target.vPos(centre).z, z + 0.1f, 1e-5f);
    }
    brush.onMouseDragLeave(100, 100, unused);
    stroke();
    EXPECT_NEAR(brush.getOutParam().center.z, 0.3f, 1e-5f);
    // Touched faces are exactly those with a touched corner.
    const auto& out = brush.getOutParam();
    for (unsigned f = 0; f < target.fn(); ++f)
    {
        bool around = false;
        for (unsigned k = 0; k < 3; ++k)
            around = around || out.touchedVertices[target.fV(f, k)] == 1;
        EXPECT_EQ(out.touchedFaces[f] == 1, around) << f;
    }
}

TEST_F(sculptTest, nothingWithoutDescriptorOrHit)
{
    const std::vector<P3> before = positions(target);
    brush.setSculptDescriptor(nullptr);
    stroke();
    EXPECT_EQ(brush.findMesh(100, 100), -1);
    brush.setSculptDescriptor(&descriptor);
    stroke({{2, 2}});
    EXPECT_EQ(positions(target), before);
    EXPECT_EQ(descriptor.stack.getUndoSize(), 0u);
    target.setVisible(false);
    EXPECT_EQ(brush.findMesh(100, 100), -1);
}

TEST_F(sculptTest, theNearestVisibleTargetIsPicked)
{
    editMeshNode nearer;
    makeSculptGrid(nearer, -1.0f);
    descriptor.targets = {&target, &nearer};
    for (auto* list : {&descriptor.references, &descriptor.mirrors})
        list->push_back(nullptr);
    descriptor.directions.push_back(nullptr);
    descriptor.lockedVertices.push_back(nullptr);
    P3 hit;
    EXPECT_EQ(brush.findMesh(100, 100, hit), 1);
    EXPECT_NEAR(hit.z, -1.0f, 1e-5f);
    nearer.setVisible(false);
    EXPECT_EQ(brush.findMesh(100, 100, hit), 0);
}

TEST_F(sculptTest, faceSelectionSelectsTheFacesAroundTheTouchedVertices)
{
    brush.operation = sculptModifier::SCULPT_SELECT_FACES;
    brush.brushRadius = 0.1f;
    stroke();
    EXPECT_EQ(target.getEditMesh().getSelFn(), 6u);
    for (unsigned f = 0; f < target.fn(); ++f)
        EXPECT_EQ(target.isFaceSelected(f), brush.getOutParam().touchedFaces[f] == 1) << f;
    EXPECT_EQ(target.vPos(centre).z, 0.0f);

    brush.operation = sculptModifier::SCULPT_SELECT_VERTICES;
    brush.invertOperation = 1;
    stroke();
    EXPECT_FALSE(target.isVertexSelected(centre));
    EXPECT_TRUE(target.isVertexSelected(right));
}
