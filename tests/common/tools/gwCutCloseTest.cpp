#include "common/tools/gwCutClose.h"

#include "engine/gui/item.h"
#include "engine/system/textEncoding.h"
#include "engine/renderer/trackballNode.h"
#include "platform/fileSystem.h"
#include "platform/messageBox.h"
#include "tests/common/cadengine/closingChecks.h"
#include "tests/common/tools/archMesh.h"
#include "tests/common/cadengine/crownedGum.h"
#include "tests/common/tools/generatedScans.h"
#include "tests/common/tools/toolHost.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

using namespace RIR;
using MATH::point3;
using MESH::EDITING::editMeshNode;
using roveze_test::isClosedAndOriented;
using roveze_test::makeSphere;

namespace
{

using cutHost = roveze_test::toolHost<gwWizardContainerCutClose>;

// Spheres of those radii round those centres, as one mesh.
void spheres(editMeshNode& out, const std::vector<std::pair<float, point3<float>>>& parts)
{
    std::vector<editMeshNode> pieces(parts.size());
    std::vector<const editMeshNode*> nodes;
    std::vector<MATH::matrix4<float>> places;
    for (std::size_t i = 0; i < parts.size(); ++i)
    {
        makeSphere(pieces[i], parts[i].first, 16, 12);
        MATH::matrix4<float> at = MATH::matrix4<float>::IDENTITY();
        at.setTranslate(parts[i].second.x, parts[i].second.y, parts[i].second.z);
        nodes.push_back(&pieces[i]);
        places.push_back(at);
    }
    out.buildFrom(nodes, places);
}

unsigned piecesOf(editMeshNode& node)
{
    std::vector<unsigned> sizes;
    return node.countIsolatePieces(sizes);
}

float highestY(const editMeshNode& node)
{
    float top = -1e9f;
    for (unsigned f = 0; f < node.fn(); ++f)
        for (unsigned k = 0; !node.isFaceDeleted(f) && k < node.getEditMesh().F2VNUM(f); ++k)
            top = std::max(top, node.vPos(node.getEditMesh().F2V(f, k)).y);
    return top;
}

void addModel(cutHost& t, editMeshNode& mesh, const std::string& file)
{
    ASSERT_TRUE(t.container->addModelFromMesh(&mesh, &t.host.app, 0, 0, 0, false));
    t.container->getModelData(t.container->getModelsCount(0) - 1, 0)->fileName = file;
}

void runNext(cutHost& t)
{
    t.click(t.container->getNext());
    t.container->waitForWorker();
}

// Next in the tool's state on models whose job fails: the tool stays open with every model as it was.
// Answers the boxes shown.
std::vector<PLATFORM::messageBoxRecord> runFailingJob(cutHost& t)
{
    t.enter(gwWizardContainerCutClose::TOOL_STATE);
    std::vector<MESH::editMesh> before;
    for (std::size_t m = 0; m < t.container->getModelsCount(0); ++m)
        before.push_back(t.container->getModel(m, 0)->getEditMesh());
    t.host.app.runPostedJobs();
    PLATFORM::takeRecordedMessageBoxes();
    t.states.changes.clear();
    runNext(t);

    EXPECT_TRUE(t.states.changes.empty()) << "the tool stays open";
    EXPECT_FALSE(t.states.busy.cV());
    for (std::size_t m = 0; m < before.size(); ++m)
    {
        const MESH::editMesh& now = t.container->getModel(m, 0)->getEditMesh();
        EXPECT_EQ(now.fn(), before[m].fn()) << m;
        EXPECT_EQ(now.vn(), before[m].vn()) << m;
        for (unsigned v = 0; v < now.vn() && now.vn() == before[m].vn(); ++v)
            EXPECT_EQ(now.vPos(v), before[m].vPos(v)) << m << " " << v;
    }
    t.host.app.runPostedJobs();
    return PLATFORM::takeRecordedMessageBoxes();
}

// The names in folder, sorted, without "." and "..".
std::vector<std::string> entriesOf(const std::string& folder)
{
    std::vector<PLATFORM::folderEntry> entries;
    PLATFORM::listFolder(folder, entries);
    std::vector<std::string> names;
    for (const PLATFORM::folderEntry& e : entries)
        if (e.name != "." && e.name != "..")
            names.push_back(e.name);
    std::sort(names.begin(), names.end());
    return names;
}

// A main sphere of radius 10 round the origin and an auxiliary one of radius 4 inside it, then the
// tool shown.
struct spheresShown
{
    spheresShown()
    {
        makeSphere(main, 10.0f, 12, 8);
        makeSphere(auxiliary, 4.0f, 8, 6);
        main.setVertexColor(CORE::color(200, 200, 200, 255));
        auxiliary.setVertexColor(CORE::color(10, 20, 30, 255));
        if (!t.container || !t.container->addModelFromMesh(&main, &t.host.app, 0, 0, 0, false) ||
            !t.container->addAuxModelFromMesh(&auxiliary, &t.host.app, 0, 0, 0, false))
            return;
        t.enter(gwWizardContainerCutClose::TOOL_STATE);
        step = t.container->getStep();
    }
    cutHost t{nullptr};
    editMeshNode main, auxiliary;
    gwCutClose* step = nullptr;
};

// The canonical strip (occlusal +z) turned so that its crowns point to -y, the side the framework's
// plane keeps, and tipped a little about x as a scan lies before it is levelled.
MATH::matrix4<float> crownsDownY(float tipDegrees)
{
    MATH::matrix4<float> m = MATH::matrix4<float>::IDENTITY();
    m(1, 1) = 0.0f, m(1, 2) = 1.0f, m(2, 1) = -1.0f, m(2, 2) = 0.0f;
    m = m * MATH::matrix4<float>::IDENTITY().getRotateDeg(tipDegrees, 1.0f, 0.0f, 0.0f);
    m(3, 0) = -20.0f, m(3, 1) = 5.0f, m(3, 2) = 3.0f;
    return m;
}

} // namespace

