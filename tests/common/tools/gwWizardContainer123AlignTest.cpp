#include "common/tools/gw123Align.h"
#include "common/tools/gwWizardContainer123Align.h"

#include "engine/gui/item.h"
#include "engine/system/textEncoding.h"
#include "tests/common/tools/pointChecks.h"
#include "tests/common/tools/toolHost.h"
#include "tests/support/tempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

using namespace RIR;
using MATH::matrix4;
using MATH::point3;
using MESH::POSTPROCESSING::triMesh;
using roveze_test::expectNear;

namespace
{
using alignHost = roveze_test::toolHost<gwWizardContainer123Align>;
const unsigned long STATE = gwWizardContainer123Align::TOOL_STATE;

// A wavy patch 40 x 40 with bumps in both directions, so that no motion along it fits it again.
void makeScan(triMesh& m, unsigned n = 40)
{
    for (unsigned j = 0; j <= n; ++j)
        for (unsigned i = 0; i <= n; ++i)
        {
            const float x = float(i) - 20.0f, y = float(j) - 20.0f;
            m.addVertex(x, y, 3.0f * std::sin(0.25f * x) * std::cos(0.18f * y) + 0.04f * x * y * 0.1f);
        }
    for (unsigned j = 0; j < n; ++j)
        for (unsigned i = 0; i < n; ++i)
        {
            const unsigned a = j * (n + 1) + i;
            m.addTriFace(a, a + 1, a + n + 2);
            m.addTriFace(a, a + n + 2, a + n + 1);
        }
}

matrix4<float> smallMotion()
{
    return matrix4<float>().getRotateDeg(4.0f, 0.2f, 0.3f, 1.0f) * matrix4<float>().getTranslate(0.6f, -0.4f, 0.3f);
}

std::string utf8(const std::wstring& text)
{
    std::string out;
    GUI::convertUnicodeToUtf8(text, out);
    return out;
}

// The tool with a fixed scan and a moving copy of it (moved by motion) on file, loaded.
struct alignTool
{
    explicit alignTool(const matrix4<float>& motion = smallMotion())
    {
        triMesh fixed, moving;
        makeScan(fixed);
        makeScan(moving);
        moving.transform(motion);
        EXPECT_TRUE(fixed.writePlyToFile(folder.file("fix.ply"), false, true, nullptr));
        EXPECT_TRUE(moving.writePlyToFile(folder.file("mov.ply"), false, true, nullptr));
        if (!t.container)
            return;
        t.container->setFixModel(folder.file("fix.ply"));
        t.container->setMovModel(folder.file("mov.ply"));
        t.enter(STATE);
        t.container->loadIfNeeded();
    }
    gw123Align* step() const { return t.container->getAlignStep(); }
    // The k-th scan vertex of either side (the moving side's lies where the motion took it).
    point3<float> fixPoint(unsigned v) const { return t.container->getFixModel().vPos(v); }
    point3<float> movPoint(unsigned v) const { return t.container->getMovModel().vPos(v); }
    void mark(unsigned preview, const point3<float>& p)
    {
        (preview == 0 ? step()->fixPreview : step()->movPreview)->markAt(p);
    }

    roveze_test::tempFolder folder;
    alignHost t{static_cast<CAM::trackballNode*>(nullptr)};
};

// Scan vertices far apart: two corners, the start of the last row and the middle.
const unsigned CORNERS[4] = {0, 40, 1640, 860};
} // namespace

TEST(gwWizardContainer123Align, entersItsStateWithItsPanelAndUndoRedoOff)
{
    alignHost t(static_cast<CAM::trackballNode*>(nullptr));
    ASSERT_NE(t.container, nullptr);
    ASSERT_NE(t.container->getAlignStep(), nullptr);
    ASSERT_NE(t.container->getAlignStep()->fixPreview, nullptr);
    ASSERT_NE(t.container->getAlignStep()->movPreview, nullptr);
    EXPECT_EQ(t.container->fineAlignSamples, 20000);
    EXPECT_FLOAT_EQ(t.container->fineAlignThreshold, 2.5f);
    t.enter(STATE);
    EXPECT_TRUE(t.container->visible.cV());
    for (GUI::item* item : {t.container->getClearFixPointsItem(), t.container->getClearMovPointsItem(),
                            t.container->getFineAlignItem()})
        EXPECT_TRUE(item->enabled.cV());
    EXPECT_FALSE(t.container->getUndoItem()->enabled.cV()) << "nothing is ever pushed";
    EXPECT_FALSE(t.container->getRedoItem()->enabled.cV());
    t.states.busy.setValue(true);
    t.host.gui().update();
    EXPECT_FALSE(t.container->getFineAlignItem()->enabled.cV());
    t.states.busy.setValue(false);
}

