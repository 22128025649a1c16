#include "common/wizard/gwView.h"

#include "engine/gui/label.h"
#include "engine/gui/panel.h"
#include "engine/meshnode/editMeshNode.h"
#include "engine/renderer/cameraState.h"
#include "engine/renderer/lightingStates.h"
#include "engine/renderer/trackballNode.h"
#include "engine/renderer/transformState.h"
#include "tests/support/panelHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace RIR;
using RIR::MESH::EDITING::editMeshNode;
using P3 = MATH::point3<float>;
using M4 = MATH::matrix4<float>;

namespace
{

// A mesh node that counts how often it is drawn: a box of side 2 centred at (cx, 0, 0).
class countedCube : public editMeshNode
{
public:
    explicit countedCube(float cx)
    {
        unsigned v[8];
        for (unsigned i = 0; i < 8; ++i)
            v[i] = addVertex(cx + ((i & 1) ? 1.0f : -1.0f), (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
        const unsigned faces[12][3] = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                                       {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
        for (const auto& f : faces)
            addTriFace(v[f[0]], v[f[1]], v[f[2]]);
    }
    void render(RENDERING::renderingContext* context) override
    {
        ++draws;
        editMeshNode::render(context);
    }
    int draws = 0;
};

M4 fitted(const P3& centre, float diagonal)
{
    M4 translate, scale;
    translate.setTranslate(-centre.x, -centre.y, -centre.z);
    scale.setScale(-3 / diagonal, 3 / diagonal, 3 / diagonal);
    return translate * scale;
}

void expectMatrixNear(const M4& got, const M4& want, const std::string& what)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(got.getArray()[i], want.getArray()[i], 1e-5f) << what << " element " << i;
}

M4 lookAt(const P3& eye, const P3& up)
{
    M4 m;
    return m.getLookAtLH(eye, P3(0, 0, 0), up);
}

struct viewFixture
{
    gwView* add(std::size_t index)
    {
        auto* view = new gwView(&host.harness.win, index);
        view->appInterface = &host.app;
        view->setRect2D(0, 0, 200, 100);
        return host.gui().addWidget(host.gui().getUniqueId(), view) == view ? view : nullptr;
    }
    roveze_test::panelHost host{640, 480};
};

} // namespace

TEST(gwView, buildsItsOwnFixedGraphOnATransparentWindow)
{
    viewFixture f;
    gwView* view = f.add(gwView::ALL_MODELS);
    ASSERT_NE(view, nullptr);
    SG::sgController& sg = view->sceneController;
    const char* const chain[] = {"viewport", "tra0",  "orthoCam",      "lighting0", "z0",    "alpha0",   "blend0",
                                 "colorMaterial0", "gquad", "lighting", "light0",   "alpha", "blend",
                                 "colorMaterial", "material", "cull", "z", "pointSize", "texture", "cam", "TR",
                                 "PICK", "cube"};
    EXPECT_EQ(sg.getRoot(), sg.getNode("viewport"));
    for (std::size_t i = 1; i < sizeof chain / sizeof *chain; ++i)
    {
        ASSERT_NE(sg.getNode(chain[i]), nullptr) << chain[i];
        EXPECT_TRUE(sg.getNode(chain[i])->isConnectTo(sg.getNode(chain[i - 1]))) << chain[i];
    }
    EXPECT_EQ(static_cast<SG::node*>(view->cam), sg.getNode("cam"));
    EXPECT_EQ(static_cast<SG::node*>(view->viewportState), sg.getNode("viewport"));
    EXPECT_EQ(static_cast<SG::node*>(view->transformState), sg.getNode("TR"));
    EXPECT_EQ(sg.getShellNode("cube")->target, &view->sceneNode);
    EXPECT_EQ(view->trackball, nullptr) << "a fixed view";
    auto* material = static_cast<RENDERING::RENDERSTATE::materialstate*>(sg.getNode("material"));
    EXPECT_EQ(material->frontDiffuse.cV(), CORE::color(220, 220, 220, 255));
    EXPECT_EQ(material->backDiffuse.cV(), CORE::color(25, 25, 25, 255));
    EXPECT_EQ(material->frontAmbient.cV(), CORE::color(50, 50, 50, 50));
    EXPECT_EQ(view->getDesktopColorNormal(), CORE::color(0, 0, 0, 0));
    EXPECT_TRUE(view->isOnlyClientArea());
    EXPECT_FALSE(view->isResizable());
}

TEST(gwView, fitsAndDrawsAllModelsOrOneWithEachModelsPlacement)
{
    viewFixture f;
    winPlugin holder(1);
    countedCube m0(2), m1(10), aux(-10);
    ASSERT_TRUE(holder.addModelFromMesh(&m0, &f.host.app, 0, 0, 0, true));
    ASSERT_TRUE(holder.addModelFromMesh(&m1, &f.host.app, 0, 0, 0, true));
    ASSERT_TRUE(holder.addAuxModelFromMesh(&aux, &f.host.app, 0, 0, 0, true));
    holder.getModelData(0, 0)->placement.rigidTranslate(P3(0, 5, 0));
    struct row
    {
        const char* what;
        std::size_t index;
        bool fits;
        P3 centre;
        float diagonal;
        std::vector<int> draws;
    };
    const row rows[] = {
        {"all", gwView::ALL_MODELS, true, P3(0, 0, 0), std::sqrt(22.0f * 22 + 8), {1, 1, 1}},
        {"model 0", 0, true, P3(2, 0, 0), std::sqrt(12.0f), {1, 0, 1}},
        {"model 1", 1, true, P3(10, 0, 0), std::sqrt(12.0f), {0, 1, 1}},
        {"beyond the group", 7, false, P3(), 0, {0, 0, 1}},
    };
    for (const row& r : rows)
    {
        gwView* view = f.add(r.index);
        ASSERT_NE(view, nullptr) << r.what;
        view->modelHolder = &holder;
        const M4 before = view->transformState->world().cV();
        m0.draws = m1.draws = aux.draws = 0;
        view->draw();
        if (r.fits)
            expectMatrixNear(view->transformState->world().cV(), fitted(r.centre, r.diagonal), r.what);
        else
            EXPECT_TRUE(view->transformState->world().cV() == before) << r.what;
        EXPECT_EQ((std::vector<int>{m0.draws, m1.draws, aux.draws}), r.draws) << r.what;
    }
    EXPECT_TRUE(m0.getTransformMatrix() == holder.getModelData(0, 0)->getTra()) << "drawn at its placement";
    EXPECT_FALSE(m0.getTransformMatrix() == M4::IDENTITY());

    gwView* empty = f.add(gwView::ALL_MODELS);
    winPlugin none(1);
    empty->modelHolder = &none;
    const M4 before = empty->transformState->world().cV();
    empty->draw();
    EXPECT_TRUE(empty->transformState->world().cV() == before) << "an empty holder keeps the matrix";
}

namespace
{

struct sixFixture
{
    sixFixture()
    {
        host.app.settingsObject.trackballVisible.setValue(true);
        six = new gw6View(&host.harness.win, 30);
        six->appInterface = &host.app;
        six->setRect2D(0, 0, 600, 400);
        added = host.gui().addWidget("SIX", six) == six;
    }
    roveze_test::panelHost host{800, 600};
    gw6View* six = nullptr;
    bool added = false;
};

} // namespace

TEST(gw6View, sixViewsAlongTheAxesWithTheirModelsAndAHiddenGizmo)
{
    sixFixture f;
    ASSERT_TRUE(f.added);
    const M4 eyes[6] = {lookAt(P3(3, 0, 0), P3(0, 1, 0)),  lookAt(P3(0, 0, 3), P3(0, 1, 0)),
                        lookAt(P3(-3, 0, 0), P3(0, 1, 0)), lookAt(P3(0, -3, 0), P3(0, 0, 1)),
                        lookAt(P3(0, 0, -3), P3(0, 1, 0)), lookAt(P3(0, 3, 0), P3(0, 0, -1))};
    const std::size_t indices[6] = {gwView::ALL_MODELS, gwView::ALL_MODELS, gwView::ALL_MODELS, 0,
                                    gwView::ALL_MODELS, 1};
    ASSERT_NE(f.six->viewPanel, nullptr);
    for (std::size_t i = 0; i < 6; ++i)
    {
        gwView* view = f.six->views[i];
        ASSERT_NE(view, nullptr) << i;
        ASSERT_NE(view->cam, nullptr) << i;
        expectMatrixNear(view->cam->view().cV(), eyes[i], "view " + std::to_string(i));
        EXPECT_EQ(view->modelIndex, indices[i]) << i;
        EXPECT_EQ(view->modelHolder, static_cast<winPlugin*>(f.six)) << i;
        EXPECT_EQ(view->getRedirect(), static_cast<GUI::widget*>(f.six)) << i;
        EXPECT_EQ(view->getParent(), static_cast<GUI::widget*>(f.six->viewPanel)) << i;
    }
    for (GUI::label* l : f.six->captionLabels)
        ASSERT_NE(l, nullptr);
    ASSERT_NE(f.six->trackball, nullptr);
    EXPECT_FALSE(f.six->trackball->showManipulator.cV()) << "hidden although the settings show it";
    f.host.app.settingsObject.trackballVisible.setValue(false);
    f.host.app.settingsObject.trackballVisible.setValue(true);
    EXPECT_FALSE(f.six->trackball->showManipulator.cV()) << "no longer linked to the settings";
    EXPECT_EQ(f.six->axisGizmo, nullptr);
    EXPECT_EQ(f.six->sceneController.getShellNode("customLogoNode")->target, nullptr);
    EXPECT_EQ(f.six->getGroupCount(), 1u);
}

TEST(gw6View, visibleExactlyInItsStateShowingItsCaptionsAndOnNewClears)
{
    sixFixture f;
    ASSERT_TRUE(f.added);
    f.six->captions = {L"Right", L"Front", L"Left"};
    f.host.enter(1000);
    EXPECT_FALSE(f.six->visible.cV());
    f.host.enter(30);
    EXPECT_TRUE(f.six->visible.cV());
    EXPECT_EQ(f.six->captionLabels[0]->getCaption(), L"Right");
    EXPECT_EQ(f.six->captionLabels[2]->getCaption(), L"Left");
    for (gwView* view : f.six->views)
        EXPECT_TRUE(view->visible.cV());
    f.host.enter(5);
    EXPECT_FALSE(f.six->visible.cV());

    countedCube a(0), b(4);
    ASSERT_TRUE(f.six->addModelFromMesh(&a, &f.host.app, 0, 0, 0, false));
    ASSERT_TRUE(f.six->addModelFromMesh(&b, &f.host.app, 0, 0, 0, true));
    f.six->onNew();
    EXPECT_EQ(f.six->getModelsCount(0), 0u);
    for (std::size_t i = 0; i < 3; ++i)
    {
        EXPECT_TRUE(f.six->captions[i].empty());
        EXPECT_TRUE(f.six->captionLabels[i]->getCaption().empty());
    }
}
