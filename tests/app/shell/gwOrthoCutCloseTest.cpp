// The ortho cut-and-close tool on a case: the set-up's command, the plane of each arch, the cut put back
// into the case, every stage of a time line cut and written back, and the container filled for a stage.
#include "app/shell/gwOrthoCutClose.h"

#include "app/documents/orthoModelSet.h"
#include "app/documents/orthoWorkSheet.h"
#include "app/setup/gSetup.h"
#include "common/frame/applicationSettingsInterface.h"
#include "engine/gui/item.h"
#include "engine/renderer/cameraState.h"
#include "engine/renderer/trackballNode.h"
#include "engine/system/textEncoding.h"
#include "platform/messageBox.h"
#include "platform/sdlWindow.h"
#include "tests/app/setup/setupFixture.h"
#include "tests/common/cadengine/closingChecks.h"
#include "tests/common/tools/archMesh.h"
#include "tests/common/tools/generatedScans.h"
#include "tests/common/tools/toolFrame.h"
#include "tests/common/tools/toolHost.h"
#include "tests/engine/io/fileSizeLimit.h"
#include "tests/support/commandOutput.h"
#include "tests/support/pngArtefact.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace RIR;
using MATH::matrix4;
using MATH::point3;
using MESH::EDITING::editMeshNode;
using roveze_test::isClosedAndOriented;

namespace
{

using cutHost = roveze_test::toolHost<gwWizardContainerOrthoCutClose>;

const unsigned long CUT_STATE = gwWizardContainerCutClose::TOOL_STATE;

matrix4<float> translation(float x, float y, float z)
{
    matrix4<float> m = matrix4<float>::IDENTITY();
    m.setTranslate(x, y, z);
    return m;
}

// The arch tube, or two of them side by side (the same size, far apart).
void makeArches(editMeshNode& out, bool twoEqual)
{
    editMeshNode one;
    roveze_test::makeArch(one, 48, 16);
    if (!twoEqual)
    {
        out.clone(&one);
        return;
    }
    out.buildFrom({&one, &one}, {matrix4<float>::IDENTITY(), translation(100.0f, 0.0f, 0.0f)});
}

unsigned piecesOf(editMeshNode& node)
{
    std::vector<unsigned> sizes;
    return node.countIsolatePieces(sizes);
}

// The lowest and highest y of the live faces' corners.
std::pair<float, float> heightRange(const editMeshNode& node)
{
    float low = 1e9f, high = -1e9f;
    const MESH::editMesh& m = node.getEditMesh();
    for (unsigned f = 0; f < node.fn(); ++f)
        for (unsigned k = 0; !node.isFaceDeleted(f) && k < m.F2VNUM(f); ++k)
        {
            low = std::min(low, node.vPos(m.F2V(f, k)).y);
            high = std::max(high, node.vPos(m.F2V(f, k)).y);
        }
    return {low, high};
}

// The generator's arches (every variant but its own frames) turned into the program's frame, where the
// local origin puts them: occlusal -y for the upper, +y for the lower. Labels per face as generated.
bool programFrameScans(const std::string& folder, roveze_test::generatedScan (&arches)[2], std::string& why)
{
    if (!roveze_test::generateScans(folder, "palate,tongue,border,crowns,noise,holes,defects", "12,16", 30000, why))
        return false;
    for (unsigned a = 0; a < 2; ++a)
    {
        if (!roveze_test::readScan(folder, a == 0 ? "upper" : "lower", arches[a]))
            return false;
        MESH::editMesh& m = arches[a].mesh.getEditMesh();
        for (unsigned v = 0; v < m.vn(); ++v)
            m.vPos(v) = point3<float>(m.vPos(v).x, m.vPos(v).z, -m.vPos(v).y);
        m.computeBBox();
        arches[a].mesh.computeNormals();
    }
    return true;
}

// What the outside checker says of the mesh as STL: one part, no hole it had to fill.
std::string checkerReport(editMeshNode& node, const std::string& path)
{
    if (!node.getEditMesh().saveMeshToStl(path, true, true, nullptr))
        return "not written";
    return roveze_test::commandOutput("admesh '" + path + "'");
}

// Records every value the progress takes.
struct progressLog
{
    explicit progressLog(SYSTEM::callBack& progress) : progress(progress)
    {
        listener = SYSTEM::makeSharedDelegate<&progressLog::changed>(this);
        progress.value.registerEventOnChangeValue(listener);
    }
    ~progressLog() { progress.value.removeEventOnChangeValue(listener); }
    void changed() { values.push_back(progress.value.cV()); }

