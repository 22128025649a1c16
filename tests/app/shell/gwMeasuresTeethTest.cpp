#include "app/shell/gwMeasuresTeeth.h"
#include "app/shell/gwWizardContainerTMS.h"

#include "app/documents/orthoModelSet.h"
#include "common/wizard/gToolboxHelp.h"
#include "common/wizard/gToolboxTeeth.h"
#include "engine/gui/combobox.h"
#include "engine/gui/label.h"
#include "engine/gui/picturebox.h"
#include "engine/gui/richtextbox.h"
#include "engine/gui/textedit.h"
#include "engine/renderer/renderer.h"
#include "platform/winTypes.h"
#include "tests/app/shell/archCaseFixture.h"
#include "tests/support/pngArtefact.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>
#include <vector>

using namespace shell_test;
using RIR::MESH::EDITING::editMeshNode;
using P3 = RIR::MATH::point3<float>;
using polyline = RIR::MESH::EDITING::MODIFIER::polylineDescriptor;
using RIR::PLATFORM::IDNO;
using RIR::PLATFORM::IDYES;

namespace
{

float chord(float t0, float t1)
{
    return (archTop(t1) - archTop(t0)).norm();
}

// A stored measure of two points on an arch mesh.
polyline measureOf(editMeshNode* mesh, const P3& a, const P3& b)
{
    polyline m;
    m.meshes.push_back(mesh);
    m.controlPoints.emplace_back(a, 0u, 0u);
    m.controlPoints.emplace_back(b, 0u, 0u);
    return m;
}

// The main window with the two synthetic arches, their local origin done, in the work state.
struct teethCase : archesCase
{
    teethCase() : archesCase(true) {}
    orthoModelSet* set() { return dynamic_cast<orthoModelSet*>(archesCase::set()); }
    gwWizardContainerTMS& container() { return *window.teethMeasuresContainer; }
    gwMeasuresTeeth& step() { return *container().measureStep; }
    std::vector<polyline>& stored(unsigned a) { return *set()->teethMeasures.measures(a); }
    // The tool on that arch, after its first pass.
    void start(unsigned long shownArch)
    {
        sheet().showModelMode.setValue(shownArch);
        click(window.gItemMeasures);
        frames(1);
    }
    // A click straight down onto the lower arch at angle t with editor k, then the end of its gesture.
    void clickPoint(unsigned k, float t)
    {
        const P3 top = archTop(t);
        RIR::MATH::ray3<float> ray(P3(top.x, 60.0f, top.z), P3(0.0f, -1.0f, 0.0f));
        step().toothModifiers[k].onMouseClick(0, 0, ray);
        step().toothModifiers[k].onManipulationEnd->invoke();
    }
    // Measure k gets two points, and the measure after it opens at the next pass.
    void measure(unsigned k, float t0, float t1)
    {
        clickPoint(k, t0);
        clickPoint(k, t1);
        frames(1);
    }
    // Measure k's drop-down set to that entry, as its list reports it.
    void selectTooth(unsigned k, int entry) { step().toothSelectors[k]->setItemSelect(entry, true); }
    gToolboxTeeth& chart() { return *window.toolboxTeeth; }
    RIR::CORE::color toothColour(unsigned a, unsigned tooth)
    {
        return (a == 0 ? chart().teethUp : chart().teethDown)[tooth]->getColorNormal();
    }
    std::string chartLine(unsigned a, unsigned line)
    {
        return utf8((a == 0 ? chart().labelUp : chart().labelDown)[line]->getCaption());
    }
    // What the help panel's description says, its runs joined.
    std::wstring helpText()
    {
        std::wstring text;
        for (const auto& line : window.toolboxHelp->richtextbox->getLines())
            for (const auto& run : line.runs)
                text += RIR::GUI::font::toWide(run.getCaption());
        return text;
    }
};

// The step's own help: what a person does here, not the local origin's three points.
void expectTeethMeasuresHelp(teethCase& p)
{
    const std::wstring own = p.app.getTranslation(1235), originGuess = p.app.getTranslation(340);
    ASSERT_FALSE(own.empty());
    EXPECT_NE(own, originGuess);
    EXPECT_EQ(p.helpText(), own);
    EXPECT_TRUE(p.window.toolboxHelp->description->visible.cV());
}

// Every row of the help text as drawn lies inside its box: nothing of it is cut off at the bottom.
void expectHelpShownWhole(teethCase& p)
{
    const RIR::GUI::richtextbox& box = *p.window.toolboxHelp->richtextbox;
    ASSERT_FALSE(box.getRenderList().empty());
    std::wstring drawn;
    for (const RIR::GUI::richtextRun& run : box.getRenderList())
    {
        drawn += RIR::GUI::font::toWide(run.getCaption());
        const float rowTop = float(run.getTextRect().w);
        EXPECT_GE(rowTop - RIR::GUI::richtextLine::getHeight({run}), 0.0f)
            << "cut off: " << utf8(RIR::GUI::font::toWide(run.getCaption()));
    }
    EXPECT_FALSE(drawn.empty());
}

} // namespace

