#include "polylineEditorFixture.h"

#include "engine/editing/modifiers/polylineControlPointPositionModifierManager.h"
#include "engine/renderer/renderingContext.h"
#include "tests/support/mathPrinters.h"
#include "tests/support/tempFolder.h"

using RIR::MESH::EDITING::MODIFIER::polylineControlPointPositionModifierManager;
using roveze_test::P3;
using roveze_test::polylineDescriptor;
using roveze_test::polylineEditorTest;
using edge = polylineControlPointPositionModifierManager::edge;

namespace
{

struct listener
{
    void onFar() { ++far; }
    void onChanged() { ++changed; }
    int far = 0, changed = 0;
};

struct polylineManagerTest : polylineEditorTest
{
    polylineManagerTest()
    {
        manager.meshes = {&grid};
        manager.currentViewportState = editor.currentViewportState;
        manager.currentCameraState = editor.currentCameraState;
        manager.updateViewPlane();
        manager.markerRadius = 0.05f;
        manager.onFarPoint = RIR::SYSTEM::makeSharedDelegate<&listener::onFar>(&heard);
        manager.onPolylinesChanged = RIR::SYSTEM::makeSharedDelegate<&listener::onChanged>(&heard);
    }
    void managerDoubleClick(const P3& p)
    {
        P3 w;
        auto ray = rayAt(p, &w);
        manager.onMouseDoubleClick(int(w.x), int(w.y), ray);
    }
    listener heard;
    polylineControlPointPositionModifierManager manager;
};

} // namespace

TEST_F(polylineManagerTest, doubleClicksStartPolylinesOnlyWhenAllowed)
{
    managerDoubleClick(P3(1, 1, 0));
    EXPECT_EQ(manager.polylineCount(), 0u);
    manager.allowNewPolylines = true;
    managerDoubleClick(P3(1, 1, 0));
    ASSERT_EQ(manager.polylineCount(), 1u);
    EXPECT_EQ(manager.getScheme(0).descriptor->controlPoints.size(), 1u);
    EXPECT_EQ(manager.getScheme(0).descriptor->meshes, manager.meshes);
    EXPECT_FLOAT_EQ(manager.getScheme(0).modifier->markerRadius.cV(), 0.05f);
    EXPECT_EQ(manager.getScheme(0).modifier->onFarPoint, manager.onFarPoint) << "the same delegate object";
    managerDoubleClick(P3(1.5f, 1, 0));
    ASSERT_EQ(manager.polylineCount(), 1u);
    EXPECT_EQ(manager.getScheme(0).descriptor->controlPoints.size(), 2u);
}

TEST_F(polylineManagerTest, aFarRefusalStartsANewPolylineHoldingThePoint)
{
    manager.allowNewPolylines = true;
    manager.maxDistance = 3.0f;
    ASSERT_TRUE(manager.addPolyline(roveze_test::polylineThrough({{-4, -4, 0}, {-3, -4, 0}})));
    heard.far = 0;
    managerDoubleClick(P3(3, 3, 0));
    ASSERT_EQ(manager.polylineCount(), 2u);
    EXPECT_EQ(manager.getScheme(0).descriptor->controlPoints.size(), 2u);
    ASSERT_EQ(manager.getScheme(1).descriptor->controlPoints.size(), 1u);
    EXPECT_LT((manager.getScheme(1).descriptor->controlPoints[0].position - P3(3, 3, 0)).norm(), 0.06f);
    EXPECT_EQ(heard.far, 2) << "the refusing editor and the manager";
    manager.maxControlPoints = 1;
    EXPECT_FALSE(manager.addPolyline(roveze_test::polylineThrough({{0, 0, 0}, {1, 0, 0}})));
    EXPECT_EQ(manager.polylineCount(), 2u);
}

