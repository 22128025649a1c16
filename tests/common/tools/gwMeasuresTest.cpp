#include "common/tools/gwMeasures.h"

#include "engine/gui/checkbox.h"
#include "engine/gui/item.h"
#include "engine/gui/label.h"
#include "engine/gui/panel.h"
#include "engine/gui/tab.h"
#include "engine/gui/toolbox.h"
#include "engine/gui/treeview.h"
#include "engine/renderer/trackballNode.h"
#include "tests/common/cadengine/closingChecks.h"
#include "tests/common/tools/toolHost.h"

#include <gtest/gtest.h>

using namespace RIR;
using MESH::EDITING::editMeshNode;
using MESH::EDITING::MODIFIER::polylineDescriptor;
using point3 = MATH::point3<float>;

namespace
{

// The container with the trackball its steps share set by the test.
class measuresUnderTest : public gwWizardContainerMeasures
{
public:
    using gwWizardContainerMeasures::gwWizardContainerMeasures;
    // The trackball the steps share, given after the steps were made.
    void shareTrackball(CAM::trackballNode* ball) { stepTrackball = ball; }
};
using measuresHost = roveze_test::toolHost<measuresUnderTest>;

std::vector<std::wstring> unitTexts()
{
    std::vector<std::wstring> texts(610);
    texts[280] = L"Measures";
    texts[283] = L"mm";
    texts[284] = L"in";
    texts[285] = L"deg";
    texts[286] = L"rad";
    return texts;
}

// A sphere of radius 20 as the one main model, an auxiliary one beside it, the tool entered.
struct measuresShown
{
    measuresShown()
    {
        roveze_test::makeSphere(model, 20.0f, 16, 12);
        roveze_test::makeSphere(auxiliary, 5.0f, 8, 6);
        if (!t.container || !t.container->addModelFromMesh(&model, &t.host.app, 0, 0, 0, false) ||
            !t.container->addAuxModelFromMesh(&auxiliary, &t.host.app, 0, 0, 0, false))
            return;
        t.host.app.translations = {unitTexts()};
        t.enter(gwWizardContainerMeasures::TOOL_STATE);
        c = t.container;
    }
    // A polyline through those points on the model (face 0 of mesh 0), made on the tab its kind needs.
    bool add(const std::vector<point3>& points)
    {
        c->tabControl->currentTab.setValue(points.size() == 3 ? 1 : 0);
        c->onChangeTab(nullptr);
        polylineDescriptor d;
        for (const point3& p : points)
            d.controlPoints.emplace_back(p, 0u, 0u);
        return c->measureManager.addPolyline(d);
    }
    // One frame of the step: its scene, then the models and the measures.
    void frame() { c->getStep()->draw(); }
    std::vector<std::wstring> captions() const
    {
        std::vector<std::wstring> out;
        for (unsigned i = 0; i < c->rootItem->getItemCount(); ++i)
            out.push_back(c->rootItem->getChildItemAtIndex(i)->getCaption());
        return out;
    }
    std::vector<std::wstring> labelTexts() const
    {
        std::vector<std::wstring> out;
        for (const auto& pair : c->valueLabels)
            out.push_back(pair.second->getCaption());
        return out;
    }

    measuresHost t{nullptr};
    editMeshNode model, auxiliary;
    measuresUnderTest* c = nullptr;
};

const std::vector<point3> DISTANCE = {{0, 0, 0}, {25.4f, 0, 0}};
const std::vector<point3> RIGHT_ANGLE = {{10, 0, 0}, {0, 0, 0}, {0, 10, 0}};

} // namespace

TEST(gwMeasures, valuesAndTextsOfDistancesAndAngles)
{
    struct row
    {
        std::vector<point3> points;
        bool inches, radians;
        bool made;
        bool angle;
        std::wstring text;
    };
    const std::vector<row> rows = {
        {DISTANCE, true, false, true, false, L"1 U"},
        {DISTANCE, false, true, true, false, L"25.4 U"},
        {RIGHT_ANGLE, false, false, true, true, L"90 U"},
        {RIGHT_ANGLE, true, true, true, true, L"1.5708 U"},
        {{{1, 2, 3}}, false, false, false, false, L""},
        {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, false, false, false, false, L""},
    };
    for (const row& r : rows)
    {
        gwWizardContainerMeasures::measureValue m;
        m.text = L"";
        EXPECT_EQ(gwWizardContainerMeasures::measureOf(r.points, r.inches, r.radians, L"U", m), r.made)
            << r.points.size();
        if (!r.made)
            continue;
        EXPECT_EQ(m.isAngle, r.angle);
        EXPECT_EQ(m.text, r.text);
    }
}

