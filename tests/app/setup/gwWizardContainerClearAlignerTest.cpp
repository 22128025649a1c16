#include "tests/app/setup/clearAlignerFixture.h"

#include "engine/gui/item.h"
#include "engine/gui/label.h"
#include "engine/gui/textedit.h"
#include "engine/gui/toolbox.h"
#include "engine/gui/treeview.h"
#include "engine/gui/widgetgroup.h"
#include "engine/meshnode/editMeshNode.h"
#include "engine/system/inputEvent.h"
#include "platform/messageBox.h"
#include "tests/engine/algo/alignerArch.h"
#include "tests/support/languageTables.h"
#include "tests/support/pngArtefact.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

namespace
{

using namespace aligner_test;
using RIR::PLATFORM::takeRecordedMessageBoxes;

// Every text the step, its editor and its pages show has a line in every language table.
TEST(gwWizardContainerClearAligner, everyTextHasALineInEveryLanguageTable)
{
    roveze_test::expectTextsInEveryLanguageTable({5, 6, 8, 55, 224, 323, 327, 383, 384, 385, 479, 494});
}

// Visible in its state only; Next only there and not busy; Prev never; Cancel, the tree, the apply item
// and the thickness box while nothing is busy.
TEST(gwWizardContainerClearAligner, theRulesFollowTheStateAndBusy)
{
    alignerHost h;
    struct row
    {
        unsigned long state;
        bool busy;
        bool visible, next, cancel, tools;
    } rows[] = {{112, false, true, true, true, true}, {112, true, true, false, false, false},
                {0, false, false, false, true, true}};
    for (const row& r : rows)
    {
        SCOPED_TRACE(std::to_string(r.state) + (r.busy ? " busy" : ""));
        h.t.states.busy.setValue(r.busy);
        h.t.states.currentState.setValue(r.state);
        h.t.host.gui().update();
        EXPECT_EQ(h.c->visible.cV(), r.visible);
        EXPECT_EQ(h.c->getNext()->enabled.cV(), r.next);
        EXPECT_FALSE(h.c->getPrev()->enabled.cV());
        EXPECT_EQ(h.c->getCancel()->enabled.cV(), r.cancel);
        EXPECT_EQ(h.c->getTree()->enabled.cV(), r.tools);
        EXPECT_EQ(h.c->getApplyLine()->enabled.cV(), r.tools);
        EXPECT_EQ(h.c->getThicknessBox()->enabled.cV(), r.tools);
    }
    h.t.states.busy.setValue(false);
}

TEST(gwWizardContainerClearAligner, theTextsComeFromTheTranslations)
{
    alignerHost h;
    EXPECT_EQ(h.c->getToolbox()->getCaption(), h.text(383));
    EXPECT_EQ(h.c->getApplyLine()->getCaption(), h.text(384));
    EXPECT_EQ(h.c->getThicknessLabel()->getCaption(), h.text(385));
    EXPECT_EQ(h.page(0)->tools.clear->getToolTip(), h.text(224)) << "not the measures tool's 4";
    EXPECT_EQ(h.page(1)->tools.undo->getToolTip(), h.text(5));
    EXPECT_EQ(h.page(1)->tools.redo->getToolTip(), h.text(6));
    EXPECT_EQ(h.page(1)->tools.clear->getToolTip(), L"Clear");
}

// Entering the state starts over: the working set-ups are reset and both pages unbound.
TEST(gwWizardContainerClearAligner, enteringTheStateStartsOver)
{
    alignerHost h;
    h.stages(3, 2);
    ASSERT_TRUE(h.page(0)->selectStage(1));
    h.data(0).thickness.setValue(0.5f);
    h.t.enter(0);
    h.t.enter(aligner::TOOL_STATE);
    for (unsigned a = 0; a < 2; ++a)
    {
        SCOPED_TRACE(a);
        EXPECT_TRUE(h.data(a).trimLines.empty());
        EXPECT_TRUE(h.data(a).undoStacks.empty());
        EXPECT_EQ(h.page(a)->currentStage.cV(), -1);
        EXPECT_EQ(h.page(a)->editor.get(), nullptr);
    }
    EXPECT_EQ(h.data(0).thickness.cV(), 0.0f);
    EXPECT_FALSE(h.t.busy());
}

// Cancel asks 8, 494 and 479; No leaves everything, Yes starts over and returns to state 0.
TEST(gwWizardContainerClearAligner, cancelAsksAndYesReturnsToTheMainState)
{
    alignerHost h;
    h.stages(2, 0);
    takeRecordedMessageBoxes();
    for (int answer : {RIR::PLATFORM::IDNO, RIR::PLATFORM::IDYES})
    {
        SCOPED_TRACE(answer);
        RIR::PLATFORM::queueMessageBoxAnswers({answer});
        h.t.click(h.c->getCancel());
        const auto boxes = takeRecordedMessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, h.utf8(8) + "\n" + h.utf8(494) + "\n" + h.utf8(479));
        const bool yes = answer == RIR::PLATFORM::IDYES;
        EXPECT_EQ(h.t.states.changes.empty(), !yes);
        EXPECT_EQ(h.data(0).trimLines.size(), yes ? 0u : 2u);
    }
    EXPECT_EQ(h.t.states.changes, std::vector<unsigned long>{0});
}

