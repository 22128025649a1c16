// The model holder following the open case: its show-model mode, open-mouth view and arch boxes.
#include "common/frame/winPlugin.h"

#include "common/case/modelSet.h"
#include "common/case/workSheet.h"
#include "common/frame/applicationInterface.h"
#include "engine/meshnode/editMeshNode.h"
#include "engine/renderer/transformState.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

using RIR::MESH::EDITING::editMeshNode;
using P3 = RIR::MATH::point3<float>;
using M4 = RIR::MATH::matrix4<float>;

class caseWithSet : public workSheet
{
public:
    caseWithSet() : workSheet(2, 0) { addModelSet(); }
    ~caseWithSet() override
    {
        for (modelSet* set : modelSets)
            delete set;
    }
};

class caseApplication : public applicationInterface
{
public:
    caseApplication() : applicationInterface("", L"Test") { settings = &ownSettings; }
    workSheet* getWorkSheet() override { return &sheet; }
    applicationSettingsInterface ownSettings;
    caseWithSet sheet;
};

// A triangle with its corners at x0 and x0 + size on the x axis.
void triangle(editMeshNode& n, float x0, float size)
{
    n.addTriFace(n.addVertex(x0, 0, 0), n.addVertex(x0 + size, 0, 0), n.addVertex(x0, size, 0));
}

TEST(winPluginCase, theHolderFollowsTheShowModelModeOfTheOpenCase)
{
    caseApplication app;
    modelSet* set = app.sheet.getCurrentModelSet();
    ASSERT_NE(set, nullptr);
    triangle(*set->getMesh(0, false), 0, 2);
    triangle(*set->getMesh(1, false), 10, 4);
    set->getFlags().setFlag(modelSet::MODELS_LOADED);

    RIR::RENDERING::transformState view;
    {
        winPlugin holder(2);
        editMeshNode m;
        triangle(m, 0, 1);
        ASSERT_TRUE(holder.addModelFromMesh(&m, &app, 0, 0, 0, false));
        ASSERT_TRUE(holder.addModelFromMesh(&m, &app, 0, 0, 1, false));
        EXPECT_FALSE(holder.registerCallBacks(nullptr, &view));
        ASSERT_TRUE(holder.registerCallBacks(&app, &view));

        app.sheet.showModelMode = 1ul;
        EXPECT_FALSE(holder.getModel(0, 0)->isVisible());
        EXPECT_TRUE(holder.getModel(0, 1)->isVisible());
        // The second arch's box (x 10 to 14) is centred in the view.
        EXPECT_NEAR((P3(12, 2, 0) * view.world().cV()).length(), 0.0f, 1e-5f);

        app.sheet.showModelMode = 2ul;
        EXPECT_TRUE(holder.getModel(0, 0)->isVisible() && holder.getModel(0, 1)->isVisible());
    }
    // The holder is gone: the case's next change reaches nothing.
    app.sheet.showModelMode = 0ul;
    EXPECT_EQ(app.sheet.showModelMode.getChangeDelegatesCount(), 0);
}

TEST(winPluginCase, theOpenMouthViewMovesTheArchBoxes)
{
    caseApplication app;
    modelSet* set = app.sheet.getCurrentModelSet();
    triangle(*set->getMesh(0, false), 0, 2);
    triangle(*set->getMesh(1, false), 0, 2);
    set->getFlags().setFlag(modelSet::MODELS_LOADED);
    M4 lower;
    lower.setTranslate(0, -10, 0);
    set->setOpenMouthLowerTransform(lower);

    winPlugin holder(2);
    editMeshNode m;
    triangle(m, 0, 1);
    ASSERT_TRUE(holder.addModelFromMesh(&m, &app, 0, 0, 0, false));
    ASSERT_TRUE(holder.addModelFromMesh(&m, &app, 0, 0, 1, false));
    RIR::RENDERING::transformState view;
    ASSERT_TRUE(holder.registerCallBacks(&app, &view));
    app.sheet.openMouth = true;
    app.sheet.showModelMode = 2ul;
    // Both boxes: x 0 to 2, y from -10 to 2.
    EXPECT_NEAR((P3(1, -4, 0) * view.world().cV()).length(), 0.0f, 1e-5f);
    app.sheet.openMouth = false;
    app.sheet.showModelMode = 2ul;
    EXPECT_NEAR((P3(1, 1, 0) * view.world().cV()).length(), 0.0f, 1e-5f);
}

} // namespace
