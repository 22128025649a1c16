#include "app/setup/gwWizardContainerClearAlignerViewer.h"

#include "app/documents/orthoModelSet.h"
#include "engine/algo/alignerShell.h"
#include "engine/gui/item.h"
#include "engine/gui/scrollbar.h"
#include "engine/gui/treeview.h"
#include "tests/app/setup/clearAlignerFixture.h"
#include "tests/app/setup/stageExportFixture.h"
#include "tests/engine/algo/alignerArch.h"
#include "tests/engine/algo/alignerShellChecks.h"
#include "tests/support/fakeTools.h"
#include "tests/support/pngArtefact.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

namespace
{

using namespace setup_test;

// The aligners of both arches of the case's current model set, each stage's named as the stage export
// names that stage's file with "Aligner" for "Stage" (the starting stage 00, an item stage's number left to
// the next); each path and a line break are listed, the lower arch after one more break. A real aligner
// arrives as one closed, consistently oriented solid.
TEST(gwWizardContainerClearAlignerViewer, eachStagesAlignerIsWrittenUnderTheStageExportsName)
{
    stageCase k;
    k.addStages(0, 10);
    k.addStage(1, 0);
    k.addStage(1, 1);
    k.addStage(1, 2);
    orthoModelSet* set = k.app.sheet.getOrthoModelSet(0);
    set->setups[0].clearAligner.models.resetTo(11);
    for (unsigned j = 0; j < 11; ++j)
        set->setups[0].clearAligner.models.getModel(j)->getEditMesh().makeCube();
    const aligner_test::generatedArch& arch = aligner_test::sharedArch("lower", 20000);
    ASSERT_TRUE(arch.why.empty()) << arch.why;
    RIR::MESH::ALGO::alignerShellRequest request;
    request.trimLine = arch.trimLine;
    request.occlusal = arch.occlusal;
    RIR::MESH::ALGO::triangleWorkMesh shell;
    ASSERT_EQ(RIR::MESH::ALGO::ALIGNER_SHELL_DONE, RIR::MESH::ALGO::computeAlignerShell(arch.model, request, shell));
    set->setups[1].clearAligner.models.resetTo(3);
    for (unsigned j = 0; j < 3; ++j)
        ASSERT_TRUE(shell.writeToMeshInterface(set->setups[1].clearAligner.models.getModel(j), 0xFFFFFFFFu));
    roveze_test::fakeTools tools({"zenity"});
    tools.answer("zenity", k.out + "\n", 0);
    gwWizardContainerClearAlignerViewer viewer(nullptr, nullptr);
    viewer.setApplication(&k.app);
    viewer.setExportSetup(&k.setup);
    viewer.exportAlignersStl();

    const std::string upper = k.out + "/Default - Upper - ", lower = k.out + "/Default - Lower - ";
    std::string expected = "Written:";
    for (unsigned j = 0; j <= 10; ++j)
        expected += upper + (j < 10 ? "0" : "") + std::to_string(j) + " - Aligner.stl\n";
    expected += "\n" + lower + "00 - Aligner.stl\n" + lower + "01 -  Attachments.stl\n" + lower + "01 - Aligner.stl\n";
    const std::vector<RIR::PLATFORM::messageBoxRecord> boxes = k.boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, expected);
    EXPECT_EQ(readStl(upper + "09 - Aligner.stl").facets, 12u);
    EXPECT_EQ(readStl(upper + "10 - Aligner.stl").facets, 12u);
    EXPECT_EQ(std::size_t(std::distance(fs::directory_iterator(k.out), fs::directory_iterator())), 14u);
    for (const char* name : {"00 - Aligner.stl", "01 -  Attachments.stl", "01 - Aligner.stl"})
    {
        SCOPED_TRACE(name);
        RIR::MESH::EDITING::editMeshNode read;
        ASSERT_TRUE(read.readStlFromFile(lower + name, true, nullptr));
        RIR::MESH::ALGO::triangleWorkMesh written;
        ASSERT_TRUE(RIR::MESH::ALGO::loadGeometryFromMeshInterface(&read, &written));
        EXPECT_EQ(written.faces.size(), shell.faces.size());
        EXPECT_EQ("", aligner_test::closureFaults(written));
        EXPECT_GT(aligner_test::signedVolume(written), 0.0);
    }
}

