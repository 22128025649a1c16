#include "common/tools/sel2DModifier.h"

#include "engine/gui/button.h"
#include "engine/gui/guiController.h"
#include "engine/gui/item.h"
#include "engine/gui/widgetgroup.h"
#include "engine/renderer/renderer.h"
#include "tests/common/tools/viewFromAbove.h"
#include "tests/support/panelHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using namespace RIR;
using MATH::point3;
using MESH::EDITING::editMeshNode;
using SYSTEM::INPUT::inputEvent;
using P3 = point3<float>;

namespace
{

const int KEY_SHIFT = 16;
const int KEY_CONTROL = 17;

// A 10 x 10 grid of unit cells over x and z in [-5, 5] (less shift) at height y; two triangles per cell, wound one way
// or the other.
// place, when given, moves each vertex (the faces keep their numbers).
void addXZGrid(editMeshNode& node, float y, bool facingUp, float shift = 0.0f, P3 (*place)(const P3&) = nullptr)
{
    MESH::editMesh& m = node.getEditMesh();
    const unsigned base = m.vn();
    for (int z = 0; z <= 10; ++z)
        for (int x = 0; x <= 10; ++x)
        {
            const P3 p(float(x - 5) - shift, y, float(z - 5) - shift);
            m.addVertex(place ? place(p) : p);
        }
    for (unsigned z = 0; z < 10; ++z)
        for (unsigned x = 0; x < 10; ++x)
        {
            const unsigned a = base + z * 11 + x, b = a + 1, c = a + 12, d = a + 11;
            if (facingUp)
            {
                m.addTriFace(a, d, c, true);
                m.addTriFace(a, c, b, true);
            }
            else
            {
                m.addTriFace(a, b, c, true);
                m.addTriFace(a, c, d, true);
            }
        }
    m.checkMeshState();
    m.computeEVEF();
    m.computeVE(true);
    node.computeVertexFaceNormalizedNormals(true);
    node.computedBoundingBoxRef(true);
}

// The view from (0, 10, 0) straight down, 90 degrees wide, in a 200 x 200 viewport.
template <class Viewport> void lookDown(Viewport& viewport, RENDERING::cameraState& camera,
                                        RENDERING::transformState& transform)
{
    roveze_test::lookDown(viewport, camera, transform, 10.0f, 90.0f, 200);
}

struct lassoFixture
{
    lassoFixture()
    {
        selection.application = &host.app;
        registered = selection.registerCallbacks(&host.harness.win, &host.gui());
        lookDown(selection.lassoEditor.currentViewportState, selection.lassoEditor.currentCameraState,
                 selection.lassoEditor.currentTransformState);
    }
    void useTarget(editMeshNode& node)
    {
        lookDown(node.getViewportState(), node.getCameraState(), node.getTransformState());
        selection.target = &node;
        selection.active.setValue(true);
    }
    void hold(int key, bool down) { host.harness.win.getInputContext()->keys[key].setValue(down); }
    P3 pixelOf(const P3& world) const
    {
        P3 out;
        RENDERING::renderer::project(selection.lassoEditor.getCurrentManipTransformState(),
                                     selection.lassoEditor.getCurrentManipCameraState(),
                                     selection.lassoEditor.getCurrentViewportState(), world, out);
        return out;
    }
    void send(SYSTEM::INPUT::EVENT_TYPE type, const P3& world)
    {
        const P3 at = pixelOf(world);
        auto* e = new inputEvent(type, host.gui().getDesktop(), nullptr, std::floor(at.x) + 0.5f,
                                 std::floor(at.y) + 0.5f, 0, 0, 0);
        host.harness.win.getInputContext()->events.emplace_back(type, SYSTEM::sharedPointer<inputEvent>(e));
        host.gui().update();
    }
    // A left drag from the first point through the others, released at the last.
    void stroke(const std::vector<P3>& points)
    {
        send(SYSTEM::INPUT::EVENT_MOUSE_LEFT_DRAG_BEGIN, points.front());
        for (const P3& p : points)
            send(SYSTEM::INPUT::EVENT_MOUSE_LEFT_DRAG, p);
        send(SYSTEM::INPUT::EVENT_MOUSE_LEFT_DRAG_END, points.back());
    }
    std::set<unsigned> marked() const
    {
        std::set<unsigned> out;
        for (unsigned f = 0; f < selection.faceMarks.size(); ++f)
            if (selection.faceMarks[f] == 1u)
                out.insert(f);
        return out;
    }