// The first show proposes tooth 0 for measure 0, whose drop-down waits for its two points; while a
// measure is incomplete no other opens; after tooth 15 the next measure proposes tooth 0 again.
TEST(gwMeasuresTeeth, oneMeasureOpensAtATimeWithTheNextToothProposed)
{
    teethCase p;
    ASSERT_TRUE(p.opened);
    p.start(1);
    ASSERT_EQ(p.state(), 8ul);
    EXPECT_TRUE(p.container().visible.cV());
    EXPECT_TRUE(p.step().visible.cV());
    EXPECT_FALSE(p.container().getPrev()->enabled.cV());
    EXPECT_TRUE(p.container().getNext()->enabled.cV());
    EXPECT_EQ(p.window.toolboxHelp->picSample->texture.getResourceId(), "RES_ORTHO_TEETH_MEASURES");
    expectTeethMeasuresHelp(p);
    EXPECT_TRUE(p.step().inUse(0));
    EXPECT_FALSE(p.step().inUse(1));
    EXPECT_EQ(p.step().toothSelectors[0]->getItemSelect(), 0);
    EXPECT_FALSE(p.step().toothSelectors[0]->visible.cV());
    ASSERT_EQ(p.step().slotPolylines[0].meshes.size(), 1u);
    EXPECT_EQ(p.step().slotPolylines[0].meshes[0], p.arch(1));

    p.clickPoint(0, 0.1f);
    p.frames(1);
    EXPECT_FALSE(p.step().inUse(1)) << "no new measure while one lacks its second point";
    EXPECT_FALSE(p.step().toothSelectors[0]->visible.cV());
    p.clickPoint(0, 0.15f);
    p.frames(1);
    EXPECT_TRUE(p.step().toothSelectors[0]->visible.cV());
    EXPECT_TRUE(p.step().inUse(1));
    EXPECT_EQ(p.step().toothSelectors[1]->getItemSelect(), 1);
    EXPECT_GT(toothWidth(p.step().slotPolylines[0]), 3.0f);
    EXPECT_EQ(p.step().chartWidths[1][0], toothWidth(p.step().slotPolylines[0]));

    // Measure 1 moved to tooth 15: the next proposal wraps to 0.
    p.measure(1, 0.2f, 0.25f);
    p.selectTooth(1, 15);
    p.frames(1);
    EXPECT_EQ(p.step().highestMeasuredTooth(), 15);
    ASSERT_TRUE(p.step().inUse(2));
    EXPECT_EQ(p.step().toothSelectors[2]->getItemSelect(), 0);
}

