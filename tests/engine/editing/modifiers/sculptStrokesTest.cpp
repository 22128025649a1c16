#include "tests/engine/editing/modifiers/sculptFixture.h"

#include <cstring>

using namespace roveze_test;
using RIR::MESH::EDITING::MODIFIER::sculptUndoRedoRecord;

namespace
{

bool sameBytes(const std::vector<P3>& a, const std::vector<P3>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(P3)) == 0;
}

const sculptUndoRedoRecord& recordAt(const sculptDescriptor& d, std::size_t i)
{
    return *static_cast<const sculptUndoRedoRecord*>(d.stack.getUndoStack()[i]);
}

struct counter
{
    unsigned calls = 0;
    void onApplied() { ++calls; }
};

} // namespace

TEST_F(sculptTest, theFirstStrokePushesTwoRecordsAndTheNextMergesIntoTheNewest)
{
    brush.brushRadius = 0.3f;
    brush.brushStep = 0.1f;
    const std::vector<P3> original = positions(target);
    stroke();
    ASSERT_EQ(descriptor.stack.getUndoSize(), 2u);
    const std::vector<P3> first = positions(target);
    const auto& before = recordAt(descriptor, 0).entries.at(0)->vertices;
    const auto& after = recordAt(descriptor, 1).entries.at(0)->vertices;
    ASSERT_EQ(before.size(), 5u);
    ASSERT_EQ(after.size(), 5u);
    for (std::size_t i = 0; i < before.size(); ++i)
    {
        EXPECT_EQ(before[i].position, original[before[i].index]);
        EXPECT_EQ(after[i].position, first[after[i].index]);
        EXPECT_TRUE(i == 0 || before[i - 1].index < before[i].index);
    }

    stroke({pixelOf(P3(0.5f, 0, 0))});
    ASSERT_EQ(descriptor.stack.getUndoSize(), 3u);
    // The record below the newest grew by the second stroke's vertices with their positions from
    // before it; where both strokes met a vertex it keeps the first stroke's result.
    const auto& merged = recordAt(descriptor, 1).entries.at(0)->vertices;
    EXPECT_GT(merged.size(), 5u);
    for (const auto& s : merged)
        EXPECT_EQ(s.position, first[s.index]) << s.index;
    const auto& faces = recordAt(descriptor, 1).entries.at(0)->faces;
    for (std::size_t i = 1; i < faces.size(); ++i)
        EXPECT_LT(faces[i - 1], faces[i]);
}

TEST_F(sculptTest, twoUndosRestoreTheOriginalPositionsBitForBitAndRedoTheSculptedOnes)
{
    brush.brushRadius = 0.4f;
    brush.brushStep = 0.1f;
    counter applied;
    brush.undoRedoDelegate = RIR::SYSTEM::makeSharedDelegate<&counter::onApplied>(&applied);
    const std::vector<P3> original = positions(target);
    stroke({{100, 100}, pixelOf(P3(0.2f, 0, 0))});
    const std::vector<P3> first = positions(target);
    stroke({pixelOf(P3(0.3f, 0.1f, 0)), pixelOf(P3(0.6f, 0.2f, 0))});
    const std::vector<P3> second = positions(target);
    ASSERT_FALSE(sameBytes(first, second));

    ASSERT_TRUE(descriptor.stack.undo());
    EXPECT_TRUE(sameBytes(positions(target), first));
    ASSERT_TRUE(descriptor.stack.undo());
    EXPECT_TRUE(sameBytes(positions(target), original));
    EXPECT_FALSE(descriptor.stack.undo());
    EXPECT_EQ(applied.calls, 2u) << "once per entry of each applied record";

    ASSERT_TRUE(descriptor.stack.redo());
    EXPECT_TRUE(sameBytes(positions(target), first));
    ASSERT_TRUE(descriptor.stack.redo());
    EXPECT_TRUE(sameBytes(positions(target), second));
    // The face tree follows the restored surface: the pick meets it where a test of every face does.
    P3 hit, exact, origin, direction;
    unsigned face = 0;
    ASSERT_EQ(brush.findMesh(100, 100, hit), 0);
    ASSERT_TRUE(target.pickRay(100, 100, origin, direction));
    // The plain test counts front faces only (normals +z): the same line, from the far side.
    ASSERT_TRUE(target.getEditMesh().intersect(RIR::MATH::ray3<float>(origin + direction * 10.0f, -direction),
                                               exact, face));
    EXPECT_NEAR((hit - exact).length(), 0.0f, 1e-6f);
    EXPECT_GT(hit.z, 0.1f);
    EXPECT_EQ(brush.getOutParam().targetNode, &target);
}

TEST_F(sculptTest, withoutRecordingNoRecordIsMade)
{
    brush.recordUndo = false;
    brush.brushRadius = 0.3f;
    stroke();
    EXPECT_GT(target.vPos(centre).z, 0.0f);
    EXPECT_EQ(descriptor.stack.getUndoSize(), 0u);
}

TEST_F(sculptTest, aFaceSelectionStrokeIsUndoneAndRedone)
{
    editMeshNode mirror;
    makeSculptGrid(mirror);
    descriptor.mirrors = {&mirror};
    brush.operation = sculptModifier::SCULPT_SELECT_FACES;
    brush.brushRadius = 0.1f;
    const std::vector<P3> original = positions(target);
    stroke();
    stroke({pixelOf(P3(0.25f, 0, 0))});
    ASSERT_EQ(target.getEditMesh().getSelFn(), 10u) << "six around each vertex, two shared";
    auto selected = [](const editMeshNode& n)
    {
        std::vector<bool> s;
        for (unsigned f = 0; f < n.fn(); ++f)
            s.push_back(n.isFaceSelected(f));
        return s;
    };
    const std::vector<bool> afterBoth = selected(target);

    ASSERT_TRUE(descriptor.stack.undo());
    EXPECT_EQ(target.getEditMesh().getSelFn(), 6u);
    ASSERT_TRUE(descriptor.stack.undo());
    EXPECT_EQ(target.getEditMesh().getSelFn(), 0u);
    EXPECT_EQ(mirror.getEditMesh().getSelFn(), 0u);
    EXPECT_EQ(target.getEditMesh().getSelVn(), 0u);
    ASSERT_TRUE(descriptor.stack.redo());
    ASSERT_TRUE(descriptor.stack.redo());
    EXPECT_EQ(selected(target), afterBoth);
    EXPECT_EQ(selected(mirror), afterBoth);
    EXPECT_TRUE(sameBytes(positions(target), original));
}

TEST_F(sculptTest, aVertexSelectionStrokeIsUndoneAndRedoneWithoutMovingAVertex)
{
    brush.operation = sculptModifier::SCULPT_SELECT_VERTICES;
    brush.brushRadius = 0.3f;
    const std::vector<P3> original = positions(target);
    stroke();
    stroke({pixelOf(P3(0.5f, 0, 0))});
    const unsigned selected = target.getEditMesh().getSelVn();
    ASSERT_EQ(selected, 9u) << "five around each centre, (0.25, 0) shared";
    ASSERT_TRUE(descriptor.stack.undo());
    ASSERT_TRUE(descriptor.stack.undo());
    EXPECT_EQ(target.getEditMesh().getSelVn(), 0u);
    EXPECT_TRUE(sameBytes(positions(target), original));
    ASSERT_TRUE(descriptor.stack.redo());
    ASSERT_TRUE(descriptor.stack.redo());
    EXPECT_EQ(target.getEditMesh().getSelVn(), selected);
    EXPECT_TRUE(target.isVertexSelected(centre));
    EXPECT_TRUE(sameBytes(positions(target), original));
}
