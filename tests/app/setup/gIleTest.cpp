#include "app/setup/gIle.h"

#include "app/setup/setupDescriptor.h"
#include "common/frame/programFolder.h"
#include "tests/support/meshFixtures.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

using RIR::CORE::color;
using RIR::MATH::point3;
using RIR::MESH::EDITING::editMeshNode;
using RIR::THIRD_PARTY::ILE::ileEngine;
using RIR::THIRD_PARTY::ILE::myLaplacianSurface;
using RIR::THIRD_PARTY::ILE::vertexList;

namespace
{

using matrix4 = gIle::matrix4;

// Along x on two rows, y 0 and 1: the probes 14.99 and 15 from the origin lie on the first row.
const float GUM_X[] = {0.0f, 3.0f, 6.0f, 9.0f, 12.0f, 14.99f, 15.0f, 18.0f, 21.0f};
const unsigned GUM_COLUMNS = sizeof(GUM_X) / sizeof(GUM_X[0]);

unsigned gumVertexAt(float x)
{
    return unsigned(std::find(std::begin(GUM_X), std::end(GUM_X), x) - std::begin(GUM_X));
}

void gumStrip(editMeshNode& gum)
{
    for (float y : {0.0f, 1.0f})
        for (float x : GUM_X)
            gum.addVertex(x, y, 0.0f);
    for (unsigned i = 0; i + 1 < GUM_COLUMNS; ++i)
    {
        gum.addTriFace(i, i + 1, GUM_COLUMNS + i + 1);
        gum.addTriFace(i, GUM_COLUMNS + i + 1, GUM_COLUMNS + i);
    }
}

// A segmented tooth: its slot, its crown a box centred on (crownX, 0, 0), and whether its cut outline
// is its one point beside the gum at (crownX + 0.1, 0.1, 0).
struct tooth
{
    int slot;
    float crownX;
    bool outlined;
};

// Teeth at positions 0, 1, ... with their plugs and drawn outlines; a tooth without an outline of its own
// puts its cut outline on a slot no tooth has (from 10 on), so the segmentation is complete all the
// same. The gum a strip along x.
struct gumArch
{
    setupDescriptor setup;
    editMeshNode work;
    gIle editor;

    explicit gumArch(const std::vector<tooth>& teeth)
    {
        toothSegmentationDescriptor& segmentation = setup.segmentation;
        int spareSlot = 10;
        for (unsigned p = 0; p < teeth.size(); ++p)
        {
            const tooth& t = teeth[p];
            const point3<float> beside(t.crownX + 0.1f, 0.1f, 0.0f);
            segmentation.toothIds.push_back(t.slot);
            roveze_test::box(*segmentation.teeth.getModel(p), t.crownX);
            roveze_test::box(*segmentation.plugs.getModel(p), t.crownX);
            roveze_test::box(*segmentation.rootedTeeth.getModel(p), t.crownX);
            segmentation.userPolylines[t.slot].controlPoints.emplace_back(beside, 0, 0u);
            segmentation.cutPolylines[t.outlined ? t.slot : spareSlot++].controlPoints.emplace_back(beside, 0, 0u);
        }
        gumStrip(*segmentation.gingiva.getModel(0));
        EXPECT_TRUE(segmentation.isComputed());
        editor.gingivaMesh = &work;
    }
    ~gumArch() { editor.reset(); }

    bool isFixed(unsigned v) const
    {
        const vertexList& fixed = editor.surface->fixedVertices;
        return std::find(fixed.begin(), fixed.end(), v) != fixed.end();
    }
};

bool isRed(const editMeshNode& mesh, unsigned v)
{
    return std::memcmp(&mesh.vCol(v), &gIle::FIXED_COLOUR, sizeof(color)) == 0;
}

matrix4 lifted(float dz)
{
    matrix4 m = matrix4::IDENTITY();
    m.setTranslate(0.0f, 0.0f, dz);
    return m;
}

// An engine that counts its updates.
class recordingEngine : public ileEngine
{
public:
    explicit recordingEngine(std::vector<int>& updates) : updates(updates) {}
    void initialise() override {}
    bool setMesh(RIR::MESH::meshInterface*) override { return true; }
    bool run(const vertexList&, const vertexList&) override { return true; }
    int update(int mode) override
    {
        updates.push_back(mode);
        return 0;
    }

private:
    std::vector<int>& updates;
};

} // namespace