    SYSTEM::callBack& progress;
    SYSTEM::sharedPointer<SYSTEM::delegate> listener;
    std::vector<float> values;
};

// A case whose first model set holds the two arches (local origin done) in a case folder, the set-up
// tools of the fixture, and the tool made as the set-up makes it.
struct cutCase
{
    cutCase()
    {
        t.host.app.openCase = &sheet;
        sheet.setApplication(&t.host.app);
        scans = sheet.getOrthoModelSet(0);
        scans->setCasePath(folder.path());
        roveze_test::makeArch(*scans->getMesh(0, false), 48, 16);
        roveze_test::makeArch(*scans->getMesh(1, false), 48, 16);
        scans->getFlags().setFlag(modelSet::MODELS_LOADED);
        scans->setLocalOrigoDone();
        setup.setApplication(&t.host.app);
        setup.attach(&tools);
        // The set-up makes the container as the main window's own.
        setupHost host;
        host.parent = &t.host.harness.win;
        host.addStep = [this](gWinInterface* step)
        {
            if (auto* cut = dynamic_cast<gwWizardContainerOrthoCutClose*>(step))
                return t.place(cut);
            // The set-up's other containers are not this test's: kept unbuilt and freed with it.
            otherContainers.emplace_back(step);
            return true;
        };
        host.startLocalOrigoGuess = [this] { ++guessStarts; };
        std::vector<gWinInterface*> steps;
        made = setup.init(host, &t.host.gui(), nullptr, steps, nullptr, nullptr) &&
               setup.getCutCloseContainer() == t.container && t.container->setup == &setup;
    }
    ~cutCase() { t.host.app.openCase = nullptr; }

    // A later model set made current, as the set-up makes it.
    void deriveSet()
    {
        sheet.addDerivedModelSet(SYSTEM::sharedPointer<SYSTEM::delegate>());
        sheet.currentModelSet.setValue(unsigned(sheet.getWorkingSetIndex()));
    }
    // A stage of arch whose model is mesh, written as EM2 into the case folder under name.
    void addStage(unsigned arch, const std::string& name, const editMeshNode& mesh, std::int32_t layer = 0)
    {
        ASSERT_TRUE(mesh.writeEm2ToFile(folder.file(name), true, false, false, false, false, nullptr));
        addStageRecord(arch, name, layer);
    }
    setupStageRecord& addStageRecord(unsigned arch, const std::string& name, std::int32_t layer = 0)
    {
        setupStageRecord record;
        record.modelFile = name;
        record.layerIndex = layer;
        tools.stages[arch].push_back(record);
        return tools.stages[arch].back();
    }
    // The command, then the tool state entered and shown.
    void open()
    {
        setup.onCutAndClose(nullptr);
        if (t.states.currentState.cV() == CUT_STATE)
            t.enter(CUT_STATE);
    }
    void next()
    {
        t.click(t.container->getNext());
        t.container->waitForWorker();
    }
    gwOrthoCutClose* step() const { return t.container->getStep(); }

    roveze_test::tempFolder folder;
    orthoWorkSheet sheet;
    orthoModelSet* scans = nullptr;
    setup_test::fixtureSetupTools tools;
    gSetup setup;
    cutHost t{cutHost::deferred()};
    // Made on t's window, so they go before it.
    std::vector<std::unique_ptr<gWinInterface>> otherContainers;
    bool made = false;
    int guessStarts = 0;
};

// The tool as the set-up tools make it in a real main window, on a case whose first model set holds the
// two arches (local origin done), the lower one shown and the set-up's command given.
struct windowCase
{
    windowCase(const editMeshNode& upper, const editMeshNode& lower)
    {
        sheet.setApplication(&f.app);
        f.app.openCase = &sheet;
        orthoModelSet* scans = sheet.getOrthoModelSet(0);
        scans->getMesh(0, false)->clone(&upper);
        scans->getMesh(1, false)->clone(&lower);
        scans->getFlags().setFlag(modelSet::MODELS_LOADED);
        scans->setLocalOrigoDone();
        sheet.showModelMode.setValue(1ul);
        setup.setApplication(&f.app);
        setupHost host;
        host.parent = &f.main;
        // The set-up's other containers are not this test's: kept unbuilt and freed before the frame.
        host.addStep = [this](gWinInterface* step)
        {
            if (auto* cut = dynamic_cast<gwWizardContainerOrthoCutClose*>(step))
                return f.place(cut) != nullptr;
            otherContainers.emplace_back(step);
            return true;
        };
        std::vector<gWinInterface*> steps;
        made = f.opened && setup.init(host, nullptr, nullptr, steps, nullptr, nullptr) &&
               (tool = setup.getCutCloseContainer()) != nullptr;
        if (made)
            setup.onCutAndClose(nullptr);
    }
    ~windowCase() { f.app.openCase = nullptr; }
    // The tool shown, seen from the front so that the side that goes shows beside the plane's edge, and
    // kept as the named artefact.
    std::vector<std::uint8_t> shootFromTheFront(const char* artefact)
    {
        f.shoot(tool, CUT_STATE);
        tool->getStep()->setView(winInterface::CAM_VIEW_FRONT, false);
        const std::vector<std::uint8_t> shot = f.draw(tool);
        if (!shot.empty())
            roveze_test::writePngArtefact(artefact, roveze_test::toolFrame::width, roveze_test::toolFrame::height,
                                          shot);
        return shot;
    }