    roveze_test::panelHost host{400, 400};
    sel2DModifier selection;
    bool registered = false;
};

// The square of half side h round (cx, cz) on the ground, walked with points at least 1.05 apart.
std::vector<P3> squareStroke(float cx, float cz, float h)
{
    const P3 corners[4] = {P3(cx - h, 0, cz - h), P3(cx + h, 0, cz - h), P3(cx + h, 0, cz + h),
                           P3(cx - h, 0, cz + h)};
    std::vector<P3> out;
    const int steps = std::max(1, int(std::floor(2.0f * h / 1.05f)));
    for (int side = 0; side < 4; ++side)
        for (int s = 0; s < steps; ++s)
        {
            const float t = float(s) / float(steps);
            out.push_back(corners[side] + (corners[(side + 1) % 4] - corners[side]) * t);
        }
    return out;
}

// Faces of node with a corner whose x and z lie within h of (cx, cz).
std::set<unsigned> facesTouchingSquare(const editMeshNode& node, float cx, float cz, float h)
{
    std::set<unsigned> out;
    const MESH::editMesh& m = node.getEditMesh();
    for (unsigned f = 0; f < node.fn(); ++f)
        for (unsigned k = 0; k < 3; ++k)
        {
            const P3& p = m.vPos(m.F2V(f, k));
            if (std::fabs(p.x - cx) <= h && std::fabs(p.z - cz) <= h)
            {
                out.insert(f);
                break;
            }
        }
    return out;
}

} // namespace

TEST(sel2DModifier, buildsItsPanelWithTheBackFacesButtonDown)
{
    lassoFixture f;
    ASSERT_TRUE(f.registered);
    EXPECT_TRUE(f.selection.toolbox->visible.cV());
    EXPECT_TRUE(f.selection.buttonBackFaces->checked.cV());
    EXPECT_EQ(f.selection.buttonBackFaces->getButtonStyle(), GUI::button::BS_ICON_ONLY);
    EXPECT_EQ(f.selection.buttonDelete->getItemIcon(), "RES_DEL_SELECTION_RED32");
    f.host.app.states.busy.setValue(true);
    for (GUI::widget* w : std::initializer_list<GUI::widget*>{f.selection.buttonDelete, f.selection.buttonClear,
                                                              f.selection.buttonInvert, f.selection.buttonBackFaces})
        EXPECT_FALSE(w->enabled.cV()) << w->getId();
    f.host.app.states.busy.setValue(false);
    EXPECT_TRUE(f.selection.buttonInvert->enabled.cV());
}

TEST(sel2DModifier, aMissingDescriptorFailsRegistration)
{
    roveze_test::panelHost host;
    sel2DModifier selection;
    EXPECT_FALSE(selection.registerCallbacks(nullptr, &host.gui()));
    EXPECT_FALSE(selection.registerCallbacks(&host.harness.win, nullptr));
}

// Scripted strokes over the ground grid seen from above.
TEST(sel2DModifier, lassoStrokesMarkTheFacesWithACornerInside)
{
    struct row
    {
        const char* what;
        bool shift, ctrl, backFacesDown, gridFacingCamera;
        bool marksFirst; // the centre square is marked before the stroke
        std::set<unsigned> (*expected)(const editMeshNode&);
    };
    auto none = [](const editMeshNode&) { return std::set<unsigned>(); };
    auto centre = [](const editMeshNode& n) { return facesTouchingSquare(n, 0, 0, 2.2f); };
    auto centreLessInner = [](const editMeshNode& n) {
        std::set<unsigned> all = facesTouchingSquare(n, 0, 0, 2.2f);
        for (unsigned f : facesTouchingSquare(n, 0, 0, 1.2f))
            all.erase(f);
        return all;
    };
    const row rows[] = {
        {"no Shift, no lasso", false, false, true, true, false, none},
        {"front faces", true, false, false, true, false, centre},
        {"back faces with the button up", true, false, false, false, false, none},
        {"back faces with the button down", true, false, true, false, false, centre},
        {"Ctrl unmarks only inside", true, true, true, true, true, centreLessInner},
    };
    // Which winding the view from above sees from the front.
    editMeshNode probe;
    addXZGrid(probe, 0.0f, true);
    lookDown(probe.getViewportState(), probe.getCameraState(), probe.getTransformState());
    const bool frontWinding =
        !probe.isABackFace(0, probe.getViewportState(), probe.getCameraState(), probe.getTransformState());
    for (const row& r : rows)
    {
        lassoFixture f;
        ASSERT_TRUE(f.registered);
        editMeshNode grid;
        addXZGrid(grid, 0.0f, r.gridFacingCamera == frontWinding);
        f.useTarget(grid);
        ASSERT_EQ(grid.isABackFace(0, grid.getViewportState(), grid.getCameraState(), grid.getTransformState()),
                  !r.gridFacingCamera);
        f.selection.buttonBackFaces->checked.setValue(r.backFacesDown);
        if (r.marksFirst)
        {
            f.hold(KEY_SHIFT, true);
            f.stroke(squareStroke(0, 0, 2.2f));
        }
        f.hold(KEY_SHIFT, r.shift);
        f.hold(KEY_CONTROL, r.ctrl);
        f.stroke(squareStroke(0, 0, r.ctrl ? 1.2f : 2.2f));
        EXPECT_EQ(f.marked(), r.expected(grid)) << r.what;
        EXPECT_EQ(f.selection.lasso.controlPoints.size(), 0u) << r.what;
        EXPECT_EQ(f.selection.lassoPlaneMesh.fn(), 0u) << r.what;
        EXPECT_EQ(f.selection.markerNode.fn(), unsigned(r.expected(grid).size())) << r.what;
    }
}