TEST(gwWizardContainer123Align, modelsAreReadOnceFileNamesAreGiven)
{
    alignTool a;
    ASSERT_NE(a.t.container, nullptr);
    EXPECT_FALSE(a.t.container->getNeedsLoad());
    EXPECT_EQ(a.t.container->getFixModel().fn(), 3200u);
    EXPECT_EQ(a.t.container->getMovModel().fn(), 3200u);
    EXPECT_TRUE(a.t.container->getMatchChanged());
    EXPECT_EQ(a.t.container->getMatchMatrix(), matrix4<float>::IDENTITY());
}

TEST(gwWizardContainer123Align, thePairsFitOnlyWhenBothSidesHoldEquallyManyAtLeastThree)
{
    alignTool a;
    ASSERT_NE(a.t.container, nullptr);
    const matrix4<float> identity = matrix4<float>::IDENTITY();
    for (unsigned k = 0; k < 2; ++k)
    {
        a.mark(0, a.fixPoint(CORNERS[k]));
        a.mark(1, a.movPoint(CORNERS[k]));
    }
    EXPECT_EQ(a.t.container->getMatchMatrix(), identity) << "two pairs do not fit";
    a.mark(0, a.fixPoint(CORNERS[2]));
    EXPECT_EQ(a.t.container->getMatchMatrix(), identity) << "three against two";
    a.mark(1, a.movPoint(CORNERS[2]));
    const matrix4<float> fit = a.t.container->getMatchMatrix();
    ASSERT_NE(fit, identity) << "the third pair fits at once";
    const matrix4<float> expected = smallMotion().getInverse();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(fit(r, c), expected(r, c), 1e-4f);
    a.mark(1, a.movPoint(CORNERS[3]));
    EXPECT_EQ(a.t.container->getMatchMatrix(), fit) << "three against four keeps the last fit";

    // Marker 2 of the moving side removed, then a new point fills slot 1 and pairs with the fixed
    // side's second point.
    a.mark(1, a.movPoint(CORNERS[1]) + point3<float>(0.5f, 0.0f, 0.0f));
    EXPECT_FALSE(a.step()->movPreview->markers.isSet(1));
    EXPECT_EQ(a.t.container->getMatchMatrix(), fit) << "a removal does not fit";
    a.mark(1, a.movPoint(420));
    ASSERT_TRUE(a.step()->movPreview->markers.isSet(1));
    a.mark(0, a.fixPoint(CORNERS[3]));
    const std::vector<point3<float>> m = a.step()->movPreview->markers.setPositions();
    ASSERT_EQ(m.size(), 4u);
    expectNear(m[1], a.movPoint(420));
    EXPECT_NE(a.t.container->getMatchMatrix(), fit) << "four and four fit the new pairing";

    a.t.click(a.t.container->getClearMovPointsItem());
    EXPECT_TRUE(a.step()->movPreview->markers.setPositions().empty());
    EXPECT_EQ(a.step()->fixPreview->markers.setPositions().size(), 4u);
    const matrix4<float> kept = a.t.container->getMatchMatrix();
    a.t.click(a.t.container->getClearFixPointsItem());
    EXPECT_TRUE(a.step()->fixPreview->markers.setPositions().empty());
    EXPECT_EQ(a.t.container->getMatchMatrix(), kept) << "clearing keeps the match";
}

TEST(gwWizardContainer123Align, fineAlignmentWithoutAMovingModelOnlyInforms)
{
    alignHost t(static_cast<CAM::trackballNode*>(nullptr));
    ASSERT_NE(t.container, nullptr);
    t.enter(STATE);
    roveze_test::tempFolder folder;
    triMesh fixed;
    makeScan(fixed, 8);
    ASSERT_TRUE(fixed.writePlyToFile(folder.file("fix.ply"), false, true, nullptr));
    t.container->setFixModel(folder.file("fix.ply"));
    t.container->loadIfNeeded();
    RIR::PLATFORM::takeRecordedMessageBoxes();
    t.click(t.container->getFineAlignItem());
    t.container->waitForWorker();
    const auto boxes = RIR::PLATFORM::takeRecordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, utf8(t.host.app.getTranslation(432)));
    EXPECT_FALSE(t.states.busy.cV());
    EXPECT_EQ(t.container->getMatchMatrix(), matrix4<float>::IDENTITY());
    EXPECT_TRUE(t.container->getMatchChanged());
}

