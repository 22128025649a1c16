// The aligner job that Next starts: every stage of both arches made on the worker from the stage model its
// trim line lies on (the generator's arches in the program's frame, the crowns against the arch's up
// vector), Cancel between stages, a stage that cannot be made, and the aligners saved and read back.
#include "app/setup/setupDescriptor.h"
#include "engine/gui/item.h"
#include "engine/gui/textedit.h"
#include "engine/io/xmlNode.h"
#include "tests/app/setup/clearAlignerFixture.h"
#include "tests/engine/algo/alignerArch.h"
#include "tests/engine/algo/alignerShellChecks.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <future>

namespace
{

using namespace aligner_test;
using RIR::MESH::EDITING::editMeshNode;
using RIR::PLATFORM::takeRecordedMessageBoxes;

const unsigned FACES = 20000;

// The generator's frame (occlusal along z) turned into the program's (the lower arch's crowns along +y).
P programFrame(const P& p)
{
    return P(p.x, p.z, -p.y);
}

// Both arches as stage models, and their trim lines in the program's frame.
struct stageModels
{
    editMeshNode models[2];
    std::vector<P> lines[2];
    std::string why;

    stageModels()
    {
        const char* names[2] = {"upper", "lower"};
        for (unsigned a = 0; a < 2; ++a)
        {
            const generatedArch& arch = sharedArch(names[a], FACES);
            if (!arch.why.empty())
            {
                why = arch.why;
                return;
            }
            for (const P& v : arch.model.vertices)
                models[a].addVertex(programFrame(v));
            for (const auto& f : arch.model.faces)
                models[a].addTriFace(unsigned(f[0]), unsigned(f[1]), unsigned(f[2]));
            for (const P& p : arch.trimLine)
                lines[a].push_back(programFrame(p));
        }
    }
};

// Stage k of arch a: the arch's trim line on its stage model, with a history of its own.
void giveModelStages(alignerHost& h, stageModels& m, unsigned upper, unsigned lower)
{
    const unsigned counts[2] = {upper, lower};
    for (unsigned a = 0; a < 2; ++a)
    {
        clearAlignerData& data = h.data(a);
        data.trimLines.clear();
        data.undoStacks.clear();
        for (unsigned k = 0; k < counts[a]; ++k)
        {
            polylineDescriptor line;
            for (const P& p : m.lines[a])
                line.controlPoints.emplace_back(p, 0u, 0u);
            line.meshes.push_back(&m.models[a]);
            data.trimLines.push_back(line);
            data.undoStacks.emplace_back(new RIR::SYSTEM::undoRedoStack());
        }
    }
}

workMesh asWorkMesh(const editMeshNode* node)
{
    workMesh out;
    if (node)
        RIR::MESH::ALGO::loadGeometryFromMeshInterface(node, &out);
    return out;
}

template <class T>
bool sameBytes(const std::vector<T>& a, const std::vector<T>& b)
{
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

// A closed, oriented solid with faces.
void expectSolid(const editMeshNode* node)
{
    const workMesh m = asWorkMesh(node);
    ASSERT_GT(m.faces.size(), 1000u);
    EXPECT_EQ("", closureFaults(m));
    EXPECT_GT(signedVolume(m), 0.0);
}

// Next with the box at thickness (0.75 unless told), the worker waited for and the message boxes it posted
// shown.
std::vector<RIR::PLATFORM::messageBoxRecord> runNext(alignerHost& h, const wchar_t* thickness = L"0.75")
{
    h.c->getThicknessBox()->setCaption(thickness, false);
    takeRecordedMessageBoxes();
    h.clickAndWait(h.c->getNext());
    h.t.host.app.runPostedJobs();
    return takeRecordedMessageBoxes();
}

TEST(gwTrimMainAligners, everyStageOfBothArchesIsMadeAndTheStoreReopensComputed)
{
    stageModels m;
    ASSERT_TRUE(m.why.empty()) << m.why;
    alignerHost h;
    giveModelStages(h, m, 2, 2);
    EXPECT_TRUE(runNext(h).empty());
    EXPECT_FALSE(h.t.busy());
    EXPECT_FALSE(h.c->getTrimEditor()->alignersRunning.cV());
    EXPECT_EQ(h.log.values, (std::vector<float>{1.0f, 25.5f, 50.0f, 74.5f, 99.0f, 100.0f}));
    EXPECT_EQ(h.t.states.changes, std::vector<unsigned long>{0}) << "done: back to the main state";
    for (unsigned a = 0; a < 2; ++a)
    {
        SCOPED_TRACE(a);
        ASSERT_EQ(h.data(a).models.modelCount(), 2u);
        EXPECT_TRUE(h.data(a).isComputed());
        for (unsigned k = 0; k < 2; ++k)
            expectSolid(h.data(a).models.getModel(k));
    }

    // Saved as the case saves the arch's set-up, read back as the case reads it.
    roveze_test::tempFolder folder;
    RIR::IO::XML::xmlElement mesh("Mesh1");
    ASSERT_TRUE(h.c->setups[1].saveToXML(&mesh, folder.path(), "Setup", nullptr));
    const RIR::IO::XML::xmlElement* written = polylineDescriptor::childElement(mesh, "Setup");
    ASSERT_NE(written, nullptr);
    setupDescriptor reopened;
    ASSERT_TRUE(reopened.openFromXML(written));
    EXPECT_TRUE(reopened.clearAligner.isComputed());
    ASSERT_TRUE(reopened.clearAligner.loadModels(&h.t.host.app, folder.path(), nullptr));
    ASSERT_EQ(reopened.clearAligner.models.modelCount(), 2u);
    for (unsigned k = 0; k < 2; ++k)
    {
        const editMeshNode* read = reopened.clearAligner.models.getModel(k);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->getEditMesh().fn(), h.data(1).models.getModel(k)->getEditMesh().fn());
        expectSolid(read);
    }
}

// The job makes several stages at once: each stage's aligner is, to the bit, the one the job makes of that
// stage alone. The stage models of an arch lie 5 mm apart, so that no two stages' aligners are alike. Two
// stages of each arch, four in all, are as many as the job makes at once; the aligners are 0.9 mm thick,
// whose grid is the coarsest, so that the eight shells stay cheap under the sanitizers.
TEST(gwTrimMainAligners, eachStageMadeBesideOthersIsTheOneMadeAlone)
{
    stageModels m;
    ASSERT_TRUE(m.why.empty()) << m.why;
    const unsigned STAGES = 2;
    const wchar_t* THICK = L"0.9";
    editMeshNode models[2][STAGES];
    std::vector<P> lines[2][STAGES];
    for (unsigned a = 0; a < 2; ++a)
        for (unsigned k = 0; k < STAGES; ++k)
        {
            const P shift(5.0f * float(k), 0.0f, 0.0f);
            const workMesh base = asWorkMesh(&m.models[a]);
            for (const P& v : base.vertices)
                models[a][k].addVertex(v + shift);
            for (const auto& f : base.faces)
                models[a][k].addTriFace(unsigned(f[0]), unsigned(f[1]), unsigned(f[2]));
            for (const P& p : m.lines[a])
                lines[a][k].push_back(p + shift);
        }
    // Stage k of each arch given in stageOf[a] (or no stage for -1).
    auto give = [&](alignerHost& h, const int stageOf[2], unsigned count)
    {
        for (unsigned a = 0; a < 2; ++a)
        {
            clearAlignerData& data = h.data(a);
            data.trimLines.clear();
            data.undoStacks.clear();
            for (unsigned j = 0; j < count && stageOf[a] >= 0; ++j)
            {
                const unsigned k = count == 1 ? unsigned(stageOf[a]) : j;
                polylineDescriptor line;
                for (const P& p : lines[a][k])
                    line.controlPoints.emplace_back(p, 0u, 0u);
                line.meshes.push_back(&models[a][k]);
                data.trimLines.push_back(line);
                data.undoStacks.emplace_back(new RIR::SYSTEM::undoRedoStack());
            }
        }
    };
    alignerHost all;
    const int every[2] = {0, 0};
    give(all, every, STAGES);
    EXPECT_TRUE(runNext(all, THICK).empty());
    for (unsigned a = 0; a < 2; ++a)
        for (unsigned k = 0; k < STAGES; ++k)
        {
            SCOPED_TRACE(std::to_string(a) + " " + std::to_string(k));
            alignerHost alone;
            const int one[2] = {a == 0 ? int(k) : -1, a == 1 ? int(k) : -1};
            give(alone, one, 1);
            EXPECT_TRUE(runNext(alone, THICK).empty());
            const workMesh single = asWorkMesh(alone.data(a).models.getModel(0));
            const workMesh beside = asWorkMesh(all.data(a).models.getModel(k));
            ASSERT_GT(single.faces.size(), 1000u);
            EXPECT_TRUE(sameBytes(single.vertices, beside.vertices));
            EXPECT_TRUE(sameBytes(single.faces, beside.faces));
        }
}

// Cancel while the job runs stops it before the next stage: the question is not asked, the state stays,
// and the aligner made so far is kept.
TEST(gwTrimMainAligners, cancelTakesEffectBetweenStages)
{
    stageModels m;
    ASSERT_TRUE(m.why.empty()) << m.why;
    alignerHost h;
    giveModelStages(h, m, 3, 1);
    // The worker, once it has made its first aligner, waits until the main thread has clicked Cancel.
    std::promise<void> firstMade, clicked;
    std::future<void> made = firstMade.get_future();
    std::shared_future<void> cancelled = clicked.get_future().share();
    bool told = false;
    struct watcher
    {
        RIR::SYSTEM::callBack* progress;
        std::promise<void>* firstMade;
        std::shared_future<void> cancelled;
        bool* told;
        std::vector<float>* values;
        void record()
        {
            const float v = progress->value.cV();
            values->push_back(v);
            if (v > 1.0f && v < 100.0f && !*told)
            {
                *told = true;
                firstMade->set_value();
                cancelled.wait();
            }
        }
    } w{&h.t.states.progress, &firstMade, cancelled, &told, &h.log.values};
    h.t.states.progress.changeDelegate = RIR::SYSTEM::makeSharedDelegate<&watcher::record>(&w);
    h.c->getThicknessBox()->setCaption(L"0.75", false);
    takeRecordedMessageBoxes();
    h.t.click(h.c->getNext());
    made.wait();
    EXPECT_TRUE(h.c->getCancel()->enabled.cV()) << "Cancel stays usable while the aligners are made";
    h.t.click(h.c->getCancel());
    clicked.set_value();
    h.c->waitForWorker();
    h.t.host.app.runPostedJobs();
    EXPECT_TRUE(takeRecordedMessageBoxes().empty()) << "no question, no failure";
    EXPECT_TRUE(h.t.states.changes.empty());
    EXPECT_FALSE(h.t.busy());
    EXPECT_EQ(h.log.values.back(), 100.0f);
    expectSolid(h.data(0).models.getModel(0));
    for (unsigned k = 1; k < 3; ++k)
        EXPECT_EQ(h.data(0).models.getModel(k)->getEditMesh().fn(), 0u) << k;
    EXPECT_EQ(h.data(1).models.getModel(0)->getEditMesh().fn(), 0u);
    EXPECT_FALSE(h.data(0).isComputed());
    h.t.states.progress.changeDelegate.release();
}

// A stage that cannot be made stops the job with a message naming its arch and stage; the aligners made
// before it stay, the later ones are not made.
TEST(gwTrimMainAligners, aStageThatCannotBeMadeStopsTheJobNamingItsArchAndStage)
{
    stageModels m;
    ASSERT_TRUE(m.why.empty()) << m.why;
    editMeshNode empty;
    enum BREAK
    {
        NOTHING,
        OUT_AND_BACK,
        NO_MODEL
    };
    // The stages made beside it may fail too, and sooner (a model without faces fails at once): the message
    // is the first failing stage's in the order of the stages.
    struct row
    {
        const char* name;
        BREAK kind;
        BREAK later;
        unsigned reason;
    } rows[] = {{"a line that goes out and back", OUT_AND_BACK, NOTHING, 1701},
                {"a stage model without faces", NO_MODEL, NOTHING, 1702},
                {"a line that goes out and back before a model without faces", OUT_AND_BACK, NO_MODEL, 1701}};
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.name);
        alignerHost h;
        giveModelStages(h, m, 1, 3);
        const BREAK kinds[2] = {r.kind, r.later};
        for (unsigned j = 0; j < 2; ++j)
        {
            polylineDescriptor& broken = h.data(1).trimLines[1 + j];
            if (kinds[j] == OUT_AND_BACK)
            {
                broken.controlPoints.resize(8);
                for (int k = 7; k >= 0; --k)
                    broken.controlPoints.push_back(broken.controlPoints[std::size_t(k)]);
            }
            else if (kinds[j] == NO_MODEL)
                broken.meshes[0] = &empty;
        }
        const auto boxes = runNext(h);
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, h.utf8(1700) + " " + h.utf8(148) + " - " + h.utf8(363) + " 1: " + h.utf8(r.reason));
        EXPECT_FALSE(h.t.busy());
        EXPECT_TRUE(h.t.states.changes.empty()) << "the step stays for the line to be mended";
        EXPECT_EQ(h.log.values.back(), 100.0f);
        expectSolid(h.data(0).models.getModel(0));
        expectSolid(h.data(1).models.getModel(0));
        EXPECT_EQ(h.data(1).models.getModel(1)->getEditMesh().fn(), 0u);
        EXPECT_EQ(h.data(1).models.getModel(2)->getEditMesh().fn(), 0u) << "nothing after the failure";
    }
}