// The export button runs the export on the set-up's worker with "BUSY" raised, and the job ends with
// progress 100 and "BUSY" cleared; a cancel writes and shows nothing.
TEST(gwWizardContainerClearAlignerViewer, theButtonRunsTheExportOnTheWorker)
{
    stageCase k;
    roveze_test::fakeTools tools({"zenity"});
    tools.answer("zenity", "", 1);
    gwWizardContainerClearAlignerViewer viewer(nullptr, nullptr);
    viewer.setApplication(&k.app);
    ASSERT_TRUE(viewer.startExportAligners(k.setup));
    k.setup.waitForExportJob();
    EXPECT_FALSE(k.busy());
    EXPECT_EQ(k.progress(), 100.0f);
    EXPECT_TRUE(k.boxes().empty());
    EXPECT_TRUE(fs::is_empty(k.out));
}

using viewer = gwWizardContainerClearAlignerViewer;

struct viewerHost
{
    viewerHost()
    {
        c = t.container;
        t.enter(viewer::TOOL_STATE);
    }
    roveze_test::toolHost<viewer> t{static_cast<RIR::CAM::trackballNode*>(nullptr)};
    viewer* c = nullptr;
};

TEST(gwWizardContainerClearAlignerViewer, playIsUsableInItsStateWhenIdleOrWhileTheLoopPlays)
{
    struct row
    {
        unsigned long state;
        bool busy;
        int loop;
        bool enabled;
    } rows[] = {{113, false, viewer::LOOP_STOPPED, true}, {113, true, 0, true}, {113, true, 3, true},
                {113, true, viewer::LOOP_STOPPED, false}, {112, false, viewer::LOOP_STOPPED, false},
                {0, true, 0, false}};
    for (const row& r : rows)
        EXPECT_EQ(viewer::playEnabled(r.state, r.busy, r.loop), r.enabled) << r.state << " " << r.busy << " " << r.loop;
}

// Play starts the loop with "BUSY" set: only Play stays usable; a second press stops it. Next and Prev
// are never enabled.
TEST(gwWizardContainerClearAlignerViewer, playTwiceStopsTheLoopAndOnlyPlayStaysUsable)
{
    viewerHost h;
    const auto usable = [&](RIR::GUI::widget* w) { return w->enabled.cV(); };
    h.t.host.gui().update();
    EXPECT_TRUE(usable(h.c->getPlay()));
    EXPECT_TRUE(usable(h.c->getExport()));
    EXPECT_TRUE(usable(h.c->getTree()));
    EXPECT_TRUE(usable(h.c->getCancel()));
    EXPECT_FALSE(usable(h.c->getNext()));
    EXPECT_FALSE(usable(h.c->getPrev()));

    h.t.click(h.c->getPlay());
    EXPECT_EQ(h.c->loopPlay.cV(), 0);
    EXPECT_TRUE(h.t.busy());
    h.t.host.gui().update();
    EXPECT_TRUE(usable(h.c->getPlay())) << "to stop it";
    for (RIR::GUI::widget* w : {static_cast<RIR::GUI::widget*>(h.c->getExport()),
                                static_cast<RIR::GUI::widget*>(h.c->getTree()),
                                static_cast<RIR::GUI::widget*>(h.c->getCancel()),
                                static_cast<RIR::GUI::widget*>(h.c->getNext()),
                                static_cast<RIR::GUI::widget*>(h.c->getPrev())})
        EXPECT_FALSE(usable(w));

    h.t.click(h.c->getPlay());
    EXPECT_EQ(h.c->loopPlay.cV(), 2147483647);
    EXPECT_FALSE(h.t.busy());
    h.t.host.gui().update();
    EXPECT_FALSE(usable(h.c->getNext()));
}

// Entering the viewer resets both sliders, even after they were moved, and stops the loop.
TEST(gwWizardContainerClearAlignerViewer, enteringResetsTheSlidersAndStopsTheLoop)
{
    viewerHost h;
    h.c->getSlider(0)->setValues(RIR::GUI::WIDGET_VALUE_TYPE(1), 12.0f, 0.0f, 255.0f);
    h.c->getSlider(1)->setValues(RIR::GUI::WIDGET_VALUE_TYPE(1), 40.0f, 0.0f, 80.0f);
    h.c->loopPlay.setValue(4);
    h.t.enter(0);
    h.t.enter(viewer::TOOL_STATE);
    const float values[2] = {100.0f, 255.0f};
    for (unsigned i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(h.c->getSlider(i)->value.cV(), values[i]);
        EXPECT_EQ(h.c->getSlider(i)->valueMin.cV(), 0.0f);
        EXPECT_EQ(h.c->getSlider(i)->valueMax.cV(), 255.0f);
    }
    EXPECT_EQ(h.c->loopPlay.cV(), viewer::LOOP_STOPPED);
    EXPECT_TRUE(h.c->visible.cV());
    h.t.enter(0);
    EXPECT_FALSE(h.c->visible.cV());
}

