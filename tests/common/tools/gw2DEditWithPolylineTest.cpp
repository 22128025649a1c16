#include "common/tools/gw2DEditWithPolyline.h"

#include "engine/gui/item.h"
#include "tests/common/tools/toolHost.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <sstream>

using namespace RIR;
using MESH::EDITING::editMeshNode;
using P3 = MATH::point3<float>;

namespace
{

using editHost = roveze_test::toolHost<gwWizardContainer2DEditWithPolyline>;
const std::uint32_t NEXT_STATE = 1007;
const std::uint32_t CANCEL_STATE = 1003;

// A strip of n unit squares (2n faces) along x from (x0, 0, z0).
void addStrip(editMeshNode& node, unsigned squares, float x0, float z0)
{
    MESH::editMesh& m = node.getEditMesh();
    const unsigned base = m.vn();
    for (unsigned i = 0; i <= squares; ++i)
    {
        m.addVertex(P3(x0 + float(i), 0.0f, z0));
        m.addVertex(P3(x0 + float(i), 0.0f, z0 + 1.0f));
    }
    for (unsigned i = 0; i < squares; ++i)
    {
        const unsigned a = base + 2 * i;
        m.addTriFace(a, a + 1, a + 3, true);
        m.addTriFace(a, a + 3, a + 2, true);
    }
    m.checkMeshState();
    m.computeEVEF();
    m.computeVE(true);
}

unsigned liveFaces(const editMeshNode& node)
{
    unsigned n = 0;
    for (unsigned f = 0; f < node.fn(); ++f)
        n += !node.isFaceDeleted(f);
    return n;
}

std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The tool over one main model (a strip of 150 squares and a loose strip of 50) written to file, with
// an auxiliary box beside it, shown.
struct shownTool
{
    explicit shownTool(const std::string& file)
    {
        addStrip(main, 150, 0.0f, 0.0f);
        addStrip(main, 50, 0.0f, 10.0f);
        auxiliary.makeCube();
        if (!t.container || !t.container->addModelFromMesh(&main, &t.host.app, 0, 0, 0, false) ||
            !t.container->addAuxModelFromMesh(&auxiliary, &t.host.app, 0, 0, 0, false))
            return;
        t.container->getModelData(0, 0)->fileName = file;
        t.container->setNextState(NEXT_STATE);
        t.container->setCancelState(CANCEL_STATE);
        t.enter(gwWizardContainer2DEditWithPolyline::TOOL_STATE);
        step = t.container->getStep();
    }
    editMeshNode* edited() const { return t.container->getModel(0, 0); }
    bool nextEnabled()
    {
        t.host.gui().update();
        t.container->update();
        return t.container->getNext()->enabled.cV();
    }
    void runNext()
    {
        t.click(t.container->getNext());
        t.container->waitForWorker();
    }
    editHost t{nullptr};
    editMeshNode main, auxiliary;
    gw2DEditWithPolyline* step = nullptr;
};

const SYSTEM::INPUT::inputEvent click(SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, nullptr, nullptr);

} // namespace

TEST(gw2DEditWithPolyline, everyShowCleansAndCompactsTheEditedModelAndArmsTheLasso)
{
    roveze_test::tempFolder folder;
    shownTool s(folder.file("edited.ply"));
    ASSERT_NE(s.step, nullptr);
    EXPECT_EQ(s.edited()->fn(), 300u) << "the loose strip of 100 faces is gone";
    EXPECT_EQ(liveFaces(*s.edited()), 300u);
    EXPECT_EQ(s.step->selection.target, s.edited());
    EXPECT_TRUE(s.step->selection.active.cV());
    EXPECT_FALSE(s.t.states.busy.cV());
    EXPECT_FLOAT_EQ(s.t.states.progress.value.cV(), 100.0f);
    EXPECT_TRUE(s.nextEnabled());
    // The model was read before: the next show still cleans it.
    addStrip(*s.edited(), 10, 0.0f, -20.0f);
    EXPECT_EQ(s.edited()->fn(), 320u);
    s.t.enter(0);
    s.t.enter(gwWizardContainer2DEditWithPolyline::TOOL_STATE);
    EXPECT_EQ(s.edited()->fn(), 300u);
    EXPECT_EQ(s.edited()->vn(), 302u) << "the vertices of the removed piece are compacted away";
}

TEST(gw2DEditWithPolyline, deletingEveryFaceDisablesNext)
{
    roveze_test::tempFolder folder;
    shownTool s(folder.file("edited.ply"));
    ASSERT_NE(s.step, nullptr);
    s.step->selection.onInvertSelection(&click);
    EXPECT_TRUE(s.nextEnabled()) << "marks alone change nothing";
    s.t.click(s.step->selection.buttonDelete);
    EXPECT_EQ(liveFaces(*s.edited()), 0u);
    EXPECT_FALSE(s.nextEnabled());
}