// Entering the step reads each arch's stage models and starts each stage with a line round its crowns on
// the gum; Next with those lines makes every aligner.
TEST(gwTrimMainAligners, theStepStartsWithALineRoundTheCrownsOnEveryStageModel)
{
    roveze_test::tempFolder folder;
    std::vector<std::string> files[2];
    const char* names[2] = {"upper", "lower"};
    for (unsigned a = 0; a < 2; ++a)
    {
        const generatedArch& arch = sharedArch(names[a], FACES);
        ASSERT_TRUE(arch.why.empty()) << arch.why;
        const workMesh apart = crownsApart(arch);
        editMeshNode stage;
        for (const P& v : apart.vertices)
            stage.addVertex(programFrame(v));
        for (const auto& f : apart.faces)
            stage.addTriFace(unsigned(f[0]), unsigned(f[1]), unsigned(f[2]));
        for (unsigned k = 0; k < 2 - a; ++k)
        {
            files[a].push_back(folder.file(std::string("tlm_") + names[a] + std::to_string(k) + ".tmp"));
            ASSERT_TRUE(stage.writeEm2ToFile(files[a].back(), true, false, false, false, false, nullptr));
        }
    }
    alignerHost h;
    h.c->stageSources = [&files](unsigned arch) { return gumStages(arch < 2 ? files[arch] : std::vector<std::string>()); };
    h.t.enter(0);
    h.t.enter(aligner::TOOL_STATE);
    EXPECT_FALSE(h.t.busy());
    for (unsigned a = 0; a < 2; ++a)
    {
        SCOPED_TRACE(a);
        ASSERT_EQ(h.data(a).trimLines.size(), files[a].size());
        ASSERT_EQ(h.c->stageModels[a].size(), files[a].size());
        EXPECT_EQ(h.data(a).undoStacks.size(), files[a].size());
        for (std::size_t k = 0; k < files[a].size(); ++k)
        {
            const polylineDescriptor& line = h.data(a).trimLines[k];
            EXPECT_GE(line.controlPoints.size(), 8u);
            ASSERT_EQ(line.meshes.size(), 1u);
            EXPECT_EQ(line.meshes[0], h.c->stageModels[a][k].get());
            for (const auto& p : line.controlPoints)
                EXPECT_NE(p.face, polylineDescriptor::polylineControlPoint::NO_FACE);
        }
        EXPECT_EQ(h.page(a)->currentStage.cV(), 0) << "the first stage is chosen";
    }
    EXPECT_TRUE(runNext(h).empty());
    for (unsigned a = 0; a < 2; ++a)
    {
        EXPECT_TRUE(h.data(a).isComputed()) << a;
        expectSolid(h.data(a).models.getModel(0));
    }
    EXPECT_EQ(h.t.states.changes.back(), 0u);
}

} // namespace
