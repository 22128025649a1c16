#include "common/frame/winPlugin.h"

#include "common/frame/applicationInterface.h"
#include "engine/meshnode/editMeshNode.h"
#include "engine/renderer/cameraState.h"
#include "engine/renderer/renderingContext.h"
#include "engine/renderer/transformState.h"
#include "engine/renderer/viewportStates.h"
#include "engine/system/callBack.h"
#include "tests/support/recordingRenderer.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{

using RIR::MESH::EDITING::editMeshNode;
using P3 = RIR::MATH::point3<float>;
using M4 = RIR::MATH::matrix4<float>;

class testApplication : public applicationInterface
{
public:
    testApplication() : applicationInterface("", L"Test") { settings = &ownSettings; }
    void changeMeshRenderingToNormal(meshInterface*) const override { ++normalPresets; }
    applicationSettingsInterface ownSettings;
    mutable int normalPresets = 0;
};

// A holder whose open case is given by the test.
class testHolder : public winPlugin
{
public:
    explicit testHolder(unsigned groups) : winPlugin(groups) {}
    bool readArchDisplay(applicationInterface*, archDisplay& display) override
    {
        display = arches;
        return true;
    }
    archDisplay arches;
};

// A square of side 1 in the plane z, at x in [x0, x0 + 1] and y in [0, 1].
void square(editMeshNode& n, float x0, float z)
{
    const unsigned a = n.addVertex(x0, 0, z), b = n.addVertex(x0 + 1, 0, z), c = n.addVertex(x0 + 1, 1, z),
                   d = n.addVertex(x0, 1, z);
    n.addTriFace(a, b, c);
    n.addTriFace(a, c, d);
}

// What the node would have recorded in a frame drawn with identity camera and transform in a
// 100 x 100 viewport: pixel (50 + 50 x, 50 + 50 y) looks along z at (x, y).
void snapshotFrame(editMeshNode& n)
{
    n.getViewportState().set(0, 0, 100, 100, false, RIR::RENDERING::RENDERSTATE::viewportstate::VIEWPORT_AS_DEFINED);
    n.getCameraState().initViewMatrix(M4::IDENTITY());
    n.getCameraState().initProjectionMatrix(M4::IDENTITY());
    n.getTransformState().initWorldMatrix(M4::IDENTITY());
}

class countingNode : public editMeshNode
{
public:
    explicit countingNode(int* alive) : alive(alive) { ++*alive; }
    ~countingNode() override { --*alive; }
    int* alive;
};

class progressLog : public RIR::SYSTEM::callBack
{
public:
    bool setValue(float percent) override
    {
        values.push_back(percent);
        return true;
    }
    std::vector<float> values;
};

TEST(winPlugin, countsAndClearingKeepTheGroups)
{
    testApplication app;
    testHolder holder(1);
    editMeshNode a, b, c;
    square(a, 0, 0);
    square(b, 0, 0);
    square(c, 0, 0);
    ASSERT_TRUE(holder.addModelFromMesh(&a, &app, 0, 0, 0, false));
    ASSERT_TRUE(holder.addModelFromMesh(&b, &app, 7, 6, 0, true));
    ASSERT_TRUE(holder.addAuxModelFromMesh(&c, &app, 0, 0, 0, false));
    holder.groupTransforms[0].setTranslate(1, 2, 3);
    EXPECT_EQ(holder.getGroupCount(), 1u);
    EXPECT_EQ(holder.getModelsCount(0), 2u);
    EXPECT_EQ(holder.getAuxModelsCount(0), 1u);
    EXPECT_EQ(holder.getModel(1, 0), &b) << "an external mesh is used as it is";
    EXPECT_NE(holder.getModel(0, 0), &a) << "a copy is the holder's own node";
    EXPECT_EQ(holder.getModel(0, 0)->fn(), 2u);
    EXPECT_EQ(holder.getModelData(1, 0)->userValue, 7u);
    EXPECT_TRUE(holder.getModelData(1, 0)->userFlags.isFlagSet(2));
    EXPECT_EQ(app.normalPresets, 3);
    EXPECT_TRUE(holder.getModel(0, 0)->shading.isConnectTo(&app.ownSettings.meshShading));
    EXPECT_TRUE(b.renderFlags.isConnectTo(&app.ownSettings.meshRenderFlags));

    holder.clearModelsData();
    EXPECT_EQ(holder.getGroupCount(), 1u);
    EXPECT_EQ(holder.getModelsCount(0), 0u);
    EXPECT_EQ(holder.getAuxModelsCount(0), 0u);
    EXPECT_EQ(holder.groupTransforms[0], M4::IDENTITY());
}