// ---------------------------------------------------------------- apply-line job

TEST(gwTrimMainApply, withoutAChosenStageTheJobOnlyReportsTheEnd)
{
    alignerHost h;
    h.stages(3, 2);
    const polylineDescriptor upper = h.data(0).trimLines[1], lower = h.data(1).trimLines[1];
    h.clickAndWait(h.c->getApplyLine());
    EXPECT_EQ(h.log.values, std::vector<float>{100.0f});
    EXPECT_FALSE(h.t.busy());
    EXPECT_EQ(h.data(0).trimLines[1], upper);
    EXPECT_EQ(h.data(1).trimLines[1], lower);
    for (unsigned a = 0; a < 2; ++a)
        for (const auto& history : h.data(a).undoStacks)
            EXPECT_EQ(history->getUndoSize(), 0u);
}

// The chosen stage's line goes onto every other stage of its arch only, each adapted stage getting an
// undo step of its own, and the chosen stage is current again; progress 98 / 5 for each adapted stage.
TEST(gwTrimMainApply, theChosenLineGoesOntoTheOtherStagesOfItsArch)
{
    struct row
    {
        const char* name;
        int upper, lower;
        std::vector<float> progress;
    } rows[] = {
        {"upper page only", 0, -1, {98.0f / 5.0f, 2.0f * 98.0f / 5.0f, 100.0f}},
        {"both pages, stage 0", 0, 0, {98.0f / 5.0f, 2.0f * 98.0f / 5.0f, 3.0f * 98.0f / 5.0f, 100.0f}},
        {"lower page, stage 1", -1, 1, {98.0f / 5.0f, 100.0f}},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.name);
        alignerHost h;
        h.stages(3, 2);
        const int chosen[2] = {r.upper, r.lower};
        std::vector<polylineDescriptor> before[2] = {h.data(0).trimLines, h.data(1).trimLines};
        for (unsigned a = 0; a < 2; ++a)
            ASSERT_TRUE(h.page(a)->selectStage(chosen[a]));
        h.clickAndWait(h.c->getApplyLine());

        ASSERT_EQ(h.log.values.size(), r.progress.size());
        for (std::size_t i = 0; i < r.progress.size(); ++i)
            EXPECT_FLOAT_EQ(h.log.values[i], r.progress[i]) << i;
        EXPECT_FALSE(h.t.busy());
        for (unsigned a = 0; a < 2; ++a)
        {
            SCOPED_TRACE(a);
            EXPECT_EQ(h.page(a)->currentStage.cV(), chosen[a]);
            for (std::size_t j = 0; j < before[a].size(); ++j)
            {
                const polylineDescriptor& expected = chosen[a] < 0 ? before[a][j] : before[a][std::size_t(chosen[a])];
                EXPECT_EQ(h.data(a).trimLines[j].controlPoints, expected.controlPoints) << j;
                const bool adapted = chosen[a] >= 0 && int(j) != chosen[a];
                EXPECT_EQ(h.data(a).undoStacks[j]->getUndoSize(), adapted ? 1u : 0u) << j;
            }
        }
    }
}

// Applying an empty line empties every other stage of that arch.
TEST(gwTrimMainApply, anEmptyLineEmptiesTheOtherStages)
{
    alignerHost h;
    h.stages(3, 1);
    h.data(0).trimLines[2].controlPoints.clear();
    ASSERT_TRUE(h.page(0)->selectStage(2));
    ASSERT_TRUE(h.page(1)->selectStage(0));
    h.clickAndWait(h.c->getApplyLine());
    for (const polylineDescriptor& line : h.data(0).trimLines)
        EXPECT_TRUE(line.controlPoints.empty());
    EXPECT_EQ(h.data(1).trimLines[0].controlPoints.size(), 8u) << "a single stage gets no adaptation";
    EXPECT_EQ(h.data(1).undoStacks[0]->getUndoSize(), 0u);
}

// ---------------------------------------------------------------- Next