TEST(sel2DModifier, aFaceWithOneCornerInsideIsMarkedAndShortMovesAddNoPoint)
{
    lassoFixture f;
    ASSERT_TRUE(f.registered);
    editMeshNode grid;
    addXZGrid(grid, 0.0f, true);
    f.useTarget(grid);
    f.hold(KEY_SHIFT, true);
    // A small triangle round the vertex (1, 0, 1) only: every face around it has that one corner inside.
    f.send(SYSTEM::INPUT::EVENT_MOUSE_LEFT_DRAG_BEGIN, P3(0.4f, 0, 0.4f));
    for (const P3& p : {P3(0.4f, 0, 0.4f), P3(0.5f, 0, 0.5f), P3(1.7f, 0, 0.5f), P3(1.75f, 0, 0.55f),
                        P3(1.1f, 0, 1.7f)})
        f.send(SYSTEM::INPUT::EVENT_MOUSE_LEFT_DRAG, p);
    EXPECT_EQ(f.selection.lasso.controlPoints.size(), 3u) << "points closer than 1.0 to the last are dropped";
    f.send(SYSTEM::INPUT::EVENT_MOUSE_LEFT_DRAG_END, P3(1.1f, 0, 1.7f));
    std::set<unsigned> around;
    const MESH::editMesh& m = grid.getEditMesh();
    for (unsigned face = 0; face < grid.fn(); ++face)
        for (unsigned k = 0; k < 3; ++k)
            if (m.vPos(m.F2V(face, k)) == P3(1, 0, 1))
                around.insert(face);
    EXPECT_EQ(around.size(), 6u);
    EXPECT_EQ(f.marked(), around);
}

// A grid whose box corner lies on the view axis through the origin: the square takes the view's up axis.
TEST(sel2DModifier, aBoxCornerOnTheViewAxisStillGivesALassoSquare)
{
    lassoFixture f;
    ASSERT_TRUE(f.registered);
    editMeshNode grid;
    addXZGrid(grid, 0.0f, true, 5.0f);
    ASSERT_EQ(grid.computedBoundingBoxRef(false).max, P3(0, 0, 0));
    f.useTarget(grid);
    f.hold(KEY_SHIFT, true);
    // The drag starts over the origin, so the lasso plane faces straight down and the corner projects onto it.
    f.send(SYSTEM::INPUT::EVENT_MOUSE_LEFT_DRAG_BEGIN, P3(0, 0, 0));
    const std::vector<P3> loop = squareStroke(-5, -5, 2.2f);
    for (const P3& p : loop)
        f.send(SYSTEM::INPUT::EVENT_MOUSE_LEFT_DRAG, p);
    f.send(SYSTEM::INPUT::EVENT_MOUSE_LEFT_DRAG_END, loop.back());
    EXPECT_EQ(f.marked(), facesTouchingSquare(grid, -5, -5, 2.2f));
    EXPECT_FALSE(f.marked().empty());
}

// The closed walk through corners on the ground, with points at least 1.05 apart.
std::vector<P3> polygonStroke(const std::vector<P3>& corners)
{
    std::vector<P3> out;
    for (std::size_t side = 0; side < corners.size(); ++side)
    {
        const P3& a = corners[side];
        const P3& b = corners[(side + 1) % corners.size()];
        const int steps = std::max(1, int(std::floor((b - a).length() / 1.05f)));
        for (int s = 0; s < steps; ++s)
            out.push_back(a + (b - a) * (float(s) / float(steps)));
    }
    return out;
}