TEST(gw2DEditWithPolyline, cancelWithNoKeepsTheMarksAndWithYesDropsThemAndTheModels)
{
    roveze_test::tempFolder folder;
    shownTool s(folder.file("edited.ply"));
    ASSERT_NE(s.step, nullptr);
    s.step->selection.onInvertSelection(&click);
    PLATFORM::queueMessageBoxAnswers({PLATFORM::IDNO});
    s.t.click(s.t.container->getCancel());
    EXPECT_EQ(s.step->selection.faceMarks.size(), 300u);
    EXPECT_TRUE(s.t.states.changes.empty());
    PLATFORM::queueMessageBoxAnswers({PLATFORM::IDYES});
    s.t.click(s.t.container->getCancel());
    EXPECT_TRUE(s.step->selection.faceMarks.empty());
    EXPECT_EQ(s.step->selection.target, nullptr);
    EXPECT_EQ(s.t.container->getModelsCount(0), 0u);
    EXPECT_EQ(s.t.states.changes, std::vector<unsigned long>{CANCEL_STATE});
}

TEST(gw2DEditWithPolyline, nextWritesTheEditedModelAndEndsInTheNextState)
{
    roveze_test::tempFolder folder;
    shownTool s(folder.file("edited.ply"));
    ASSERT_NE(s.step, nullptr);
    s.step->selection.onInvertSelection(&click);
    // Unmark the first square's two faces, then delete the others.
    s.step->selection.faceMarks[0] = s.step->selection.faceMarks[1] = 0;
    s.step->selection.onDelSelection(&click);
    s.t.states.changes.clear();
    s.runNext();
    EXPECT_EQ(s.t.states.changes, std::vector<unsigned long>{NEXT_STATE});
    EXPECT_FALSE(s.t.states.busy.cV());
    EXPECT_TRUE(s.step->canNext.cV());
    editMeshNode written;
    ASSERT_TRUE(written.readPlyFromFile(folder.file("edited.ply"), nullptr));
    EXPECT_EQ(liveFaces(written), 2u);
    s.t.host.app.runPostedJobs();
    EXPECT_TRUE(PLATFORM::takeRecordedMessageBoxes().empty());
}

// A target that cannot be written: in a read-only folder (only where the mode binds this user), or a
// folder standing where the file should go.
TEST(gw2DEditWithPolyline, aFailedWriteIsReportedAndKeepsTheEditAndTheState)
{
    for (const bool readOnlyFolder : {true, false})
    {
        roveze_test::tempFolder folder;
        const std::string locked = folder.file("locked");
        ASSERT_EQ(mkdir(locked.c_str(), 0755), 0);
        const std::string file = locked + "/edited.ply";
        const std::string kept = readOnlyFolder ? file : file + "/kept.txt";
        if (!readOnlyFolder)
        {
            ASSERT_EQ(mkdir(file.c_str(), 0755), 0);
        }
        {
            std::ofstream old(kept, std::ios::binary);
            old << "old contents";
        }
        if (readOnlyFolder)
        {
            ASSERT_EQ(chmod(locked.c_str(), 0555), 0);
            const bool bypassed = access(locked.c_str(), W_OK) == 0;
            if (bypassed)
            {
                chmod(locked.c_str(), 0755);
                continue;
            }
        }
        shownTool s(file);
        ASSERT_NE(s.step, nullptr);
        s.step->selection.onInvertSelection(&click);
        s.step->selection.faceMarks[0] = 0;
        s.step->selection.onDelSelection(&click);
        s.t.states.changes.clear();
        PLATFORM::takeRecordedMessageBoxes();
        s.runNext();
        chmod(locked.c_str(), 0755);
        EXPECT_TRUE(s.t.states.changes.empty()) << readOnlyFolder;
        EXPECT_FALSE(s.t.states.busy.cV());
        EXPECT_EQ(liveFaces(*s.edited()), 1u) << "the edit stays";
        EXPECT_EQ(s.step->selection.target, s.edited());
        EXPECT_EQ(readAll(kept), "old contents");
        EXPECT_TRUE(PLATFORM::takeRecordedMessageBoxes().empty()) << "not shown by the worker";
        s.t.host.app.runPostedJobs();
        const std::vector<PLATFORM::messageBoxRecord> boxes = PLATFORM::takeRecordedMessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].text.find(file), std::string::npos) << boxes[0].text;
        EXPECT_EQ(boxes[0].type, unsigned(PLATFORM::MB_OK | PLATFORM::MB_ICONERROR));
    }
}
