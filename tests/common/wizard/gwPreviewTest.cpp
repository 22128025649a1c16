#include "common/wizard/gwPreview.h"

#include "common/frame/applicationInterface.h"
#include "engine/gui/item.h"
#include "engine/gui/picturebox.h"
#include "engine/gui/separator.h"
#include "engine/gui/widgetgroup.h"
#include "engine/renderer/trackballNode.h"
#include "engine/renderer/transformState.h"
#include "engine/system/inputEvent.h"
#include "tests/support/guiHarness.h"
#include "tests/support/meshFixtures.h"
#include "tests/support/panelHost.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace RIR;
using RIR::MESH::EDITING::editMeshNode;
using RIR::MESH::meshInterface;
using P3 = MATH::point3<float>;
using M4 = MATH::matrix4<float>;
using SYSTEM::INPUT::inputEvent;

namespace
{

class previewApplication : public roveze_test::panelApplication
{
public:
    void changeMeshRenderingToNormal(meshInterface*) const override { ++normalLooks; }
    mutable int normalLooks = 0;
};


struct previewFixture
{
    previewFixture()
    {
        editMeshNode source;
        roveze_test::box(source, 0);
        source.writePlyToFile(folder.file("a.ply"), false, true, nullptr);
        source.writeStlToFile(folder.file("a.stl"), true, nullptr);
        source.writeEm2ToFile(folder.file("a.em2"), nullptr);
        preview = new gwPreview(&h.win, "PV", true, false);
        preview->appInterface = &app;
        preview->setRect2D(0, 0, 300, 200);
        added = h.gui().addWidget("PV", preview) == preview;
    }
    GUI::item* item(const std::string& id) { return h.gui().getItem("PV" + id); }
    void click(const std::string& id)
    {
        GUI::item* i = item(id);
        inputEvent e(SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, i, nullptr);
        i->invokeDelegate(SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, &e);
    }
    // A key released over the preview, through every key handler bound on it.
    void release(int key)
    {
        inputEvent e(SYSTEM::INPUT::EVENT_KEY_UP, nullptr, nullptr, key, 0);
        preview->getClientArea()->invokeDelegate(SYSTEM::INPUT::EVENT_KEY_UP, &e);
    }
    std::string path(const char* name) const { return folder.file(name); }

    previewApplication app;
    roveze_test::guiHarness h{640, 480};
    roveze_test::tempFolder folder;
    gwPreview* preview = nullptr;
    bool added = false;
};

const char* const ITEM_IDS[] = {"gwPreviewMagnifyIn",         "gwPreviewMagnifyOut",
                                "gwPreviewTrackballHideShow", "gwPreviewTrackballReset",
                                "gwPreviewParallelProj",      "gwPreviewPerspProj",
                                "gwPreviewMeshShadingSmooth", "gwPreviewMeshShadingFlat",
                                "gwPreviewRenderFlagsShowFaces", "gwPreviewRenderFlagsShowEdge",
                                "gwPreviewRenderFlagsShowPoints"};

} // namespace

