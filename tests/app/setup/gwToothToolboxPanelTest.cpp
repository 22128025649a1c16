// The teeth-position step's tooth and reduction panels: their boxes, texts and enable rules, on the
// two-arch case of box teeth; and both panels shown in a real window.
#include "app/setup/gwToothToolbox.h"

#include "engine/gui/buttongroup.h"
#include "engine/gui/item.h"
#include "engine/gui/label.h"
#include "engine/gui/scrollbar.h"
#include "engine/gui/textedit.h"
#include "engine/gui/toolbox.h"
#include "engine/gui/widgetgroup.h"
#include "tests/app/setup/toothPanelCase.h"
#include "tests/support/languageTables.h"
#include "tests/support/pngArtefact.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace RIR;
using namespace teeth_position_test;
using point3 = MATH::point3<float>;

namespace
{

// The angle in degrees by which b turns the direction that a gives the y axis.
float turnBetween(const MATH::matrix4<float>& a, const MATH::matrix4<float>& b)
{
    const point3 o(0, 0, 0), y(0, 1, 0);
    const point3 da = y * a - o * a, db = y * b - o * b;
    const float c = std::max(-1.0f, std::min(1.0f, (da.x * db.x + da.y * db.y + da.z * db.z) / (da.norm() * db.norm())));
    return std::acos(c) * 180.0f / 3.14159265f;
}

float typed(gSetValue& box, const wchar_t* text)
{
    box.textedit->setCaption(text, true);
    return box.getValue();
}

TEST(gwToothToolboxPanel, theBoxesClampWhatIsTypedAndShowNoSlider)
{
    toothPanelHost h;
    h.open();
    gwToothToolbox& p = h.panel();
    ASSERT_NE(p.toolbox, nullptr);
    gSetValue& thickness = h.c->ipr.thicknessBox;
    ASSERT_NE(thickness.slider, nullptr);
    EXPECT_FLOAT_EQ(thickness.getValue(), 0.5f) << "the thickness starts at 0.5";
    struct row
    {
        gSetValue* box;
        const wchar_t* text;
        float value;
    };
    for (unsigned i = 0; i < 6; ++i)
    {
        const float limit = i < 3 ? 359.99f : 20.0f;
        EXPECT_FLOAT_EQ(p.movementBoxes[i].valueMin.cV(), -limit) << i;
        EXPECT_FLOAT_EQ(p.movementBoxes[i].valueMax.cV(), limit) << i;
    }
    // Typing needs the boxes enabled: a tooth chosen (which the typed change moves, the panel then
    // showing where it stands), then the reduction mode for the thickness.
    ASSERT_TRUE(h.choose(0, 1));
    // 400 degrees would turn the tooth by 40; the box turns it by 359.99, a hundredth back.
    ASSERT_NEAR(p.movementBoxes[0].getValue(), 0.0f, 1e-3f);
    const unsigned records = h.c->getUndoStack().getUndoSize();
    const MATH::matrix4<float> unturned = h.tooth(0, 1).placement.getCurrentMatrix();
    typed(p.movementBoxes[0], L"400");
    EXPECT_EQ(h.c->getUndoStack().getUndoSize(), records + 1) << "turned";
    EXPECT_LT(turnBetween(unturned, h.tooth(0, 1).placement.getCurrentMatrix()), 0.5f);
    const point3 before = h.toothCentre(0, 1);
    const float shown = p.movementBoxes[3].getValue();
    typed(p.movementBoxes[3], L"-25");
    EXPECT_NEAR((h.toothCentre(0, 1) - before).norm(), std::fabs(-20.0f - shown), 1e-3f) << "moved to -20";
    ASSERT_TRUE(h.c->ipr.selectToothPairAt(0, 1, 2));
    const row reductions[] = {{&thickness, L"0.01", 0.1f}, {&thickness, L"7", 5.0f}, {&thickness, L"2.5", 2.5f}};
    for (const row& r : reductions)
        EXPECT_FLOAT_EQ(typed(*r.box, r.text), r.value) << r.text;
    EXPECT_FLOAT_EQ(h.c->ipr.work.thickness, 2.5f) << "the blade follows the box in the mode";
    h.c->ipr.endIprMode();
    for (unsigned i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(p.movementBoxes[i].valueStep.cV(), 1.0f) << i;
    for (unsigned i = 3; i < 6; ++i)
        EXPECT_FLOAT_EQ(p.movementBoxes[i].valueStep.cV(), 0.1f) << i;
    EXPECT_FLOAT_EQ(thickness.valueStep.cV(), 0.1f);
    for (gSetValue* box : {&p.movementBoxes[0], &p.movementBoxes[3], &p.maxMovementBox, &thickness})
        EXPECT_FALSE(box->slider->visible.cV());
}

TEST(gwToothToolboxPanel, captionsAndTipsComeFromTheTextsInEveryLanguage)
{
    toothPanelHost h;
    h.open();
    h.numberTexts();
    h.c->setGuiLanguage();
    gwToothToolbox& p = h.panel();
    EXPECT_EQ(p.toolbox->getCaption(), L"T570");
    EXPECT_EQ(p.resetItem->getToolTip(), L"T537");
    EXPECT_EQ(p.collisionItem->getToolTip(), L"T386");
    EXPECT_EQ(p.extractItem->getToolTip(), L"T563/T571");
    EXPECT_EQ(p.pdfItem->getCaption(), L"T587");
    EXPECT_EQ(p.xlsItem->getCaption(), L"T588");
    const wchar_t* boxes[6] = {L"T600", L"T564", L"T601", L"T578 - T579", L"T568", L"T580 - T581"};
    for (unsigned i = 0; i < 6; ++i)
    {
        EXPECT_EQ(p.movementBoxes[i].title->getCaption(), boxes[i]) << i;
        EXPECT_EQ(p.movementBoxes[i].textedit->getToolTip(), boxes[i]) << i;
    }
    EXPECT_EQ(p.maxMovementBox.title->getCaption(), L"T490");
    EXPECT_EQ(p.maxMovementBox.textedit->getToolTip(), L"T490 T497");
    EXPECT_EQ(p.collisionRow.caption->getCaption(), L"T386");
    for (const gwToothToolbox::valueRow& row : p.iprRows)
        EXPECT_EQ(row.caption->getCaption(), L"T598");
    iprModifier& ipr = h.c->ipr;
    EXPECT_EQ(ipr.toolbox->getCaption(), L"T598");
    EXPECT_EQ(ipr.thicknessBox.title->getCaption(), L"T385");
    EXPECT_EQ(ipr.cancelItem->getToolTip(), L"T2");
    EXPECT_EQ(ipr.applyItem->getToolTip(), L"T598");
    EXPECT_EQ(ipr.undoItem->getToolTip(), L"T5 T598");
    roveze_test::expectTextsInEveryLanguageTable({2u, 5u, 242u, 385u, 386u, 490u, 497u, 537u, 563u, 564u, 568u, 570u,
                                                  571u, 578u, 579u, 580u, 581u, 587u, 588u, 598u, 600u, 601u,
                                                  gwToothToolbox::TEXT_NO_TOOTH, gwToothToolbox::TEXT_NOT_LAST_LAYER});
}

// What each control of both panels shows enabled.
struct panelState
{
    bool list, reset, extract, collision, boxes, exports, iprLeave, iprUndo;
};

panelState readPanels(toothPanelHost& h)
{
    gwToothToolbox& p = h.panel();
    bool boxes = p.maxMovementBox.enabled.cV();
    for (gSetValue& box : p.movementBoxes)
        EXPECT_EQ(box.enabled.cV(), boxes) << "the value boxes share the reset's rule";
    iprModifier& ipr = h.c->ipr;
    EXPECT_EQ(ipr.applyItem->enabled.cV(), ipr.cancelItem->enabled.cV());
    EXPECT_EQ(ipr.thicknessBox.enabled.cV(), ipr.cancelItem->enabled.cV());
    EXPECT_EQ(p.pdfItem->enabled.cV(), p.exportGroup->enabled.cV());
    EXPECT_EQ(p.xlsItem->enabled.cV(), p.exportGroup->enabled.cV());
    return {p.teethCombo->enabled.cV(), p.resetItem->enabled.cV(), p.extractItem->enabled.cV(),
            p.collisionItem->enabled.cV(), boxes, p.exportGroup->enabled.cV(), ipr.cancelItem->enabled.cV(),
            ipr.undoItem->enabled.cV()};
}

void expectPanels(toothPanelHost& h, const panelState& want, const char* what)
{
    SCOPED_TRACE(what);
    const panelState got = readPanels(h);
    EXPECT_EQ(got.list, want.list);
    EXPECT_EQ(got.reset, want.reset);
    EXPECT_EQ(got.extract, want.extract);
    EXPECT_EQ(got.collision, want.collision);
    EXPECT_EQ(got.boxes, want.boxes);
    EXPECT_EQ(got.exports, want.exports);
    EXPECT_EQ(got.iprLeave, want.iprLeave);
    EXPECT_EQ(got.iprUndo, want.iprUndo);
}

TEST(gwToothToolboxPanel, theControlsFollowTheChosenToothItsLayerBusyAndTheReductionMode)
{
    toothPanelHost h;
    h.open();
    expectPanels(h, {true, false, false, false, false, true, false, false}, "no tooth chosen");
    ASSERT_TRUE(h.choose(0, 1));
    expectPanels(h, {true, true, true, true, true, true, false, false}, "a tooth on the last layer");
    // Showing a layer clears the selections: the tooth is chosen again.
    h.selectLayer(0, 1);
    ASSERT_TRUE(h.choose(0, 1));
    expectPanels(h, {true, false, false, true, false, true, false, false}, "an earlier layer of its arch");
    h.selectLayer(0, 2);
    ASSERT_TRUE(h.choose(0, 1));
    h.panel().onToggleExtraction(nullptr);
    ASSERT_TRUE(h.currentLayer(0).isExtracted(h.crownIndex(0, 1)));
    // The extraction clears the selections; the tooth is chosen again.
    ASSERT_TRUE(h.choose(0, 1));
    expectPanels(h, {true, false, true, false, false, true, false, false}, "an extracted tooth");
    h.panel().onToggleExtraction(nullptr);
    ASSERT_FALSE(h.currentLayer(0).isExtracted(h.crownIndex(0, 1)));

    // The reduction mode sets "BUSY": only its own controls stay, and undo needs the pair's record.
    iprModifier& ipr = h.c->ipr;
    ASSERT_TRUE(ipr.selectToothPairAt(0, 1, 2));
    ASSERT_TRUE(h.t.busy());
    expectPanels(h, {false, false, false, false, false, false, true, false}, "busy, a pair without a record");
    ipr.endIprMode();
    h.currentLayer(0).ipr.records.push_back({h.crownIndex(0, 2), h.crownIndex(0, 1), 0.3f});
    ASSERT_TRUE(ipr.selectToothPairAt(0, 1, 2));
    expectPanels(h, {false, false, false, false, false, false, true, true}, "busy, a pair with a record");
    ipr.endIprMode();
    h.t.states.setBusy(true);
    expectPanels(h, {false, false, false, false, false, false, false, false}, "busy outside the mode");
    h.t.states.setBusy(false);
    ASSERT_TRUE(h.choose(0, 1));
    expectPanels(h, {true, true, true, true, true, true, false, false}, "free again");
}

TEST(gwToothToolboxPanel, theRuleTable)
{
    using in = gwToothToolbox::ruleInputs;
    const std::uint32_t S = gwWizardContainerTeethPosition::TOOL_STATE;
    struct row
    {
        const char* what;
        in inputs;
        bool list, reset, extract, collision;
    };
    const row rows[] = {
        {"last layer", {S, false, true, true, false}, true, true, true, true},
        {"earlier layer", {S, false, true, false, false}, true, false, false, true},
        {"extracted", {S, false, true, true, true}, true, false, true, false},
        {"busy", {S, true, true, true, false}, false, false, false, false},
        {"nothing chosen", {S, false, false, true, false}, true, false, false, false},
        {"another state", {0, false, true, true, false}, false, false, false, false},
    };
    for (const row& r : rows)
    {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(gwToothToolbox::ruleValue(gwToothToolbox::RULE_TOOTH_LIST, r.inputs), r.list);
        EXPECT_EQ(gwToothToolbox::ruleValue(gwToothToolbox::RULE_RESET, r.inputs), r.reset);
        EXPECT_EQ(gwToothToolbox::ruleValue(gwToothToolbox::RULE_EXTRACT, r.inputs), r.extract);
        EXPECT_EQ(gwToothToolbox::ruleValue(gwToothToolbox::RULE_COLLISION, r.inputs), r.collision);
    }
}

TEST(gwToothToolboxPanel, theToothPanelAndTheReductionPanelInTheModeAreShown)
{
    teethPositionFrame fr;
    ASSERT_TRUE(fr.f.opened && fr.c);
    fr.kase.storeLayers(0, 1);
    fr.show();
    std::vector<std::string> files;
    fr.kase.setup(0).virtualSetup.copyTo(fr.c->workingSetups[0], files);
    fr.c->tree.build(fr.c->archModifiers[0].get(), fr.c->archModifiers[1].get());
    gwToothToolbox& p = fr.c->toothToolbox;
    const unsigned crown = workSheet::getCrownNumber(0, fr.f.app.settings->CrownNumeration.cV(),
                                                     unsigned(fr.kase.segmentation(0).toothIds[1]));
    ASSERT_TRUE(p.teethCombo->setItemSelect(std::to_wstring(crown), true));
    ASSERT_TRUE(p.toolbox->isVisible());
    // The panels above a panel collapsed, as a person would, so that its picture shows it.
    auto collapseAbove = [&fr](const GUI::widget* shown) {
        for (GUI::widget* panel : fr.c->GetGuiToolbox())
        {
            if (panel == shown)
                break;
            if (auto* box = dynamic_cast<GUI::toolbox*>(panel))
                box->setToolboxMinimized();
        }
    };
    collapseAbove(p.toolbox);
    const std::vector<std::uint8_t> tooth = fr.f.draw(fr.c);
    roveze_test::writePngArtefact("teethPositionToothToolbox", roveze_test::toolFrame::width,
                                  roveze_test::toolFrame::height, tooth);
    ASSERT_TRUE(fr.c->ipr.selectToothPairAt(0, 1, 2));
    ASSERT_TRUE(fr.c->ipr.toolbox->isVisible());
    EXPECT_EQ(fr.c->ipr.pairLabels[0]->getCaption(), fr.c->ipr.captionA);
    EXPECT_NE(fr.c->ipr.captionA, std::wstring(iprModifier::NO_TOOTH));
    EXPECT_TRUE(fr.c->ipr.applyItem->isEnabled());
    collapseAbove(fr.c->ipr.toolbox);
    const std::vector<std::uint8_t> mode = fr.f.draw(fr.c);
    EXPECT_TRUE(fr.c->ipr.thicknessBox.panelMain->isVisible()) << "the thickness box shows in the mode";
    EXPECT_EQ(fr.c->ipr.thicknessBox.panelMain->getParent(), fr.c->ipr.pairPanel->getParent())
        << "the thickness box stands in the panel after the pair";
    roveze_test::writePngArtefact("teethPositionIprToolbox", roveze_test::toolFrame::width,
                                  roveze_test::toolFrame::height, mode);
    EXPECT_NE(tooth, mode);
    fr.c->ipr.endIprMode();
}

} // namespace