TEST(gwMeasures, showDropsOldMeasuresGivesOnlyMainModelsAndStartsWithADistance)
{
    measuresShown s;
    ASSERT_NE(s.c, nullptr);
    ASSERT_TRUE(s.add(RIGHT_ANGLE));
    EXPECT_EQ(s.c->measureManager.maxControlPoints.cV(), 3u);
    s.c->show();
    EXPECT_EQ(s.c->measureManager.polylineCount(), 0u) << "show drops the measures";
    EXPECT_EQ(s.c->tabControl->currentTab.cV(), 0);
    EXPECT_EQ(s.c->measureManager.maxControlPoints.cV(), 2u);
    EXPECT_EQ(s.c->measureManager.meshes, std::vector<MESH::meshInterface*>{s.c->getModel(0, 0)});
    MATH::axisAlignedBox3<float> box;
    s.c->computedBoundingBoxRef(box);
    EXPECT_FLOAT_EQ(s.c->measureManager.markerRadius.cV(), box.diag() / 128.0f);
    EXPECT_TRUE(s.c->toolbox->visible.cV());
    EXPECT_TRUE(s.c->getStep()->visible.cV());
    EXPECT_FALSE(s.c->getNext()->enabled.cV());
    EXPECT_TRUE(s.c->millimetres->checked.cV());
    EXPECT_TRUE(s.c->degrees->checked.cV());
    EXPECT_FALSE(s.c->inches->checked.cV());
    EXPECT_FALSE(s.c->radians->checked.cV());
    EXPECT_EQ(s.c->getToolStep()->getToolboxWidget(), static_cast<GUI::widget*>(s.c->toolbox));
}

TEST(gwMeasures, theListAndLabelsFollowThePolylinesAndTheUnitsEveryFrame)
{
    measuresShown s;
    ASSERT_NE(s.c, nullptr);
    s.frame();
    EXPECT_EQ(s.c->rootItem->getItemCount(), 0u) << "no measures, no items";
    EXPECT_TRUE(s.c->valueLabels.empty());

    ASSERT_TRUE(s.add({{1, 1, 1}}));
    ASSERT_TRUE(s.add(DISTANCE));
    ASSERT_TRUE(s.add(RIGHT_ANGLE));
    s.c->measureManager.maxControlPoints.setValue(4u);
    ASSERT_TRUE(s.c->measureManager.addPolyline([] {
        polylineDescriptor d;
        for (const point3& p : {point3(0, 0, 0), point3(1, 0, 0), point3(1, 1, 0), point3(0, 1, 0)})
            d.controlPoints.emplace_back(p, 0u, 0u);
        return d;
    }()));
    s.frame();
    const std::vector<std::wstring> metric = {L"25.4 mm", L"90 deg"};
    EXPECT_EQ(s.captions(), metric) << "one point or four points make no measure";
    EXPECT_EQ(s.labelTexts(), metric);
    EXPECT_EQ(s.c->rootItem->getChildItemAtIndex(0)->getItemIcon(), "RES_MEASURES_DISTANCE16");
    EXPECT_EQ(s.c->rootItem->getChildItemAtIndex(1)->getItemIcon(), "RES_MEASURES_ANGLE16");
    for (const auto& pair : s.c->valueLabels)
    {
        EXPECT_TRUE(pair.first->visible.cV());
        EXPECT_FLOAT_EQ(pair.first->getWidth(), pair.second->getWidth() + 20.0f);
        EXPECT_FLOAT_EQ(pair.first->getHeight(), pair.second->getHeight() + 10.0f);
    }

    s.c->inches->checked.setValue(true);
    s.c->radians->checked.setValue(true);
    EXPECT_FALSE(s.c->millimetres->checked.cV()) << "the radio buttons of a page exclude each other";
    s.frame();
    const std::vector<std::wstring> imperial = {L"1 in", L"1.5708 rad"};
    EXPECT_EQ(s.captions(), imperial);
    EXPECT_EQ(s.labelTexts(), imperial);
}

TEST(gwMeasures, deleteIsOffUntilAnItemIsSelectedAndDeletesTheFirstSelectedInListOrder)
{
    measuresShown s;
    ASSERT_NE(s.c, nullptr);
    ASSERT_TRUE(s.add(DISTANCE));
    ASSERT_TRUE(s.add(RIGHT_ANGLE));
    ASSERT_TRUE(s.add({{0, 0, 0}, {0, 0, 5}}));
    s.frame();
    s.t.host.gui().update();
    EXPECT_EQ(s.c->sectionSelect.cV(), 0u);
    EXPECT_FALSE(s.c->delItem->enabled.cV());

    GUI::item* second = s.c->rootItem->getChildItemAtIndex(1);
    GUI::item* third = s.c->rootItem->getChildItemAtIndex(2);
    ASSERT_TRUE(s.c->tree->setItemSelect(second));
    s.t.host.gui().update();
    EXPECT_EQ(s.c->sectionSelect.cV(), 1u);
    EXPECT_TRUE(s.c->delItem->enabled.cV());
    s.t.states.busy.setValue(true);
    s.t.host.gui().update();
    EXPECT_FALSE(s.c->delItem->enabled.cV()) << "not while busy";
    s.t.states.busy.setValue(false);
    s.t.host.gui().update();
    third->setItemSelect();

    s.t.click(s.c->delItem);
    s.frame();
    EXPECT_EQ(s.captions(), (std::vector<std::wstring>{L"25.4 mm", L"5 mm"})) << "only the angle went";
    EXPECT_EQ(s.c->valueLabels.size(), 2u);
}