namespace
{

// The generator's scans of the variant (a comma list), crown counts and size, upper and lower, each along
// its own occlusal axis: the start plane leaves every crown face whole on the kept side and lies no more
// than FOOT_MARGIN and a tolerance under the lowest crown foot.
void startPlaneKeepsTheCrowns(const std::string& variant, const std::string& crowns, unsigned faces)
{
    const float tolerance = 0.6f;
    roveze_test::tempFolder folder;
    std::string why;
    ASSERT_TRUE(roveze_test::generateScans(folder.path(), variant, crowns, faces, why)) << why;
    for (const std::string arch : {"upper", "lower"})
    {
        SCOPED_TRACE(variant + " " + crowns + " " + arch);
        roveze_test::generatedScan scan;
        ASSERT_TRUE(roveze_test::readScan(folder.path(), arch, scan));
        cutHost t(nullptr);
        ASSERT_NE(t.container, nullptr);
        ASSERT_TRUE(t.container->addModelFromMesh(&scan.mesh, &t.host.app, 0, 0, 0, false));
        gwCutClose* step = t.container->getStep();
        step->planeNormal = scan.occlusal * -1.0f;
        t.enter(gwWizardContainerCutClose::TOOL_STATE);
        using RIR::MESH::EDITING::MANIPULATOR::manipulator;
        const MATH::plane3<float> plane =
            step->currentPlane(static_cast<manipulator&>(step->planeManipulator).transform.cV());
        const roveze_test::crownSide side = roveze_test::crownsAgainst(plane, *t.container->getModel(0, 0), scan.labels);
        EXPECT_EQ(side.cut, 0u) << "every crown face lies on the kept side";
        EXPECT_GT(side.nearest, -gwCutClose::FOOT_MARGIN - tolerance) << "just under the lowest foot";
    }
}

} // namespace

TEST(gwCutClose, onEachVariantOfAScanThePlaneStartsUnderEveryCrown)
{
    for (const char* variant : {"palate", "tongue", "border", "crowns", "noise", "holes", "defects", "frame"})
        startPlaneKeepsTheCrowns(variant, "", 16000);
}

TEST(gwCutClose, onScansAsAScannerLeavesThemWith12To16CrownsThePlaneStartsUnderEveryCrown)
{
    const struct
    {
        const char* variant;
        const char* crowns;
    } cases[] = {{"real", ""}, {"real", "12,12"}, {"real", "16,16"}, {"real,frame", "12,16"}};
    for (const auto& c : cases)
        startPlaneKeepsTheCrowns(c.variant, c.crowns, 30000);
}

