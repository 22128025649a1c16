// The tooth toolbox's work on the chosen tooth of the two-arch case of box teeth: what the panel shows
// of it, its boxes moving it, reset and extraction, and the step's keys around them.
#include "app/setup/gwToothToolbox.h"

#include "engine/gui/item.h"
#include "engine/gui/label.h"
#include "engine/gui/textedit.h"
#include "engine/gui/treeview.h"
#include "platform/messageBox.h"
#include "tests/app/setup/toothPanelCase.h"

#include <gtest/gtest.h>

using namespace RIR;
using namespace teeth_position_test;

namespace
{

using point3 = MATH::point3<float>;


TEST(gwToothToolboxTooth, aComponentBelowTheFloatEpsilonIsShownAsZero)
{
    struct row
    {
        float value, shown;
    };
    const row rows[] = {{1e-8f, 0.0f}, {-1e-7f, 0.0f}, {1.1e-7f, 0.0f}, {2e-7f, 2e-7f}, {-0.5f, -0.5f}};
    for (const row& r : rows)
        EXPECT_EQ(gwToothToolbox::shownValue(r.value), r.shown) << r.value;

    toothPanelHost h;
    h.open();
    objPositionData& tooth = h.tooth(0, 1);
    tooth.placement.rotateAboutXLocalAxis(1e-8f, true);
    tooth.placement.translateWrtXLocalAxis(1.25f);
    ASSERT_TRUE(h.choose(0, 1));
    gwToothToolbox& p = h.panel();
    EXPECT_EQ(p.movementBoxes[0].getValue(), 0.0f);
    EXPECT_EQ(p.movementBoxes[0].textedit->getCaption(), L"0.000");
    EXPECT_NEAR(p.movementBoxes[3].getValue(), 1.25f, 1e-5f) << "the offset along the tooth's x";
}

TEST(gwToothToolboxTooth, theCollisionValueHasTheFirstBoxsDecimals)
{
    toothPanelHost h;
    h.open();
    h.tooth(0, 1).intersectionDepth = 0.12345f;
    ASSERT_TRUE(h.choose(0, 1));
    gwToothToolbox& p = h.panel();
    struct row
    {
        int decimals;
        const wchar_t* shown;
    };
    const row rows[] = {{2, L"0.12"}, {0, L"0"}, {4, L"0.1235"}};
    for (const row& r : rows)
    {
        p.movementBoxes[0].decimals.setValue(r.decimals);
        p.refresh();
        EXPECT_EQ(p.collisionRow.value->getCaption(), r.shown) << r.decimals;
    }
}

TEST(gwToothToolboxTooth, theFirstReductionFillsTheFirstRowAndEveryLaterOneTheSecond)
{
    toothPanelHost h;
    h.open();
    h.numberTexts();
    std::list<iprRecord>& records = h.currentLayer(0).ipr.records;
    const unsigned a = h.crownIndex(0, 1);
    records = {{h.crownIndex(0, 0), a, 0.1f},
               {h.crownIndex(0, 2), h.crownIndex(0, 3), 0.7f},
               {a, h.crownIndex(0, 2), 0.25f},
               {h.crownIndex(0, 3), a, 0.333333f}};
    ASSERT_TRUE(h.choose(0, 1));
    gwToothToolbox& p = h.panel();
    const std::wstring self = std::to_wstring(h.crownNumber(0, 1));
    EXPECT_EQ(p.iprRows[0].caption->getCaption(), L"T598 " + self + L" - " + std::to_wstring(h.crownNumber(0, 0)));
    EXPECT_EQ(p.iprRows[0].value->getCaption(), L"0.1000");
    EXPECT_EQ(p.iprRows[1].caption->getCaption(), L"T598 " + self + L" - " + std::to_wstring(h.crownNumber(0, 3)));
    EXPECT_EQ(p.iprRows[1].value->getCaption(), L"0.3333");
    ASSERT_TRUE(h.choose(0, 0));
    EXPECT_EQ(p.iprRows[1].caption->getCaption(), L"T598") << "one reduction: the second row is empty";
    EXPECT_EQ(p.iprRows[1].value->getCaption(), L"0");
}

TEST(gwToothToolboxTooth, aTypedChangeTurnsTheToothOnceAndTheSameValueAgainRecordsNothing)
{
    toothPanelHost h;
    h.open();
    ASSERT_TRUE(h.choose(0, 1));
    gwToothToolbox& p = h.panel();
    ASSERT_TRUE(p.movementBoxes[3].enabled.cV());
    SYSTEM::undoRedoStack& undo = h.c->getUndoStack();
    const unsigned before = undo.getUndoSize();
    const point3 start = h.toothCentre(0, 1);

    // A notifying setValue calls the listener twice, the second time with nothing changed.
    const float shown = p.movementBoxes[3].getValue();
    p.movementBoxes[3].setValue(shown + 1.5f, true);
    EXPECT_NEAR(h.toothCentre(0, 1).x - start.x, 1.5f, 1e-4f) << "moved once";
    EXPECT_EQ(undo.getUndoSize(), before + 1);
    p.movementBoxes[3].textedit->setCaption(p.movementBoxes[3].textedit->getCaption(), true);
    EXPECT_EQ(undo.getUndoSize(), before + 1) << "the same value again";
    EXPECT_NEAR(h.toothCentre(0, 1).x - start.x, 1.5f, 1e-4f);

    const MATH::matrix4<float> unturned = h.tooth(0, 1).placement.getCurrentMatrix();
    p.movementBoxes[2].setValue(p.movementBoxes[2].getValue() + 90.0f, true);
    EXPECT_EQ(undo.getUndoSize(), before + 2);
    EXPECT_NE(h.tooth(0, 1).placement.getCurrentMatrix(), unturned);
    EXPECT_NEAR(h.toothCentre(0, 1).x - start.x, 1.5f, 1e-3f) << "turned about its own centre";

    // The earlier layer is only looked at: the boxes are off and nothing moves.
    h.selectLayer(0, 1);
    ASSERT_TRUE(h.choose(0, 1));
    const unsigned onEarlier = undo.getUndoSize();
    p.movementBoxes[4].setValue(2.0f, true);
    EXPECT_EQ(undo.getUndoSize(), onEarlier);
}

TEST(gwToothToolboxTooth, theMaximumMovementGoesIntoTheToothAndTheWorkingSetup)
{
    toothPanelHost h;
    h.open();
    ASSERT_TRUE(h.choose(0, 2));
    gwToothToolbox& p = h.panel();
    p.maxMovementBox.textedit->setCaption(L"1.25", true);
    EXPECT_FLOAT_EQ(h.tooth(0, 2).maxDistance, 1.25f);
    EXPECT_FLOAT_EQ(h.c->workingSetups[0].toothMaxMovement[h.crownIndex(0, 2)].cV(), 1.25f);
    EXPECT_FLOAT_EQ(h.c->workingSetups[0].toothMaxMovement[h.crownIndex(0, 1)].cV(),
                    h.kase.setup(0).virtualSetup.toothMaxMovement[h.crownIndex(0, 1)].cV());
    EXPECT_EQ(p.teethCombo->getItemCaptionSelect(), std::to_wstring(h.crownNumber(0, 2))) << "chosen again";
    EXPECT_FLOAT_EQ(p.maxMovementBox.getValue(), 1.25f);
}

TEST(gwToothToolboxTooth, extractingRemovesTheToothsItemsAndRestoringBringsNoneBack)
{
    toothPanelHost h;
    h.open();
    vsLayerDescriptor& layer = h.currentLayer(0);
    auto onTooth = [](auto& list, std::uint64_t position) {
        list.emplace_back();
        list.back().group = 0;
        list.back().index = position;
    };
    onTooth(layer.attachments, 1);
    onTooth(layer.attachments, 2);
    onTooth(layer.brackets, 1);
    std::list<label3dDescriptor>& labels = h.c->workingSetups[0].labels;
    onTooth(labels, 1);
    labels.back().sceneObjectType = label3dDescriptor::MAIN_MODEL;
    onTooth(labels, 1);
    labels.back().sceneObjectType = label3dDescriptor::AUXILIARY_MODEL;
    ASSERT_TRUE(h.choose(0, 1));

    h.panel().onToggleExtraction(nullptr);
    EXPECT_TRUE(h.currentLayer(0).isExtracted(h.crownIndex(0, 1)));
    ASSERT_EQ(h.currentLayer(0).attachments.size(), 1u);
    EXPECT_EQ(h.currentLayer(0).attachments.front().index, 2u) << "the neighbour keeps its attachment";
    EXPECT_TRUE(h.currentLayer(0).brackets.empty());
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_EQ(labels.front().sceneObjectType, label3dDescriptor::AUXILIARY_MODEL) << "a label on the gum stays";
    EXPECT_EQ(h.c->getModel(1, 0)->getEditMesh().fn(), 0u) << "the extracted tooth has no faces";

    // The selections are cleared: the tooth is chosen again to be restored.
    ASSERT_TRUE(h.choose(0, 1));
    h.panel().onToggleExtraction(nullptr);
    EXPECT_FALSE(h.currentLayer(0).isExtracted(h.crownIndex(0, 1)));
    EXPECT_EQ(h.currentLayer(0).attachments.size(), 1u);
    EXPECT_TRUE(h.currentLayer(0).brackets.empty());
    EXPECT_EQ(labels.size(), 1u);
    EXPECT_GT(h.c->getModel(1, 0)->getEditMesh().fn(), 0u);
    EXPECT_TRUE(PLATFORM::takeRecordedMessageBoxes().empty());
}

TEST(gwToothToolboxTooth, resetAndExtractionRefuseWithTheirTexts)
{
    struct row
    {
        const char* what;
        int position;      // the chosen tooth of the upper arch; -1 none
        unsigned layer;    // shown in the upper tree
        bool extracted;    // in the last layer
        bool extract;      // the extraction, else the reset
        unsigned text;     // 0: done
    };
    const unsigned NO_TOOTH = gwToothToolbox::TEXT_NO_TOOTH, NOT_LAST = gwToothToolbox::TEXT_NOT_LAST_LAYER;
    const row rows[] = {
        {"reset, nothing chosen", -1, 2, false, false, NO_TOOTH},
        {"reset, an extracted tooth", 1, 2, true, false, NO_TOOTH},
        {"reset, an earlier layer", 1, 1, false, false, NOT_LAST},
        {"reset on the last layer", 1, 2, false, false, 0},
        {"extraction, nothing chosen", -1, 2, false, true, NO_TOOTH},
        {"extraction, an earlier layer", 1, 1, false, true, NOT_LAST},
        {"restoring an extracted tooth", 1, 2, true, true, 0},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.what);
        toothPanelHost h;
        h.kase.setLayer(0, 2, 1, {{toothStep::MOVE, 0, 0.75f}});
        h.open();
        h.numberTexts();
        if (r.extracted)
            h.c->archModifiers[0]->getLayer(2)->toothExtracted[h.crownIndex(0, 1)] = 1;
        h.selectLayer(0, r.layer);
        if (r.position >= 0)
        {
            ASSERT_TRUE(h.choose(0, unsigned(r.position)));
        }
        const point3 before = h.toothCentre(0, 1);
        PLATFORM::takeRecordedMessageBoxes();
        if (r.extract)
            h.panel().onToggleExtraction(nullptr);
        else
            h.panel().onResetTooth(nullptr);
        h.app().runPostedJobs();
        const std::vector<PLATFORM::messageBoxRecord> boxes = PLATFORM::takeRecordedMessageBoxes();
        if (r.text == 0)
        {
            EXPECT_TRUE(boxes.empty());
            continue;
        }
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "T" + std::to_string(r.text));
        EXPECT_EQ(h.toothCentre(0, 1), before) << "nothing changed";
        EXPECT_EQ(h.c->archModifiers[0]->getLayer(2)->isExtracted(h.crownIndex(0, 1)), r.extracted);
    }
}