    roveze_test::toolFrame f;
    orthoWorkSheet sheet;
    gSetup setup;
    std::vector<std::unique_ptr<gWinInterface>> otherContainers;
    gwWizardContainerOrthoCutClose* tool = nullptr;
    bool made = false;
};

} // namespace

TEST(gwOrthoCutClose, eachArchIsCutOnItsOwnSideClosedAndPutIntoTheCase)
{
    const struct
    {
        const char* name;
        unsigned long arch;
        bool twoEqualArches;
        float normalY;
        winInterface::CAM_VIEW_MODE view;
    } cases[] = {
        {"upper", 0, false, 1.0f, winInterface::CAM_VIEW_BOTTOM},
        {"lower", 1, false, -1.0f, winInterface::CAM_VIEW_TOP},
        {"two equal largest pieces", 0, true, 1.0f, winInterface::CAM_VIEW_BOTTOM},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        cutCase k;
        ASSERT_TRUE(k.made);
        makeArches(*k.scans->getMesh(unsigned(c.arch), false), c.twoEqualArches);
        const unsigned otherFaces = k.scans->getMesh(1 - unsigned(c.arch), false)->fn();
        k.sheet.showModelMode.setValue(c.arch);
        k.open();
        ASSERT_EQ(k.t.states.changes, std::vector<unsigned long>{CUT_STATE});

        gwOrthoCutClose* step = k.step();
        EXPECT_EQ(step->planeNormal, point3<float>(0.0f, c.normalY, 0.0f));
        const matrix4<float> turned = matrix4<float>::IDENTITY().getRotateDeg(180.0f, 1.0f, 0.0f, 0.0f);
        EXPECT_EQ(step->planeOrientation, c.normalY > 0.0f ? matrix4<float>::IDENTITY() : turned);
        {
            RENDERING::cameraState expected;
            winInterface::setViewToCameraState(c.view, &expected, 3.0f);
            const matrix4<float>& seen = step->trackball->view().cV();
            for (int r = 0; r < 3; ++r)
                for (int col = 0; col < 3; ++col)
                    EXPECT_NEAR(seen(r, col), expected.view().cV()(r, col), 1e-5f) << r << " " << col;
        }
        // The preview paints the side that goes.
        const editMeshNode* shown = k.t.container->getModel(0, 0);
        unsigned red = 0, goes = 0;
        for (unsigned v = 0; v < shown->vn(); ++v)
        {
            red += shown->vCol(v) == step->cutColor;
            goes += c.normalY * shown->vPos(v).y >= 0.0f;
        }
        EXPECT_EQ(red, goes);

        k.t.states.changes.clear();
        k.next();
        EXPECT_EQ(k.t.states.changes, std::vector<unsigned long>{0ul});
        EXPECT_FALSE(k.t.states.busy.cV());
        EXPECT_EQ(k.t.container->getModelsCount(0), 0u) << "the container's models are let go";

        editMeshNode* arch = k.scans->getMesh(unsigned(c.arch), false);
        EXPECT_EQ(piecesOf(*arch), 1u);
        EXPECT_TRUE(isClosedAndOriented(arch->getEditMesh()));
        const std::pair<float, float> range = heightRange(*arch);
        if (c.normalY > 0.0f)
            EXPECT_LE(range.second, 1e-3f) << "the part above the plane is gone";
        else
            EXPECT_GE(range.first, -1e-3f) << "the part below the plane is gone";
        const std::string report = checkerReport(*arch, k.folder.file("cut.stl"));
        EXPECT_NE(report.find("Number of parts       :     1"), std::string::npos) << report;
        EXPECT_NE(report.find("Facets added          :     0"), std::string::npos) << report;
        EXPECT_EQ(k.scans->getMesh(1 - unsigned(c.arch), false)->fn(), otherFaces) << "the other arch stays";
    }
}

