#include "tests/app/segmentation/separationFixture.h"

#include "common/wizard/gToolboxTeeth.h"
#include "engine/gui/item.h"
#include "engine/gui/picturebox.h"
#include "platform/messageBox.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

using namespace separation_test;
using RIR::PLATFORM::IDNO;
using RIR::PLATFORM::IDYES;

// A click of the drawing step: a point appended at the end of the outline, as the editor appends it (or
// put in before the outline's point into, as the editor puts some), then the editor's change delegate.
void click(separationCase& c, const P3& at, std::size_t into = 0)
{
    gwCutToothDrawPolyline* step = c.drawing();
    polylineDescriptor* outline = step->modifier.get();
    ASSERT_NE(outline, nullptr);
    if (into > 0 && into < outline->controlPoints.size())
        outline->controlPoints.insert(outline->controlPoints.begin() + std::ptrdiff_t(into),
                                      polylineDescriptor::polylineControlPoint(at, 0u, 0u));
    else
        outline->controlPoints.emplace_back(at, 0u, 0u);
    step->modifier.set(outline);
    step->onControlPointsChanged();
}

// Points round crown k, the outline's clicks.
std::vector<P3> clicksRound(separationCase& c, unsigned crown, unsigned count)
{
    std::vector<P3> points;
    for (const auto& p : c.outline(crown, 1.1f, count).controlPoints)
        points.push_back(p.position);
    return points;
}

// An outline of count points on crown k's ring put straight into W, as drawn.
void drawRing(separationCase& c, unsigned slot, unsigned count)
{
    polylineDescriptor ring = c.outline(slot - FIRST_SLOT, 1.1f, count);
    ring.meshes.assign(1, c.W().gingiva.getModel(0));
    c.W().userPolylines[slot] = ring;
}

RIR::CORE::color chartColour(separationCase& c, unsigned slot)
{
    return c.window.toolboxTeeth->teethUp[slot]->getColorNormal();
}

TEST(separationContainer, isMadeByTheSetUpToolsWithItsThreeSteps)
{
    separationCase c;
    ASSERT_TRUE(c.opened);
    ASSERT_NE(c.wizard(), nullptr);
    EXPECT_NE(c.drawing(), nullptr);
    EXPECT_NE(c.acceptance(), nullptr);
    EXPECT_NE(c.localOrigo(), nullptr);
    EXPECT_FALSE(c.wizard()->visible.cV()) << "hidden outside its states";
}

TEST(separationContainer, rulesOverStateAndBusy)
{
    separationCase c;
    ASSERT_TRUE(c.opened);
    c.measure(7);
    struct row
    {
        unsigned long state;
        bool busy;
        bool visible, next, cancel;
    } rows[] = {{103, false, true, true, true}, {103, true, true, false, false}, {104, false, true, true, true},
                {104, true, true, false, false}, {106, false, true, true, true},  {106, true, true, false, false},
                {0, false, false, false, true}};
    for (const row& r : rows)
    {
        SCOPED_TRACE(testing::Message() << r.state << (r.busy ? " busy" : ""));
        c.show(r.state);
        c.states().setBusy(r.busy);
        c.frames(1);
        EXPECT_EQ(c.wizard()->visible.cV(), r.visible);
        EXPECT_FALSE(c.wizard()->getPrev()->enabled.cV()) << "Prev is never enabled";
        EXPECT_EQ(c.wizard()->getNext()->enabled.cV(), r.next);
        EXPECT_EQ(c.wizard()->getCancel()->enabled.cV(), r.cancel);
        c.states().setBusy(false);
    }
}

TEST(separationContainer, theNextRuleLooksAgainWhenAnOutlineIsEdited)
{
    separationCase c;
    ASSERT_TRUE(c.opened);
    RIR::SYSTEM::engine<bool>* next = c.wizard()->getRule(gwWizardContainerSeparation::RULE_NEXT);
    ASSERT_NE(next, nullptr);
    for (unsigned slot = 0; slot < 16; ++slot)
    {
        SCOPED_TRACE(slot);
        next->cV();
        ASSERT_FALSE(next->isDirty());
        c.W().userPolylines[slot].currentControlPoint.setValue(3);
        EXPECT_TRUE(next->isDirty()) << gwWizardContainerSeparation::outlineInputName(slot);
    }
    EXPECT_EQ(gwWizardContainerSeparation::outlineInputName(12), "gwCutToothDrawPolyline.ToothUserPolyline[i].CurrCP_12");
}