// A person clicking faster than the program draws: four clicks on the arch reach the step in one pass.
// The second completes measure 0; the press after it opens measure 1, which takes the last two clicks.
TEST(gwMeasuresTeethFrame, fourClicksInOnePassMeasureTwoTeeth)
{
    teethCase p;
    ASSERT_TRUE(p.opened);
    p.start(1);
    p.frames(1);
    const gwMeasuresTeeth::pointModifier& editor = p.step().toothModifiers[0];
    const RIR::RENDERING::RENDERSTATE::viewportstate& viewport = editor.getCurrentViewportState();
    const std::vector<float> angles = {0.1f, 0.15f, 0.3f, 0.35f};
    for (const float t : angles)
    {
        P3 at;
        RIR::RENDERING::renderer::project(editor.getCurrentManipTransformState(),
                                          editor.getCurrentManipCameraState(), viewport, archTop(t), at);
        const unsigned x = unsigned(std::lround(at.x + float(viewport.pixelX.cV())));
        const unsigned y = unsigned(p.window.height() - std::lround(at.y + float(viewport.pixelY.cV())));
        ASSERT_LT(x, unsigned(p.window.width()));
        ASSERT_LT(y, unsigned(p.window.height()));
        for (const unsigned int message :
             {RIR::PLATFORM::WM_MOUSEMOVE, RIR::PLATFORM::WM_LBUTTONDOWN, RIR::PLATFORM::WM_LBUTTONUP})
            p.app.windowProc(&p.window, p.window.getHWnd(), message, 0, RIR::PLATFORM::makeLParam(x, y));
    }
    p.frames(2);
    const std::vector<std::uint8_t> pixels = p.window.rgba(p.window.width(), p.window.height());
    ASSERT_FALSE(pixels.empty());
    const std::string png =
        roveze_test::writePngArtefact("teethMeasuresFastClicks", p.window.width(), p.window.height(), pixels);

    for (unsigned k = 0; k < 2; ++k)
    {
        SCOPED_TRACE(k);
        EXPECT_TRUE(p.step().inUse(k)) << png;
        const auto& points = p.step().slotPolylines[k].controlPoints;
        ASSERT_EQ(points.size(), 2u) << png;
        for (unsigned i = 0; i < 2; ++i)
            EXPECT_LT((points[i].position - archTop(angles[2 * k + i])).norm(), 1.5f) << png;
    }
    EXPECT_TRUE(p.step().inUse(2)) << "the next measure waits for its points";
    EXPECT_TRUE(p.step().slotPolylines[2].controlPoints.empty());
    EXPECT_EQ(p.step().toothSelectors[1]->getItemSelect(), 1);
    EXPECT_EQ(p.step().chartWidths[1][1], toothWidth(p.step().slotPolylines[1]));
}

// Two measures on one tooth turn it red with the duplicate tooltip; Next answers 341 and stores
// nothing; dropping one of them lets Next store the other.
TEST(gwMeasuresTeeth, aToothMeasuredTwiceIsRedAndNextRefuses)
{
    teethCase p;
    ASSERT_TRUE(p.opened);
    p.start(1);
    p.measure(0, 0.1f, 0.15f);
    p.measure(1, 0.2f, 0.25f);
    p.selectTooth(1, 0);
    p.frames(1);
    EXPECT_EQ(p.toothColour(1, 0), gwMeasuresTeeth::DUPLICATE);
    EXPECT_EQ(utf8(p.chart().teethDown[0]->getToolTip()), p.text(71));
    EXPECT_EQ(p.chartLine(1, 1), p.text(98) + ": 0 mm") << "neither duplicate enters the total";

    click(p.container().getNext());
    EXPECT_EQ(boxTexts(), std::vector<std::string>{p.text(341)});
    EXPECT_EQ(p.state(), 8ul);
    for (const polyline& m : p.stored(1))
        EXPECT_TRUE(m.controlPoints.empty());

    p.selectTooth(1, int(gwMeasuresTeeth::DROP_ITEM));
    EXPECT_FALSE(p.step().inUse(1));
    EXPECT_TRUE(p.step().slotPolylines[1].controlPoints.empty());
    EXPECT_EQ(p.toothColour(1, 0), gwMeasuresTeeth::MEASURED);
    click(p.container().getNext());
    EXPECT_TRUE(boxTexts().empty());
    EXPECT_EQ(p.state(), 0ul);
    EXPECT_EQ(p.stored(1)[0].controlPoints.size(), 2u);
}