// A line with fewer than eight points blocks Next with 323 and changes nothing; otherwise one empty
// aligner model per stage, the thickness from the box, and the job ends with progress 100 and "BUSY"
// cleared.
TEST(gwTrimMainNext, eightPointsPerLineThenEmptyModelsAndTheBoxThickness)
{
    struct row
    {
        const char* name;
        unsigned upperStages, lowerStages, shortStage, shortPoints;
        std::wstring box;
        bool passes;
        float thickness;
    } rows[] = {
        {"eight points pass, the box's initial text", 3, 2, 0, 8, L"0.2", true, 0.2f},
        {"a seven-point lower line blocks", 3, 2, 1, 7, L"0.2", false, 0.0f},
        {"no stages pass at once, an empty box gives 0", 0, 0, 0, 8, L"", true, 0.0f},
        {"a text that is no number gives 0", 1, 1, 0, 9, L"thick", true, 0.0f},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.name);
        alignerHost h;
        h.stages(r.upperStages, r.lowerStages);
        if (r.lowerStages > r.shortStage)
            h.data(1).trimLines[r.shortStage] = lineOf(r.shortPoints, 5.0f);
        h.data(0).models.resetTo(7);
        h.data(0).thickness.setValue(0.9f);
        h.c->getThicknessBox()->setCaption(r.box, false);
        takeRecordedMessageBoxes();
        h.clickAndWait(h.c->getNext());

        const auto boxes = takeRecordedMessageBoxes();
        EXPECT_FALSE(h.t.busy());
        if (!r.passes)
        {
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, h.utf8(323));
            EXPECT_EQ(h.data(0).models.modelCount(), 7u) << "the stores keep their contents";
            EXPECT_EQ(h.data(0).thickness.cV(), 0.9f);
            EXPECT_TRUE(h.log.values.empty()) << "no job";
            continue;
        }
        EXPECT_TRUE(boxes.empty());
        const unsigned stages[2] = {r.upperStages, r.lowerStages};
        for (unsigned a = 0; a < 2; ++a)
        {
            SCOPED_TRACE(a);
            ASSERT_EQ(h.data(a).models.modelCount(), stages[a]);
            for (unsigned j = 0; j < stages[a]; ++j)
            {
                EXPECT_EQ(h.data(a).models.getModel(j)->getEditMesh().fn(), 0u);
                EXPECT_EQ(h.data(a).models.getFilename(j), "");
            }
            EXPECT_FLOAT_EQ(h.data(a).thickness.cV(), r.thickness);
        }
        EXPECT_EQ(h.log.values, (std::vector<float>{1.0f, 100.0f}));
    }
}

// ---------------------------------------------------------------- proof in a window

TEST(gwWizardContainerClearAlignerFrame, bothTrimPagesShowTheirToolsInTheStepsState)
{
    alignerFrame w;
    ASSERT_TRUE(w.f.opened);
    ASSERT_NE(w.c, nullptr);
    const std::vector<std::uint8_t> before = w.f.draw(w.c);
    const std::vector<std::uint8_t> shown = w.f.shoot(w.c, aligner::TOOL_STATE);
    ASSERT_FALSE(shown.empty());
    roveze_test::writePngArtefact("clearAlignerTrimPages", roveze_test::toolFrame::width,
                                  roveze_test::toolFrame::height, shown);
    EXPECT_TRUE(w.c->visible.cV());
    for (unsigned a = 0; a < 2; ++a)
    {
        SCOPED_TRACE(a);
        ASSERT_NE(w.page(a), nullptr);
        EXPECT_TRUE(w.page(a)->visible.cV());
        EXPECT_TRUE(w.page(a)->tools.group->visible.cV());
    }
    EXPECT_NE(before, shown) << "the step's column and pages are drawn";
}

// The generator's arch as a stage model (each crown a piece of its own beside the gum) in the program's
// frame (the lower arch's crowns along +y), written as an EM2 file.
bool writeStageModel(const std::string& arch, const std::string& file)
{
    const aligner_test::generatedArch& made = aligner_test::sharedArch(arch, 20000);
    if (!made.why.empty())
        return false;
    const RIR::MESH::ALGO::triangleWorkMesh stage = aligner_test::crownsApart(made);
    RIR::MESH::EDITING::editMeshNode model;
    for (const auto& p : stage.vertices)
        model.addVertex(RIR::MATH::point3<float>(p.x, p.z, -p.y));
    for (const auto& f : stage.faces)
        model.addTriFace(unsigned(f[0]), unsigned(f[1]), unsigned(f[2]));
    return model.writeEm2ToFile(file, true, false, false, false, false, nullptr);
}

// The pixels that differ between two pictures.
std::size_t differing(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i + 3 < std::min(a.size(), b.size()); i += 4)
        count += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2] ? 1 : 0;
    return count;
}