TEST(gwCutClose, showAndResetStartThePlaneJustUnderTheLowestCrownFoot)
{
    // Crowns on gum (a lower, an upper with its palate, one with a vestibule fold under the feet):
    // the plane starts FOOT_MARGIN under the lowest crown foot, every crown face whole on the kept
    // side; a dome keeps the middle height.
    const struct
    {
        const char* name;
        bool upper, palate, fold, dome;
        float tip;
    } cases[] = {
        {"lower", false, false, false, false, 0.0f},
        {"upper with a palate", true, true, false, false, 4.0f},
        {"vestibule fold", false, false, true, false, -3.0f},
        {"dome", false, false, false, true, 0.0f},
    };
    const float tolerance = 0.35f;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        cutHost t(nullptr);
        ASSERT_NE(t.container, nullptr);
        roveze_test::stripScan scan;
        if (c.dome)
        {
            makeSphere(scan.mesh, 10.0f, 32, 24);
            roveze_test::cutFacesWhere(scan.mesh.getEditMesh(), [](const point3<float>& p) { return p.y > 3.0f; });
        }
        else
        {
            roveze_test::gumStrip s;
            s.crowns = roveze_test::fourCrowns();
            s.upper = c.upper, s.palate = c.palate, s.fold = c.fold;
            // The upper strip is mirrored in z before the frame: turned back so its crowns point to -y too.
            s.frame = crownsDownY(c.tip);
            if (c.upper)
                s.frame = MATH::matrix4<float>::IDENTITY().getRotateDeg(180.0f, 1.0f, 0.0f, 0.0f) * s.frame;
            roveze_test::makeGumStrip(s, scan);
            ASSERT_LT(scan.occlusal.y, -0.99f);
        }
        ASSERT_TRUE(t.container->addModelFromMesh(&scan.mesh, &t.host.app, 0, 0, 0, false));
        t.enter(gwWizardContainerCutClose::TOOL_STATE);
        gwCutClose* step = t.container->getStep();
        editMeshNode* model = t.container->getModel(0, 0);
        using RIR::MESH::EDITING::MANIPULATOR::manipulator;
        const MATH::matrix4<float> start = static_cast<manipulator&>(step->planeManipulator).transform.cV();
        const MATH::plane3<float> plane = step->currentPlane(start);
        EXPECT_EQ(step->appliedTransform, start) << "the preview is of the start plane";

        const MATH::axisAlignedBox3<float> box = model->computedBoundingBoxRef(true);
        if (c.dome)
            EXPECT_NEAR(plane.distanceTo(box.getCenter()), 0.0f, 1e-3f) << "the middle height";
        else
        {
            const roveze_test::crownSide side = roveze_test::crownsAgainst(plane, *model, scan.labels);
            EXPECT_EQ(side.cut, 0u) << "every crown face lies on the kept side";
            EXPECT_GT(side.nearest, -gwCutClose::FOOT_MARGIN - tolerance) << "just under the feet";
        }
        // The preview paints what goes, none of the crowns.
        unsigned red = 0, goes = 0;
        for (unsigned v = 0; v < model->vn(); ++v)
        {
            red += model->vCol(v) == step->cutColor;
            goes += plane.distanceTo(model->vPos(v)) >= 0.0f;
        }
        EXPECT_EQ(red, goes);
        EXPECT_GT(goes, 0u);

        // Moved, then Reset: the start placement again.
        MATH::matrix4<float> by = MATH::matrix4<float>::IDENTITY();
        by.setTranslate(0.0f, 2.0f, 0.0f);
        step->planeManipulator.transform(by);
        step->workDoneDelegate();
        ASSERT_NE(step->appliedTransform, start);
        t.click(step->buttonReset);
        const MATH::matrix4<float>& reset = static_cast<manipulator&>(step->planeManipulator).transform.cV();
        for (int r = 0; r < 4; ++r)
            for (int col = 0; col < 4; ++col)
                EXPECT_NEAR(reset(r, col), start(r, col), 1e-4f) << r << " " << col;
        EXPECT_NEAR(step->currentPlane(step->appliedTransform).distanceTo(box.getCenter()),
                    plane.distanceTo(box.getCenter()), 1e-3f);
    }
}

TEST(gwCutClose, cutsASphereClosesItAndWritesItAsPly)
{
    roveze_test::tempFolder folder;
    cutHost t(nullptr);
    ASSERT_NE(t.container, nullptr);
    // (A cube cut through its middle keeps only its bottom face: nothing with a volume to close.)
    editMeshNode sphere;
    makeSphere(sphere, 10.0f, 16, 12);
    addModel(t, sphere, folder.file("sphere.ply"));
    t.enter(gwWizardContainerCutClose::TOOL_STATE);
    t.states.changes.clear();
    runNext(t);

    editMeshNode* cut = t.container->getModel(0, 0);
    EXPECT_TRUE(isClosedAndOriented(cut->getEditMesh()));
    EXPECT_LE(highestY(*cut), 1e-3f) << "the positive side of the plane is gone";
    EXPECT_EQ(t.states.changes, std::vector<unsigned long>{0ul});
    EXPECT_FLOAT_EQ(t.states.progress.value.cV(), 100.0f);
    EXPECT_FALSE(t.states.busy.cV());
    editMeshNode written;
    ASSERT_TRUE(written.readPlyFromFile(folder.file("sphere.ply"), nullptr));
    EXPECT_EQ(written.fn(), cut->fn());
}

