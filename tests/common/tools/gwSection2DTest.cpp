#include "engine/gui/label.h"
#include "engine/gui/panel.h"
#include "engine/gui/checkbox.h"
#include "engine/gui/combobox.h"
#include "engine/gui/item.h"
#include "tests/common/tools/sectionHost.h"

#include <gtest/gtest.h>

#include <cfloat>

using namespace RIR;
using MESH::EDITING::editMeshNode;
using MATH::point3;
using P = point3<float>;
using roveze_test::sectionShown;

namespace
{

// An outline of loose edges, as the main page builds them.
void makeOutline(editMeshNode& node, const std::vector<std::pair<P, P>>& edges)
{
    node.clear();
    MESH::editMesh& m = node.getEditMesh();
    for (const auto& e : edges)
    {
        const unsigned w = m.vn();
        m.addVertex(e.first.x, e.first.y, e.first.z);
        m.addVertex(e.second.x, e.second.y, e.second.z);
        m.addEdge(w, w + 1);
    }
}

std::vector<P> verticesOf(const editMeshNode& node)
{
    std::vector<P> out;
    for (unsigned v = 0; v < node.vn(); ++v)
        out.push_back(node.getEditMesh().vPos(v));
    return out;
}

void expectNear(const P& a, const P& b, float tolerance, const std::string& what)
{
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

// The tool shown with its outlines cut.
struct outlinesShown
{
    outlinesShown()
    {
        if (s.page)
            s.frame();
    }
    sectionShown s;
};

// The ruler's editor after a user's click at p on the plane.
void clickRuler(gwSection2D& view, const P& p)
{
    view.ruler.controlPoints.emplace_back(p, 0u, 0u);
    view.ruler.currentControlPoint.setValue(unsigned(view.ruler.controlPoints.size() - 1));
    view.rulerModifier.set(&view.ruler);
    view.workDoneDelegate();
}

} // namespace

TEST(gwSection2D, raysCrossOnlyAheadOfBothOrigins)
{
    struct crossCase
    {
        P o, d, o2, d2;
        bool crosses;
        P at;
    };
    const std::vector<crossCase> cases = {
        {{0, 2, 10}, {0, 0, -1}, {0, 0, 0}, {0, 1, 0}, true, {0, 2, 0}},
        {{0, 2, 10}, {0, 0, -1}, {0, 3, 0}, {0, 1, 0}, false, {}},
        {{0, 2, 10}, {0, 0, -1}, {0, 0, 20}, {0, 1, 0}, false, {}},
        {{0, 2, 10}, {0, 0, -1}, {0, 0, 0}, {0, 0, 1}, false, {}},
    };
    for (const crossCase& c : cases)
    {
        P at(9, 9, 9);
        EXPECT_EQ(gwSection2D::raysCross(c.o, c.d, c.o2, c.d2, at), c.crosses);
        if (c.crosses)
            expectNear(at, c.at, 1e-5f, "crossing");
    }
    EXPECT_EQ(gwSection2D::lengthText(P(0, 0, 0), P(3, 4, 0)), L"5 mm");
    EXPECT_EQ(gwSection2D::lengthText(P(0, 0, 0), P(0, 0, 1.0f / 3.0f)), L"0.333333 mm");
}

TEST(gwSection2D, overBiteAndOverJetBetweenTheUpperTipAndTheLowerOutline)
{
    sectionShown s;
    ASSERT_NE(s.page, nullptr);
    gwSection2D& view = *s.page->view2D;
    std::vector<editMeshNode>& outlines = s.t.container->data.outlines2D;
    const std::vector<std::pair<P, P>> upper = {{{0, 4, 1}, {0, 2, 0}}, {{0, 2, 0}, {0, 5, -2}}};
    struct biteCase
    {
        const char* name;
        std::vector<std::pair<P, P>> lower;
        P jet;
        P biteEnd;
    };
    const std::vector<biteCase> cases = {
        {"crossed twice at the tip's height: the crossing furthest towards +z",
         {{{0, 0, -5}, {0, 3, -2}}, {{0, 3, -2}, {0, 0, 7}}}, {0, 2, 1}, {0, 3, 5}},
        {"not crossed: the over-jet collapses onto the tip", {{{0, -3, -5}, {0, 1, -2}}}, {0, 2, 0}, {0, 1, 5}},
        {"the lower tip further towards +z: a slanted over-bite",
         {{{0, 0, 2}, {0, 3, 4}}}, {0, 2, 10.0f / 3.0f}, {0, 3, 13}},
    };
    for (const biteCase& c : cases)
    {
        outlines.resize(2);
        makeOutline(outlines[0], upper);
        makeOutline(outlines[1], c.lower);
        view.updateOverBiteSegment();
        const std::vector<P> bite = verticesOf(view.overBiteSegment);
        ASSERT_EQ(bite.size(), 2u) << c.name;
        expectNear(bite[0], P(0, 2, 5), 1e-5f, c.name);
        expectNear(bite[1], c.biteEnd, 1e-5f, c.name);
        // The float ray starts 100000 away, so the crossing is good to a few hundredths.
        const std::vector<P> jetTick = verticesOf(view.overJetMarks[1]);
        ASSERT_EQ(jetTick.size(), 2u);
        expectNear(jetTick[0], c.jet, 0.05f, c.name);
        expectNear(jetTick[1], c.jet - P(0, 5, 0), 0.05f, c.name);
        EXPECT_EQ(verticesOf(view.overJetMarks[0]), (std::vector<P>{P(0, 2, 0), P(0, -3, 0)}));
        const std::vector<P> jet = verticesOf(view.overJetMarks[2]);
        ASSERT_EQ(jet.size(), 2u);
        EXPECT_NEAR((jet[1] - jet[0]).length(), (c.jet - P(0, 2, 0)).length(), 0.05f) << c.name;
        EXPECT_EQ(view.overJetMarks[2].wireframeColor.cV(), CORE::color(0, 0, 0, 255));
        EXPECT_EQ(view.overJetMarks[2].renderFlags.cV().getMask(), int(MESH::meshInterface::RENDER_EDGES));
    }
    outlines.resize(1);
    view.updateOverBiteSegment();
    EXPECT_EQ(view.overBiteSegment.vn(), 0u) << "one model gives no measure";
    for (const editMeshNode& mark : view.overJetMarks)
        EXPECT_EQ(mark.vn(), 0u);
}

TEST(gwSection2D, theOverBiteButtonTurnsTheYZPlaneOnAndEveryPlaneChangeOff)
{
    sectionShown s;
    ASSERT_NE(s.page, nullptr);
    gwSection2D& view = *s.page->view2D;
    s.page->comboPlane->setItemSelect(0, true);
    s.setSlider(10.0f);
    s.frame();
    s.t.click(s.page->buttonOverBiteOverJet);
    EXPECT_TRUE(view.overBiteMode.cV());
    EXPECT_EQ(s.t.container->planeType, 1u);
    EXPECT_EQ(s.page->comboPlane->getItemSelect(), 1);
    EXPECT_FLOAT_EQ(s.page->planeSlider->value.cV(), 0.0f);
    s.frame();
    EXPECT_EQ(view.overBiteSegment.vn(), 2u) << "measured with the new section";
    EXPECT_TRUE(view.valuePanels[gwSection2D::OVER_BITE_BOX]->visible.cV());
    view.draw();
    EXPECT_FALSE(view.valueLabels[gwSection2D::OVER_BITE_BOX]->getCaption().empty());
    const std::vector<P> bite = verticesOf(view.overBiteSegment);
    EXPECT_EQ(view.valueLabels[gwSection2D::OVER_BITE_BOX]->getCaption(), gwSection2D::lengthText(bite[0], bite[1]));

    s.t.click(s.page->buttonOverBiteOverJet);
    EXPECT_FALSE(view.overBiteMode.cV()) << "the button again turns it off";
    EXPECT_FALSE(view.valuePanels[gwSection2D::OVER_BITE_BOX]->visible.cV());
    s.t.click(s.page->buttonOverBiteOverJet);
    s.page->comboPlane->setItemSelect(2, true);
    EXPECT_FALSE(view.overBiteMode.cV()) << "a plane change turns it off";
}

TEST(gwSection2D, theRulerKeepsOnlyPointsNearAnOutlineAndAThirdStartsANewOne)
{
    outlinesShown o;
    ASSERT_NE(o.s.page, nullptr);
    sectionShown& s = o.s;
    gwSection2D& view = *s.page->view2D;
    const editMeshNode& upper = s.t.container->data.outlines2D[0];
    ASSERT_GT(upper.vn(), 4u);
    ASSERT_EQ(s.t.container->data.plane.normal, P(1, 0, 0));
    const P a = upper.getEditMesh().vPos(0), b = upper.getEditMesh().vPos(upper.vn() / 2);
    // Every outline lies in the plane x = 0, so a point off the plane by h is h from all of them.
    clickRuler(view, a + P(0.6f, 0, 0));
    EXPECT_TRUE(view.ruler.controlPoints.empty()) << "0.6 from every outline";
    clickRuler(view, a + P(0.4f, 0, 0));
    ASSERT_EQ(view.ruler.controlPoints.size(), 1u);
    expectNear(view.ruler.controlPoints[0].position, a, 1e-3f, "put onto the outline");
    clickRuler(view, b + P(-0.3f, 0, 0));
    ASSERT_EQ(view.ruler.controlPoints.size(), 2u);
    view.draw();
    EXPECT_TRUE(view.valuePanels[gwSection2D::RULER_BOX]->visible.cV());
    EXPECT_EQ(view.valueLabels[gwSection2D::RULER_BOX]->getCaption(),
              gwSection2D::lengthText(view.ruler.controlPoints[0].position, view.ruler.controlPoints[1].position));
    const std::wstring text = view.valueLabels[gwSection2D::RULER_BOX]->getCaption();
    EXPECT_EQ(text.substr(text.size() - 3), L" mm");

    clickRuler(view, b + P(0.2f, 0, 0));
    ASSERT_EQ(view.ruler.controlPoints.size(), 1u) << "a third point starts a new ruler";
    expectNear(view.ruler.controlPoints[0].position, b, 1e-3f, "the new ruler's point");
    view.draw();
    EXPECT_FALSE(view.valuePanels[gwSection2D::RULER_BOX]->visible.cV());
}

TEST(gwSection2D, aDoubleClickOnThePlaneNearAnOutlinePutsARulerPointOnIt)
{
    outlinesShown o;
    ASSERT_NE(o.s.page, nullptr);
    sectionShown& s = o.s;
    gwSection2D& view = *s.page->view2D;
    const editMeshNode& upper = s.t.container->data.outlines2D[0];
    ASSERT_GT(upper.vn(), 4u);
    const P a = upper.getEditMesh().vPos(0);
    // Into the outline's loop from one of its points, where the nearest edge is about as far as the step.
    P centre(0, 0, 0);
    for (const P& v : verticesOf(upper))
        centre += v * (1.0f / float(upper.vn()));
    P inward = centre - a;
    inward.normalize();
    // Along the plane's normal onto the patch, once 0.6 and once 0.3 inside the loop.
    for (const float step : {0.6f, 0.3f})
    {
        MATH::ray3<float> ray(a + inward * step + P(10.0f, 0.0f, 0.0f), P(-1.0f, 0.0f, 0.0f));
        view.rulerModifier.onMouseDoubleClick(0, 0, ray);
        view.workDoneDelegate();
    }
    ASSERT_EQ(view.ruler.controlPoints.size(), 1u) << "only the click within 0.5 of an outline stays";
    EXPECT_LT((view.ruler.controlPoints[0].position - a).length(), 0.31f);
    EXPECT_NEAR(view.ruler.controlPoints[0].position.x, 0.0f, 1e-4f);
}

TEST(gwSection2D, transparencyChoosesOpaqueBlendedOrOutlineOnlyDrawing)
{
    sectionShown s;
    ASSERT_NE(s.page, nullptr);
    s.frame();
    gwSection& view = *s.page->view3D;
    auto& render = s.t.host.harness.render;
    render.holdGeometry = true;
    // Counted: the two outlines and the grid patch (three draws: faces, wires and grey lines); the scan
    // meshes build no buffers in the recording renderer and are seen in the window test. Blended,
    // everything is drawn without depth test and the patch twice (behind and in front).
    struct alphaCase
    {
        float alpha;
        bool grid;
        std::size_t draws;
        bool depth;
    };
    const std::vector<alphaCase> cases = {
        {255.0f, false, 2, true}, {255.0f, true, 5, true}, {100.0f, false, 2, false},
        {100.0f, true, 8, false}, {0.0f, false, 2, true},  {0.0f, true, 5, true},
    };
    for (const alphaCase& c : cases)
    {
        s.page->alphaSlider->value.setValue(c.alpha);
        s.page->checkShowGrid->checked.setValue(c.grid);
        render.draws.clear();
        render.drawDepthTests.clear();
        view.onLastMileRender();
        EXPECT_EQ(render.draws.size(), c.draws) << c.alpha << " " << c.grid;
        for (std::size_t i = 0; i < render.drawDepthTests.size(); ++i)
            EXPECT_EQ(render.drawDepthTests[i], c.depth) << c.alpha << " " << c.grid << " " << i;
    }
    render.holdGeometry = false;
}