TEST(gwOrthoCutClose, eachArchsPlaneStartsJustUnderItsLowestCrownFoot)
{
    // Scans as a scanner leaves them (the upper with its palate, the lower with the tongue space, a high
    // jagged border, 12 and 16 misaligned crowns), in the program's frame: each arch's plane starts, on its
    // own side, FOOT_MARGIN under the lowest crown foot, every crown face on the kept side.
    roveze_test::tempFolder scansFolder;
    roveze_test::generatedScan arches[2];
    std::string why;
    ASSERT_TRUE(programFrameScans(scansFolder.path(), arches, why)) << why;
    ASSERT_LT(arches[0].occlusal.z, -0.99f);
    for (unsigned long arch : {0ul, 1ul})
    {
        SCOPED_TRACE(arch == 0 ? "upper" : "lower");
        cutCase k;
        ASSERT_TRUE(k.made);
        k.scans->getMesh(unsigned(arch), false)->clone(&arches[arch].mesh);
        k.sheet.showModelMode.setValue(arch);
        k.open();
        ASSERT_EQ(k.t.states.changes, std::vector<unsigned long>{CUT_STATE});
        gwOrthoCutClose* step = k.step();
        using RIR::MESH::EDITING::MANIPULATOR::manipulator;
        const MATH::plane3<float> plane =
            step->currentPlane(static_cast<manipulator&>(step->planeManipulator).transform.cV());
        EXPECT_NEAR(plane.normal.y, arch == 0 ? 1.0f : -1.0f, 1e-5f) << "the arch's own side goes";
        const editMeshNode* shown = k.t.container->getModel(0, 0);
        ASSERT_EQ(shown->fn(), arches[arch].labels.size());
        const roveze_test::crownSide side = roveze_test::crownsAgainst(plane, *shown, arches[arch].labels);
        EXPECT_EQ(side.cut, 0u) << "every crown face lies on the kept side";
        EXPECT_GT(side.nearest, -gwCutClose::FOOT_MARGIN - 0.6f) << "just under the lowest foot";
        // The preview paints the side that goes, no crown.
        unsigned red = 0, goes = 0;
        for (unsigned v = 0; v < shown->vn(); ++v)
        {
            red += shown->vCol(v) == step->cutColor;
            goes += plane.distanceTo(shown->vPos(v)) >= 0.0f;
        }
        EXPECT_EQ(red, goes);
        EXPECT_GT(goes, shown->vn() / 20);
    }
}

TEST(gwOrthoCutClose, stageModeCutsEveryStageFileOnceWithTheProgressMarks)
{
    cutCase k;
    ASSERT_TRUE(k.made);
    k.deriveSet();
    k.sheet.showModelMode.setValue(0ul);
    // Three stages of one mesh, each moved a little, as a time line moves the teeth.
    const std::size_t n = 3;
    std::vector<std::string> before;
    for (std::size_t i = 0; i < n; ++i)
    {
        editMeshNode stage;
        roveze_test::makeArch(stage, 48, 16);
        stage.transform(translation(0.0f, 0.0f, 0.5f * float(i)));
        const std::string name = "STAGE" + std::to_string(i) + ".em2";
        k.addStage(0, name, stage);
        before.push_back(roveze_test::readBytes(k.folder.file(name)));
    }
    const unsigned scanFaces = k.scans->getMesh(0, false)->fn();
    k.tools.selectedLayer[0] = 1;
    k.open();
    ASSERT_EQ(k.t.states.changes, std::vector<unsigned long>{CUT_STATE});
    ASSERT_EQ(k.t.container->getModelsCount(0), 1u);

    progressLog log(k.t.states.progress);
    k.t.states.changes.clear();
    k.next();
    EXPECT_EQ(k.t.states.changes, std::vector<unsigned long>{0ul});

    const float read = 98.0f / float(n), write = 48.0f / float(n);
    const std::vector<float> marks = {1.0f,  1.0f + read,   1.0f + 2 * read,   1.0f + 3 * read,   20.0f,
                                      50.0f, 50.0f + write, 50.0f + 2 * write, 50.0f + 3 * write, 100.0f};
    ASSERT_EQ(log.values.size(), marks.size()) << ::testing::PrintToString(log.values);
    for (std::size_t i = 0; i < marks.size(); ++i)
        EXPECT_NEAR(log.values[i], marks[i], 1e-3f) << i;

    for (std::size_t i = 0; i < n; ++i)
    {
        const std::string path = k.folder.file("STAGE" + std::to_string(i) + ".em2");
        EXPECT_NE(roveze_test::readBytes(path), before[i]) << i;
        editMeshNode written;
        ASSERT_TRUE(written.readEm2FromFile(path, nullptr)) << i;
        EXPECT_EQ(piecesOf(written), 1u) << i;
        EXPECT_TRUE(isClosedAndOriented(written.getEditMesh())) << i;
        EXPECT_LE(heightRange(written).second, 1e-3f) << i;
    }
    EXPECT_EQ(k.scans->getMesh(0, false)->fn(), scanFaces) << "the scan stays as it is";
}

