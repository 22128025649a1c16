#include "app/bases/virtualBaseComputation.h"

#include "engine/editing/modifiers/meshEditingUtils.h"
#include "engine/gui/guiControllerInterface.h"
#include "engine/system/callBack.h"
#include "tests/app/bases/admeshReport.h"
#include "tests/app/bases/archStripFixture.h"
#include "tests/app/bases/liveFaces.h"
#include "tests/support/commandOutput.h"
#include "tests/support/meshFixtures.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

using RIR::MESH::editMesh;
using RIR::MESH::EDITING::editMeshNode;
using RIR::ORTHOENGINE::virtualBaseComputation;
using roveze_test::admeshFigure;
using P3 = RIR::MATH::point3<float>;
using M4 = RIR::MATH::matrix4<float>;

namespace
{

const char* const styleNames[] = {"Parallel", "ABO", "Tweed", "Ricketts", "ABO2013"};

// A crowned strip wide enough to have vertices well away from its cut border.
void addWideArch(editMeshNode& arch, float height)
{
    roveze_test::addArchStrip(arch, height, 14, 24, 5, 3);
}

// A GUI that only counts how its mutex is taken and given back, and whether it is held.
struct mutexCountingGui : RIR::GUI::guiControllerInterface
{
    void init() override {}
    void update() override {}
    void render() override {}
    bool discard() override { return true; }
    unsigned long waitGuiMutex(unsigned long) override
    {
        ++waits;
        held = true;
        return 0;
    }
    bool releaseGuiMutex() override
    {
        ++releases;
        held = false;
        return true;
    }
    RIR::GUI::widget* getFocusedWidget() override { return nullptr; }
    RIR::GUI::widget* getWidgetBelowMouse(float, float) override { return nullptr; }
    RIR::GUI::widget* getDesktopWidget() override { return nullptr; }
    void invokeDropFileEventDelegate(RIR::GUI::widget*,
                                     RIR::SYSTEM::sharedPointer<RIR::SYSTEM::INPUT::dropFileEvent>&) override
    {
    }
    void registerInputEventCallBack(RIR::SYSTEM::INPUT::EVENT_TYPE, RIR::SYSTEM::INPUT::inputEventDelegate&) override {}
    void unRegisterInputEventCallBack(RIR::SYSTEM::INPUT::EVENT_TYPE, RIR::SYSTEM::INPUT::inputEventDelegate&) override
    {
    }
    void registerDropFileEventCallBack(RIR::SYSTEM::INPUT::dropFileEventDelegate&) override {}
    void unRegisterDropFileEventCallBack(RIR::SYSTEM::INPUT::dropFileEventDelegate&) override {}
    bool setFullScreenTitleBar(bool) override { return false; }
    bool refreshWidget(const std::string&) override { return false; }
    void setSkin(GUI_SKIN) override {}
    GUI_SKIN getSkin() const override { return GUI_DEFAULT_SKIN; }