TEST(gwWizardContainer123Align, fineAlignmentRefinesTheMatchAndLeavesTheMeshesAtIdentity)
{
    alignTool a;
    ASSERT_NE(a.t.container, nullptr);
    // A rough start: the fit of three points each a little off.
    const point3<float> off(0.3f, -0.2f, 0.1f);
    for (unsigned k = 0; k < 3; ++k)
    {
        a.mark(0, a.fixPoint(CORNERS[k]));
        a.mark(1, a.movPoint(CORNERS[k]) + (k == 1 ? off : point3<float>(0, 0, 0)));
    }
    const matrix4<float> start = a.t.container->getMatchMatrix();
    ASSERT_NE(start, matrix4<float>::IDENTITY());
    a.t.click(a.t.container->getFineAlignItem());
    a.t.container->waitForWorker();
    EXPECT_FALSE(a.t.states.busy.cV());
    EXPECT_FLOAT_EQ(a.t.states.progress.value.cV(), 100.0f);
    EXPECT_FALSE(a.t.container->getMatchChanged());
    const matrix4<float> refined = a.t.container->getMatchMatrix();
    float startError = 0.0f, refinedError = 0.0f;
    for (unsigned v = 0; v < a.t.container->getMovModel().vn(); v += 37)
    {
        startError = std::max(startError, (a.movPoint(v) * start - a.fixPoint(v)).norm());
        refinedError = std::max(refinedError, (a.movPoint(v) * refined - a.fixPoint(v)).norm());
    }
    EXPECT_LT(refinedError, 0.05f) << "from " << startError;
    EXPECT_LT(refinedError, startError);
    EXPECT_EQ(a.t.container->getMovModel().world(), matrix4<float>::IDENTITY());
    EXPECT_EQ(a.t.container->getFixModel().world(), matrix4<float>::IDENTITY());
}

// A file that cannot be read, or holds no face, leaves the model it was meant to replace and says so.
TEST(gwWizardContainer123Align, anUnreadableFileKeepsTheLoadedModelAndTellsThePerson)
{
    alignTool a;
    ASSERT_NE(a.t.container, nullptr);
    ASSERT_TRUE(roveze_test::writeBytes(a.folder.file("broken.ply"), "ply\nformat ascii 1.0\nelement vertex 3\n"));
    ASSERT_TRUE(roveze_test::writeBytes(a.folder.file("empty.ply"), ""));
    struct row
    {
        const char* name;
        std::function<void(gwWizardContainer123Align&, const std::string&)> give;
    };
    const row rows[] = {
        {"fixed", [](gwWizardContainer123Align& c, const std::string& path) { c.setFixModel(path); }},
        {"moving", [](gwWizardContainer123Align& c, const std::string& path) { c.setMovModel(path); }},
        {"auxiliary", [](gwWizardContainer123Align& c, const std::string& path) { c.addAuxMovModel(path); }},
    };
    for (const row& r : rows)
        for (const char* file : {"missing.ply", "broken.ply", "empty.ply"})
        {
            SCOPED_TRACE(std::string(r.name) + " " + file);
            r.give(*a.t.container, a.folder.file(file));
            a.t.host.app.runPostedJobs();
            RIR::PLATFORM::takeRecordedMessageBoxes();
            a.t.container->loadIfNeeded();
            EXPECT_EQ(a.t.container->getFixModel().fn(), 3200u);
            EXPECT_EQ(a.t.container->getMovModel().fn(), 3200u);
            EXPECT_TRUE(a.t.container->getAuxMovModels().empty());
            a.t.host.app.runPostedJobs();
            const auto boxes = RIR::PLATFORM::takeRecordedMessageBoxes();
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, utf8(a.t.host.app.getTranslation(3)));
            a.t.container->getAuxMovModels().clear();
        }
}

// Three markers on one line on either side: the match stays and the step's instruction is shown.
TEST(gwWizardContainer123Align, markersOnOneLineKeepTheMatchAndShowTheInstruction)
{
    alignTool a;
    ASSERT_NE(a.t.container, nullptr);
    // The moving side's markers are placed where they are given, on the model or not.
    const point3<float> onLine[3] = {point3<float>(0, 0, 0), point3<float>(5, 0, 0), point3<float>(11, 0, 0)};
    RIR::PLATFORM::takeRecordedMessageBoxes();
    for (unsigned k = 0; k < 3; ++k)
    {
        a.mark(0, a.fixPoint(CORNERS[k]));
        a.mark(1, onLine[k]);
    }
    EXPECT_EQ(a.t.container->getMatchMatrix(), matrix4<float>::IDENTITY());
    const auto boxes = RIR::PLATFORM::takeRecordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, utf8(a.t.host.app.getTranslation(423)));
}

