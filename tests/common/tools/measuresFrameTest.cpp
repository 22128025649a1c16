// The measures tool in a host main window under Xvfb, kept as a screenshot: a distance and an angle on
// an arch-like mesh with their markers, list items and floating value labels.
#include "common/tools/gwMeasures.h"

#include "engine/gui/item.h"
#include "engine/gui/label.h"
#include "engine/gui/panel.h"
#include "engine/gui/tab.h"
#include "engine/gui/toolbox.h"
#include "engine/renderer/renderer.h"
#include "platform/sdlWindow.h"
#include "tests/common/tools/archMesh.h"
#include "tests/common/tools/toolFrame.h"
#include "tests/support/pngArtefact.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace RIR;
using MESH::EDITING::editMeshNode;
using MESH::EDITING::MODIFIER::polylineDescriptor;
using point3 = MATH::point3<float>;

namespace
{

const unsigned ALONG = 96, AROUND = 24;

// The control points on the arch's crest at those steps along it (each on a face of its vertex).
polylineDescriptor crestPoints(const editMeshNode& arch, const std::vector<unsigned>& steps)
{
    polylineDescriptor d;
    for (unsigned i : steps)
    {
        const unsigned v = std::min(i, ALONG - 1) * AROUND + AROUND / 4;
        d.controlPoints.emplace_back(arch.vPos(v), 2 * v, 0u);
    }
    return d;
}

int paleYellow(const std::vector<std::uint8_t>& rgba)
{
    int n = 0;
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
        n += rgba[i] > 240 && rgba[i + 1] > 240 && rgba[i + 2] > 205 && rgba[i + 2] < 240;
    return n;
}

} // namespace

// The tool on an arch seen from above, in its state, with these texts.
struct archShown
{
    archShown()
    {
        f.app.translations = {std::vector<std::wstring>(610)};
        std::vector<std::wstring>& texts = f.app.translations[0];
        texts[280] = L"Measures";
        texts[281] = L"Distance";
        texts[282] = L"Angle";
        texts[283] = L"mm";
        texts[284] = L"in";
        texts[285] = L"deg";
        texts[286] = L"rad";
        tool = f.opened ? f.add<gwWizardContainerMeasures>(nullptr) : nullptr;
        roveze_test::makeArch(arch, ALONG, AROUND);
        arch.setVertexColor(CORE::color(235, 225, 205, 255));
        if (!tool || !tool->addModelFromMesh(&arch, &f.app, 0, 0, 0, false))
        {
            tool = nullptr;
            return;
        }
        f.shoot(tool, gwWizardContainerMeasures::TOOL_STATE);
        tool->setView(gwWizardContainerMeasures::CAM_VIEW_TOP);
        f.draw(tool);
    }
    // The window point over p and the pick ray through it, in the states the measures were drawn with.
    point3 project(const point3& p) const
    {
        const auto& m = tool->measureManager;
        point3 out;
        RENDERING::renderer::project(m.getCurrentManipTransformState(), m.getCurrentManipCameraState(),
                                     m.getCurrentViewportState(), p, out);
        return out;
    }
    void doubleClick(const point3& p)
    {
        const auto& m = tool->measureManager;
        const point3 w = project(p);
        MATH::ray3<float> ray;
        RENDERING::renderer::pickRay(int(std::lround(w.x)), int(std::lround(w.y)), m.getCurrentViewportState(),
                                     m.getCurrentManipCameraState(), m.getCurrentManipTransformState(), ray.origin,
                                     ray.direction);
        tool->measureManager.onMouseDoubleClick(int(std::lround(w.x)), int(std::lround(w.y)), ray);
    }

    roveze_test::toolFrame f;
    editMeshNode arch;
    gwWizardContainerMeasures* tool = nullptr;
};

TEST(measuresFrame, aDistanceAndAnAngleWithTheirLabelsOnAnArch)
{
    ASSERT_TRUE(PLATFORM::isVideoAvailable());
    archShown s;
    ASSERT_NE(s.tool, nullptr);
    roveze_test::toolFrame& f = s.f;
    gwWizardContainerMeasures* tool = s.tool;

    const editMeshNode& model = *tool->getModel(0, 0);
    ASSERT_TRUE(tool->measureManager.addPolyline(crestPoints(model, {8, 40})));
    tool->tabControl->currentTab.setValue(1);
    tool->onChangeTab(nullptr);
    const polylineDescriptor angle = crestPoints(model, {56, 76, 92});
    ASSERT_TRUE(tool->measureManager.addPolyline(angle));
    const std::vector<std::uint8_t> shot = f.draw(tool);
    ASSERT_FALSE(shot.empty());
    roveze_test::writePngArtefact("measuresTool", f.width, f.height, shot);

    ASSERT_EQ(tool->rootItem->getItemCount(), 2u);
    ASSERT_EQ(tool->valueLabels.size(), 2u);
    const std::wstring distance = tool->valueLabels[0].second->getCaption();
    EXPECT_EQ(distance.substr(distance.size() - 3), L" mm");
    EXPECT_EQ(tool->rootItem->getChildItemAtIndex(1)->getCaption(), tool->valueLabels[1].second->getCaption());
    EXPECT_TRUE(tool->toolbox->visible.cV());
    EXPECT_GT(paleYellow(shot), 200) << "both value labels are drawn";

    // The angle's label is centred (offset by 32, 32) on its first two points' midpoint, not on its vertex,
    // in the states the measures were drawn with.
    const point3 mid = s.project((angle.controlPoints[0].position + angle.controlPoints[1].position) * 0.5f);
    const point3 vertex = s.project(angle.controlPoints[1].position);
    ASSERT_GT(std::abs(mid.x - vertex.x) + std::abs(mid.y - vertex.y), 10.0f);
    GUI::panel* box = tool->valueLabels[1].first;
    EXPECT_TRUE(box->visible.cV());
    EXPECT_NEAR(box->getPositionX(), mid.x - box->getWidth() / 2.0f + 32.0f, 0.01f);
    EXPECT_NEAR(box->getPositionY(), mid.y - box->getHeight() / 2.0f + 32.0f, 0.01f);
}

TEST(measuresFrame, doubleClicksOnTheModelMakeADistanceThenStartTheNextMeasure)
{
    ASSERT_TRUE(PLATFORM::isVideoAvailable());
    archShown s;
    ASSERT_NE(s.tool, nullptr);
    const editMeshNode& model = *s.tool->getModel(0, 0);
    const polylineDescriptor crest = crestPoints(model, {10, 30, 60});
    for (const auto& cp : crest.controlPoints)
        s.doubleClick(cp.position);
    s.f.draw(s.tool);
    ASSERT_EQ(s.tool->measureManager.polylineCount(), 2u) << "the third point starts a new measure";
    EXPECT_EQ(s.tool->measureManager.getScheme(0).descriptor->controlPoints.size(), 2u);
    EXPECT_EQ(s.tool->measureManager.getScheme(1).descriptor->controlPoints.size(), 1u);
    ASSERT_EQ(s.tool->rootItem->getItemCount(), 1u) << "the one being placed has no item yet";
    EXPECT_EQ(s.tool->valueLabels.size(), 1u);
    const float length = (crest.controlPoints[1].position - crest.controlPoints[0].position).norm();
    const std::wstring caption = s.tool->rootItem->getChildItemAtIndex(0)->getCaption();
    EXPECT_NEAR(std::stof(caption), length, 0.05f * length) << "the points landed on the model near the clicks";
}