TEST(gwPreview, initLoadsItsToolbarAndLooksFromTheLeftInParallel)
{
    previewFixture f;
    ASSERT_TRUE(f.added);
    GUI::widgetgroup* toolbar = f.preview->getToolbar();
    ASSERT_NE(toolbar, nullptr);
    const float values[] = {0, 1, 0, 0, 0, 1, 1, 0, 0, 1, 2};
    const unsigned tooltips[] = {29, 30, 32, 31, 22, 23, 25, 24, 26, 27, 28};
    for (std::size_t i = 0; i < 11; ++i)
    {
        GUI::item* it = f.item(ITEM_IDS[i]);
        ASSERT_NE(it, nullptr) << ITEM_IDS[i];
        EXPECT_FLOAT_EQ(it->value.cV(), values[i]) << ITEM_IDS[i];
        EXPECT_EQ(it->getRedirect(), toolbar) << ITEM_IDS[i];
        EXPECT_EQ(it->getToolTip(), f.app.getTranslation(tooltips[i])) << ITEM_IDS[i];
        EXPECT_EQ(it->getIconColorNormal(), CORE::color(255, 255, 255, 25)) << "dimmed: " << ITEM_IDS[i];
    }
    for (const char* s : {"gwPreviewseparator11", "gwPreviewseparator12", "gwPreviewseparator16",
                          "gwPreviewseparator22"})
        ASSERT_NE(f.h.gui().getSeparator(std::string("PV") + s), nullptr) << s;
    EXPECT_EQ(toolbar->getColorNormal(), CORE::color(0, 0, 0, 25));
    EXPECT_EQ(toolbar->gradient.cV(), 45);

    inputEvent enter(SYSTEM::INPUT::EVENT_MOUSE_MOVE_ENTER, toolbar, nullptr);
    toolbar->invokeDelegate(SYSTEM::INPUT::EVENT_MOUSE_MOVE_ENTER, &enter);
    EXPECT_EQ(f.item("gwPreviewMagnifyIn")->getIconColorNormal(), CORE::color(255, 255, 255, 255));
    EXPECT_EQ(f.h.gui().getSeparator("PVgwPreviewseparator22")->getColorNormal(), CORE::color(255, 255, 255, 255));
    f.preview->hideToolbar();
    EXPECT_EQ(f.item("gwPreviewMagnifyIn")->getIconColorNormal(), CORE::color(255, 255, 255, 25));

    ASSERT_NE(f.preview->trackball, nullptr);
    M4 left;
    left = left.getLookAtLH(P3(-3, 0, 0), P3(0, 0, 0), P3(0, 1, 0));
    EXPECT_TRUE(f.preview->trackball->view().cV() == left);
    EXPECT_EQ(f.preview->getProjection(), winInterface::CAM_PROJECTION_PARALLEL);
    EXPECT_EQ(f.preview->sceneController.getShellNode("customLogoNode")->target, nullptr) << "no logo";
    EXPECT_EQ(f.preview->axisGizmo, nullptr);
    EXPECT_TRUE(f.preview->isOnlyClientArea());
    f.preview->disableToolbar();
    EXPECT_FALSE(toolbar->visible.cV());
}

TEST(gwPreview, previewWithoutItsBackgroundOrWithTheViewportAsRoot)
{
    previewApplication app;
    roveze_test::guiHarness h{640, 480};
    auto* plain = new gwPreview(&h.win, "A", false, true);
    plain->appInterface = &app;
    ASSERT_EQ(h.gui().addWidget("A", plain), plain);
    EXPECT_EQ(plain->getDesktopColorNormal(), CORE::color(0, 0, 0, 0));
    EXPECT_EQ(plain->sceneController.getRoot(), plain->sceneController.getNode("viewport"));
    auto* full = new gwPreview(&h.win, "B", true, false);
    full->appInterface = &app;
    ASSERT_EQ(h.gui().addWidget("B", full), full);
    EXPECT_EQ(full->sceneController.getRoot(), full->sceneController.getNode("RENDER_TARGET"));
}

TEST(gwPreview, loadersReplaceWhatWasShownAndListWhatTheyRead)
{
    previewFixture f;
    ASSERT_TRUE(f.added);
    using names = std::vector<std::string>;
    const names good2 = {f.path("a.ply"), f.path("missing.ply")};
    const names em2s = {f.path("a.em2"), f.path("a.em2")};
    struct row
    {
        const char* what;
        std::function<bool()> load;
        bool result;
        std::vector<unsigned> faces;
        names listed;
    };
    const row rows[] = {
        {"missing STL", [&] { return f.preview->loadStlModel(f.path("missing.stl")); }, false, {0}, {}},
        {"STL", [&] { return f.preview->loadStlModel(f.path("a.stl")); }, true, {12}, {f.path("a.stl")}},
        {"PLY", [&] { return f.preview->loadPlyModel(f.path("a.ply")); }, true, {12}, {f.path("a.ply")}},
        {"missing PLY", [&] { return f.preview->loadPlyModel(f.path("missing.ply")); }, false, {0}, {}},
        {"EM2", [&] { return f.preview->loadEModel(f.path("a.em2")); }, true, {12}, {f.path("a.em2")}},
        {"PLY list", [&] { return f.preview->loadPlyModel(&good2); }, true, {12, 0}, good2},
        {"EM2 list", [&] { return f.preview->loadEModel(&em2s); }, true, {12, 12}, em2s},
    };
    for (const row& r : rows)
    {
        f.app.normalLooks = 0;
        EXPECT_EQ(r.load(), r.result) << r.what;
        EXPECT_EQ(f.preview->getVModelsFilename(), r.listed) << r.what;
        for (std::size_t i = 0; i < r.faces.size(); ++i)
        {
            const editMeshNode* m = f.preview->getModel(i);
            ASSERT_NE(m, nullptr) << r.what;
            EXPECT_EQ(m->fn(), r.faces[i]) << r.what << " mesh " << i;
            EXPECT_EQ(m->shading.cV(), static_cast<unsigned long>(meshInterface::SMOOTH_SHADING)) << r.what;
            EXPECT_TRUE(m->renderFlags.cV().isFlagSet(meshInterface::RENDER_FACES)) << r.what;
            EXPECT_FALSE(m->renderFlags.cV().isFlagSet(meshInterface::RENDER_EDGES)) << r.what;
        }
        EXPECT_EQ(f.preview->getModel(r.faces.size()), nullptr) << r.what << ": only what was loaded last";
        EXPECT_GE(f.app.normalLooks, int(r.faces.size())) << r.what;
    }

    editMeshNode node;
    roveze_test::box(node, 4);
    EXPECT_TRUE(f.preview->loadEditMeshNodeModel(&node));
    ASSERT_NE(f.preview->getModel(0), nullptr);
    EXPECT_NE(f.preview->getModel(0), &node) << "a copy";
    EXPECT_EQ(f.preview->getModel(0)->fn(), 12u);
    EXPECT_EQ(f.preview->getVModelsFilename(), names{""});
    EXPECT_FALSE(f.preview->loadEditMeshNodeModel(nullptr));
    EXPECT_FALSE(f.preview->loadPlyModel(static_cast<const names*>(nullptr)));
    EXPECT_FALSE(f.preview->loadEModel(static_cast<const names*>(nullptr)));
    EXPECT_EQ(f.preview->getModel(0)->fn(), 12u) << "a refused node or list leaves the preview as it was";

    f.preview->onNew();
    EXPECT_EQ(f.preview->getModel(0), nullptr);
    EXPECT_TRUE(f.preview->getVModelsFilename().empty());
}