TEST(gwWizardContainerClearAlignerViewerFrame, theViewerShowsItsPanelInItsState)
{
    roveze_test::toolFrame f;
    ASSERT_TRUE(f.opened);
    f.loadProgramPictures();
    viewer* v = f.add<viewer>(static_cast<RIR::CAM::trackballNode*>(nullptr));
    ASSERT_NE(v, nullptr);
    const std::vector<std::uint8_t> before = f.draw(v);
    const std::vector<std::uint8_t> shown = f.shoot(v, viewer::TOOL_STATE);
    ASSERT_FALSE(shown.empty());
    roveze_test::writePngArtefact("clearAlignerViewer", roveze_test::toolFrame::width,
                                  roveze_test::toolFrame::height, shown);
    EXPECT_TRUE(v->visible.cV());
    EXPECT_TRUE(v->getView()->visible.cV());
    EXPECT_NE(before, shown);
    RIR::PLATFORM::takeRecordedMessageBoxes();
}

// A viewer in a real window whose sources are the generator's lower arch as a stage model in the view's
// unit frame, written for stages stage files, and its aligner for each of alignerCount stages (the others
// empty).
struct stagedViewer
{
    roveze_test::toolFrame f;
    viewer* v = nullptr;
    roveze_test::tempFolder folder;
    std::vector<std::string> files;
    modelDataBase aligners{modelDataBase::STORE_PLY, 0};
    std::string why;

    bool open(unsigned stages, unsigned alignerCount)
    {
        if (!f.opened)
            return why = "no window", false;
        f.loadProgramPictures();
        if (!(v = f.add<viewer>(static_cast<RIR::CAM::trackballNode*>(nullptr))))
            return why = "no viewer", false;
        const aligner_test::generatedArch& arch = aligner_test::sharedArch("lower", 20000);
        if (!arch.why.empty())
            return why = arch.why, false;
        const auto framed = [](const RIR::MATH::point3<float>& p) {
            return RIR::MATH::point3<float>(p.x / 160.0f, (p.z - 10.0f) / 160.0f, -(p.y + 15.0f) / 160.0f);
        };
        const aligner_test::workMesh stage = aligner_test::crownsApart(arch);
        RIR::MESH::EDITING::editMeshNode model;
        for (const auto& p : stage.vertices)
            model.addVertex(framed(p));
        for (const auto& face : stage.faces)
            model.addTriFace(unsigned(face[0]), unsigned(face[1]), unsigned(face[2]));
        for (unsigned k = 0; k < stages; ++k)
        {
            files.push_back(folder.file("tlm_" + std::to_string(k) + ".tmp"));
            if (!model.writeEm2ToFile(files.back(), true, false, false, false, false, nullptr))
                return why = "the stage model was not written", false;
        }
        RIR::MESH::ALGO::alignerShellRequest request;
        request.trimLine = arch.trimLine;
        request.occlusal = arch.occlusal;
        RIR::MESH::ALGO::triangleWorkMesh shell;
        if (RIR::MESH::ALGO::computeAlignerShell(arch.model, request, shell) != RIR::MESH::ALGO::ALIGNER_SHELL_DONE)
            return why = "no aligner", false;
        for (auto& p : shell.vertices)
            p = framed(p);
        aligners.resetTo(stages);
        for (unsigned k = 0; k < alignerCount; ++k)
            if (!shell.writeToMeshInterface(aligners.getModel(k), 0xFFFFFFFFu))
                return why = "the aligner was not stored", false;
        v->stageSources = [this](unsigned a) { return aligner_test::gumStages(a == 1 ? files : std::vector<std::string>()); };
        v->alignerStores = [this](unsigned a) { return a == 1 ? &aligners : nullptr; };
        return true;
    }
};