// The lasso works in the screen plane of any view: the ground grid and a triangular stroke turned to face
// a parallel view along x and along z mark the faces with a corner inside the triangle, as seen from above
// (and not every face of the triangle's bounding rectangle).
TEST(sel2DModifier, aLassoSeenAlongAnyAxisMarksTheFacesInsideIt)
{
    const struct
    {
        const char* what;
        P3 eye, up;
        P3 (*place)(const P3&);
    } views[] = {
        {"along y", P3(0, 10, 0), P3(0, 0, 1), [](const P3& p) { return p; }},
        {"along x", P3(10, 0, 0), P3(0, 0, 1), [](const P3& p) { return P3(p.y, p.x, p.z); }},
        {"along z", P3(0, 0, 10), P3(0, 1, 0), [](const P3& p) { return P3(p.x, p.z, p.y); }},
    };
    // No grid vertex lies on the triangle's sides: x = -1.7, z = -3.2 and x + z = -0.5.
    const std::vector<P3> triangle = {P3(-1.7f, 0, -3.2f), P3(2.7f, 0, -3.2f), P3(-1.7f, 0, 1.2f)};
    editMeshNode flat;
    addXZGrid(flat, 0.0f, true);
    std::set<unsigned> expected;
    const MESH::editMesh& m = flat.getEditMesh();
    for (unsigned face = 0; face < flat.fn(); ++face)
        for (unsigned k = 0; k < 3; ++k)
        {
            const P3& p = m.vPos(m.F2V(face, k));
            if (p.x > -1.7f && p.z > -3.2f && p.x + p.z < -0.5f)
                expected.insert(face);
        }
    ASSERT_LT(expected.size(), facesTouchingSquare(flat, 0.5f, -1.0f, 2.2f).size());
    for (const auto& v : views)
    {
        lassoFixture f;
        ASSERT_TRUE(f.registered);
        editMeshNode grid;
        addXZGrid(grid, 0.0f, true, 0.0f, v.place);
        f.useTarget(grid);
        for (auto* states : {&f.selection.lassoEditor.currentViewportState, &grid.getViewportState()})
            states->set(0, 0, 200, 200, false, RENDERING::RENDERSTATE::viewportstate::VIEWPORT_AS_DEFINED);
        MATH::matrix4<float> view;
        view.setLookAtLH(v.eye, P3(0, 0, 0), v.up);
        for (RENDERING::cameraState* camera : {&f.selection.lassoEditor.currentCameraState, &grid.getCameraState()})
        {
            camera->initViewMatrix(view);
            camera->initProjectionMatrix(MATH::matrix4<float>().getOrthoLH(-10, 10, -10, 10, 0.5f, 100.0f));
        }
        f.hold(KEY_SHIFT, true);
        std::vector<P3> stroke = polygonStroke(triangle);
        for (P3& p : stroke)
            p = v.place(p);
        f.stroke(stroke);
        EXPECT_EQ(f.marked(), expected) << v.what;
    }
}

TEST(sel2DModifier, invertClearAndDeleteActOnTheMarks)
{
    lassoFixture f;
    ASSERT_TRUE(f.registered);
    editMeshNode grid;
    addXZGrid(grid, 0.0f, true);
    const inputEvent click(SYSTEM::INPUT::EVENT_MOUSE_LEFT_CLICK, nullptr, nullptr);
    // Without a target the buttons do nothing.
    f.selection.onInvertSelection(&click);
    EXPECT_TRUE(f.selection.faceMarks.empty());
    f.useTarget(grid);
    // Invert with no marks marks every face; twice restores the marks.
    f.selection.onInvertSelection(&click);
    EXPECT_EQ(f.marked().size(), 200u);
    EXPECT_EQ(f.selection.markerNode.fn(), 200u);
    f.hold(KEY_SHIFT, true);
    f.hold(KEY_CONTROL, true);
    f.stroke(squareStroke(0, 0, 2.2f));
    const std::set<unsigned> afterLasso = f.marked();
    EXPECT_EQ(afterLasso.size(), 200u - facesTouchingSquare(grid, 0, 0, 2.2f).size());
    f.selection.onInvertSelection(&click);
    f.selection.onInvertSelection(&click);
    EXPECT_EQ(f.marked(), afterLasso);
    // Delete removes exactly the marked faces and clears every mark.
    f.selection.onDelSelection(&click);
    for (unsigned face = 0; face < grid.fn(); ++face)
        EXPECT_EQ(grid.isFaceDeleted(face), afterLasso.count(face) == 1) << face;
    EXPECT_TRUE(f.marked().empty());
    EXPECT_EQ(f.selection.faceMarks.size(), 200u);
    EXPECT_EQ(f.selection.markerNode.fn(), 0u);
    // Deleted faces become marked by Invert but are not shown.
    f.selection.onInvertSelection(&click);
    EXPECT_EQ(f.marked().size(), 200u);
    EXPECT_EQ(f.selection.markerNode.fn(), unsigned(200u - afterLasso.size()));
    f.selection.onClearSelection(&click);
    EXPECT_TRUE(f.marked().empty());
    EXPECT_EQ(f.selection.markerNode.fn(), 0u);
    // onNew drops the target and every mark.
    f.selection.onNew();
    EXPECT_FALSE(f.selection.active.cV());
    EXPECT_EQ(f.selection.target, nullptr);
    EXPECT_TRUE(f.selection.faceMarks.empty());
}