    unsigned waits = 0, releases = 0;
    bool held = false;
};

// Every value the pipeline reports, in order.
struct progressLog : RIR::SYSTEM::callBack
{
    bool setValue(float percent) override
    {
        values.push_back(percent);
        return callBack::setValue(percent);
    }
    std::vector<float> values;
};

// Both arches of a style built and welded; the outputs start empty, as the step hands them in.
struct weldedPair
{
    weldedPair(int type, bool flat)
    {
        addWideArch(upper, 6);
        addWideArch(lower, -6);
        c.setUpperArchFromBorder(&upper);
        c.setLowerArchFromBorder(&lower);
        c.buildBase(virtualBaseComputation::baseType(type), true, flat);
        lowerWorkBefore = c.lowerWork.getEditMesh();
        testing::internal::CaptureStdout();
        c.makeBaseMeshes(&upperOut, &lowerOut, &progress, &gui);
        trace = testing::internal::GetCapturedStdout();
    }
    editMeshNode upper, lower, upperOut, lowerOut;
    virtualBaseComputation c;
    editMesh lowerWorkBefore;
    mutexCountingGui gui;
    progressLog progress;
    std::string trace;
};

unsigned linesSaying(const std::string& text, const std::string& line)
{
    std::istringstream in(text);
    unsigned count = 0;
    for (std::string l; std::getline(in, l);)
        count += l == line ? 1 : 0;
    return count;
}

// The live edges with fewer than two faces.
unsigned borderEdges(const editMesh& m)
{
    unsigned count = 0;
    for (unsigned e = 0; e < m.en(); ++e)
        count += !m.isEdgeDeleted(e) && m.E2FNUM(e) < 2 ? 1 : 0;
    return count;
}

// The arch vertices farther than distance from every vertex of the arch's cut border.
std::vector<unsigned> awayFromBorder(editMeshNode& arch, float distance)
{
    editMesh& m = arch.getEditMesh();
    m.computeEdges(false);
    m.computeVE(true);
    std::vector<unsigned> edges;
    RIR::MESH::EDITING::UTILS::getBoundaryEdges(arch, edges);
    std::vector<unsigned> away;
    for (unsigned v = 0; v < m.vn(); ++v)
    {
        bool far = true;
        for (unsigned e : edges)
            for (unsigned end = 0; end < 2; ++end)
                far = far && (m.vPos(m.E2V(e, end)) - m.vPos(v)).length() > distance;
        if (far)
            away.push_back(v);
    }
    return away;
}

} // namespace

// The welds of every style, flat and automatic border, made once for the tests that read them.
class virtualBaseComputationMesh : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        for (int type = virtualBaseComputation::PARALLEL; type <= virtualBaseComputation::ABO2013; ++type)
            for (const bool flat : {true, false})
            {
                names.push_back(std::string(styleNames[type]) + (flat ? " flat" : " automatic"));
                pairs.push_back(std::make_unique<weldedPair>(type, flat));
            }
    }
    static void TearDownTestSuite() { pairs.clear(); }

    static std::vector<std::string> names;
    static std::vector<std::unique_ptr<weldedPair>> pairs;
};

std::vector<std::string> virtualBaseComputationMesh::names;
std::vector<std::unique_ptr<weldedPair>> virtualBaseComputationMesh::pairs;

// One closed manifold piece per arch whose arch part away from the seam is the arch placed by the
// frame and taken back by it.
TEST_F(virtualBaseComputationMesh, eachStyleWeldsEachArchIntoOneClosedPiece)
{
    ASSERT_EQ(pairs.size(), 10u);
    for (std::size_t i = 0; i < pairs.size(); ++i)
    {
        SCOPED_TRACE(names[i]);
        weldedPair& w = *pairs[i];
        EXPECT_EQ(linesSaying(w.trace, "smooth"), 2u);
        editMeshNode* inputs[] = {&w.upper, &w.lower};
        editMeshNode* outputs[] = {&w.upperOut, &w.lowerOut};
        for (int k = 0; k < 2; ++k)
        {
            SCOPED_TRACE(k == 0 ? "upper" : "lower");
            editMesh& out = outputs[k]->getEditMesh();
            ASSERT_GE(roveze_test::liveFaces(out), 100u);
            EXPECT_EQ(borderEdges(out), 0u);
            std::vector<unsigned> nonManifold;
            EXPECT_TRUE(RIR::MESH::EDITING::UTILS::isMeshManifold(out, nonManifold));
            std::vector<unsigned> singular;
            RIR::MESH::EDITING::UTILS::getSingularVert(out, singular);
            EXPECT_TRUE(singular.empty());
            std::vector<unsigned> sizes;
            EXPECT_EQ(roveze_test::countPieces(out, sizes), 1u);

            editMeshNode placed;
            placed.clone(inputs[k]);
            placed.transform(w.c.baseFrame);
            const std::vector<unsigned> away = awayFromBorder(*inputs[k], 3.5f);
            ASSERT_GT(away.size(), 50u);
            for (unsigned v : away)
            {
                ASSERT_LT(v, out.vn());
                EXPECT_EQ(out.vPos(v), w.c.baseFrame * placed.getEditMesh().vPos(v)) << v;
            }
        }
    }
}