TEST(gwMeasures, clearAndCancelAskFirstAndNoChangesNothing)
{
    measuresShown s;
    ASSERT_NE(s.c, nullptr);
    ASSERT_TRUE(s.add(DISTANCE));
    s.t.states.changes.clear();

    PLATFORM::queueMessageBoxAnswers({PLATFORM::IDNO, PLATFORM::IDNO});
    s.t.click(s.c->clearItem);
    s.t.click(s.c->getCancel());
    EXPECT_EQ(PLATFORM::takeRecordedMessageBoxes().size(), 2u);
    EXPECT_EQ(s.c->measureManager.polylineCount(), 1u);
    EXPECT_EQ(s.c->getModelsCount(0), 1u);
    EXPECT_TRUE(s.t.states.changes.empty());
    EXPECT_EQ(s.t.states.currentState.cV(), gwWizardContainerMeasures::TOOL_STATE);

    PLATFORM::queueMessageBoxAnswers({PLATFORM::IDYES});
    s.t.click(s.c->clearItem);
    EXPECT_EQ(s.c->measureManager.polylineCount(), 0u);
    EXPECT_EQ(s.c->getModelsCount(0), 1u) << "Clear keeps the models";

    ASSERT_TRUE(s.add(DISTANCE));
    PLATFORM::queueMessageBoxAnswers({PLATFORM::IDYES});
    s.t.click(s.c->getCancel());
    EXPECT_EQ(s.t.states.changes, std::vector<unsigned long>{0ul});
    EXPECT_EQ(s.c->measureManager.polylineCount(), 0u);
    EXPECT_EQ(s.c->getModelsCount(0), 0u);
    EXPECT_EQ(s.c->rootItem->getItemCount(), 0u);
}

TEST(gwMeasures, theEditorMakesStraightClosedMeasuresAndLocksTheTrackballOverAMarker)
{
    measuresHost t(nullptr);
    ASSERT_NE(t.container, nullptr);
    CAM::trackballNode ball(nullptr, nullptr, nullptr);
    t.container->shareTrackball(&ball);
    const auto& m = t.container->measureManager;
    EXPECT_TRUE(m.enabled.cV());
    EXPECT_FALSE(m.freehandDrawing.cV()) << "a drag away from the measures starts none";
    EXPECT_TRUE(m.allowNewPolylines.cV());
    EXPECT_EQ(m.triggerMask.getMask(), MESH::EDITING::MANIPULATOR::MANIP_LEFT |
                                            MESH::EDITING::MANIPULATOR::MANIP_SHIFT_LEFT);
    EXPECT_FALSE(m.testOcclusion.cV());
    EXPECT_FLOAT_EQ(m.minDistance.cV(), 0.1f);
    EXPECT_FALSE(m.splineMode.cV());
    EXPECT_TRUE(m.closed.cV());
    EXPECT_EQ(m.displayFlags.getMask(), 3);
    EXPECT_EQ(m.maxControlPoints.cV(), 2u);

    struct row
    {
        bool highlighted, visible, trackballEnabled;
    };
    for (const row& r : {row{true, true, false}, row{false, true, true}, row{true, false, true}})
    {
        t.container->measureManager.visible.setValue(r.visible);
        t.container->measureManager.highlighted.setValue(!r.highlighted);
        t.container->measureManager.highlighted.setValue(r.highlighted);
        EXPECT_EQ(ball.enabled.cV(), r.trackballEnabled) << r.highlighted << r.visible;
    }
}

TEST(gwMeasures, theTabSetsTheKindOfTheNextMeasureOnly)
{
    measuresShown s;
    ASSERT_NE(s.c, nullptr);
    ASSERT_TRUE(s.add(DISTANCE));
    s.c->tabControl->currentTab.setValue(1);
    s.t.host.gui().update();
    EXPECT_EQ(s.c->measureManager.maxControlPoints.cV(), 3u) << "the tab event reached the tool";
    EXPECT_EQ(s.c->measureManager.getScheme(0).modifier->maxControlPoints.cV(), 2u)
        << "a measure keeps the maximum it was made with";
    s.c->tabControl->currentTab.setValue(0);
    s.t.host.gui().update();
    EXPECT_EQ(s.c->measureManager.maxControlPoints.cV(), 2u);
}