TEST(gIleWorker, aGumVertexAtTheRadiusIsFixedAndRedOneJustInsideFollowsTheBoundOutlineVertex)
{
    gumArch arch({{1, 0.0f, true}});
    ASSERT_TRUE(arch.editor.run(&arch.setup));
    ASSERT_NE(arch.editor.surface, nullptr);
    EXPECT_EQ(arch.work.vn(), 2 * GUM_COLUMNS);
    struct probe
    {
        float x;
        bool fixed;
    };
    const probe probes[] = {{15.0f, true}, {14.99f, false}, {21.0f, true}, {3.0f, false}};
    for (const probe& p : probes)
    {
        SCOPED_TRACE(p.x);
        EXPECT_EQ(arch.isFixed(gumVertexAt(p.x)), p.fixed);
        EXPECT_EQ(isRed(arch.work, gumVertexAt(p.x)), p.fixed);
    }
    ASSERT_EQ(arch.editor.bindings[0].size(), 1u);
    EXPECT_EQ(arch.editor.bindings[0][0].vertex, 0u);
    EXPECT_EQ(arch.editor.surface->handleVertices, vertexList{0});

    const point3<float> fixedBefore = arch.work.vPos(gumVertexAt(15.0f));
    arch.editor.setToothMatrix(0, lifted(1.0f), false);
    arch.editor.applyChanges(true);
    EXPECT_FLOAT_EQ(arch.work.vPos(0).z, 1.0f);
    EXPECT_GT(arch.work.vPos(gumVertexAt(3.0f)).z, 0.1f);
    EXPECT_LT(arch.work.vPos(gumVertexAt(3.0f)).z, 1.0f);
    EXPECT_EQ(std::memcmp(&arch.work.vPos(gumVertexAt(15.0f)), &fixedBefore, sizeof(fixedBefore)), 0);
    EXPECT_FALSE(arch.editor.isDirty());
}

// A crown whose open foot meets the gum at vertices no outline point is near: every gum vertex of the
// seam follows the tooth bit for bit as the crown's own vertex does, so the stage model stays closed.
TEST(gIleWorker, everyGumVertexWhereTheCrownsOpenFootMeetsItFollowsTheToothExactly)
{
    gumArch arch({{1, 0.0f, true}});
    editMeshNode& crown = *arch.setup.segmentation.teeth.getModel(0);
    crown.clear();
    // One face on the gum's first cell, its corners a hair off the gum's vertices there, as a cut leaves them.
    const point3<float> corners[] = {{3.0f, 0.0f, 0.0004f}, {6.0f, 0.0f, 0.0f}, {3.0f, 1.0f, 0.0f}};
    for (const point3<float>& c : corners)
        crown.addVertex(c.x, c.y, c.z);
    crown.addTriFace(0, 1, 2);
    ASSERT_TRUE(arch.editor.run(&arch.setup));
    const unsigned seam[] = {gumVertexAt(3.0f), gumVertexAt(6.0f), GUM_COLUMNS + gumVertexAt(3.0f)};
    EXPECT_EQ(arch.editor.bindings[0].size(), 4u) << "the outline's vertex and the three of the seam";
    for (unsigned v : seam)
        EXPECT_FALSE(arch.isFixed(v)) << v;

    const matrix4 moved = matrix4::getRandomTransform(7u);
    arch.editor.setToothMatrix(0, moved, false);
    arch.editor.applyChanges(true);
    for (unsigned k = 0; k < 3; ++k)
    {
        const point3<float> crownThere = corners[k] * moved;
        EXPECT_EQ(std::memcmp(&arch.work.vPos(seam[k]), &crownThere, sizeof(crownThere)), 0) << k;
    }
}

TEST(gIleWorker, withoutAnOutlineEveryGumVertexIsFixedAndRedAndNothingIsBound)
{
    gumArch arch({{1, 0.0f, false}});
    ASSERT_TRUE(arch.editor.run(&arch.setup));
    ASSERT_NE(arch.editor.surface, nullptr);
    EXPECT_TRUE(arch.editor.surface->handleVertices.empty());
    EXPECT_TRUE(arch.editor.bindings[0].empty());
    ASSERT_EQ(arch.editor.surface->fixedVertices.size(), arch.work.vn());
    for (unsigned v = 0; v < arch.work.vn(); ++v)
    {
        EXPECT_TRUE(arch.isFixed(v)) << v;
        EXPECT_TRUE(isRed(arch.work, v)) << v;
    }
}

TEST(gIleWorker, aPositionWithoutAnOutlineAddsNoCentreAndThePositionAfterItUsesItsOwnCrownAndBindings)
{
    gumArch arch({{3, 0.0f, false}, {4, 21.0f, true}});
    ASSERT_TRUE(arch.editor.run(&arch.setup));
    EXPECT_TRUE(arch.editor.bindings[0].empty());
    ASSERT_EQ(arch.editor.bindings[1].size(), 1u);
    EXPECT_EQ(arch.editor.bindings[1][0].vertex, gumVertexAt(21.0f));
    // Only the crown at x = 21 is a centre: the origin is far from it, x = 15 near.
    EXPECT_TRUE(arch.isFixed(gumVertexAt(0.0f)));
    EXPECT_FALSE(arch.isFixed(gumVertexAt(15.0f)));
}