TEST_F(polylineManagerTest, deletingRenumbersPolylinesButNotEdges)
{
    manager.addPolyline(roveze_test::polylineThrough({{-4, -4, 0}, {-3, -4, 0}}));
    manager.addPolyline(roveze_test::polylineThrough({{3, 3, 0}, {4, 3, 0}}));
    manager.addEdge(edge(0, 1, 1, 0));
    heard.changed = 0;
    const P3 kept = manager.getScheme(1).descriptor->controlPoints[0].position;
    manager.deletePolyline(0);
    ASSERT_EQ(manager.polylineCount(), 1u);
    EXPECT_EQ(manager.getScheme(0).descriptor->controlPoints[0].position, kept);
    EXPECT_EQ(manager.getEdge(0)->ToName, 1u);
    EXPECT_EQ(heard.changed, 1);
}

TEST_F(polylineManagerTest, anEdgeIsDrawnWhileBothEndsHaveTwoVisiblePoints)
{
    manager.addPolyline(roveze_test::polylineThrough({{-4, -4, 0}, {-3, -4, 0}}));
    manager.addPolyline(roveze_test::polylineThrough({{3, 3, 0}, {4, 3, 0}}));
    manager.addEdge(edge(0, 1, 1, 0));
    RIR::RENDERING::renderingContext ctx(&screen, nullptr);
    manager.render(&ctx);
    ASSERT_NE(manager.getEdgeModifier().get(), nullptr);
    const polylineDescriptor& connector = manager.getEdgeVector()[0].connector;
    ASSERT_EQ(connector.controlPoints.size(), 2u);
    EXPECT_EQ(connector.controlPoints[0].position, P3(-3, -4, 0));
    EXPECT_EQ(connector.controlPoints[1].position, P3(3, 3, 0));

    manager.getScheme(1).modifier->getMarker(0)->visible = false;
    manager.getScheme(1).modifier->testOcclusion = false;
    manager.render(&ctx);
    EXPECT_EQ(manager.getEdgeModifier().get(), nullptr) << "a hidden end marker";
    manager.getScheme(1).modifier->getMarker(0)->visible = true;
    manager.getScheme(1).descriptor->controlPoints.pop_back();
    manager.render(&ctx);
    EXPECT_EQ(manager.getEdgeModifier().get(), nullptr) << "one point is no end";
    manager.addEdge(edge(0, 2, 0, 0));
    manager.render(&ctx);
    EXPECT_EQ(manager.getEdgeModifier().get(), nullptr) << "no end 2";
}

TEST_F(polylineManagerTest, polylinesAndEdgesRoundTripThroughAFile)
{
    roveze_test::tempFolder folder;
    manager.addPolyline(roveze_test::polylineThrough({{-4, -4, 0}, {-3, -4, 0}}));
    manager.addPolyline(roveze_test::polylineThrough({{3, 3, 0}, {4, 3, 0}, {4, 4, 0}}));
    manager.addEdge(edge(0, 1, 1, 0));
    const std::string path = folder.file("polylines.xml");
    ASSERT_TRUE(manager.saveToXML(path));
    const std::string text = roveze_test::readBytes(path);
    EXPECT_EQ(text.find("<!--"), std::string::npos);
    EXPECT_NE(text.find("<polylineControlPointPositionModifierManager>"), std::string::npos) << text;

    polylineControlPointPositionModifierManager back;
    back.markerRadius = 0.25f;
    back.meshes = {&grid};
    ASSERT_TRUE(back.openFromXML(path));
    ASSERT_EQ(back.polylineCount(), 2u);
    for (unsigned i = 0; i < 2; ++i)
        EXPECT_TRUE(*back.getScheme(i).descriptor == *manager.getScheme(i).descriptor) << i;
    EXPECT_FLOAT_EQ(back.getScheme(1).modifier->markerRadius.cV(), 0.25f);
    ASSERT_EQ(back.getEdgeVector().size(), 1u);
    EXPECT_EQ(back.getEdge(0)->From, 1u);
    EXPECT_EQ(back.getEdge(0)->ToName, 1u);

    const std::string wrong = folder.file("wrong.xml");
    ASSERT_TRUE(roveze_test::writeBytes(wrong, "<?xml version=\"1.0\" ?><other><Polylines/><Edges/></other>"));
    EXPECT_FALSE(back.openFromXML(wrong));
    EXPECT_EQ(back.polylineCount(), 0u);
    EXPECT_TRUE(back.getEdgeVector().empty());
}