TEST(separationContainer, cancelYesDiscardsWAndKeepsS)
{
    for (unsigned long state : {103ul, 104ul, 106ul})
    {
        SCOPED_TRACE(state);
        separationCase c;
        ASSERT_TRUE(c.opened);
        c.measure(6);
        c.measure(7);
        c.S().toothIds = {6, 7};
        c.S().userPolylines[6] = c.outline(1, 1.1f, 9);
        c.show(state);
        ASSERT_TRUE(c.until([&] { return c.idle(); }));
        c.W().toothIds = {6};
        c.W().localOrigoMatrices[6].setTranslate(1, 2, 3);

        RIR::PLATFORM::queueMessageBoxAnswers({IDNO});
        shell_test::click(c.wizard()->getCancel());
        EXPECT_EQ(c.state(), state) << "No keeps everything";
        EXPECT_EQ(c.W().toothIds, std::vector<int>{6});

        RIR::PLATFORM::queueMessageBoxAnswers({IDYES});
        shell_test::click(c.wizard()->getCancel());
        const std::string question = c.text(8) + "\n" + c.text(494) + "\n" + c.text(479);
        EXPECT_EQ(shell_test::boxTexts(), (std::vector<std::string>{question, question}));
        EXPECT_EQ(c.state(), 0u);
        EXPECT_TRUE(c.W().toothIds.empty());
        EXPECT_EQ(c.W().localOrigoMatrices[6], RIR::MATH::matrix4<float>());
        EXPECT_EQ(c.S().toothIds, (std::vector<int>{6, 7}));
        EXPECT_EQ(c.S().userPolylines[6].controlPoints.size(), 9u);
    }
}

TEST(separationDrawing, theRegionRadiusFollowsTheSlot)
{
    // Slot 7 a central incisor: 2.4 times the width; the molars' slots 0 to 2 and 13 to 15 1.6 times; the
    // premolars' twice.
    struct row
    {
        unsigned slot;
        float factor;
    } rows[] = {{7, 2.4f}, {0, 1.6f}, {1, 1.6f}, {13, 1.6f}, {3, 2.0f}, {14, 1.6f}, {15, 1.6f}, {2, 1.6f}, {10, 2.4f}};
    for (const row& r : rows)
        EXPECT_FLOAT_EQ(gwCutToothDrawPolyline::regionRadius(r.slot, 1.5f), 1.5f * r.factor) << r.slot;

    for (unsigned slot : {5u, 7u})
    {
        SCOPED_TRACE(slot);
        separationCase c;
        ASSERT_TRUE(c.opened);
        c.measure(slot, 1.0f);
        c.show(103);
        ASSERT_EQ(c.drawing()->currentToothSlot.cV(), slot);
        const auto& region = c.drawing()->pathParam.region.getEditMesh();
        ASSERT_GT(region.vn(), 0u);
        const P3 centre = c.crownCentre(slot - FIRST_SLOT);
        float farthest = 0;
        for (unsigned v = 0; v < region.vn(); ++v)
            farthest = std::max(farthest, (region.vPos(v) - centre).norm());
        const float radius = gwCutToothDrawPolyline::regionRadius(slot, 1.0f);
        EXPECT_LE(farthest, radius + 0.3f);
        EXPECT_GT(farthest, radius - 0.5f);
    }
}

TEST(separationDrawing, clicksJoinByPathsAndTheFourthClosesTheOutline)
{
    separationCase c;
    ASSERT_TRUE(c.opened);
    c.measure(7);
    c.show(103);
    gwCutToothDrawPolyline* step = c.drawing();
    ASSERT_EQ(step->currentToothSlot.cV(), 7u);
    c.frames(1);
    EXPECT_EQ(step->undoStack.getUndoSize(), 1u) << "the empty outline's snapshot";
    EXPECT_FALSE(step->undoItem->enabled.cV()) << "nothing to undo yet";
    const std::vector<P3> clicks = clicksRound(c, 2, 4);
    const unsigned expected[4] = {0, 2, 3, 5};
    for (unsigned k = 0; k < 4; ++k)
    {
        SCOPED_TRACE(k + 1);
        click(c, clicks[k]);
        EXPECT_EQ(step->autoPathCount, expected[k]);
        if (k == 1)
        {
            const auto& points = step->modifier.get()->controlPoints;
            ASSERT_GE(points.size(), 2u);
            EXPECT_LT((points.front().position - clicks[0]).norm(), 1.2f) << "the path starts by the first click";
            EXPECT_LT((points.back().position - clicks[1]).norm(), 1.2f) << "and ends by the second";
        }
    }
    EXPECT_EQ(c.W().userPolylines[7].controlPoints.size(), step->modifier.get()->controlPoints.size());
    EXPECT_GT(step->undoStack.getUndoSize(), 4u);
}