// Moving a measure to another tooth moves its width, the mean and total and the ratios with it.
TEST(gwMeasuresTeeth, movingAMeasureMovesItsWidthMeanTotalAndRatios)
{
    teethCase p;
    ASSERT_TRUE(p.opened);
    // Upper widths of 8 on teeth 5 and 6, stored earlier; the lower arch is measured now.
    p.stored(0)[5] = measureOf(p.arch(0), P3(0, 0, 0), P3(8, 0, 0));
    p.stored(0)[6] = measureOf(p.arch(0), P3(0, 0, 0), P3(8, 0, 0));
    p.start(1);
    p.measure(0, 0.1f, 0.2f);
    p.selectTooth(0, 5);
    p.frames(1);
    const float w = toothWidth(p.step().slotPolylines[0]);
    EXPECT_NEAR(w, chord(0.1f, 0.2f), 0.1f);
    EXPECT_EQ(p.step().chartWidths[1][5], w);
    EXPECT_NEAR(p.step().anteriorRatio, w / 16.0 * 100.0, 1e-3);
    EXPECT_NEAR(p.step().overallRatio, w / 16.0 * 100.0, 1e-3);
    EXPECT_EQ(p.toothColour(1, 5), gwMeasuresTeeth::MEASURED);
    EXPECT_EQ(p.toothColour(0, 5), gwMeasuresTeeth::MEASURED);

    p.selectTooth(0, 14);
    p.frames(1);
    EXPECT_EQ(p.step().chartWidths[1][5], 0.0f);
    EXPECT_EQ(p.step().chartWidths[1][14], w);
    EXPECT_EQ(p.toothColour(1, 5), gwMeasuresTeeth::UNMEASURED);
    EXPECT_EQ(p.toothColour(1, 14), gwMeasuresTeeth::MEASURED);
    EXPECT_EQ(p.step().overallRatio, 0.0) << "tooth 14 is outside the overall ratio";
    EXPECT_EQ(utf8(p.step().infoLabels[0]->getCaption()), p.text(542) + " - " + p.text(543) + " 0");
    std::wostringstream total;
    total << double(w);
    EXPECT_EQ(p.chartLine(1, 1), p.text(98) + ": " + utf8(total.str()) + " mm");
    EXPECT_EQ(p.chartLine(1, 0), p.text(99) + ": " + utf8(total.str()) + " mm");
    EXPECT_EQ(p.chartLine(0, 1), p.text(98) + ": 16 mm");
}

// Next on the lower arch writes only the lower slots, each under its chosen tooth; the next visit shows
// them again in their tooth's slot; Cancel asks, then keeps them and stores nothing new.
TEST(gwMeasuresTeeth, nextStoresTheShownArchOnlyAndTheNextVisitShowsIt)
{
    teethCase p;
    ASSERT_TRUE(p.opened);
    const polyline upper = measureOf(p.arch(0), P3(1, 2, 3), P3(4, 5, 6));
    p.stored(0)[3] = upper;
    p.start(1);
    p.measure(0, 0.1f, 0.2f);
    p.selectTooth(0, 7);
    p.clickPoint(1, 0.3f);
    click(p.container().getNext());
    ASSERT_EQ(p.state(), 0ul);
    EXPECT_EQ(p.stored(0)[3], upper);
    for (unsigned t = 0; t < 16; ++t)
        EXPECT_EQ(p.stored(1)[t].controlPoints.size(), t == 7 ? 2u : 0u) << t;

    const float storedWidth = toothWidth(p.stored(1)[7]);
    EXPECT_GT(storedWidth, 7.0f);
    p.start(1);
    EXPECT_TRUE(p.step().inUse(7));
    EXPECT_EQ(p.step().toothSelectors[7]->getItemSelect(), 7);
    EXPECT_NEAR(p.step().chartWidths[1][7], storedWidth, 1e-3f);
    EXPECT_EQ(p.step().undoStack.getUndoSize(), 1u);
    // A measure made and then cancelled is not stored; No stays in the tool.
    ASSERT_TRUE(p.step().inUse(0));
    p.measure(0, 0.5f, 0.55f);
    RIR::PLATFORM::queueMessageBoxAnswers({IDNO, IDYES});
    click(p.container().getCancel());
    EXPECT_EQ(p.state(), 8ul);
    click(p.container().getCancel());
    EXPECT_EQ(p.state(), 0ul);
    EXPECT_EQ(p.stored(1)[7].controlPoints.size(), 2u);
    EXPECT_TRUE(p.stored(1)[0].controlPoints.empty());
}