TEST(gwPreview, renderFlagsToggleAndFacesStayWhenNothingElseIsDrawn)
{
    previewFixture f;
    ASSERT_TRUE(f.added);
    const std::vector<std::string> two = {f.path("a.ply"), f.path("a.ply")};
    ASSERT_TRUE(f.preview->loadPlyModel(&two));
    struct row
    {
        int start;
        meshInterface::RENDER_FLAGS toggled;
        int expected;
    };
    const row rows[] = {
        {1, meshInterface::RENDER_FACES, 1}, {1, meshInterface::RENDER_EDGES, 3}, {3, meshInterface::RENDER_EDGES, 1},
        {2, meshInterface::RENDER_EDGES, 1}, {1, meshInterface::RENDER_POINTS, 5}, {3, meshInterface::RENDER_FACES, 2},
    };
    for (const row& r : rows)
    {
        for (std::size_t i = 0; i < 2; ++i)
            f.preview->getModel(i)->renderFlags.setValue(SYSTEM::flags<int>(r.start));
        f.preview->setMeshRenderFlags(r.toggled);
        for (std::size_t i = 0; i < 2; ++i)
            EXPECT_EQ(f.preview->getModel(i)->renderFlags.cV().getMask(), r.expected)
                << "start " << r.start << " toggle " << r.toggled;
    }
}

TEST(gwPreview, keysAndToolbarClicksActOnThePreviewMeshes)
{
    previewFixture f;
    ASSERT_TRUE(f.added);
    ASSERT_TRUE(f.preview->loadPlyModel(f.path("a.ply")));
    editMeshNode& mesh = *f.preview->getModel(0);

    f.release('E');
    EXPECT_EQ(mesh.renderFlags.cV().getMask(), 3) << "one release toggles the edges once";
    f.release('E');
    EXPECT_EQ(mesh.renderFlags.cV().getMask(), 1);
    f.item("gwPreviewRenderFlagsShowEdge")->enabled.setValue(false);
    f.release('E');
    EXPECT_EQ(mesh.renderFlags.cV().getMask(), 1) << "the disabled item gates its key";
    f.release('V');
    EXPECT_EQ(mesh.renderFlags.cV().getMask(), 5);
    f.release('F');
    EXPECT_EQ(mesh.shading.cV(), static_cast<unsigned long>(meshInterface::FLAT_SHADING));
    f.release('S');
    EXPECT_EQ(mesh.shading.cV(), static_cast<unsigned long>(meshInterface::SMOOTH_SHADING));
    f.release('P');
    EXPECT_EQ(f.preview->getProjection(), winInterface::CAM_PROJECTION_PERSPECTIVE);
    f.release('O');
    EXPECT_EQ(f.preview->getProjection(), winInterface::CAM_PROJECTION_PARALLEL);

    mesh.renderFlags.setValue(SYSTEM::flags<int>(1));
    f.click("gwPreviewRenderFlagsShowPoints");
    EXPECT_EQ(mesh.renderFlags.cV().getMask(), 5);
    f.click("gwPreviewRenderFlagsShowFaces");
    EXPECT_EQ(mesh.renderFlags.cV().getMask(), 4);
    f.click("gwPreviewMeshShadingFlat");
    EXPECT_EQ(mesh.shading.cV(), static_cast<unsigned long>(meshInterface::FLAT_SHADING));
    f.click("gwPreviewPerspProj");
    EXPECT_EQ(f.preview->getProjection(), winInterface::CAM_PROJECTION_PERSPECTIVE);
    const bool shown = f.app.settingsObject.trackballVisible.cV();
    f.click("gwPreviewTrackballHideShow");
    EXPECT_EQ(f.app.settingsObject.trackballVisible.cV(), !shown);
    EXPECT_EQ(f.preview->trackball->showManipulator.cV(), !shown) << "the trackball follows the settings";

    const float scale = f.preview->trackball->getScaleFactor().x;
    f.click("gwPreviewMagnifyIn");
    EXPECT_NE(f.preview->trackball->getScaleFactor().x, scale) << "magnified";
    f.click("gwPreviewTrackballReset");
    EXPECT_FLOAT_EQ(f.preview->trackball->getScaleFactor().x, 5.0f) << "reset";

    f.preview->setCommonMeshShadingRenderFlags();
    f.app.settingsObject.meshShading.setValue(0ul);
    EXPECT_EQ(mesh.shading.cV(), 0ul) << "linked to the common shading";
}