TEST(winPlugin, externalMeshesOutliveTheirRecordsAndCopiesDoNot)
{
    int alive = 0;
    testApplication app;
    auto external = std::make_unique<countingNode>(&alive);
    square(*external, 0, 0);
    {
        winPlugin holder(2);
        ASSERT_TRUE(holder.addModelFromMesh(external.get(), &app, 0, 0, 1, true));
        ASSERT_TRUE(holder.addAuxModelFromMesh(external.get(), &app, 0, 0, 0, true));
        ASSERT_TRUE(holder.addModelFromMesh(external.get(), &app, 0, 0, 0, false));
        holder.clearModelsData(1);
        holder.clearAuxModelsData(0);
        EXPECT_EQ(alive, 1);
        EXPECT_EQ(external->fn(), 2u) << "the caller's node is still whole";
        EXPECT_EQ(holder.getModelsCount(0), 1u);
    }
    EXPECT_EQ(alive, 1) << "the destructor frees only the copy (leaks show under the sanitizers)";
    EXPECT_FALSE(winPlugin(1).addModelFromMesh(nullptr, &app, 0, 0, 0, true));
}

TEST(winPlugin, filesLoadNowOrLaterByTheirOwnFormat)
{
    roveze_test::tempFolder folder;
    testApplication app;
    editMeshNode source;
    square(source, 0, 0);
    ASSERT_TRUE(source.writePlyToFile(folder.file("a.ply"), false, true, nullptr));
    ASSERT_TRUE(source.writeEm2ToFile(folder.file("a.em2"), nullptr));
    const std::string missing = folder.file("missing.ply");

    winPlugin holder(1);
    EXPECT_FALSE(holder.addModelFromPlyFile(missing, &app, true, 0, 0, 0));
    EXPECT_EQ(holder.getModelsCount(0), 0u) << "a failed read adds nothing";
    EXPECT_FALSE(holder.needToLoad(0));

    ASSERT_TRUE(holder.addModelFromPlyFile(missing, &app, false, 0, 0, 0));
    ASSERT_TRUE(holder.addModelFromEm2File(folder.file("a.em2"), &app, false, 0, 0, 0));
    ASSERT_TRUE(holder.addAuxModelFromPlyFile(folder.file("a.ply"), &app, false, 0, 0, 0));
    ASSERT_TRUE(holder.addModelFromPlyFile(folder.file("a.ply"), &app, true, 0, 0, 0));
    EXPECT_EQ(holder.getModel(2, 0)->fn(), 2u);
    EXPECT_EQ(holder.getModelData(0, 0)->fileName, missing);
    EXPECT_TRUE(holder.needToLoad(0));

    progressLog progress;
    holder.load(&progress, 0);
    EXPECT_EQ(holder.getModel(0, 0)->fn(), 0u) << "the missing file stays empty";
    EXPECT_EQ(holder.getModel(1, 0)->fn(), 2u) << "the EM2 model is read as EM2";
    EXPECT_EQ(holder.getAuxModel(0, 0)->fn(), 2u);
    EXPECT_TRUE(holder.needToLoad(0)) << "the empty model still needs loading";
    ASSERT_FALSE(progress.values.empty());
    EXPECT_EQ(progress.values.back(), 100.0f);
    holder.load(nullptr, 0);
}

TEST(winPlugin, showModeSetsVisibilityPerGroupAndFramesTheShownArches)
{
    testApplication app;
    testHolder holder(2);
    editMeshNode m;
    square(m, 0, 0);
    for (unsigned g : {0u, 1u})
    {
        ASSERT_TRUE(holder.addModelFromMesh(&m, &app, 0, 0, g, false));
        ASSERT_TRUE(holder.addAuxModelFromMesh(&m, &app, 0, 0, g, false));
    }
    holder.arches.first = RIR::MATH::axisAlignedBox3<float>(P3(0, 0, 0), P3(2, 0, 0));
    holder.arches.second = RIR::MATH::axisAlignedBox3<float>(P3(10, 0, 0), P3(14, 0, 0));

    struct row
    {
        int mode;
        bool first, second;
        float centreX, diagonal;
    };
    for (const row& r : {row{0, true, false, 1, 2}, row{1, false, true, 12, 4}, row{2, true, true, 7, 14}})
    {
        RIR::RENDERING::transformState view;
        holder.arches.mode = r.mode;
        holder.onShowModelMode(&app, &view);
        for (unsigned g : {0u, 1u})
        {
            EXPECT_EQ(holder.getModel(0, g)->isVisible(), g == 0 ? r.first : r.second) << r.mode;
            EXPECT_EQ(holder.getAuxModel(0, g)->isVisible(), g == 0 ? r.first : r.second) << r.mode;
        }
        const P3 centre = P3(r.centreX, 0, 0) * view.world().cV();
        EXPECT_NEAR(centre.length(), 0.0f, 1e-5f) << r.mode;
        EXPECT_NEAR(view.world().cV()(0, 0), -0.5f / r.diagonal, 1e-6f) << "mirrored in x, mode " << r.mode;
        EXPECT_NEAR(view.world().cV()(1, 1), 0.5f / r.diagonal, 1e-6f) << r.mode;
    }

    RIR::RENDERING::transformState view;
    M4 before;
    before.setTranslate(1, 2, 3);
    view.initWorldMatrix(before);
    holder.arches.mode = 3;
    holder.onShowModelMode(&app, &view);
    EXPECT_TRUE(holder.getModel(0, 0)->isVisible() && holder.getModel(0, 1)->isVisible())
        << "an unknown mode changes nothing";
    EXPECT_EQ(view.world().cV(), before);
}