TEST(gIleWorker, runFailsWithoutThePluginAndSucceedsWithNothingToPrepare)
{
    struct runCase
    {
        const char* what;
        bool pluginThere;
        bool segmented;
        bool result;
        bool surface;
    };
    const runCase cases[] = {
        {"no plug-in in the program folder", false, true, false, true},
        {"a segmentation that is not complete", true, false, true, false},
    };
    for (const runCase& c : cases)
    {
        gumArch arch({{1, 0.0f, true}});
        if (!c.segmented)
            arch.setup.segmentation.toothIds.clear();
        roveze_test::tempFolder empty;
        if (!c.pluginThere)
            setProgramFolder(empty.path() + "/");
        EXPECT_EQ(arch.editor.run(&arch.setup), c.result) << c.what;
        setProgramFolder("");
        EXPECT_EQ(arch.editor.surface != nullptr, c.surface) << c.what;
        EXPECT_EQ(arch.editor.surface && arch.editor.surface->isLoaded(), false) << c.what;
    }
}

TEST(gIle, theSameMatrixAgainCallsTheEngineOnlyWhenMarkedAndABatchCallsItOnce)
{
    struct batch
    {
        bool markDirty;
        bool rebuildTree;
        std::size_t updatesAfterSameMatrix;
    };
    const batch cases[] = {{false, false, 1}, {true, true, 2}};
    for (const batch& c : cases)
    {
        SCOPED_TRACE(c.markDirty);
        editMeshNode work;
        roveze_test::box(work, 0.0f);
        std::vector<int> updates;
        gIle editor;
        editor.gingivaMesh = &work;
        editor.surface.reset(new myLaplacianSurface(new recordingEngine(updates)));
        editor.bindings[0].push_back({0, work.vPos(0)});
        editor.bindings[1].push_back({1, work.vPos(1)});

        editor.applyChanges(c.rebuildTree);
        EXPECT_TRUE(updates.empty()) << "nothing changed yet";
        editor.setToothMatrix(0, lifted(1.0f), false);
        editor.setToothMatrix(1, lifted(2.0f), false);
        editor.applyChanges(c.rebuildTree);
        EXPECT_EQ(updates, std::vector<int>{0}) << "one update for both teeth";
        EXPECT_EQ(work.hasFaceSpatial(), c.rebuildTree);
        EXPECT_TRUE(work.hasVN());

        work.setvPos(0, 5.0f, 5.0f, 5.0f);
        editor.setToothMatrix(0, lifted(1.0f), c.markDirty);
        EXPECT_EQ(editor.isDirty(), c.markDirty);
        EXPECT_FLOAT_EQ(work.vPos(0).x, 5.0f) << "the same matrix moves nothing";
        editor.applyChanges(c.rebuildTree);
        EXPECT_EQ(updates.size(), c.updatesAfterSameMatrix);
        editor.reset();
    }
}

TEST(gIle, theGumsFaceTreeFollowsItsMovedVerticesAndAnswersAsANewTreeWould)
{
    // A 30 x 30 sheet whose first row is bound to tooth 0 and lifted by 4 along z.
    editMeshNode work;
    roveze_test::build(work.getEditMesh(), 31 * 31, roveze_test::grid(30, 30));
    for (unsigned v = 0; v < work.vn(); ++v)
        work.setvPos(v, float(v % 31), float(v / 31), 0.0f);
    std::vector<int> updates;
    gIle editor;
    editor.gingivaMesh = &work;
    editor.surface.reset(new myLaplacianSurface(new recordingEngine(updates)));
    for (unsigned v = 0; v < 31; ++v)
        editor.bindings[0].push_back({v, work.vPos(v)});
    // The first update builds the tree; the next one, after the row was lifted by 4, refits it.
    editor.setToothMatrix(0, lifted(0.5f), false);
    editor.applyChanges(true);
    const auto* built = work.getEditMesh().getFaceTree();
    ASSERT_NE(built, nullptr);
    editor.setToothMatrix(0, lifted(4.0f), false);
    ASSERT_FLOAT_EQ(work.vPos(3).z, 4.0f);

    editor.applyChanges(true);
    EXPECT_EQ(work.getEditMesh().getFaceTree(), built) << "the tree was refitted, not built again";
    editMeshNode fresh;
    roveze_test::build(fresh.getEditMesh(), work.vn(), roveze_test::grid(30, 30));
    for (unsigned v = 0; v < work.vn(); ++v)
    {
        const RIR::MATH::point3<float> p = work.vPos(v);
        fresh.setvPos(v, p.x, p.y, p.z);
    }
    fresh.computeFABBTree(40);
    unsigned hits = 0;
    for (float x = 0.25f; x < 30.0f; x += 1.5f)
        for (float z = -1.0f; z < 5.0f; z += 0.5f)
        {
            // Rays along y through the lifted edge and the sheet behind it.
            const RIR::MATH::ray3<float> ray(RIR::MATH::point3<float>(x, -3.0f, z), RIR::MATH::point3<float>(0, 1, 0.2f));
            RIR::MATH::point3<float> a, b;
            unsigned fa = 0, fb = 0;
            const bool hitA = work.getEditMesh().intersectOpt(ray, a, fa);
            ASSERT_EQ(hitA, fresh.getEditMesh().intersectOpt(ray, b, fb)) << x << " " << z;
            if (!hitA)
                continue;
            ++hits;
            EXPECT_EQ(fa, fb);
            EXPECT_EQ(a, b);
        }
    EXPECT_GT(hits, 20u) << "the rays meet the moved part of the sheet";
}
