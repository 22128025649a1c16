#include "app/shell/gwOcclusionInspection.h"
#include "app/shell/gwWizardContainerOI.h"

#include "app/shell/win1.h"
#include "common/wizard/gToolboxColorRamp.h"
#include "common/wizard/gToolboxHelp.h"
#include "engine/gui/label.h"
#include "engine/gui/panel.h"
#include "engine/gui/picturebox.h"
#include "engine/gui/scrollbar.h"
#include "engine/gui/widgetgroup.h"
#include "tests/app/shell/win1Fixture.h"
#include "tests/common/tools/archMesh.h"
#include "tests/support/pngArtefact.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace shell_test;
using RIR::CORE::color;
using RIR::MATH::point3;
using RIR::MESH::EDITING::editMeshNode;
using RIR::PLATFORM::IDNO;
using RIR::PLATFORM::IDYES;
using RIR::SYSTEM::INPUT::EVENT_TYPE;
using RIR::SYSTEM::INPUT::inputEvent;
using P3 = point3<float>;

namespace
{

const float GAP = 0.5f;

// A square plate of side 20 in the x-y plane at height z, 8 x 8 squares of two triangles each.
void plate(editMeshNode& node, float z)
{
    node.clear();
    const unsigned n = 8;
    for (unsigned j = 0; j <= n; ++j)
        for (unsigned i = 0; i <= n; ++i)
            node.addVertex(-10.0f + 20.0f * float(i) / n, -10.0f + 20.0f * float(j) / n, z);
    for (unsigned j = 0; j < n; ++j)
        for (unsigned i = 0; i < n; ++i)
        {
            const unsigned a = j * (n + 1) + i;
            node.addTriFace(a, a + 1, a + n + 2);
            node.addTriFace(a, a + n + 2, a + n + 1);
        }
}

std::vector<P3> positions(const editMeshNode& node)
{
    std::vector<P3> out;
    for (unsigned v = 0; v < node.vn(); ++v)
        out.push_back(node.vPos(v));
    return out;
}

std::vector<color> colours(editMeshNode& node)
{
    std::vector<color> out;
    for (unsigned v = 0; v < node.vn(); ++v)
        out.push_back(node.vCol(v));
    return out;
}

// The main window with a case whose arches are two parallel plates GAP apart, the view looking at
// them face on, in the occlusion inspection.
struct occlusionCase : openCase
{
    occlusionCase() : openCase(true)
    {
        plate(*arch(0), GAP);
        plate(*arch(1), 0.0f);
        upperBefore = positions(*arch(0));
        upperColours = colours(*arch(0));
        click(window.gItemOcclusionInspection);
        frames(3);
    }
    modelSet* set() { return sheet().getCurrentModelSet(); }
    editMeshNode* arch(unsigned index) { return set()->getMesh(index, true); }
    gwWizardContainerOI& container() { return *window.occlusionContainer; }
    gwOcclusionInspection& step() { return *container().inspectionStep; }
    gToolboxColorRamp& ramp() { return *window.toolboxColorRamp; }
    // The step's pixel where the last frame drew point p of copy a.
    P3 pixelOf(unsigned a, const P3& p)
    {
        editMeshNode& copy = step().arches[a];
        const editMeshNode::projectorFunctor project =
            editMeshNode::makeProjector(copy.getTransformState(), copy.getCameraState(), copy.getViewportState());
        float sx = 0, sy = 0;
        project.project(p, sx, sy);
        return P3(sx, sy, 0);
    }
    // An event of that type at the step's pixel (x, y) handed to its client area, which receives the mouse.
    void send(EVENT_TYPE type, float x, float y)
    {
        RIR::GUI::widget* area = step().getClientArea();
        const P3 at = area->getAbsolutePos();
        inputEvent e(type, area, nullptr, x + at.x, y + at.y, 0, 0, 0);
        area->invokeDelegate(type, &e);
    }
    void hover(const P3& at) { send(RIR::SYSTEM::INPUT::EVENT_MOUSE_MOVE, at.x, at.y); }
    bool tooltipShown() { return step().tooltipPanel->visible.cV(); }
    std::wstring tooltip() { return step().tooltipLabel->getCaption(); }

    std::vector<P3> upperBefore;
    std::vector<color> upperColours;
};

} // namespace