// Entering the step reads each arch's stage models: each page draws its chosen stage's model with the
// starting trim line on it, and the tree holds every stage of both arches under its arch; a click on a
// stage's item chooses that stage in its arch's page.
TEST(gwWizardContainerClearAlignerFrame, thePagesDrawTheStageModelsAndTheTreeChoosesTheStage)
{
    alignerFrame w;
    ASSERT_TRUE(w.f.opened);
    ASSERT_NE(w.c, nullptr);
    roveze_test::tempFolder folder;
    const std::string models[2] = {folder.file("upper.em2"), folder.file("lower.em2")};
    ASSERT_TRUE(writeStageModel("upper", models[0]));
    ASSERT_TRUE(writeStageModel("lower", models[1]));
    const std::size_t stages[2] = {2, 3};
    w.c->stageSources = [&](unsigned a) { return gumStages(std::vector<std::string>(stages[a], models[a])); };

    const std::vector<std::uint8_t> shown = w.f.shoot(w.c, aligner::TOOL_STATE);
    ASSERT_FALSE(shown.empty());
    roveze_test::writePngArtefact("clearAlignerTrimStages", roveze_test::toolFrame::width,
                                  roveze_test::toolFrame::height, shown);
    EXPECT_FALSE(w.f.app.states.busy.cV());
    for (unsigned a = 0; a < 2; ++a)
    {
        SCOPED_TRACE(a);
        ASSERT_EQ(w.c->stageModels[a].size(), stages[a]);
        ASSERT_EQ(w.c->setups[a].clearAligner.trimLines.size(), stages[a]);
        EXPECT_EQ(w.page(a)->currentStage.cV(), 0);
        EXPECT_EQ(w.page(a)->stageModel(), w.c->stageModels[a][0].get());
        const polylineDescriptor& line = w.c->setups[a].clearAligner.trimLines[0];
        EXPECT_GE(line.controlPoints.size(), gwTrimMain::MIN_TRIM_POINTS);
        for (const auto& p : line.controlPoints)
            EXPECT_NE(p.face, polylineDescriptor::polylineControlPoint::NO_FACE) << "on the stage model";
        EXPECT_EQ(w.page(a)->editor.get(), &line);

        ASSERT_NE(w.c->getArchItem(a), nullptr);
        EXPECT_EQ(w.c->getArchItem(a)->getCaption(), a == 0 ? L"Upper arch" : L"Lower arch");
        for (std::size_t k = 0; k < stages[a]; ++k)
        {
            ASSERT_NE(w.c->getStageItem(a, k), nullptr) << k;
            EXPECT_EQ(w.c->getStageItem(a, k)->getCaption(), L"Stage " + std::to_wstring(k));
        }
        EXPECT_EQ(w.c->getStageItem(a, stages[a]), nullptr);
    }
    EXPECT_TRUE(w.c->getTree()->itemIsSelected(w.c->getStageItem(0, 0)));

    // Each page's drawing: the picture with that page alone unbound differs from the whole one over a
    // good part of the page.
    const std::size_t halfPage = std::size_t(roveze_test::toolFrame::width * roveze_test::toolFrame::height) / 4;
    for (unsigned a = 0; a < 2; ++a)
    {
        SCOPED_TRACE(a);
        ASSERT_TRUE(w.page(a)->selectStage(-1));
        const std::vector<std::uint8_t> without = w.f.draw(w.c);
        EXPECT_GT(differing(shown, without), halfPage / 10) << "the stage model is drawn";
        ASSERT_TRUE(w.page(a)->selectStage(0));
    }

    // A click on the lower arch's last stage chooses it there; the upper page keeps its stage.
    RIR::GUI::item* last = w.c->getStageItem(1, 2);
    w.f.main.getInputContext()->events.emplace_back(
        RIR::SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK,
        RIR::SYSTEM::sharedPointer<RIR::SYSTEM::INPUT::inputEvent>(new RIR::SYSTEM::INPUT::inputEvent(
            RIR::SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, last, nullptr, 1, 1, 0, 0, 0)));
    w.f.draw(w.c);
    EXPECT_TRUE(w.c->getTree()->itemIsSelected(last));
    EXPECT_EQ(w.page(1)->currentStage.cV(), 2);
    EXPECT_EQ(w.page(1)->editor.get(), &w.c->setups[1].clearAligner.trimLines[2]);
    EXPECT_EQ(w.page(1)->stageModel(), w.c->stageModels[1][2].get());
    EXPECT_EQ(w.page(0)->currentStage.cV(), 0);

    // Entering again starts over: no stages in the tree until they are read again.
    w.f.shoot(w.c, 0);
    w.c->stageSources = nullptr;
    w.f.shoot(w.c, aligner::TOOL_STATE);
    EXPECT_EQ(w.c->getArchItem(0), nullptr);
    EXPECT_EQ(w.c->getStageItem(1, 0), nullptr);
}

} // namespace