TEST(gwPreview, drawFitsTheMeshesExceptWhileBusyAndAnEmptyPreviewKeepsItsMatrix)
{
    previewFixture f;
    ASSERT_TRUE(f.added);
    RENDERING::transformState* tr = f.preview->transformState;
    ASSERT_NE(tr, nullptr);
    const M4 before = tr->world().cV();
    f.preview->draw();
    EXPECT_TRUE(tr->world().cV() == before) << "no meshes: the world matrix stays";
    for (int i = 0; i < 16; ++i)
        EXPECT_TRUE(std::isfinite(tr->world().cV().getArray()[i]));

    editMeshNode node;
    roveze_test::box(node, 4);
    ASSERT_TRUE(f.preview->loadEditMeshNodeModel(&node));
    f.preview->draw();
    const float d = std::sqrt(12.0f);
    M4 translate, scale;
    translate.setTranslate(-4, 0, 0);
    scale.setScale(-0.5f / d, 0.5f / d, 0.5f / d);
    const M4 fitted = translate * scale;
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(tr->world().cV().getArray()[i], fitted.getArray()[i], 1e-5f) << i;

    f.app.states.busy.setValue(true);
    roveze_test::box(*f.preview->getModel(0), 20);
    f.preview->getModel(0)->computedBoundingBoxRef(true);
    f.preview->draw();
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(tr->world().cV().getArray()[i], fitted.getArray()[i], 1e-5f) << "kept while busy: " << i;
    f.app.states.busy.setValue(false);
    f.preview->draw();
    EXPECT_GT(std::fabs(tr->world().cV().getArray()[12] - fitted.getArray()[12]), 1e-3f) << "refitted once idle";
}

namespace
{
struct callCounter
{
    void call() { ++calls; }
    int calls = 0;
};
} // namespace

TEST(gwPreview, lastMileDrawingGoesToTheDelegateAndNotWhileBusy)
{
    previewFixture f;
    ASSERT_TRUE(f.added);
    callCounter counter;
    f.preview->lastMileDelegate = SYSTEM::makeSharedDelegate<&callCounter::call>(&counter);
    f.preview->sceneNode.render(f.preview->GUI::window::getRenderingContext());
    EXPECT_EQ(counter.calls, 1);
    f.app.states.busy.setValue(true);
    f.preview->sceneNode.render(f.preview->GUI::window::getRenderingContext());
    EXPECT_EQ(counter.calls, 1) << "nothing drawn while busy";
}

TEST(gwPreview, setViewResetsTheTrackballToAPreset)
{
    previewFixture f;
    ASSERT_TRUE(f.added);
    f.preview->trackball->setScaleFactor(40);
    f.preview->setView(winInterface::CAM_VIEW_TOP);
    M4 top;
    top = top.getLookAtLH(P3(0, 3, 0), P3(0, 0, 0), P3(0, 0, -1));
    EXPECT_TRUE(f.preview->trackball->view().cV() == top);
    f.preview->setView(static_cast<winInterface::CAM_VIEW_MODE>(9));
    EXPECT_TRUE(f.preview->trackball->view().cV() == top) << "another value keeps the view matrix";
}