TEST(winPlugin, framingAnEmptyHolderLeavesTheViewFinite)
{
    testHolder holder(1);
    RIR::RENDERING::transformState view;
    M4 before;
    before.setTranslate(4, 5, 6);
    view.initWorldMatrix(before);
    editMeshNode emptyMesh;
    testApplication app;
    ASSERT_TRUE(holder.addModelFromMesh(&emptyMesh, &app, 0, 0, 0, true));
    holder.changeRotationCenter(&app, P3(0, 0, -5), 50, 50, &view, nullptr);
    EXPECT_EQ(view.world().cV(), before);
    RIR::MATH::axisAlignedBox3<float> box;
    holder.computedBoundingBoxRef(box);
    EXPECT_TRUE(box.isNull());

    holder.arches.first = RIR::MATH::axisAlignedBox3<float>(P3(1, 1, 1), P3(1, 1, 1));
    for (int mode : {0, 1, 2})
    {
        holder.arches.mode = mode;
        holder.onShowModelMode(&app, &view);
        EXPECT_EQ(view.world().cV(), before) << "a box without size (or none) keeps the view, mode " << mode;
    }
}

TEST(winPlugin, pickingReportsTheNearestShownModel)
{
    testApplication app;
    winPlugin holder(2);
    editMeshNode nearMesh, farMesh, hiddenAmbient;
    square(farMesh, -0.5f, 2);
    square(nearMesh, -0.5f, 1);
    square(hiddenAmbient, -0.5f, 0);
    hiddenAmbient.getMaterial().frontAmbient.setValue(RIR::CORE::color(50, 50, 50, 0));
    ASSERT_TRUE(holder.addModelFromMesh(&farMesh, &app, 0, 0, 0, true));
    ASSERT_TRUE(holder.addModelFromMesh(&hiddenAmbient, &app, 0, 0, 1, true));
    ASSERT_TRUE(holder.addAuxModelFromMesh(&nearMesh, &app, 0, 0, 1, true));
    holder.getAuxModelData(0, 1)->userTag = 42;
    for (editMeshNode* n : {&nearMesh, &farMesh, &hiddenAmbient})
        snapshotFrame(*n);

    unsigned index = 0, group = 0, v0 = 0, v1 = 0, v2 = 0;
    bool auxiliary = false;
    P3 point;
    unsigned long tag = 0;
    void* record = nullptr;
    const P3 eye(0, 0, -5);
    ASSERT_TRUE(holder.pickSG(eye, 50, 75, index, group, auxiliary, point, v0, v1, v2, tag, record));
    EXPECT_EQ(index, 0u);
    EXPECT_EQ(group, 1u);
    EXPECT_TRUE(auxiliary);
    EXPECT_NEAR(point.z, 1.0f, 1e-5f);
    EXPECT_EQ(tag, 42ul);
    EXPECT_EQ(record, holder.getAuxModelData(0, 1));
    EXPECT_EQ(v0, 0u);

    nearMesh.setVisible(false);
    ASSERT_TRUE(holder.pickSG(eye, 50, 75, index, group, auxiliary, point, v0, v1, v2, tag, record));
    EXPECT_EQ(group, 0u) << "the far model, not the one with ambient alpha 0";
    EXPECT_FALSE(auxiliary);
    EXPECT_NEAR(point.z, 2.0f, 1e-5f);

    EXPECT_FALSE(holder.pickSG(eye, 99, 99, index, group, auxiliary, point, v0, v1, v2, tag, record));
    EXPECT_EQ(index, 4294967295u);
    EXPECT_EQ(point.x, 3.4028235e38f);
    EXPECT_EQ(record, nullptr);
}

TEST(winPlugin, drawingPlacesEachModelAndStopsWhileHidden)
{
    testApplication app;
    roveze_test::recordingRenderer renderer;
    RIR::RENDERING::renderingContext context(&renderer, nullptr);
    winPlugin holder(1);
    editMeshNode m;
    square(m, 0, 0);
    ASSERT_TRUE(holder.addModelFromMesh(&m, &app, 0, 0, 0, true));
    M4 moved;
    moved.setTranslate(3, 0, 0);
    RIR::RENDERING::transformState view;
    view.initWorldMatrix(moved);
    holder.drawData(&app, &context, &view);
    EXPECT_EQ(m.getTransformMatrix(), holder.getModelData(0, 0)->getTra());
    EXPECT_NEAR((P3(0, 0, 0) * m.getTransformState().world().cV()).x, 3.0f, 1e-5f) << "drawn in the view";

    m.setTransformMatrix(moved);
    holder.hidden.setValue(true);
    holder.drawData(&app, &context, &view);
    EXPECT_EQ(m.getTransformMatrix(), moved) << "nothing drawn while hidden";
}

} // namespace
