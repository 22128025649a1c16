#include "app/setup/iprModifier.h"

#include "engine/gui/treeview.h"
#include "engine/system/textEncoding.h"
#include "platform/messageBox.h"
#include "tests/app/setup/iprFixture.h"
#include "tests/app/setup/teethPositionCase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using namespace teeth_position_test;
using ipr_test::editMesh;
using ipr_test::openBox;
using ipr_test::rim;
using RIR::MATH::matrix4;
using RIR::MATH::point3;

// The step shown on the case, the upper arch's first two teeth made open boxes touching at x = 2 (their
// rims the cut outlines), so a reduction between them cuts both; its layer 1 the one shown.
struct iprStep : teethPositionHost
{
    explicit iprStep(bool touching = true)
    {
        if (touching)
        {
            toothSegmentationDescriptor& s = kase.segmentation(0);
            for (unsigned p = 0; p < 2; ++p)
            {
                for (RIR::MESH::EDITING::editMeshNode* model : {s.teeth.getModel(p), s.rootedTeeth.getModel(p)})
                {
                    model->clear();
                    openBox(*model, 1.0f + 2.0f * float(p));
                }
                s.cutPolylines[unsigned(s.toothIds[p])] = rim(1.0f + 2.0f * float(p));
            }
        }
        RIR::PLATFORM::takeRecordedMessageBoxes();
        show();
    }
    iprModifier& ipr() { return c->ipr; }
    virtualSetupModifier& upper() { return *c->archModifiers[0]; }
    vsLayerDescriptor& shownLayer() { return *upper().getLayer(upper().currentLayer); }
    unsigned slot(unsigned p) { return unsigned(kase.segmentation(0).toothIds[p]); }
    bool treesEnabled()
    {
        return c->tree.treeviews[0]->enabled.cV() && c->tree.treeviews[1]->enabled.cV();
    }
    bool treesDisabled()
    {
        return !c->tree.treeviews[0]->enabled.cV() && !c->tree.treeviews[1]->enabled.cV();
    }
    std::vector<std::string> boxTexts()
    {
        app().runPostedJobs();
        std::vector<std::string> out;
        for (const RIR::PLATFORM::messageBoxRecord& r : RIR::PLATFORM::takeRecordedMessageBoxes())
            out.push_back(r.text);
        return out;
    }
    std::wstring crown(unsigned p)
    {
        return std::to_wstring(workSheet::getCrownNumber(0, app().settings->CrownNumeration.cV(), slot(p)));
    }
    const RIR::SYSTEM::INPUT::inputEvent click{RIR::SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, nullptr, nullptr, 1, 1};
};

// Selecting a pair shows the blade between the two teeth and holds the step: mode on, "BUSY" up, both
// layer trees disabled, the crown numbers shown; undo is offered when the layer holds a record of the
// pair in either order.
TEST(iprModifier, selectingAPairShowsTheBladeAndHoldsTheStep)
{
    struct row
    {
        const char* what;
        std::vector<iprRecord> records;
        bool canUndo;
    } rows[] = {
        {"no record", {}, false},
        {"a record of the pair", {{1, 2, 0.3f}}, true},
        {"a record the other way round", {{2, 1, 0.3f}}, true},
        {"a record of another pair", {{2, 3, 0.3f}}, false},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.what);
        iprStep s;
        ASSERT_TRUE(s.c && s.c->archModifiers[0]);
        ASSERT_EQ(s.upper().currentLayer, 1u);
        s.shownLayer().ipr.records.assign(r.records.begin(), r.records.end());
        ASSERT_TRUE(s.ipr().selectToothPairAt(0, 0, 1));
        EXPECT_TRUE(s.ipr().iprMode.cV());
        EXPECT_EQ(s.ipr().canDoUndo.cV(), r.canUndo);
        EXPECT_TRUE(s.t.states.busy.cV());
        EXPECT_TRUE(s.treesDisabled());
        EXPECT_EQ(s.ipr().toothA, s.slot(0));
        EXPECT_EQ(s.ipr().toothB, s.slot(1));
        EXPECT_EQ(s.ipr().captionA, s.crown(0));
        EXPECT_EQ(s.ipr().captionB, s.crown(1));
        // The boxes touch at x = 2; B lies on the low side.
        EXPECT_NEAR(s.ipr().work.plane.normal.x, -1.0f, 1e-5f);
        EXPECT_NEAR(s.ipr().work.plane.distanceTo(point3<float>(2, 0, 0)), 0.0f, 1e-4f);
        EXPECT_GT(s.ipr().work.blade.fn(), 0u);
        s.ipr().thickness = 1.5f;
        s.ipr().endIprMode();
        EXPECT_FALSE(s.ipr().iprMode.cV());
        EXPECT_FALSE(s.ipr().canDoUndo.cV());
        EXPECT_FALSE(s.t.states.busy.cV());
        EXPECT_TRUE(s.treesEnabled());
        EXPECT_EQ(s.ipr().captionA, L"-");
        EXPECT_EQ(s.ipr().captionB, L"-");
        EXPECT_EQ(s.ipr().thickness, 0.5f);
        EXPECT_EQ(s.ipr().work.blade.fn(), 0u);
        EXPECT_EQ(s.ipr().work.bladeMatrix, matrix4<float>::IDENTITY());
        EXPECT_TRUE(s.ipr().work.outlineA.controlPoints.empty());
        // Out of the mode, ending it leaves a job's "BUSY" alone.
        s.t.states.busy.setValue(true);
        s.ipr().endIprMode();
        EXPECT_TRUE(s.t.states.busy.cV());
        s.t.states.busy.setValue(false);
    }
}