TEST(gwCutClose, eachModelKeepsOnlyItsOwnLargestPiece)
{
    roveze_test::tempFolder folder;
    cutHost t(nullptr);
    ASSERT_NE(t.container, nullptr);
    editMeshNode unequal, equal, auxiliary;
    spheres(unequal, {{10.0f, {0, 0, 0}}, {5.0f, {30, 0, 0}}});
    spheres(equal, {{8.0f, {0, 0, 40}}, {8.0f, {30, 0, 40}}});
    makeSphere(auxiliary, 3.0f, 8, 6);
    addModel(t, unequal, folder.file("a.ply"));
    addModel(t, equal, folder.file("b.ply"));
    ASSERT_TRUE(t.container->addAuxModelFromMesh(&auxiliary, &t.host.app, 0, 0, 0, false));
    const unsigned auxFaces = t.container->getAuxModel(0, 0)->fn();
    t.enter(gwWizardContainerCutClose::TOOL_STATE);
    runNext(t);

    for (std::size_t m = 0; m < 2; ++m)
    {
        editMeshNode* cut = t.container->getModel(m, 0);
        EXPECT_EQ(piecesOf(*cut), 1u) << m;
        EXPECT_TRUE(isClosedAndOriented(cut->getEditMesh())) << m;
        EXPECT_LE(highestY(*cut), 1e-3f) << m;
    }
    MATH::axisAlignedBox3<float> kept = t.container->getModel(0, 0)->computedBoundingBoxRef(true);
    EXPECT_NEAR(kept.getCenter().x, 0.0f, 0.5f) << "the large sphere stays";
    EXPECT_EQ(t.container->getAuxModel(0, 0)->fn(), auxFaces) << "auxiliary models are never cut";
    EXPECT_TRUE(std::ifstream(folder.file("a.ply")).good());
    EXPECT_TRUE(std::ifstream(folder.file("b.ply")).good());
    EXPECT_EQ(entriesOf(folder.path()), (std::vector<std::string>{"a.ply", "b.ply"})) << "no file left beside them";
}

TEST(gwCutClose, emptyGroupEndsInStateZero)
{
    cutHost t(nullptr);
    ASSERT_NE(t.container, nullptr);
    t.enter(gwWizardContainerCutClose::TOOL_STATE);
    t.states.changes.clear();
    runNext(t);
    EXPECT_EQ(t.states.changes, std::vector<unsigned long>{0ul});
    EXPECT_FLOAT_EQ(t.states.progress.value.cV(), 100.0f);
    EXPECT_FALSE(t.states.busy.cV());
}

TEST(gwCutClose, aCutThatCannotBeClosedOrSavedLeavesTheModelsAsTheyWere)
{
    // A sphere the plane closes well beside an arch standing on its legs, whose top the plane cuts off
    // so that two legs are left (keeping one would throw the other away), or the sphere alone with a
    // file that cannot be written.
    const struct
    {
        bool arch, blocked;
        unsigned text;
    } cases[] = {{true, false, 1206}, {false, true, 1200}};
    for (const auto& c : cases)
    {
        roveze_test::tempFolder folder;
        cutHost t(nullptr);
        ASSERT_NE(t.container, nullptr);
        editMeshNode sphere, sheet;
        makeSphere(sphere, 10.0f, 16, 12);
        const std::string blocked = folder.file("blocked");
        ASSERT_TRUE(roveze_test::writeBytes(blocked, "old"));
        addModel(t, sphere, c.blocked ? blocked + "/sphere.ply" : folder.file("sphere.ply"));
        if (c.arch)
        {
            // Turned a quarter round x: its legs down at -12, its top at 18.
            roveze_test::makeArch(sheet, 48, 16);
            for (unsigned v = 0; v < sheet.vn(); ++v)
            {
                const point3<float> p = sheet.vPos(v);
                sheet.getEditMesh().vPos(v) = point3<float>(p.x, p.z - 12.0f, -p.y);
            }
            sheet.getEditMesh().computeBBox();
            addModel(t, sheet, folder.file("sheet.ply"));
        }
        const std::vector<PLATFORM::messageBoxRecord> shown = runFailingJob(t);
        EXPECT_FALSE(std::ifstream(folder.file("sphere.ply")).good()) << "nothing written";
        EXPECT_FALSE(std::ifstream(folder.file("sheet.ply")).good()) << "nothing written";
        EXPECT_EQ(roveze_test::readBytes(blocked), "old");
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].type, unsigned(PLATFORM::MB_ICONERROR));
        EXPECT_EQ(shown[0].text.find(blocked + "/sphere.ply") != std::string::npos, c.blocked)
            << shown[0].text;
        std::string reason;
        GUI::convertUnicodeToUtf8(t.host.app.getTranslation(c.text), reason);
        EXPECT_FALSE(reason.empty());
        EXPECT_EQ(shown[0].text.find(reason), 0u) << shown[0].text;
    }
}