TEST(gwOrthoCutClose, stagesWhoseCutCannotBeClosedAreLeftAndTheReasonIsShown)
{
    // Stages of an arch standing on its legs: the plane through the middle cuts its top off and leaves two
    // legs, so no stage is closed, none written, and the tool stays with the reason shown.
    cutCase k;
    ASSERT_TRUE(k.made);
    k.deriveSet();
    k.sheet.showModelMode.setValue(0ul);
    std::vector<std::string> before;
    for (std::size_t i = 0; i < 2; ++i)
    {
        editMeshNode stage;
        roveze_test::makeArch(stage, 48, 16);
        for (unsigned v = 0; v < stage.vn(); ++v)
        {
            const point3<float> p = stage.vPos(v);
            stage.getEditMesh().vPos(v) = point3<float>(p.x, p.z, -p.y + 0.3f * float(i));
        }
        stage.getEditMesh().computeBBox();
        const std::string name = "LEGS" + std::to_string(i) + ".em2";
        k.addStage(0, name, stage);
        before.push_back(roveze_test::readBytes(k.folder.file(name)));
    }
    k.tools.selectedLayer[0] = 1;
    k.open();
    ASSERT_EQ(k.t.states.currentState.cV(), CUT_STATE);
    k.t.host.app.runPostedJobs();
    PLATFORM::takeRecordedMessageBoxes();
    k.t.states.changes.clear();
    k.next();

    EXPECT_TRUE(k.t.states.changes.empty()) << "the tool stays";
    EXPECT_FALSE(k.t.states.busy.cV());
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(roveze_test::readBytes(k.folder.file("LEGS" + std::to_string(i) + ".em2")), before[i]) << i;
    k.t.host.app.runPostedJobs();
    const std::vector<PLATFORM::messageBoxRecord> shown = PLATFORM::takeRecordedMessageBoxes();
    ASSERT_EQ(shown.size(), 1u);
    std::string text;
    GUI::convertUnicodeToUtf8(k.t.host.app.getTranslation(1206), text);
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(shown[0].text, text);
    EXPECT_EQ(shown[0].type & PLATFORM::MB_ICONERROR, unsigned(PLATFORM::MB_ICONERROR));
}

TEST(gwOrthoCutClose, aStageThatCannotBeReadOrHasAnotherShapeIsLeftAsItIs)
{
    cutCase k;
    ASSERT_TRUE(k.made);
    k.deriveSet();
    k.sheet.showModelMode.setValue(0ul);
    // Beside the stage on screen: one that is no mesh, a smaller and a larger one, and a name outside the
    // case folder.
    editMeshNode good, smaller, larger;
    roveze_test::makeArch(good, 48, 16);
    roveze_test::makeArch(smaller, 12, 8);
    roveze_test::makeArch(larger, 64, 20);
    k.addStage(0, "GOOD.em2", good);
    ASSERT_TRUE(roveze_test::writeBytes(k.folder.file("BROKEN.em2"), "not a mesh"));
    k.addStageRecord(0, "BROKEN.em2");
    k.addStage(0, "SMALLER.em2", smaller);
    k.addStage(0, "LARGER.em2", larger);
    k.addStageRecord(0, "../OUTSIDE.em2");
    const std::string goodBefore = roveze_test::readBytes(k.folder.file("GOOD.em2"));
    const std::string smallerBefore = roveze_test::readBytes(k.folder.file("SMALLER.em2"));
    const std::string largerBefore = roveze_test::readBytes(k.folder.file("LARGER.em2"));
    k.tools.selectedLayer[0] = 0;
    k.open();
    ASSERT_EQ(k.t.states.currentState.cV(), CUT_STATE);
    k.next();

    EXPECT_EQ(k.t.states.currentState.cV(), 0ul);
    EXPECT_NE(roveze_test::readBytes(k.folder.file("GOOD.em2")), goodBefore);
    EXPECT_EQ(roveze_test::readBytes(k.folder.file("BROKEN.em2")), "not a mesh");
    EXPECT_EQ(roveze_test::readBytes(k.folder.file("SMALLER.em2")), smallerBefore);
    EXPECT_EQ(roveze_test::readBytes(k.folder.file("LARGER.em2")), largerBefore);
}

TEST(gwOrthoCutClose, aStageThatCannotBeWrittenKeepsItsFileAndTheFailureIsShown)
{
    cutCase k;
    ASSERT_TRUE(k.made);
    k.deriveSet();
    k.sheet.showModelMode.setValue(0ul);
    editMeshNode stage;
    roveze_test::makeArch(stage, 48, 16);
    k.addStage(0, "A.em2", stage);
    k.addStage(0, "B.em2", stage);
    const std::string before = roveze_test::readBytes(k.folder.file("A.em2"));
    k.tools.selectedLayer[0] = 1;
    k.open();
    ASSERT_EQ(k.t.states.currentState.cV(), CUT_STATE);
    k.t.host.app.runPostedJobs();
    PLATFORM::takeRecordedMessageBoxes();
    {
        // No file may grow beyond a few bytes while the job writes.
        roveze_test::fileSizeLimit full(64);
        k.next();
    }
    EXPECT_EQ(k.t.states.currentState.cV(), 0ul);
    EXPECT_EQ(roveze_test::readBytes(k.folder.file("A.em2")), before);
    EXPECT_EQ(roveze_test::readBytes(k.folder.file("B.em2")), before);
    k.t.host.app.runPostedJobs();
    const std::vector<PLATFORM::messageBoxRecord> shown = PLATFORM::takeRecordedMessageBoxes();
    ASSERT_EQ(shown.size(), 1u);
    std::string text;
    GUI::convertUnicodeToUtf8(k.t.host.app.getTranslation(59), text);
    EXPECT_EQ(shown[0].text, text);
    EXPECT_EQ(shown[0].type & PLATFORM::MB_ICONERROR, unsigned(PLATFORM::MB_ICONERROR));
}