// The tooltip's corner: 16 right of and below the mouse, on the left where it would leave at the
// right edge, below where it would leave at the top, never below the bottom edge (y counts upwards).
TEST(tooltipCorner, flipsAtTheRightAndTopEdgesAndStaysAboveTheBottom)
{
    struct cornerCase
    {
        float x, y, expectedX, expectedY;
    };
    const float w = 60, h = 30, windowW = 400, windowH = 300;
    const cornerCase cases[] = {
        {100, 200, 116, 154},         // plain: right of and below the mouse
        {350, 200, 306, 154},         // x + 16 + w beyond 400: on the mouse's left
        {100, 20, 116, 0},            // 20 - 16 - 30 below the bottom: raised to 0
        {100, 340, 116, 264},         // above the window's top: lowered by its height
        {330, 10, 286, 0},            // both: at the right and the bottom edge
        {324, 200, 340, 154},         // exactly touching the right edge stays on the right
    };
    for (const cornerCase& c : cases)
    {
        SCOPED_TRACE(c.x);
        SCOPED_TRACE(c.y);
        const P3 at = tooltipCorner(c.x, c.y, w, h, windowW, windowH);
        EXPECT_FLOAT_EQ(at.x, c.expectedX);
        EXPECT_FLOAT_EQ(at.y, c.expectedY);
    }
}

// A hit on a vertex gives that vertex's distance; elsewhere the weighted mean; the text is the value in
// six significant digits and " mm".
TEST(interpolatedDistance, aVertexHitGivesItsDistanceAndTheTextHasSixDigits)
{
    const std::vector<float> d = {0.5f, 2.0f, 1.0f, 7.0f};
    const unsigned face[3] = {0, 1, 2};
    const float onFirst[3] = {1, 0, 0}, inside[3] = {0.5f, 0.25f, 0.25f};
    EXPECT_FLOAT_EQ(interpolatedDistance(d, face, onFirst), 0.5f);
    EXPECT_FLOAT_EQ(interpolatedDistance(d, face, inside), 1.0f);
    const unsigned last[3] = {3, 1, 2};
    EXPECT_FLOAT_EQ(interpolatedDistance(d, last, onFirst), 7.0f);
    EXPECT_EQ(distanceText(0.5f), L"0.5 mm");
    EXPECT_EQ(distanceText(1.0f / 3.0f), L"0.333333 mm");
    EXPECT_EQ(distanceText(12.5f), L"12.5 mm");
}

// The occlusion item shows the tool on copies: the ramp measures the two copies only, the case's
// meshes keep their colours, the legend repeats the ramp's bands, Prev and Next stay disabled.
TEST(gwOcclusionInspection, showColoursTheCopiesAndTheLegendRepeatsTheRamp)
{
    occlusionCase p;
    ASSERT_TRUE(p.opened);
    ASSERT_EQ(p.state(), 6ul);
    EXPECT_EQ(p.sheet().showModelMode.cV(), 2ul);
    EXPECT_TRUE(p.container().visible.cV());
    EXPECT_FALSE(p.container().getPrev()->enabled.cV());
    EXPECT_FALSE(p.container().getNext()->enabled.cV());
    EXPECT_TRUE(p.container().getCancel()->enabled.cV());
    EXPECT_EQ(p.window.toolboxHelp->picSample->texture.getResourceId(), "RES_ORTHO_OI_SAMPLE");

    const auto& models = p.ramp().distanceMap.models;
    ASSERT_EQ(models.size(), 2u);
    for (unsigned a = 0; a < 2; ++a)
    {
        SCOPED_TRACE(a);
        editMeshNode& copy = p.step().arches[a];
        EXPECT_EQ(models.count(&copy), 1u);
        EXPECT_EQ(models.count(p.arch(a)), 0u);
        EXPECT_EQ(positions(copy), positions(*p.arch(a)));
        // Every vertex lies GAP from the other plate, inside the ramp's range: it is coloured.
        const std::vector<float>* d = p.ramp().distanceMap.getModelDistPerVert(&copy);
        ASSERT_NE(d, nullptr);
        ASSERT_EQ(d->size(), copy.vn());
        for (float v : *d)
            EXPECT_NEAR(v, GAP, 1e-5f);
        EXPECT_FALSE(copy.vCol(0) == p.ramp().baseColor.cV());
    }
    EXPECT_FALSE(p.ramp().needsUpdate.cV());
    EXPECT_TRUE(p.ramp().shown.cV());
    EXPECT_EQ(colours(*p.arch(0)), p.upperColours);

    // The legend's row k is the ramp's band k, also after the range changes.
    for (const float preset : {4.0f, 9.0f})
    {
        SCOPED_TRACE(preset);
        p.ramp().presetSlider->value.setValue(preset);
        p.frames(1);
        EXPECT_FALSE(p.ramp().needsUpdate.cV());
        for (std::size_t k = 0; k < gwOcclusionInspection::BANDS; ++k)
        {
            EXPECT_EQ(p.step().bandLabels[k]->getCaption(), p.ramp().getLabel(k)) << k;
            EXPECT_TRUE(p.step().bandPanels[k]->getColorNormal() == p.ramp().getPanelColor(k)) << k;
        }
    }
    EXPECT_EQ(p.step().bandLabels[5]->getCaption(), L"4.5 mm");
    EXPECT_FALSE(p.ramp().distanceMap.isWidening()) << "the kept searches reach the slider's end";
}