// The reduction is computed where the teeth stood before this layer's move: selecting sets both teeth
// back to the previous layer and keeps their moved states; the blade follows the teeth as they now stand.
TEST(iprModifier, selectingAPairSetsBothTeethBackToThePreviousLayer)
{
    iprStep s;
    ASSERT_TRUE(s.c && s.c->archModifiers[0]);
    winPlugin::modelData* tooth = s.c->getModelData(0, 0);
    const matrix4<float> before = tooth->placement.getCurrentMatrix();
    tooth->placement.translateWrtXLocalAxis(0.7f);
    const auto moved = tooth->placement;
    ASSERT_NE(moved.getCurrentMatrix(), before);
    ASSERT_TRUE(s.ipr().selectToothPairAt(0, 1, 0));
    EXPECT_EQ(s.ipr().stateB, moved);
    EXPECT_EQ(s.c->getModelData(0, 0)->placement.getCurrentMatrix(), before);
    EXPECT_EQ(s.ipr().work.matrixB, before);
    // Chosen again while the mode holds "BUSY": the new pair replaces the old one.
    ASSERT_TRUE(s.ipr().selectToothPairAt(0, 1, 2));
    EXPECT_EQ(s.ipr().toothB, s.slot(2));
    EXPECT_TRUE(s.t.states.busy.cV());
}

// Apply cuts the pair in the shown layer, ends the mode and shows the layer again with the reduced teeth;
// without an input event the mode stays. A pair the blade cannot cut tells the person, naming both crown
// numbers, and changes nothing.
TEST(iprModifier, applyCutsThePairAndShowsTheReducedTeeth)
{
    {
        iprStep s;
        ASSERT_TRUE(s.c && s.c->archModifiers[0]);
        ASSERT_TRUE(s.ipr().selectToothPairAt(0, 0, 1));
        s.ipr().thickness = 0.4f;
        ASSERT_TRUE(s.ipr().onApply(&s.click));
        EXPECT_EQ(std::vector<iprRecord>(s.shownLayer().ipr.records.begin(), s.shownLayer().ipr.records.end()),
                  (std::vector<iprRecord>{{s.slot(0), s.slot(1), 0.4f}}));
        EXPECT_FALSE(s.ipr().iprMode.cV());
        EXPECT_FALSE(s.t.states.busy.cV());
        EXPECT_TRUE(s.treesEnabled());
        const editMesh& shown = s.c->getModel(0, 0)->getEditMesh();
        EXPECT_EQ(shown.fn(), s.shownLayer().ipr.rootedTeeth.getModel(0)->fn()) << "the reduced tooth with its root";
        float low, high;
        ipr_test::xRange(shown, low, high);
        EXPECT_NEAR(high, 1.8f, 0.006f);
        EXPECT_TRUE(s.boxTexts().empty());
    }
    {
        iprStep s;
        ASSERT_TRUE(s.c && s.c->archModifiers[0]);
        ASSERT_TRUE(s.ipr().selectToothPairAt(0, 0, 1));
        EXPECT_TRUE(s.ipr().onApply(nullptr));
        EXPECT_TRUE(s.ipr().iprMode.cV()) << "no input event: the mode stays";
        s.ipr().endIprMode();
    }
    iprStep apart(false);
    ASSERT_TRUE(apart.c && apart.c->archModifiers[0]);
    ASSERT_TRUE(apart.ipr().selectToothPairAt(0, 0, 1));
    EXPECT_FALSE(apart.ipr().onApply(&apart.click));
    EXPECT_TRUE(apart.shownLayer().ipr.records.empty());
    EXPECT_TRUE(apart.ipr().iprMode.cV());
    const std::wstring expected = apart.app().getTranslation(598) + L"  " + apart.ipr().captionA + L" - " +
                                  apart.ipr().captionB + L"\n" + apart.app().getTranslation(599);
    std::string utf8;
    RIR::GUI::convertUnicodeToUtf8(expected, utf8);
    EXPECT_FALSE(apart.app().getTranslation(599).empty());
    EXPECT_EQ(apart.boxTexts(), std::vector<std::string>{utf8});
    apart.ipr().endIprMode();
    // Outside the mode apply does nothing.
    EXPECT_FALSE(apart.ipr().onApply(&apart.click));
    EXPECT_TRUE(apart.boxTexts().empty());
}

// Undo drops the pair's record from the shown layer, cuts the layer's other reductions again from the
// layer before, ends the mode and shows the layer again with the whole teeth.
TEST(iprModifier, undoDropsThePairsReductionAndShowsTheLayerAgain)
{
    iprStep s;
    ASSERT_TRUE(s.c && s.c->archModifiers[0]);
    ASSERT_TRUE(s.ipr().selectToothPairAt(0, 0, 1));
    ASSERT_TRUE(s.ipr().onApply(&s.click));
    ASSERT_TRUE(s.ipr().selectToothPairAt(0, 1, 0));
    EXPECT_TRUE(s.ipr().canDoUndo.cV());
    s.ipr().onUndo(&s.click);
    EXPECT_TRUE(s.shownLayer().ipr.records.empty());
    EXPECT_EQ(s.shownLayer().ipr.teeth.getModel(0)->fn(), 0u);
    EXPECT_FALSE(s.ipr().iprMode.cV());
    EXPECT_FALSE(s.t.states.busy.cV());
    EXPECT_TRUE(s.treesEnabled());
    EXPECT_EQ(s.c->getModel(0, 0)->fn(), s.kase.segmentation(0).teeth.getModel(0)->fn());
}

} // namespace