// Undo after a drag puts the points back where they were; Redo moves them again.
TEST(gwMeasuresTeeth, undoAfterADragRestoresThePoints)
{
    teethCase p;
    ASSERT_TRUE(p.opened);
    p.stored(1)[0] = measureOf(p.arch(1), archTop(0.1f), archTop(0.2f));
    p.start(1);
    ASSERT_EQ(p.step().undoStack.getUndoSize(), 1u);
    EXPECT_FALSE(p.step().buttonUndo->enabled.cV());
    const P3 before = p.step().slotPolylines[0].controlPoints[1].position;
    const float widthBefore = p.step().chartWidths[1][0];
    EXPECT_GT(widthBefore, 7.0f);
    p.step().toothModifiers[0].moveControlPoint(1u, archTop(0.3f));
    p.step().toothModifiers[0].onManipulationEnd->invoke();
    EXPECT_EQ(p.step().undoStack.getUndoSize(), 2u);
    EXPECT_TRUE(p.step().buttonUndo->enabled.cV());
    const P3 after = p.step().slotPolylines[0].controlPoints[1].position;
    ASSERT_GT((after - before).norm(), 1.0f);

    click(p.step().buttonUndo);
    ASSERT_EQ(p.step().slotPolylines[0].controlPoints.size(), 2u);
    EXPECT_LT((p.step().slotPolylines[0].controlPoints[1].position - before).norm(), 1e-4f);
    EXPECT_EQ(p.step().chartWidths[1][0], widthBefore);
    EXPECT_TRUE(p.step().buttonRedo->enabled.cV());
    click(p.step().buttonRedo);
    EXPECT_LT((p.step().slotPolylines[0].controlPoints[1].position - after).norm(), 1e-4f);
}

// Bolton's ratios on a table of widths: only slots 2 to 13 (overall) and 5 to 10 (anterior) count, and
// an upper sum of 0 gives 0.
TEST(boltonRatio, countsItsSlotsOnlyAndAnEmptyUpperArchGivesZero)
{
    struct widthsCase
    {
        const char* name;
        std::array<float, 16> upper, lower;
        double overall, anterior;
    };
    std::array<float, 16> ones{}, twos{}, molarsOnly{}, none{};
    ones.fill(1.0f);
    twos.fill(2.0f);
    for (const unsigned t : {0u, 1u, 14u, 15u})
        molarsOnly[t] = 50.0f;
    std::array<float, 16> canines = none, heavyMolars = ones;
    for (unsigned t = 5; t <= 10; ++t)
        canines[t] = 1.0f;
    for (const unsigned t : {0u, 1u, 14u, 15u})
        heavyMolars[t] = 9.0f;
    const widthsCase cases[] = {
        {"equal", ones, ones, 100.0, 100.0},
        {"lower twice", ones, twos, 200.0, 200.0},
        {"back molars ignored", ones, heavyMolars, 100.0, 100.0},
        {"upper only molars", molarsOnly, twos, 0.0, 0.0},
        {"no upper widths", none, ones, 0.0, 0.0},
        {"front teeth only below", ones, canines, 50.0, 100.0},
    };
    for (const widthsCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(boltonRatio(c.upper, c.lower, 2, 13), c.overall, 1e-9);
        EXPECT_NEAR(boltonRatio(c.upper, c.lower, 5, 10), c.anterior, 1e-9);
    }
}