// In a real window: the shown stage's model with its aligner over it; slider 0 makes the aligner opaque,
// slider 1 the model see-through, each changing the picture; the loop goes on to the next stage.
TEST(gwWizardContainerClearAlignerViewerFrame, theShownStagesAlignerSitsOnItsModelAndTheSlidersBlendThem)
{
    stagedViewer sources;
    ASSERT_TRUE(sources.open(2, 2)) << sources.why;
    roveze_test::toolFrame& f = sources.f;
    viewer* v = sources.v;
    modelDataBase& aligners = sources.aligners;

    const std::vector<std::uint8_t> shown = f.shoot(v, viewer::TOOL_STATE);
    ASSERT_FALSE(shown.empty());
    roveze_test::writePngArtefact("clearAlignerViewerStage", roveze_test::toolFrame::width,
                                  roveze_test::toolFrame::height, shown);
    ASSERT_NE(v->stageModel(1, 0), nullptr);
    EXPECT_GT(v->stageModel(1, 0)->fn(), 0u);
    EXPECT_EQ(v->aligner(1, 1), aligners.getModel(1));
    EXPECT_EQ(v->stageCount(), 2u);
    v->getSlider(0)->setValues(RIR::GUI::WIDGET_VALUE_TYPE(1), 255.0f, 0.0f, 255.0f);
    const std::vector<std::uint8_t> opaque = f.draw(v);
    EXPECT_NE(opaque, shown) << "the aligner's opacity follows slider 0";
    v->getSlider(1)->setValues(RIR::GUI::WIDGET_VALUE_TYPE(1), 0.0f, 0.0f, 255.0f);
    v->getSlider(0)->setValues(RIR::GUI::WIDGET_VALUE_TYPE(1), 100.0f, 0.0f, 255.0f);
    EXPECT_NE(f.draw(v), shown) << "the model's opacity follows slider 1";

    EXPECT_EQ(v->shownStage.cV(), 0);
    v->toggleLoopPlay(nullptr);
    for (unsigned frame = 0; frame < viewer::LOOP_FRAMES; ++frame)
        v->update();
    EXPECT_EQ(v->shownStage.cV(), 1) << "the loop shows the next stage";
    for (unsigned frame = 0; frame < viewer::LOOP_FRAMES; ++frame)
        v->update();
    EXPECT_EQ(v->shownStage.cV(), 0) << "and starts again after the last";
    v->toggleLoopPlay(nullptr);
    RIR::PLATFORM::takeRecordedMessageBoxes();
}

// In a real window the tree lists each arch's stages under the arch; a click on a stage's item shows that
// stage: here the lower arch's second stage, whose aligner is not made, so its model alone is drawn.
TEST(gwWizardContainerClearAlignerViewerFrame, theTreeListsEachArchsStagesAndAPickShowsThatStage)
{
    stagedViewer sources;
    ASSERT_TRUE(sources.open(3, 1)) << sources.why;
    roveze_test::toolFrame& f = sources.f;
    viewer* v = sources.v;

    const std::vector<std::uint8_t> first = f.shoot(v, viewer::TOOL_STATE);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(v->getArchItem(0), nullptr) << "the upper arch has no stages";
    ASSERT_NE(v->getArchItem(1), nullptr);
    EXPECT_EQ(v->getArchItem(1)->getCaption(), L"Lower arch");
    for (std::size_t k = 0; k < 3; ++k)
    {
        ASSERT_NE(v->getStageItem(1, k), nullptr) << k;
        EXPECT_EQ(v->getStageItem(1, k)->getCaption(), L"Stage " + std::to_wstring(k));
    }
    EXPECT_EQ(v->getStageItem(1, 3), nullptr);
    EXPECT_TRUE(v->getTree()->itemIsSelected(v->getStageItem(1, 0)));
    EXPECT_EQ(v->shownStage.cV(), 0);

    RIR::GUI::item* second = v->getStageItem(1, 1);
    f.main.getInputContext()->events.emplace_back(
        RIR::SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK,
        RIR::SYSTEM::sharedPointer<RIR::SYSTEM::INPUT::inputEvent>(new RIR::SYSTEM::INPUT::inputEvent(
            RIR::SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, second, nullptr, 1, 1, 0, 0, 0)));
    const std::vector<std::uint8_t> picked = f.draw(v);
    roveze_test::writePngArtefact("clearAlignerViewerTree", roveze_test::toolFrame::width,
                                  roveze_test::toolFrame::height, picked);
    EXPECT_TRUE(v->getTree()->itemIsSelected(second));
    EXPECT_EQ(v->shownStage.cV(), 1);
    EXPECT_NE(picked, first) << "the second stage is drawn without an aligner";

    // Entering again starts over: no stages in the tree until they are read again.
    f.shoot(v, 0);
    v->stageSources = nullptr;
    v->alignerStores = [](unsigned) { return static_cast<modelDataBase*>(nullptr); };
    f.shoot(v, viewer::TOOL_STATE);
    EXPECT_EQ(v->getArchItem(1), nullptr);
    EXPECT_EQ(v->getStageItem(1, 0), nullptr);
    RIR::PLATFORM::takeRecordedMessageBoxes();
}

} // namespace