// The lower shape is built once more with the fine front arc while the GUI's mutex is held, into a
// scratch node: the drawn lower base and the resolution the editing uses stay as they were.
TEST_F(virtualBaseComputationMesh, theFineLowerRebuildHoldsTheGuiMutexAndKeepsTheDrawnBase)
{
    for (std::size_t i = 0; i < pairs.size(); ++i)
    {
        SCOPED_TRACE(names[i]);
        const weldedPair& w = *pairs[i];
        EXPECT_EQ(w.gui.waits, 1u);
        EXPECT_EQ(w.gui.releases, 1u);
        EXPECT_FALSE(w.gui.held);
        EXPECT_EQ(w.c.curveResolution, 7);
        EXPECT_TRUE(roveze_test::sameMesh(w.c.lowerWork.getEditMesh(), w.lowerWorkBefore));
    }
}

// The lower arch is welded on a thread of its own beside the upper: each output is, to the bit, what
// welding its arch alone gives, for the style whose lower shape is rebuilt under the GUI's mutex meanwhile.
TEST(baseMeshesSideBySide, eachOutputIsItsArchWeldedAlone)
{
    for (const int type : {int(virtualBaseComputation::PARALLEL), int(virtualBaseComputation::TWEED)})
    {
        SCOPED_TRACE(styleNames[type]);
        weldedPair both(type, false);
        editMeshNode upperAlone, lowerAlone;
        testing::internal::CaptureStdout();
        both.c.makeArchBaseMesh(&both.upper, both.c.upperWorkPtr, &upperAlone, nullptr, false);
        const std::string upperTrace = testing::internal::GetCapturedStdout();
        testing::internal::CaptureStdout();
        both.c.makeArchBaseMesh(&both.lower, both.c.lowerWorkPtr, &lowerAlone, nullptr, true);
        const std::string lowerTrace = testing::internal::GetCapturedStdout();
        // Both shapes' OBJ counts come first, then each arch's weld line, the upper's first.
        const std::size_t upperWeld = upperTrace.find("smooth\n"), lowerWeld = lowerTrace.find("smooth\n");
        ASSERT_NE(upperWeld, std::string::npos);
        ASSERT_NE(lowerWeld, std::string::npos);
        EXPECT_EQ(both.trace, upperTrace.substr(0, upperWeld) + lowerTrace.substr(0, lowerWeld) +
                                  upperTrace.substr(upperWeld) + lowerTrace.substr(lowerWeld));
        EXPECT_GE(roveze_test::liveFaces(both.lowerOut.getEditMesh()), 100u);
        EXPECT_TRUE(roveze_test::sameMesh(both.upperOut.getEditMesh(), upperAlone.getEditMesh()));
        EXPECT_TRUE(roveze_test::sameMesh(both.lowerOut.getEditMesh(), lowerAlone.getEditMesh()));
        EXPECT_EQ(both.gui.waits, 1u);
    }
}

// The bar runs once per arch through the same stages.
TEST_F(virtualBaseComputationMesh, eachArchReportsTheStagesOfItsWeld)
{
    const std::vector<float> stages{0, 3, 12, 15, 17, 22, 45, 60, 87, 99};
    std::vector<float> both = stages;
    both.insert(both.end(), stages.begin(), stages.end());
    for (std::size_t i = 0; i < pairs.size(); ++i)
        EXPECT_EQ(pairs[i]->progress.values, both) << names[i];
}

// An outside reader takes each STL export for one closed, consistently wound part that it does not
// need to mend.
TEST_F(virtualBaseComputationMesh, admeshFindsEachExportOneSoundPart)
{
    roveze_test::tempFolder dir;
    for (std::size_t i = 0; i < pairs.size(); ++i)
        for (int k = 0; k < 2; ++k)
        {
            SCOPED_TRACE(names[i] + (k == 0 ? " upper" : " lower"));
            const editMeshNode& out = k == 0 ? pairs[i]->upperOut : pairs[i]->lowerOut;
            const std::string path = dir.file("base.stl");
            ASSERT_TRUE(out.writeStlToFile(path, true, nullptr));
            const std::string report = roveze_test::commandOutput("admesh '" + path + "'");
            ASSERT_NE(report.find("ADMesh"), std::string::npos)
                << "admesh is missing (scripts/install-deps installs it)";
            EXPECT_EQ(admeshFigure(report, "Number of parts"), "1") << report;
            for (const char* mend : {"Facets added", "Facets removed", "Facets reversed", "Edges fixed",
                                     "Backwards edges"})
                EXPECT_EQ(admeshFigure(report, mend), "0") << mend << "\n" << report;
            EXPECT_GT(std::stod(admeshFigure(report, "Volume", "-1")), 0.0) << report;
        }
}