// The outline passes the points in the order given, once round, and never crosses itself seen along the
// occlusal axis (the sheet's plane, x and z).
void expectRingInOrder(gwCutToothDrawPolyline* step, const std::vector<P3>& points)
{
    const auto& ring = step->modifier.get()->controlPoints;
    const std::size_t n = ring.size();
    ASSERT_GE(n, points.size());
    std::vector<std::size_t> at;
    for (const P3& p : points)
    {
        std::size_t nearest = 0;
        for (std::size_t i = 1; i < n; ++i)
            if ((ring[i].position - p).norm() < (ring[nearest].position - p).norm())
                nearest = i;
        at.push_back(nearest);
    }
    unsigned turns = 0;
    for (std::size_t k = 0; k < at.size(); ++k)
        turns += at[(k + 1) % at.size()] < at[k] ? 1 : 0;
    EXPECT_EQ(turns, 1u) << "the points once round the ring";
    const auto cross = [](const P3& a, const P3& b, const P3& p, const P3& q)
    {
        const auto side = [](const P3& u, const P3& v, const P3& w)
        { return (v.x - u.x) * (w.z - u.z) - (v.z - u.z) * (w.x - u.x); };
        return side(a, b, p) * side(a, b, q) < 0 && side(p, q, a) * side(p, q, b) < 0;
    };
    unsigned crossings = 0;
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 2; j < n; ++j)
            if ((j + 1) % n != i &&
                cross(ring[i].position, ring[(i + 1) % n].position, ring[j].position, ring[(j + 1) % n].position))
                ++crossings;
    EXPECT_EQ(crossings, 0u) << "of " << n << " points";
}

// Eight clicks round a crown, every other one nearer its middle (radius `flank` for odd clicks, on the
// crown's side where a crown rises), the others at radius `foot`; with `intoSecond`, the editor puts each
// click after the fourth into the outline's second segment, far from it.
struct roundClicks
{
    const char* name;
    bool crowns;
    float foot, flank;
    bool intoSecond = false;
};

// Clicks on round a tooth after the fourth each go into the closed ring after the points placed before,
// joined by paths: the ring passes the clicks in the order clicked and never crosses itself (joined from its
// start, a later click ran a line across the ring and back). Clicks partway up a crown's side between clicks
// at its foot stay in their order too (ordered by the shortest straight ring, the high ones came together
// and the outline went round the crown twice, once high and once low), and so do clicks the editor put
// into a segment of the outline far from them.
TEST(separationDrawing, clicksAfterTheFourthGoIntoTheRingInTheirOrder)
{
    for (const roundClicks& r : {roundClicks{"flat", false, 1.0f, 1.0f}, roundClicks{"up the side", true, 1.1f, 0.6f},
                                 roundClicks{"a little up", true, 1.1f, 0.7f},
                                 roundClicks{"put in far from the outline", false, 1.0f, 1.0f, true}})
    {
        SCOPED_TRACE(r.name);
        const auto c = r.crowns ? std::make_unique<separationCase>()
                                : std::make_unique<separationCase>(std::vector<P3>{});
        ASSERT_TRUE(c->opened);
        c->measure(7);
        c->show(103);
        gwCutToothDrawPolyline* step = c->drawing();
        const P3 centre = crownCentres()[2];
        std::vector<P3> clicks;
        for (unsigned k = 0; k < 8; ++k)
        {
            const float a = 6.2831853f * float(k) / 8.0f, radius = k % 2 ? r.flank : r.foot;
            const float x = centre.x + radius * std::cos(a), y = centre.y + radius * std::sin(a);
            clicks.push_back(lift(P3(x, y, c->arch.height(x, y))));
        }
        for (std::size_t k = 0; k < clicks.size(); ++k)
            click(*c, clicks[k], r.intoSecond && k >= 4 ? 1 : 0);
        EXPECT_EQ(step->autoPathCount, 13u) << "two paths for each click after the fourth";
        expectRingInOrder(step, clicks);
    }
}