// Two spheres cut well, the second one's file not writable: its name taken by a folder (every model is
// written, one file cannot be replaced) or in a folder that does not exist (it cannot be written). The
// first file, old or new, is as it was before, as are both models.
TEST(gwCutClose, aSaveThatFailsLeavesEveryFileAsItWas)
{
    const struct
    {
        bool firstExisted, nameTakenByFolder;
    } cases[] = {{true, true}, {false, true}, {true, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.firstExisted ? "old first file, " : "no first file, ") +
                     (c.nameTakenByFolder ? "second name taken by a folder" : "second folder missing"));
        roveze_test::tempFolder folder;
        cutHost t(nullptr);
        ASSERT_NE(t.container, nullptr);
        editMeshNode first, second;
        makeSphere(first, 10.0f, 16, 12);
        makeSphere(second, 6.0f, 12, 8);
        const std::string firstFile = folder.file("first.ply");
        if (c.firstExisted)
        {
            ASSERT_TRUE(roveze_test::writeBytes(firstFile, "old first"));
        }
        ASSERT_EQ(PLATFORM::createFolder(folder.file("second.ply")), PLATFORM::createResult::created);
        ASSERT_TRUE(roveze_test::writeBytes(folder.file("second.ply") + "/inside", "kept"));
        const std::string secondFile = c.nameTakenByFolder ? folder.file("second.ply") : folder.file("none/second.ply");
        addModel(t, first, firstFile);
        addModel(t, second, secondFile);
        const std::vector<PLATFORM::messageBoxRecord> shown = runFailingJob(t);
        if (c.firstExisted)
            EXPECT_TRUE(roveze_test::readBytes(firstFile) == "old first") << "the first file is not the cut one";
        else
            EXPECT_FALSE(PLATFORM::pathExists(firstFile)) << "the first file is not there again";
        EXPECT_EQ(roveze_test::readBytes(folder.file("second.ply") + "/inside"), "kept");
        EXPECT_EQ(entriesOf(folder.path()), c.firstExisted ? (std::vector<std::string>{"first.ply", "second.ply"})
                                                           : std::vector<std::string>{"second.ply"})
            << "no file left beside them";
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_NE(shown[0].text.find(secondFile), std::string::npos) << shown[0].text;
    }
}

TEST(gwCutClose, previewPaintsTheCutSideOfMainModelsAndSnapsBack)
{
    spheresShown shown;
    ASSERT_NE(shown.step, nullptr);
    cutHost& t = shown.t;
    gwCutClose* step = shown.step;

    auto painted = [&](const editMeshNode* node)
    {
        unsigned red = 0;
        for (unsigned v = 0; v < node->vn(); ++v)
            red += node->vCol(v) == step->cutColor;
        return red;
    };
    const editMeshNode* model = t.container->getModel(0, 0);
    unsigned above = 0;
    for (unsigned v = 0; v < model->vn(); ++v)
        above += model->vPos(v).y >= 0.0f;
    EXPECT_EQ(painted(model), above);
    EXPECT_GT(above, 0u);
    EXPECT_EQ(painted(t.container->getAuxModel(0, 0)), 0u);

    using RIR::MESH::EDITING::MANIPULATOR::manipulator;
    manipulator& gizmo = step->planeManipulator;
    const MATH::matrix4<float> start = gizmo.transform.cV();
    // The gizmo dragged up by dy, as its drag end reports it.
    auto drag = [&](float dy)
    {
        MATH::matrix4<float> by = MATH::matrix4<float>::IDENTITY();
        by.setTranslate(0.0f, dy, 0.0f);
        step->planeManipulator.transform(by);
        step->workDoneDelegate();
    };
    auto height = [&] { return step->appliedTransform(3, 1); };
    drag(4.0f);
    EXPECT_NEAR(height(), 4.0f, 1e-3f);
    const unsigned higher = painted(model);
    EXPECT_LT(higher, above);
    EXPECT_GT(higher, 0u);

    drag(50.0f);
    EXPECT_NEAR(height(), 4.0f, 1e-3f) << "a plane above the models snaps back";
    EXPECT_EQ(painted(model), higher);

    t.click(step->buttonReset);
    EXPECT_EQ(gizmo.transform.cV(), start);
    EXPECT_EQ(painted(model), above) << "Reset gives the start placement";
}