TEST(gwToothToolboxTooth, resetOnTheLastLayerPutsTheToothWhereTheLayerBeforePutsIt)
{
    toothPanelHost h;
    h.kase.setLayer(0, 2, 1, {{toothStep::MOVE, 0, 0.75f}});
    h.open();
    const point3 moved = h.toothCentre(0, 1);
    ASSERT_TRUE(h.choose(0, 1));
    h.panel().onResetTooth(nullptr);
    EXPECT_NEAR(moved.x - h.toothCentre(0, 1).x, 0.75f, 1e-4f);
}

TEST(gwToothToolboxTooth, escapeLeavesARealReductionModeAndDeleteWithNothingSelectedOnlyClears)
{
    toothPanelHost h;
    h.open();
    vsLayerDescriptor& layer = h.currentLayer(0);
    layer.attachments.emplace_back();
    layer.attachments.back().index = 1;
    ASSERT_TRUE(h.c->ipr.selectToothPairAt(0, 1, 2));
    ASSERT_TRUE(h.t.busy());
    h.c->openContextMenu(wizard::KIND_TOOTH, 5, 6, 1, 0, point3(), 0);
    SYSTEM::INPUT::inputEvent escape(SYSTEM::INPUT::EVENT_KEY_UP, nullptr, nullptr, 27, 0);
    h.c->onAbsKeyUp(&escape);
    EXPECT_FALSE(h.c->ipr.iprMode.cV());
    EXPECT_FALSE(h.t.busy());
    EXPECT_FALSE(h.c->toothMenu.isOpen());
    EXPECT_TRUE(h.c->tree.treeviews[0]->enabled.cV());
    EXPECT_FALSE(h.c->ipr.cancelItem->enabled.cV());

    ASSERT_TRUE(h.choose(0, 2));
    h.c->deselectAll();
    SYSTEM::INPUT::inputEvent del(SYSTEM::INPUT::EVENT_KEY_UP, nullptr, nullptr, 46, 0);
    h.c->onAbsKeyUp(&del);
    EXPECT_EQ(h.currentLayer(0).attachments.size(), 1u) << "nothing was selected to delete";
    EXPECT_TRUE(h.c->getManipulator().getConnections().empty());
    EXPECT_EQ(h.c->archModifiers[0]->getLayerCount(), 3u);
}

} // namespace