// A click on the closed outline goes in among the placed points where the editor put it.
TEST(separationDrawing, aClickOnTheOutlineGoesBetweenThePlacedPointsRoundIt)
{
    separationCase c(std::vector<P3>{});
    ASSERT_TRUE(c.opened);
    c.measure(7);
    c.show(103);
    gwCutToothDrawPolyline* step = c.drawing();
    const P3 centre = crownCentres()[2];
    std::vector<P3> clicks;
    for (unsigned k = 0; k < 8; ++k)
    {
        const float a = 6.2831853f * float(k) / 8.0f;
        clicks.push_back(lift(P3(centre.x + 1.0f * std::cos(a), centre.y + 1.0f * std::sin(a), 0)));
    }
    for (const P3& at : clicks)
        click(c, at);
    // Between the third and the fourth click, a little outside the ring.
    const float a = 6.2831853f * 2.5f / 8.0f;
    const P3 inserted = lift(P3(centre.x + 1.2f * std::cos(a), centre.y + 1.2f * std::sin(a), 0));
    polylineDescriptor* outline = step->modifier.get();
    std::size_t after = 0;
    for (std::size_t i = 1; i < outline->controlPoints.size(); ++i)
        if ((outline->controlPoints[i].position - inserted).norm() <
            (outline->controlPoints[after].position - inserted).norm())
            after = i;
    outline->controlPoints.insert(outline->controlPoints.begin() + std::ptrdiff_t(after) + 1,
                                  polylineDescriptor::polylineControlPoint(inserted, 0u, 0u));
    step->modifier.set(outline);
    step->onControlPointsChanged();
    ASSERT_EQ(step->placedPoints.size(), 9u);
    EXPECT_LT((step->placedPoints[3] - inserted).norm(), 0.3f) << "the new point comes after the third click";
    std::vector<P3> passed(clicks.begin(), clicks.begin() + 3);
    passed.push_back(inserted);
    passed.insert(passed.end(), clicks.begin() + 3, clicks.end());
    expectRingInOrder(step, passed);
}

TEST(separationDrawing, aStoredOutlineReopensWithTheClosingPathAtTheNextClick)
{
    separationCase c;
    ASSERT_TRUE(c.opened);
    c.measure(7);
    c.S().userPolylines[7] = c.outline(2, 1.1f, 9);
    c.show(103);
    gwCutToothDrawPolyline* step = c.drawing();
    EXPECT_EQ(step->autoPathCount, 4u);
    EXPECT_EQ(c.W().userPolylines[7].controlPoints.size(), 9u);
    EXPECT_EQ(step->undoStack.getUndoSize(), 2u) << "the empty outline and the stored one";
    c.frames(1);
    EXPECT_TRUE(step->undoItem->enabled.cV()) << "undo at once with a stored outline";
    click(c, clicksRound(c, 2, 12)[5]);
    EXPECT_EQ(step->autoPathCount, 6u) << "the path to the new point, then the closing path";
}

// State 103 entered again while a tooth is drawn: the drawn outline comes back, also over an older
// stored one, with a fresh history that can undo it.
TEST(separationDrawing, aDrawnOutlineStaysWhenTheToothIsShownAgain)
{
    for (bool stored : {false, true})
    {
        SCOPED_TRACE(stored ? "S holds an older outline" : "S holds none");
        separationCase c;
        ASSERT_TRUE(c.opened);
        c.measure(7);
        if (stored)
            c.S().userPolylines[7] = c.outline(2, 0.7f, 9);
        c.show(103);
        gwCutToothDrawPolyline* step = c.drawing();
        for (const P3& p : clicksRound(c, 2, 5))
            click(c, p);
        const std::vector<polylineDescriptor::polylineControlPoint> drawn = c.W().userPolylines[7].controlPoints;
        ASSERT_GE(drawn.size(), 5u);
        c.show(103);
        ASSERT_EQ(step->currentToothSlot.cV(), 7u);
        const auto& shown = c.W().userPolylines[7].controlPoints;
        ASSERT_EQ(shown.size(), drawn.size());
        for (std::size_t k = 0; k < drawn.size(); ++k)
            EXPECT_EQ(shown[k].position, drawn[k].position) << k;
        EXPECT_EQ(step->modifier.get(), &c.W().userPolylines[7]);
        EXPECT_EQ(step->autoPathCount, 4u) << "the next click closes the outline again";
        EXPECT_EQ(step->undoStack.getUndoSize(), 2u) << "a fresh history: the empty outline and the drawn one";
        EXPECT_EQ(c.S().userPolylines[7].controlPoints.size(), stored ? 9u : 0u) << "S changes only at the end";
        if (stored)
        {
            EXPECT_FALSE(c.screenshot("separationDrawingShownAgain").empty());
        }
    }
}