namespace
{

// The wide arch placed into the base frame, with its cut border as a loop.
void placeArch(editMeshNode& arch, const M4& frame, std::vector<unsigned>& border)
{
    addWideArch(arch, 0);
    arch.transform(frame);
    editMesh& a = arch.getEditMesh();
    a.computeEdges(false);
    a.computeVE(true);
    a.selectAllFaces();
    std::vector<unsigned> edges;
    RIR::MESH::EDITING::UTILS::getBoundaryEdges(arch, edges);
    RIR::MESH::EDITING::UTILS::getVertLoopBoundary(arch, edges, border);
    a.deselectAllFaces();
}

// A box of half side 0.1 in the arch's bay, from z = -2 to 0, open at the top unless closed.
void addBox(editMeshNode& solid, bool closed)
{
    roveze_test::Faces faces{{0, 3, 2, 1}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    if (closed)
        faces.push_back({4, 5, 6, 7});
    roveze_test::build(solid.getEditMesh(), 8, faces);
    for (unsigned v = 0; v < 8; ++v)
        solid.getEditMesh().vPos(v) = P3((v + 1) % 4 < 2 ? -0.1f : 0.1f, v % 4 < 2 ? -0.1f : 0.1f, v < 4 ? -2.0f : 0.0f);
    solid.getEditMesh().computeEdges(false);
    solid.getEditMesh().computeVE(true);
}

} // namespace

// A base rim far inside the arch's border leaves no ring between them, a solid without a rim nothing
// to join: either way the output keeps what it held; only a missing ring is a failure.
TEST(virtualBaseComputationJoin, nothingJoinedLeavesTheOutput)
{
    struct joinCase
    {
        const char* what;
        bool closedSolid;
        int result;
        std::vector<float> progress;
    };
    const joinCase cases[] = {
        {"no ring", false, 0, {0, 3, 12, 15, 17, 22}},
        {"no rim", true, 1, {0, 3, 12, 15, 17, 99}},
    };
    for (const joinCase& k : cases)
    {
        SCOPED_TRACE(k.what);
        const M4 frame = virtualBaseComputation::defaultBaseFrame();
        editMeshNode arch, solid, output;
        std::vector<unsigned> border;
        placeArch(arch, frame, border);
        ASSERT_GT(border.size(), 100u);
        addBox(solid, k.closedSolid);
        roveze_test::build(output.getEditMesh(), 3, {{0, 1, 2}});
        const editMesh before = output.getEditMesh();
        progressLog progress;
        testing::internal::CaptureStdout();
        EXPECT_EQ(virtualBaseComputation::joinArchAndBase(&arch, &solid, border, &output, &progress, false, frame),
                  k.result);
        testing::internal::GetCapturedStdout();
        EXPECT_TRUE(roveze_test::sameMesh(output.getEditMesh(), before));
        EXPECT_EQ(progress.values, k.progress);
    }
}

// Without a node there is nothing to join.
TEST(virtualBaseComputationJoin, aMissingNodeJoinsNothing)
{
    editMeshNode arch, solid, output;
    const std::vector<unsigned> border;
    progressLog progress;
    EXPECT_EQ(virtualBaseComputation::joinArchAndBase(nullptr, &solid, border, &output, &progress, false, M4()), 0);
    EXPECT_EQ(virtualBaseComputation::joinArchAndBase(&arch, nullptr, border, &output, &progress, false, M4()), 0);
    EXPECT_EQ(virtualBaseComputation::joinArchAndBase(&arch, &solid, border, nullptr, &progress, false, M4()), 0);
    EXPECT_TRUE(progress.values.empty());
}