TEST(gwOrthoCutClose, theCommandAsksForTheLocalOriginAndRefusesBothArches)
{
    const struct
    {
        const char* name;
        bool localOrigo;
        unsigned long shown;
        int answer;
        unsigned text;
        bool guessStarted;
        bool entered;
    } cases[] = {
        {"no origin, No", false, 0, PLATFORM::IDNO, 336, false, false},
        {"no origin, Yes", false, 0, PLATFORM::IDYES, 336, true, false},
        {"both arches", true, 2, PLATFORM::IDOK, 485, false, false},
        {"one arch", true, 1, 0, 0, false, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        cutCase k;
        ASSERT_TRUE(k.made);
        if (!c.localOrigo)
            k.scans->getFlags().clearFlag(modelSet::LOCAL_ORIGO_DONE);
        k.sheet.showModelMode.setValue(c.shown);
        PLATFORM::takeRecordedMessageBoxes();
        if (c.answer)
            PLATFORM::queueMessageBoxAnswers({c.answer});
        k.setup.onCutAndClose(nullptr);
        k.t.host.app.runPostedJobs();
        const std::vector<PLATFORM::messageBoxRecord> shown = PLATFORM::takeRecordedMessageBoxes();
        if (c.text)
        {
            ASSERT_EQ(shown.size(), 1u);
            std::string text;
            GUI::convertUnicodeToUtf8(k.t.host.app.getTranslation(c.text), text);
            EXPECT_FALSE(text.empty());
            EXPECT_EQ(shown[0].text, text);
            EXPECT_EQ(shown[0].type & PLATFORM::MB_YESNO, c.text == 336 ? unsigned(PLATFORM::MB_YESNO) : 0u);
        }
        else
            EXPECT_TRUE(shown.empty());
        EXPECT_EQ(k.guessStarts, c.guessStarted ? 1 : 0);
        EXPECT_EQ(k.t.states.currentState.cV() == CUT_STATE, c.entered);
    }
}

TEST(gwOrthoCutClose, aStageFillsTheContainerWithItsTeethLabelsAttachmentsAndBrackets)
{
    cutCase k;
    ASSERT_TRUE(k.made);
    k.deriveSet();
    k.sheet.showModelMode.setValue(1ul);
    // Fourteen segmented teeth: numbers 3 and 9 are missing, tooth 5 is extracted in layer 2.
    for (unsigned tooth = 0; tooth < 16; ++tooth)
        if (tooth != 3 && tooth != 9)
        {
            std::unique_ptr<editMeshNode> crown(new editMeshNode);
            crown->getEditMesh().makeCube();
            crown->setVertexColor(CORE::color(1, 2, 3, 255));
            k.tools.addTooth(1, tooth, std::move(crown));
        }
    k.tools.extract(1, 2, 5);
    editMeshNode stageModel;
    roveze_test::makeArch(stageModel, 24, 8);
    k.addStage(1, "S0.em2", stageModel, 0);
    k.addStage(1, "S1.em2", stageModel, 2);
    setupStageRecord& stage = k.tools.stages[1][1];
    for (std::size_t j = 0; j < setupStageRecord::TOOTH_COUNT; ++j)
        stage.toothMatrices[j] = translation(10.0f * float(j), 0.0f, 0.0f);
    auto cube = [&]
    {
        std::unique_ptr<editMeshNode> mesh(new editMeshNode);
        mesh->getEditMesh().makeCube();
        return k.tools.keep(std::move(mesh));
    };
    editMeshNode* empty = k.tools.keep(std::unique_ptr<editMeshNode>(new editMeshNode));
    stage.labels = {{empty, translation(0, 50, 0), 0}, {cube(), translation(0, 100, 0), 0}};
    k.tools.attachments[{1, 2}] = {{cube(), translation(0, 200, 0), 20},
                                   {empty, translation(0, 210, 0), 1},
                                   {cube(), translation(0, 200, 0), 2}};
    k.tools.brackets[{1, 2}] = {{cube(), translation(0, 300, 0), 4}};
    k.tools.selectedLayer[1] = 1;
    k.open();

    ASSERT_EQ(k.t.states.changes, std::vector<unsigned long>{CUT_STATE});
    EXPECT_EQ(k.sheet.currentModelSet.cV(), unsigned(k.sheet.getWorkingSetIndex()));
    ASSERT_EQ(k.t.container->getModelsCount(0), 1u);
    EXPECT_EQ(k.t.container->getModel(0, 0)->fn(), stageModel.fn()) << "the stage's own model";
    EXPECT_FALSE(k.tools.lastWithRoot) << "crowns only";

    // The teeth found, then the label with faces, the attachment on tooth 2, the bracket on tooth 4.
    std::vector<point3<float>> centres;
    for (unsigned j = 0; j < 14; ++j)
        centres.push_back(point3<float>(10.0f * float(j), 0.0f, 0.0f));
    centres.push_back(point3<float>(0.0f, 100.0f, 0.0f));
    centres.push_back(point3<float>(20.0f, 200.0f, 0.0f));
    centres.push_back(point3<float>(40.0f, 300.0f, 0.0f));
    ASSERT_EQ(k.t.container->getAuxModelsCount(0), centres.size());
    editMeshNode reference;
    reference.getEditMesh().makeCube();
    const point3<float> cubeCentre = reference.computedBoundingBoxRef(true).getCenter();
    for (std::size_t i = 0; i < centres.size(); ++i)
    {
        const point3<float> c = k.t.container->getAuxModel(i, 0)->computedBoundingBoxRef(true).getCenter();
        EXPECT_NEAR((c - cubeCentre - centres[i]).length(), 0.0f, 1e-3f) << i;
    }
    // Tooth 5 is the fifth found (0, 1, 2, 4, 5).
    const CORE::color gum = k.t.host.app.settings->FaceMaterialGengiva.frontAmbient.cV();
    for (std::size_t j = 0; j < 14; ++j)
        EXPECT_EQ(k.t.container->getAuxModel(j, 0)->vCol(0) == gum, j == 4) << j;
    // The container holds copies: the set-up's own tooth keeps its colour and place.
    bool extracted = false;
    const editMeshNode* own = k.tools.getToothNode(1, 2, 5, false, extracted);
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(extracted);
    EXPECT_EQ(own->vCol(0), CORE::color(1, 2, 3, 255));
    EXPECT_EQ(own->vPos(0), reference.vPos(0));
}

TEST(gwOrthoCutClose, outsideStageModeTheFirstSetsArchIsLoadedInTheModelColourAndCut)
{
    const struct
    {
        const char* name;
        bool derived;
        int layer;
    } cases[] = {{"no later set, a layer selected", false, 0}, {"a later set, no layer selected", true, -1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        cutCase k;
        ASSERT_TRUE(k.made);
        k.sheet.showModelMode.setValue(1ul);
        editMeshNode stage;
        roveze_test::makeArch(stage, 12, 8);
        k.addStage(1, "S.em2", stage);
        k.tools.selectedLayer[1] = c.layer;
        if (c.derived)
        {
            k.deriveSet();
            roveze_test::makeArch(*k.sheet.getOrthoModelSet(1)->getMesh(1, false), 20, 8);
        }
        const std::string stageBefore = roveze_test::readBytes(k.folder.file("S.em2"));
        editMeshNode* scan = k.scans->getMesh(1, false);
        const unsigned scanFaces = scan->fn();
        const CORE::color scanColour = scan->vCol(0);
        k.open();

        EXPECT_EQ(k.t.states.changes, std::vector<unsigned long>{CUT_STATE});
        EXPECT_EQ(k.sheet.currentModelSet.cV(), c.derived ? unsigned(k.sheet.getWorkingSetIndex()) : 0u);
        ASSERT_EQ(k.t.container->getModelsCount(0), 1u);
        const editMeshNode* shown = k.t.container->getModel(0, 0);
        EXPECT_EQ(shown->fn(), scanFaces) << "the first set's arch";
        EXPECT_EQ(k.t.container->getAuxModelsCount(0), 0u);
        EXPECT_EQ(k.tools.toothReads, 0);
        EXPECT_EQ(scan->vCol(0), scanColour) << "the case's arch keeps its colour";
        // A vertex on the side that stays has the model colour beside the red preview.
        unsigned kept = 0;
        while (kept < shown->vn() && shown->vPos(kept).y <= 0.0f)
            ++kept;
        ASSERT_LT(kept, shown->vn());
        EXPECT_EQ(shown->vCol(kept), k.t.host.app.settings->FaceMaterial.frontAmbient.cV());

        // The ordinary job: the first set's arch is cut, the stage file stays.
        k.next();
        EXPECT_EQ(k.t.states.currentState.cV(), 0ul);
        EXPECT_EQ(roveze_test::readBytes(k.folder.file("S.em2")), stageBefore);
        EXPECT_NE(scan->fn(), scanFaces);
        EXPECT_GE(heightRange(*scan).first, -1e-3f);
    }
}

TEST(gwOrthoCutClose, aStageWithoutLabelsStillEntersTheToolAndAnUnreadableOneStaysOut)
{
    const struct
    {
        const char* name;
        bool readable;
    } cases[] = {{"bare stage", true}, {"unreadable stage", false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        cutCase k;
        ASSERT_TRUE(k.made);
        k.deriveSet();
        k.sheet.showModelMode.setValue(0ul);
        std::unique_ptr<editMeshNode> crown(new editMeshNode);
        crown->getEditMesh().makeCube();
        k.tools.addTooth(0, 7, std::move(crown));
        editMeshNode stageModel;
        roveze_test::makeArch(stageModel, 24, 8);
        if (c.readable)
            k.addStage(0, "S.em2", stageModel);
        else
            k.addStageRecord(0, "MISSING.em2");
        k.tools.selectedLayer[0] = 0;
        PLATFORM::takeRecordedMessageBoxes();
        k.setup.onCutAndClose(nullptr);
        k.t.host.app.runPostedJobs();

        EXPECT_EQ(k.t.states.currentState.cV() == CUT_STATE, c.readable);
        EXPECT_EQ(k.t.container->getModelsCount(0), c.readable ? 1u : 0u);
        EXPECT_EQ(k.t.container->getAuxModelsCount(0), c.readable ? 1u : 0u);
        const std::vector<PLATFORM::messageBoxRecord> shown = PLATFORM::takeRecordedMessageBoxes();
        EXPECT_EQ(shown.size(), c.readable ? 0u : 1u);
    }
}

TEST(gwOrthoCutClose, shownInTheMainWindowWithThePlaneAndTheRedCutSide)
{
    ASSERT_TRUE(PLATFORM::isVideoAvailable());
    editMeshNode tube;
    roveze_test::makeArch(tube, 96, 24);
    windowCase w(tube, tube);
    ASSERT_TRUE(w.made);
    gwWizardContainerOrthoCutClose* tool = w.tool;
    ASSERT_EQ(tool->getModelsCount(0), 1u);
    const std::vector<std::uint8_t> shot = w.shootFromTheFront("orthoCutAndCloseTool");
    ASSERT_FALSE(shot.empty());
    EXPECT_TRUE(tool->visible.cV());
    EXPECT_EQ(tool->getStep()->planeNormal, point3<float>(0.0f, -1.0f, 0.0f));
    // The red side lies below the arch's own colour: the lower arch loses the part under the plane.
    // (Rows run from the bottom of the picture up, as OpenGL reads them.)
    double redRows = 0.0, archRows = 0.0;
    int red = 0, arch = 0;
    for (std::size_t i = 0; i + 3 < shot.size(); i += 4)
    {
        const int r = shot[i], g = shot[i + 1], b = shot[i + 2];
        const double row = double(i / 4 / roveze_test::toolFrame::width);
        // The command column lies left of the view.
        if (int(i / 4 % roveze_test::toolFrame::width) < 320)
            continue;
        if (r > 150 && g < 80 && b < 80)
            ++red, redRows += row;
        else if (r > 30 && r < 110 && std::abs(r - g) < 8 && std::abs(r - b) < 8)
            ++arch, archRows += row;
    }
    EXPECT_GT(red, 2000) << "the cut side is painted red";
    ASSERT_GT(arch, 2000);
    EXPECT_LT(redRows / red, archRows / arch);
}

TEST(gwOrthoCutClose, shownInTheMainWindowWithThePlaneUnderTheCrowns)
{
    // A lower arch as a scanner leaves it, its crowns painted blue: from the front the red side that goes
    // lies under the crowns and not one of them is red.
    ASSERT_TRUE(PLATFORM::isVideoAvailable());
    roveze_test::tempFolder scansFolder;
    roveze_test::generatedScan arches[2];
    std::string why;
    ASSERT_TRUE(programFrameScans(scansFolder.path(), arches, why)) << why;
    windowCase w(arches[0].mesh, arches[1].mesh);
    ASSERT_TRUE(w.made);
    gwWizardContainerOrthoCutClose* tool = w.tool;
    ASSERT_EQ(tool->getModelsCount(0), 1u);
    editMeshNode* shown = tool->getModel(0, 0);
    const std::vector<int>& labels = arches[1].labels;
    ASSERT_EQ(shown->fn(), labels.size());
    const CORE::color blue(40, 60, 220, 255);
    for (unsigned face = 0; face < shown->fn(); ++face)
        for (unsigned k = 0; labels[face] != 0 && k < 3; ++k)
            shown->vCol(shown->getEditMesh().F2V(face, k)) = blue;
    const std::vector<std::uint8_t> shot = w.shootFromTheFront("orthoCutAndCloseUnderTheCrowns");
    ASSERT_FALSE(shot.empty());
    unsigned crownsRed = 0;
    for (unsigned face = 0; face < shown->fn(); ++face)
        for (unsigned k = 0; labels[face] != 0 && k < 3; ++k)
            crownsRed += shown->vCol(shown->getEditMesh().F2V(face, k)) == tool->getStep()->cutColor;
    EXPECT_EQ(crownsRed, 0u);
    // Rows run from the bottom of the picture up, as OpenGL reads them; the command column lies left.
    double redRows = 0.0, blueRows = 0.0;
    int red = 0, crowns = 0;
    for (std::size_t i = 0; i + 3 < shot.size(); i += 4)
    {
        if (int(i / 4 % roveze_test::toolFrame::width) < 320)
            continue;
        const int r = shot[i], g = shot[i + 1], b = shot[i + 2];
        const double row = double(i / 4 / roveze_test::toolFrame::width);
        if (r > 150 && g < 80 && b < 80)
            ++red, redRows += row;
        else if (b > 120 && b > r + 60 && b > g + 40)
            ++crowns, blueRows += row;
    }
    EXPECT_GT(red, 2000) << "the side that goes is painted red";
    ASSERT_GT(crowns, 2000) << "the crowns show";
    EXPECT_LT(redRows / red, blueRows / crowns);
}