// A registration that fails (here from a start that is not finite, or scaled) leaves the match as it was.
TEST(gwWizardContainer123Align, aFineAlignmentWithoutARigidResultKeepsTheMatch)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct row
    {
        const char* name;
        matrix4<float> start;
    };
    matrix4<float> notFinite = smallMotion();
    notFinite(3, 0) = nan;
    matrix4<float> scaled;
    scaled.setScale(2.0f, 2.0f, 2.0f);
    const row rows[] = {{"not finite", notFinite}, {"scaled", scaled * smallMotion().getInverse()}};
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.name);
        alignTool a;
        ASSERT_NE(a.t.container, nullptr);
        a.t.container->setMatchMatrix(r.start);
        a.t.click(a.t.container->getFineAlignItem());
        a.t.container->waitForWorker();
        EXPECT_FALSE(a.t.states.busy.cV());
        EXPECT_TRUE(a.t.container->getMatchChanged());
        const matrix4<float> kept = a.t.container->getMatchMatrix();
        EXPECT_EQ(std::memcmp(&kept, &r.start, sizeof kept), 0);
    }
}

TEST(gwWizardContainer123Align, onlyFiniteRotationsWithATranslationAreRigid)
{
    struct row
    {
        const char* name;
        std::function<void(matrix4<float>&)> change;
        bool rigid;
    };
    const row rows[] = {
        {"a rotation and a translation", [](matrix4<float>&) {}, true},
        {"not finite", [](matrix4<float>& m) { m(1, 2) = std::numeric_limits<float>::infinity(); }, false},
        {"scaled", [](matrix4<float>& m) { m = m * matrix4<float>().setScale(1.01f, 1.01f, 1.01f); }, false},
        {"sheared", [](matrix4<float>& m) { m(0, 1) += 0.05f; }, false},
        {"mirrored", [](matrix4<float>& m) { m = m * matrix4<float>().setScale(-1.0f, 1.0f, 1.0f); }, false},
        {"projective", [](matrix4<float>& m) { m(0, 3) = 0.01f; }, false},
    };
    for (const row& r : rows)
    {
        matrix4<float> pose = smallMotion();
        r.change(pose);
        EXPECT_EQ(gwWizardContainer123Align::isRigidPose(pose), r.rigid) << r.name;
    }
}

TEST(gwWizardContainer123Align, cancelAnsweredYesEmptiesEverythingAndGoesToStateZero)
{
    alignTool a;
    ASSERT_NE(a.t.container, nullptr);
    a.t.container->addAuxFixModel(a.folder.file("fix.ply"));
    a.t.container->addAuxMovModel(a.folder.file("mov.ply"));
    a.t.container->loadIfNeeded();
    ASSERT_EQ(a.t.container->getAuxMovModels().size(), 1u);
    for (unsigned k = 0; k < 3; ++k)
    {
        a.mark(0, a.fixPoint(CORNERS[k]));
        a.mark(1, a.movPoint(CORNERS[k]));
    }
    a.t.container->alignMatrix = smallMotion();
    ASSERT_NE(a.t.container->getMatchMatrix(), matrix4<float>::IDENTITY());
    RIR::PLATFORM::queueMessageBoxAnswers({RIR::PLATFORM::IDYES});
    a.t.states.changes.clear();
    a.t.click(a.t.container->getCancel());
    EXPECT_EQ(a.t.states.changes, std::vector<unsigned long>{0ul});
    EXPECT_EQ(a.t.container->getMatchMatrix(), matrix4<float>::IDENTITY());
    EXPECT_EQ(a.t.container->alignMatrix, matrix4<float>::IDENTITY());
    EXPECT_EQ(a.t.container->getFixModel().vn(), 0u);
    EXPECT_EQ(a.t.container->getMovModel().vn(), 0u);
    EXPECT_TRUE(a.t.container->getFixModelFile().empty());
    EXPECT_TRUE(a.t.container->getMovModelFile().empty());
    EXPECT_TRUE(a.t.container->getAuxFixModels().empty());
    EXPECT_TRUE(a.t.container->getAuxMovModels().empty());
}