// State 8 drawn with two measures, one of them on a tooth measured twice (red in the chart).
TEST(gwMeasuresTeethFrame, theStepWithADuplicateIsDrawn)
{
    teethCase p;
    ASSERT_TRUE(p.opened);
    p.start(1);
    p.measure(0, 0.1f, 0.15f);
    p.measure(1, 0.2f, 0.25f);
    p.measure(2, 0.3f, 0.35f);
    p.selectTooth(2, 1);
    p.frames(4);
    EXPECT_EQ(p.toothColour(1, 1), gwMeasuresTeeth::DUPLICATE);
    EXPECT_EQ(p.toothColour(1, 0), gwMeasuresTeeth::MEASURED);
    // In each language of the tables, English last for the picture.
    for (const int language : {1, 2, 0})
    {
        SCOPED_TRACE(language);
        p.app.settings->Language = language;
        p.step().setGuiLanguage();
        p.frames(2);
        expectTeethMeasuresHelp(p);
        expectHelpShownWhole(p);
    }
    const std::vector<std::uint8_t> pixels = p.window.rgba(p.window.width(), p.window.height());
    ASSERT_FALSE(pixels.empty());
    roveze_test::writePngArtefact("teethMeasures", p.window.width(), p.window.height(), pixels);
}

// A description longer than the help panel's field (the local origin's three-point help standing in the
// table for the step's own) is shown whole in every language: the field grows to hold every wrapped row,
// each row drawn inside it.
TEST(gwMeasuresTeethFrame, aLongHelpTextIsShownWholeInItsField)
{
    teethCase p;
    ASSERT_TRUE(p.opened);
    p.start(1);
    p.frames(2);
    RIR::GUI::textedit& field = *p.window.toolboxHelp->description;
    const float fieldHeight = field.getHeight();
    for (const int language : {1, 2, 0})
    {
        SCOPED_TRACE(language);
        p.app.settings->Language = language;
        std::wstring& own = p.app.translations[std::size_t(language)][1235];
        own = p.app.getTranslation(340);
        ASSERT_GT(own.size(), 150u);
        p.step().setGuiLanguage();
        p.frames(2);
        EXPECT_EQ(p.helpText(), own);
        const std::vector<std::uint8_t> pixels = p.window.rgba(p.window.width(), p.window.height());
        ASSERT_FALSE(pixels.empty());
        if (language == 0)
            roveze_test::writePngArtefact("teethMeasuresLongHelp", p.window.width(), p.window.height(),
                                          pixels);

        // Every character of the text is in a drawn row.
        const RIR::GUI::richtextbox& box = *p.window.toolboxHelp->richtextbox;
        std::wstring drawn;
        for (const RIR::GUI::richtextRun& run : box.getRenderList())
            drawn += RIR::GUI::font::toWide(run.getCaption());
        auto bare = [](std::wstring s) {
            s.erase(std::remove(s.begin(), s.end(), L' '), s.end());
            return s;
        };
        EXPECT_EQ(bare(drawn), bare(own));
        ASSERT_GE(box.getRenderList().size(), 4u);
        EXPECT_GT(field.getHeight(), fieldHeight);

        // On screen: as many bands of text as rows, all within the field's white inside.
        const RIR::MATH::point3<float> at = field.getAbsolutePos();
        const int x0 = int(at.x) + 6, x1 = int(at.x + field.getWidth()) - 6;
        const int y0 = int(at.y) + 1, y1 = int(at.y + field.getHeight()) - 1;
        unsigned bands = 0;
        bool inBand = false;
        for (int y = y1 - 1; y >= y0; --y)
        {
            bool text = false;
            for (int x = x0; x < x1 && !text; ++x)
            {
                const std::uint8_t* q =
                    &pixels[(std::size_t(y) * std::size_t(p.window.width()) + std::size_t(x)) * 4];
                text = q[0] + q[1] + q[2] < 200;
            }
            bands += text && !inBand;
            inBand = text;
        }
        EXPECT_EQ(bands, box.getRenderList().size());
    }
}