TEST(gwCutClose, aHighlightedHandleTakesTheDragFromTheCamera)
{
    cutHost t(nullptr);
    ASSERT_NE(t.container, nullptr);
    t.enter(gwWizardContainerCutClose::TOOL_STATE);
    gwCutClose* step = t.container->getStep();
    ASSERT_NE(step->trackball, nullptr);
    ASSERT_FALSE(step->planeManipulator.rotationCircles.empty());
    auto& handle = step->planeManipulator.rotationCircles.front()->highlighted;
    handle.setValue(true);
    EXPECT_FALSE(step->trackball->enabled.cV());
    handle.setValue(false);
    EXPECT_TRUE(step->trackball->enabled.cV());
}

TEST(gwCutClose, gizmoDrawnThroughTheModelsThenInDepthWithTheModelsAsOccluders)
{
    spheresShown shown;
    ASSERT_NE(shown.step, nullptr);
    cutHost& t = shown.t;
    gwCutClose* step = shown.step;
    auto& gizmo = step->planeManipulator;
    EXPECT_EQ(gizmo.auxMeshes,
              (std::vector<editMeshNode*>{t.container->getAuxModel(0, 0), t.container->getModel(0, 0)}));

    // Sizes in model units; the ring radius is half the models' box diagonal.
    EXPECT_FALSE(gizmo.proportionalDisplay.cV());
    // The small sphere lies inside the large one, so the box is the large one's.
    point3<float> low(1e9f, 1e9f, 1e9f), high(-1e9f, -1e9f, -1e9f);
    for (unsigned v = 0; v < shown.main.vn(); ++v)
        for (int k = 0; k < 3; ++k)
            low[k] = std::min(low[k], shown.main.vPos(v)[k]),
            high[k] = std::max(high[k], shown.main.vPos(v)[k]);
    const float diagonal = (high - low).length();
    EXPECT_FLOAT_EQ(gizmo.circleRadius, 0.5f * diagonal);
    EXPECT_FLOAT_EQ(gizmo.circleThickness, 0.45f);
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(gizmo.translationArrowSizes[i], (std::vector<float>{10.0f, 7.0f, 15.0f, 2.5f})[i]);

    auto& render = t.host.harness.render;
    render.holdGeometry = true;
    RENDERING::renderingContext* context = step->getRenderingContext();
    gizmo.render(context);
    const std::size_t gizmoDraws = render.draws.size();
    ASSERT_GT(gizmoDraws, 0u);
    render.draws.clear();
    render.drawDepthTests.clear();
    step->draw();
    // Gizmo without depth, the two models, the gizmo with depth, then the plane.
    ASSERT_GE(render.draws.size(), 2 * gizmoDraws + 3) << "the view's axis cross may follow";
    const std::vector<bool>& depth = render.drawDepthTests;
    for (std::size_t i = 0; i < gizmoDraws; ++i)
    {
        EXPECT_FALSE(depth[i]) << i;
        EXPECT_TRUE(depth[gizmoDraws + 2 + i]) << i;
        EXPECT_EQ(render.draws[i].buffer, render.draws[gizmoDraws + 2 + i].buffer) << i;
    }
    EXPECT_TRUE(depth[gizmoDraws]);
    EXPECT_TRUE(depth[gizmoDraws + 1]);
    EXPECT_TRUE(depth[2 * gizmoDraws + 2]);
    EXPECT_EQ(render.draws[2 * gizmoDraws + 2].count, 6u) << "the plane's two triangles";
    render.holdGeometry = false;

    step->onNew();
    EXPECT_TRUE(gizmo.auxMeshes.empty()) << "no occluder outlives the models";
}