TEST(separationDrawing, nextPassesEightPointsAndAsksAboutSeven)
{
    for (unsigned points : {8u, 7u})
    {
        SCOPED_TRACE(points);
        separationCase c;
        ASSERT_TRUE(c.opened);
        c.measure(6);
        c.measure(7);
        c.show(103);
        drawRing(c, 6, points);
        RIR::PLATFORM::queueMessageBoxAnswers({IDNO});
        c.drawing()->onNext(nullptr);
        c.frames(2);
        const std::vector<std::string> boxes = shell_test::boxTexts();
        if (points == 8)
        {
            EXPECT_TRUE(boxes.empty());
            EXPECT_EQ(c.drawing()->currentToothSlot.cV(), 7u) << "the next tooth";
            RIR::PLATFORM::clearMessageBoxAnswers();
        }
        else
        {
            EXPECT_EQ(boxes, std::vector<std::string>{c.text(552) + "\n" + c.text(553)});
            EXPECT_EQ(c.drawing()->currentToothSlot.cV(), 6u) << "No: stay";
            EXPECT_EQ(c.W().toothIds, (std::vector<int>{6, 7}));
        }
    }
}

TEST(separationDrawing, droppingTheLastToothEndsTheDrawing)
{
    separationCase c;
    ASSERT_TRUE(c.opened);
    c.measure(6);
    c.measure(7);
    c.show(103);
    drawRing(c, 6, 10);
    c.drawing()->onNext(nullptr);
    c.frames(2);
    ASSERT_EQ(c.drawing()->currentToothSlot.cV(), 7u);
    drawRing(c, 7, 5);
    // Drop tooth 7 (Yes), do not save the case (No).
    RIR::PLATFORM::queueMessageBoxAnswers({IDYES, IDNO});
    c.drawing()->onNext(nullptr);
    EXPECT_EQ(shell_test::boxTexts(), (std::vector<std::string>{c.text(552) + "\n" + c.text(553), c.text(458)}));
    EXPECT_EQ(c.state(), 104u);
    EXPECT_EQ(c.S().toothIds, std::vector<int>{6});
    EXPECT_EQ(c.S().userPolylines[6].controlPoints.size(), 10u);
    EXPECT_TRUE(c.S().userPolylines[7].controlPoints.empty());
}

TEST(separationDrawing, droppingAnotherToothShowsTheOneThatMovedUp)
{
    separationCase c;
    ASSERT_TRUE(c.opened);
    for (unsigned slot : {5u, 6u, 7u})
        c.measure(slot);
    c.show(103);
    RIR::PLATFORM::queueMessageBoxAnswers({IDYES});
    c.drawing()->onNext(nullptr);
    c.frames(2);
    EXPECT_EQ(c.W().toothIds, (std::vector<int>{6, 7}));
    EXPECT_EQ(c.drawing()->currentTooth.cV(), 0u);
    EXPECT_EQ(c.drawing()->currentToothSlot.cV(), 6u) << "the tooth that moved up is shown";
    EXPECT_EQ(c.state(), 103u);
}

TEST(separationDrawing, theChartMarksOutlinedTeethAndTheCurrentOne)
{
    separationCase c;
    ASSERT_TRUE(c.opened);
    for (unsigned slot : {5u, 6u, 7u})
        c.measure(slot);
    c.show(103);
    RIR::PLATFORM::queueMessageBoxAnswers({IDYES});
    c.drawing()->onNext(nullptr); // slot 5 dropped
    c.frames(2);
    drawRing(c, 6, 9);
    c.drawing()->onNext(nullptr);
    c.frames(2);
    ASSERT_EQ(c.drawing()->currentToothSlot.cV(), 7u);
    EXPECT_EQ(chartColour(c, 5), RIR::CORE::color(255, 255, 255, 255)) << "a dropped tooth stays white";
    EXPECT_EQ(chartColour(c, 6), RIR::CORE::color(179, 209, 237, 255));
    EXPECT_EQ(chartColour(c, 7), RIR::CORE::color(64, 255, 64, 255));
    EXPECT_EQ(chartColour(c, 8), RIR::CORE::color(255, 255, 255, 255));
    drawRing(c, 7, 12);
    c.drawing()->modifier.set(&c.W().userPolylines[7]);
    const std::vector<std::uint8_t> shot = c.screenshot("separationDrawing");
    ASSERT_FALSE(shot.empty());
}

TEST(separationDrawing, anArchWithoutMeasuredTeethLeavesAtOnce)
{
    separationCase c;
    ASSERT_TRUE(c.opened);
    c.S().toothIds = {3};
    c.show(103);
    EXPECT_EQ(c.state(), 0u);
    EXPECT_EQ(c.S().toothIds, std::vector<int>{3});
    EXPECT_EQ(c.drawing()->currentTooth.cV(), gwCutToothDrawPolyline::NO_TOOTH);
}

} // namespace