// Two small arches whose crowns' bumps come within 0.5 of each other and lie up to 3 apart between
// them, registered as the step registers its copies, coloured at a range and then at each range of the
// list, the next change coming while the widening of the searches may still run or once it has ended:
// each time the distances and colours of a fresh colouring at that range.
TEST(occlusionColouring, aRangeChangeColoursAsAFreshColouringDoesDuringAndAfterTheWidening)
{
    const float ranges[] = {2.0f, 5.0f, 1.5f, 3.5f, 0.5f, 4.5f};
    const color grey(180, 180, 180, 255);
    editMeshNode upper, lower;
    roveze_test::makeArch(upper, 84, 24);
    roveze_test::makeArch(lower, 84, 24);
    RIR::MATH::matrix4<float> lift;
    lift.setTranslate(0.0f, 13.0f, 0.0f);
    upper.transform(lift);
    for (const bool waited : {false, true})
    {
        RIR::MESH::ALGO::MEASUREMENT::distance kept;
        editMeshNode keptCopies[2];
        kept.distanceMode = 1ul;
        kept.rampMin = 0.0f;
        prepareDistanceCopy(keptCopies[0], &upper, grey, kept);
        prepareDistanceCopy(keptCopies[1], &lower, grey, kept);
        unsigned widenings = 0, within = 0;
        for (const float range : ranges)
        {
            const std::string what = std::string(waited ? "waited, " : "") + "range " + std::to_string(range);
            kept.rampMax = range;
            colourByDistance(kept, keptCopies[0], keptCopies[1]);
            widenings += kept.isWidening() ? 1 : 0;
            RIR::MESH::ALGO::MEASUREMENT::distance fresh;
            editMeshNode freshCopies[2];
            fresh.distanceMode = 1ul;
            fresh.rampMin = 0.0f;
            fresh.rampMax = range;
            prepareDistanceCopy(freshCopies[0], &upper, grey, fresh);
            prepareDistanceCopy(freshCopies[1], &lower, grey, fresh);
            fresh.searchReach = 0.0f;
            colourByDistance(fresh, freshCopies[0], freshCopies[1]);
            for (int a = 0; a < 2; ++a)
            {
                const std::vector<float>& got = *kept.getModelDistPerVert(&keptCopies[a]);
                const std::vector<float>& truth = *fresh.getModelDistPerVert(&freshCopies[a]);
                ASSERT_EQ(got.size(), truth.size()) << what;
                EXPECT_EQ(std::memcmp(got.data(), truth.data(), got.size() * sizeof(float)), 0)
                    << what << ", arch " << a;
                EXPECT_EQ(colours(keptCopies[a]), colours(freshCopies[a])) << what << ", arch " << a;
                for (float d : truth)
                    within += d < range ? 1 : 0;
            }
            if (waited)
                kept.finishWidening();
        }
        EXPECT_GT(widenings, 0u) << "the first colouring leaves its searches to a widening";
        EXPECT_GT(within, 2000u) << "many vertices lie within the ranges";
    }
}

// Only the shown copies are picked: the upper one for selection 0, the lower for 1, both for 2.
TEST(gwOcclusionInspection, theArchSelectionChoosesThePickedCopies)
{
    occlusionCase p;
    ASSERT_TRUE(p.opened);
    struct selectionCase
    {
        unsigned long selection;
        std::vector<unsigned> copies;
    };
    const selectionCase cases[] = {{0, {0}}, {1, {1}}, {2, {0, 1}}};
    for (const selectionCase& c : cases)
    {
        SCOPED_TRACE(c.selection);
        p.sheet().showModelMode.setValue(c.selection);
        std::vector<editMeshNode*> expected;
        for (unsigned a : c.copies)
            expected.push_back(&p.step().arches[a]);
        EXPECT_EQ(p.step().pickable(), expected);
    }
}