TEST_F(polylineManagerTest, aDrawnEdgeLeavesNoEditorOnAConnectorThatMovesOrGoes)
{
    manager.addPolyline(roveze_test::polylineThrough({{-4, -4, 0}, {-3, -4, 0}}));
    manager.addPolyline(roveze_test::polylineThrough({{3, 3, 0}, {4, 3, 0}}));
    manager.addEdge(edge(0, 1, 1, 0));
    RIR::RENDERING::renderingContext ctx(&screen, nullptr);
    manager.render(&ctx);
    ASSERT_NE(manager.getEdgeModifier().get(), nullptr);
    // Each addition may move the list: the editor must not keep the old connector.
    for (int i = 0; i < 8; ++i)
    {
        manager.addEdge(edge(1, 1, 0, 0));
        EXPECT_EQ(manager.getEdgeModifier().get(), nullptr);
        manager.render(&ctx);
    }
    manager.clear();
    EXPECT_EQ(manager.getEdgeModifier().get(), nullptr) << "the connector went with the list";
}

namespace
{

// Two polylines and an edge between them on the grid, in a manager set up as the fixture's.
void addNetwork(polylineControlPointPositionModifierManager& m)
{
    m.addPolyline(roveze_test::polylineThrough({{-4, -4, 0}, {-3, -4, 0}}));
    m.addPolyline(roveze_test::polylineThrough({{3, 3, 0}, {4, 3, 0}, {4, 4, 0}}));
    m.addEdge(edge(0, 1, 1, 0));
}

void expectSameNetwork(const polylineControlPointPositionModifierManager& a,
                       const polylineControlPointPositionModifierManager& b)
{
    ASSERT_EQ(a.polylineCount(), b.polylineCount());
    for (unsigned i = 0; i < a.polylineCount(); ++i)
    {
        const polylineDescriptor &da = *a.getScheme(i).descriptor, &db = *b.getScheme(i).descriptor;
        EXPECT_TRUE(da == db) << i;
        EXPECT_EQ(da.currentControlPoint.cV(), db.currentControlPoint.cV()) << i;
        const auto &ma = *a.getScheme(i).modifier, &mb = *b.getScheme(i).modifier;
        EXPECT_EQ(ma.markerRadius.cV(), mb.markerRadius.cV()) << i;
        EXPECT_EQ(ma.splineMode.cV(), mb.splineMode.cV()) << i;
        EXPECT_EQ(ma.getSelectedIndex(), mb.getSelectedIndex()) << i;
        ASSERT_EQ(ma.markerCount(), mb.markerCount()) << i;
        for (unsigned k = 0; k < ma.markerCount(); ++k)
        {
            EXPECT_EQ(da.controlPoints[k].marker, ma.getMarker(k)) << i << ' ' << k;
            const std::vector<P3> sa = ma.getMarker(k)->placedCorners(), sb = mb.getMarker(k)->placedCorners();
            ASSERT_EQ(sa.size(), sb.size());
            ASSERT_FALSE(sa.empty());
            for (std::size_t v = 0; v < sa.size(); ++v)
                EXPECT_EQ(sa[v], sb[v]) << i << ' ' << k << ' ' << v;
            EXPECT_EQ(ma.getMarker(k)->color.cV(), mb.getMarker(k)->color.cV()) << i << ' ' << k;
            EXPECT_EQ(ma.getMarker(k)->picked.cV(), mb.getMarker(k)->picked.cV()) << i << ' ' << k;
        }
    }
    ASSERT_EQ(a.getEdgeVector().size(), b.getEdgeVector().size());
    for (std::size_t e = 0; e < a.getEdgeVector().size(); ++e)
    {
        const edge &ea = *a.getEdge(e), &eb = *b.getEdge(e);
        EXPECT_EQ(ea.FromName, eb.FromName);
        EXPECT_EQ(ea.From, eb.From);
        EXPECT_EQ(ea.ToName, eb.ToName);
        EXPECT_EQ(ea.To, eb.To);
        EXPECT_TRUE(ea.connector.controlPoints == eb.connector.controlPoints) << e;
    }
}

} // namespace