// Over a plate the tooltip gives its distance, 16 right of the mouse; beyond the ramp's limit or over
// the background none; a left double click keeps it, every other listed event hides it; while busy
// the mouse changes nothing.
TEST(gwOcclusionInspection, theTooltipShowsTheDistanceUnderTheMouse)
{
    occlusionCase p;
    ASSERT_TRUE(p.opened);
    const P3 centre = p.pixelOf(0, P3(1.25f, 1.25f, GAP));
    p.hover(centre);
    ASSERT_TRUE(p.tooltipShown());
    EXPECT_EQ(p.tooltip(), L"0.5 mm");
    EXPECT_FLOAT_EQ(p.step().tooltipPanel->getPositionX(), centre.x + 16.0f);
    EXPECT_FLOAT_EQ(p.step().tooltipPanel->getWidth(), p.step().tooltipLabel->getWidth() + 20.0f);

    // The background: nothing hit.
    p.hover(P3(2, 2, 0));
    EXPECT_FALSE(p.tooltipShown());

    // The ramp's limit below the distance.
    p.hover(centre);
    ASSERT_TRUE(p.tooltipShown());
    const float limit = p.ramp().distanceMap.rampMax.cV();
    p.ramp().distanceMap.rampMax.setValue(0.4f);
    p.hover(centre);
    EXPECT_FALSE(p.tooltipShown());
    p.ramp().distanceMap.rampMax.setValue(limit);

    using namespace RIR::SYSTEM::INPUT;
    const EVENT_TYPE hiding[] = {EVENT_MOUSE_MOVE_LEAVE,       EVENT_MOUSE_LEFT_DRAG_BEGIN, EVENT_MOUSE_LEFT_DRAG_END,
                                 EVENT_MOUSE_MIDDLE_DRAG,      EVENT_MOUSE_RIGHT_DRAG_END, EVENT_MOUSE_LEFT_DOWN,
                                 EVENT_MOUSE_LEFT_CLICK,       EVENT_MOUSE_RIGHT_CLICK,    EVENT_MOUSE_RIGHT_DOUBLE_CLICK,
                                 EVENT_MOUSE_MIDDLE_DOUBLE_CLICK, EVENT_MOUSE_WHEEL,       EVENT_FOCUS_LEAVE};
    for (const EVENT_TYPE type : hiding)
    {
        SCOPED_TRACE(int(type));
        p.hover(centre);
        ASSERT_TRUE(p.tooltipShown());
        p.send(type, centre.x, centre.y);
        EXPECT_FALSE(p.tooltipShown());
    }
    p.hover(centre);
    p.send(EVENT_MOUSE_LEFT_DOUBLE_CLICK, centre.x, centre.y);
    EXPECT_TRUE(p.tooltipShown());

    // Busy: the mouse over the background leaves the tooltip as it was.
    p.states().busy.setValue(true);
    p.hover(P3(2, 2, 0));
    EXPECT_TRUE(p.tooltipShown());
    p.states().busy.setValue(false);
}

// Cancel asks; No stays in 6, Yes ends in 0 with the ramp emptied and the case's arch as it was.
TEST(gwOcclusionInspection, cancelYesEndsInTheWorkStateWithTheCaseUnchanged)
{
    occlusionCase p;
    ASSERT_TRUE(p.opened);
    for (const int answer : {IDNO, IDYES})
    {
        RIR::PLATFORM::queueMessageBoxAnswers({answer});
        click(p.container().getCancel());
        RIR::PLATFORM::clearMessageBoxAnswers();
        EXPECT_EQ(boxTexts(), std::vector<std::string>{p.text(8) + "\n" + p.text(494) + "\n" + p.text(479)});
        EXPECT_EQ(p.state(), answer == IDYES ? 0ul : 6ul);
    }
    p.frames(2);
    EXPECT_FALSE(p.container().visible.cV());
    EXPECT_TRUE(p.ramp().distanceMap.models.empty());
    EXPECT_FALSE(p.ramp().distanceMap.isWidening());
    EXPECT_EQ(p.step().arches[0].vn(), 0u);
    EXPECT_EQ(positions(*p.arch(0)), p.upperBefore);
    EXPECT_EQ(colours(*p.arch(0)), p.upperColours);
}

// The inspection as a picture: both plates coloured, the legend at the right and a tooltip.
TEST(gwOcclusionInspectionFrame, theColouredArchesTheLegendAndATooltipAreDrawn)
{
    occlusionCase p;
    ASSERT_TRUE(p.opened);
    p.hover(p.pixelOf(0, P3(1.25f, 1.25f, GAP)));
    ASSERT_TRUE(p.tooltipShown());
    EXPECT_TRUE(p.step().bandGroup->visible.cV());
    for (std::size_t k = 0; k < gwOcclusionInspection::BANDS; ++k)
        EXPECT_EQ(p.step().bandLabels[k]->getCaption(), p.ramp().getLabel(k)) << k;
    p.frames(4);
    const std::vector<std::uint8_t> pixels = p.window.rgba(p.window.width(), p.window.height());
    ASSERT_FALSE(pixels.empty());
    roveze_test::writePngArtefact("occlusionInspection", p.window.width(), p.window.height(), pixels);
}