TEST_F(polylineManagerTest, aTakenNetworkIsWhatTheAssignmentGivesAndLeavesItsSourceEmpty)
{
    manager.splineMode = true;
    addNetwork(manager);
    polylineControlPointPositionModifierManager twin;
    twin.meshes = {&grid};
    twin.markerRadius = 0.05f;
    twin.splineMode = true;
    twin.onPolylinesChanged = manager.onPolylinesChanged;
    addNetwork(twin);

    // The receivers' own settings count, as the assignment builds its editors with them.
    polylineControlPointPositionModifierManager copied, taken;
    for (polylineControlPointPositionModifierManager* m : {&copied, &taken})
    {
        m->markerRadius = 0.25f;
        m->meshes = {&grid, &grid};
        m->addPolyline(roveze_test::polylineThrough({{0, 0, 0}, {1, 0, 0}}));
    }
    copied = manager;
    const int changed = heard.changed;
    taken.take(twin);
    expectSameNetwork(taken, copied);
    EXPECT_FLOAT_EQ(taken.getScheme(0).modifier->markerRadius.cV(), 0.25f);
    EXPECT_EQ(taken.getScheme(0).descriptor->meshes.size(), 2u);
    EXPECT_EQ(twin.polylineCount(), 0u);
    EXPECT_TRUE(twin.getEdgeVector().empty());
    EXPECT_EQ(heard.changed, changed + 1) << "the source is told it lost its polylines";

    // A polyline the receiver could not hold is dropped, as the assignment drops it.
    polylineControlPointPositionModifierManager small, smallCopy;
    for (polylineControlPointPositionModifierManager* m : {&small, &smallCopy})
    {
        m->meshes = {&grid};
        m->maxControlPoints = 2u;
    }
    smallCopy = copied;
    small.take(copied);
    expectSameNetwork(small, smallCopy);
    EXPECT_EQ(small.polylineCount(), 1u);
}

TEST_F(polylineManagerTest, swappedPolylinesKeepTheirEditorsAndMarkers)
{
    addNetwork(manager);
    RIR::RENDERING::renderingContext ctx(&screen, nullptr);
    manager.render(&ctx);
    const polylineDescriptor* first = manager.getScheme(0).descriptor;
    const RIR::MESH::EDITING::MODIFIER::polylineMarker* marker = manager.getScheme(1).modifier->getMarker(2);
    polylineControlPointPositionModifierManager other;
    other.addPolyline(roveze_test::polylineThrough({{0, 0, 0}, {1, 0, 0}}));
    manager.swapPolylines(other);
    EXPECT_EQ(manager.getEdgeModifier().get(), nullptr) << "the drawn connector went with the list";
    ASSERT_EQ(other.polylineCount(), 2u);
    EXPECT_EQ(other.getScheme(0).descriptor, first);
    EXPECT_EQ(other.getScheme(1).modifier->getMarker(2), marker);
    EXPECT_EQ(other.getEdgeVector().size(), 1u);
    ASSERT_EQ(manager.polylineCount(), 1u);
    EXPECT_TRUE(manager.getEdgeVector().empty());
    EXPECT_EQ(manager.getScheme(0).descriptor->controlPoints.size(), 2u);
}
